"""Shared fixtures: where the built tools and the test fixtures are (set by ctest)."""

import os
import pathlib
import subprocess

import pytest


def _path(name):
    value = os.environ.get(name)
    if not value:
        pytest.skip(f"{name} is not set: run these tests through ctest")
    return pathlib.Path(value)


@pytest.fixture(scope="session")
def fixtures():
    return _path("LOBEMAP_FIXTURES")


@pytest.fixture(scope="session")
def calc():
    return _path("LOBEMAP_CALC")


@pytest.fixture(scope="session")
def convert():
    return _path("LOBEMAP_CONVERT")


@pytest.fixture(scope="session")
def array_bin():
    return _path("LOBEMAP_ARRAY")


@pytest.fixture(scope="session")
def antennas(tmp_path_factory, fixtures, convert):
    """PANEL.ANT (the 6 degree down-tilted panel fixture) and OMNI10.ANT (a 10 dBd omni), made
    by lobemap-convert as the README's worked example makes them."""
    folder = tmp_path_factory.mktemp("antennas")
    omni = folder / "omni10.msi"
    omni.write_text("NAME Omni 10 dBd\nGAIN 10\nHORIZONTAL 1\n0 0\n")
    subprocess.run([convert, fixtures / "msi" / "panel_t6.msi", folder / "PANEL.ANT"], check=True)
    subprocess.run([convert, omni, folder / "OMNI10.ANT"], check=True)
    return folder / "PANEL.ANT", folder / "OMNI10.ANT"
