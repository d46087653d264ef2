"""The package's types (py.typed, the compiled module's stubs) hold: mypy --strict passes on
the worked example and on the package itself."""

import os
import pathlib
import subprocess
import sys

import pytest

import lobemap

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_mypy_strict_passes_on_the_example(tmp_path):
    pytest.importorskip("mypy", reason="mypy comes from Debian's python3-mypy")
    package = pathlib.Path(lobemap.__file__).parent
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--cache-dir", tmp_path,
         ROOT / "examples" / "two_panels.py", package],
        capture_output=True, text=True, cwd=tmp_path,
        env=dict(os.environ, MYPYPATH=str(package.parent)))
    assert done.returncode == 0, done.stdout + done.stderr
