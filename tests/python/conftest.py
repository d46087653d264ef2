"""Shared fixtures: where the built tools and the test fixtures are (set by ctest)."""

import os
import pathlib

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
