"""The README's worked example runs to its figure."""

import os
import pathlib
import subprocess
import sys


def test_two_panels_example_draws_its_figure(tmp_path):
    example = pathlib.Path(__file__).resolve().parents[2] / "examples" / "two_panels.py"
    out = tmp_path / "two_panels.png"
    done = subprocess.run([sys.executable, example, "--out", out], capture_output=True,
                          text=True, env=dict(os.environ, MPLCONFIGDIR=str(tmp_path)))
    assert done.returncode == 0, done.stderr
    # The deepest null of the chosen setting lies on the station's azimuth, 160 by default.
    assert "at 160°" in done.stdout.splitlines()[0]
    assert out.read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
