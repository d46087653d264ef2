"""The package installed from a clean copy of the sources into a virtual environment (made with
--system-site-packages, so that Debian's setuptools, pybind11 and numpy serve it offline),
imported from another folder. Run by the ctest entry python_install (LOBEMAP_INSTALL_TEST=1):
it builds the module once more, which takes minutes."""

import os
import pathlib
import shutil
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_pip_install_from_a_clean_copy(tmp_path, calc, antennas):
    if os.environ.get("LOBEMAP_INSTALL_TEST") != "1":
        pytest.skip("the install test runs as the ctest entry python_install")
    # The sources as a clean clone holds them: what git tracks, and what it would add.
    files = subprocess.run(["git", "-C", ROOT, "ls-files", "--cached", "--others",
                            "--exclude-standard", "-z"], check=True, capture_output=True)
    source = tmp_path / "lobemap"
    for name in files.stdout.decode().split("\0"):
        if name and (ROOT / name).is_file():
            (source / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(ROOT / name, source / name)
    venv = tmp_path / "venv"
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", venv], check=True)
    python = venv / "bin" / "python"
    env = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL=os.environ.get("LOBEMAP_JOBS", "8"))
    env.pop("PYTHONPATH", None)
    subprocess.run([python, "-m", "pip", "install", "--no-build-isolation", "--no-index", "-q",
                    source], check=True, env=env, cwd=tmp_path)

    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    probe = ("import lobemap, sys; run = lobemap.classic(sys.argv[1], sys.argv[2]); "
             "print(lobemap.__version__); print(lobemap.__file__); print(run.report[0])")
    done = subprocess.run([python, "-c", probe, *map(str, antennas)], capture_output=True,
                          text=True, env=env, cwd=elsewhere, check=True)
    version, where, report = done.stdout.splitlines()
    # lobemap-calc --version: "lobemap-calc 1.3.0".
    tool = subprocess.run([calc, "--version"], capture_output=True, text=True, check=True)
    assert tool.stdout.split()[-1] == version
    assert pathlib.Path(where).is_relative_to(venv)
    assert report.startswith("Max gain:")
    installed = pathlib.Path(where).parent
    assert (installed / "py.typed").exists() and (installed / "_lobemap.pyi").exists()

    # The wheel, from the same copy (its CMake folder is built already).
    subprocess.run([python, "-m", "build", "--no-isolation", "--wheel", "--outdir",
                    tmp_path / "dist", source], check=True, env=env, cwd=tmp_path,
                   capture_output=True)
    wheels = list((tmp_path / "dist").glob("lobemap-*.whl"))
    assert [w.name.split("-")[1] for w in wheels] == [version]
