"""Every value and file the tools refuse, the module refuses too, with the same words: ValueError
where lobemap-calc exits 2, OSError where it exits 1 (a file that cannot be read), TypeError
for an argument of the wrong kind."""

import math
import os
import pathlib
import subprocess

import numpy as np
import pytest

import lobemap


@pytest.fixture()
def fifo(tmp_path):
    path = tmp_path / "ANT.fifo"
    os.mkfifo(path)
    return path


@pytest.fixture()
def bad_figures(tmp_path, antennas):
    # An antenna file whose third figure carries its unit: the program would read it as 0.
    lines = antennas[1].read_bytes().split(b"\r\n")
    lines[3] = b"12.5 dB"
    path = tmp_path / "UNITS.ANT"
    path.write_bytes(b"\r\n".join(lines))
    return path


# (keywords of classic(), the exception, the words): values beyond what the program holds.
CLASSIC_REFUSED = [
    ({"tilt": math.inf}, ValueError, "tilt is beyond the single range: inf"),
    ({"tilt": 1e39}, ValueError, "tilt is beyond the single range: 1e+39"),
    ({"az1": math.nan}, ValueError, "az1 is beyond the single range: nan"),
    ({"az2": -math.inf}, ValueError, "az2 is beyond the single range: -inf"),
    ({"spacing": math.nan}, ValueError, "spacing is beyond the single range: nan"),
    ({"phase": 10**400}, ValueError, "phase is beyond the single range"),
    ({"freq": math.inf}, ValueError, "freq is beyond the single range: inf"),
    ({"freq": 0}, ValueError, "freq must not be 0"),
    ({"freq": 1e-50}, ValueError, "freq 1e-50 is 0 as a single"),
    ({"split": 9}, ValueError, "split is 1, 2, 3 or 4, not: 9"),
    ({"split": 2.5}, ValueError, "split is 1, 2, 3 or 4, not: 2.5"),
    ({"tilt": "5"}, TypeError, "tilt is a number, not str"),
    ({"physical": True, "vertical": True}, ValueError, "vertical diagram is antenna 1 alone"),
]


@pytest.mark.parametrize("settings, error, words", CLASSIC_REFUSED)
def test_classic_refuses_what_the_tool_refuses(antennas, settings, error, words):
    with pytest.raises(error, match=words.replace("+", r"\+")):
        lobemap.classic(*antennas, **settings)


# Files: (what is given in place of antenna 1, the exception, the words).
def test_files_are_read_as_the_tools_read_them(antennas, fifo, bad_figures, tmp_path):
    large = tmp_path / "LARGE.ANT"
    with open(large, "wb") as f:
        f.truncate(70 << 20)  # 70 MB, past the 64 MB every reader takes
    cases = [
        (fifo, OSError, f"{fifo}: is a FIFO, not a regular file"),
        (pathlib.Path("/dev/zero"), OSError, "/dev/zero: is a character device"),
        (large, OSError, f"{large}: larger than 64 MB"),
        (tmp_path / "nowhere.ANT", OSError, "nowhere.ANT"),
        (bad_figures, ValueError, f'{bad_figures}: not an antenna file: line 4 \\("12.5 dB"\\)'),
        (3, TypeError, "ant1 is a path, bytes or an AntennaFile, not int"),
    ]
    for given, error, words in cases:
        with pytest.raises(error, match=words):
            lobemap.classic(given, antennas[1])
    for given, error, words in cases[:3]:
        with pytest.raises(error, match=words):
            lobemap.read_antenna(given)
        with pytest.raises(error, match=words):
            lobemap.load_pattern(given)
    with pytest.raises(TypeError, match="path"):
        lobemap.load_pattern(3)
    with pytest.raises(TypeError, match="path"):
        lobemap.Site.from_toml(3)


def test_the_tool_says_the_same(calc, antennas, fifo, bad_figures):
    # (lobemap-calc's arguments, the module's call): the message after the option's name.
    cases = [
        (["--split", "9"], lambda: lobemap.classic(*antennas, split=9), "is 1, 2, 3 or 4, not: 9"),
        ([], lambda: lobemap.classic(fifo, antennas[1]), "is a FIFO, not a regular file"),
        ([], lambda: lobemap.classic(bad_figures, antennas[1]), "not an antenna file: line 4"),
        (["--find", "--null-az", "120", "--top", "0"],
         lambda: lobemap.find(*antennas, null_az="120", top=0),
         "is a number of settings from 1 to 100, not: 0"),
    ]
    for args, call, words in cases:
        ant1 = fifo if "FIFO" in words else bad_figures if "antenna file" in words else antennas[0]
        done = subprocess.run([calc, ant1, antennas[1], *args], capture_output=True, text=True,
                              timeout=60)
        assert done.returncode in (1, 2) and words in done.stderr, done.stderr
        with pytest.raises((ValueError, OSError)) as caught:
            call()
        assert words in str(caught.value)
        # Exit status 1 is a file that cannot be read: OSError; 2 is bad input: ValueError.
        assert isinstance(caught.value, OSError) == (done.returncode == 1)


SEARCH_REFUSED = [
    ({"phase": (0, 1e300)}, ValueError, r"phase \(0, 1e\+300\): a search range lies within 1e6"),
    ({"spacing": (270, 30)}, ValueError, r"spacing \(270, 30\): a search range is LOW:HIGH"),
    ({"spacing": (30, math.nan)}, ValueError, "a search range is LOW:HIGH"),
    ({"split": (1, 9)}, ValueError, r"split ranges over whole steps from 1 to 4, not: \(1, 9\)"),
    ({"split_held": 9}, ValueError, "split is 1, 2, 3 or 4, not: 9"),
    ({"top": 0}, ValueError, "top is a number of settings from 1 to 100, not: 0"),
    ({"top": 1000}, ValueError, "top is a number of settings from 1 to 100, not: 1000"),
    ({"threads": 4000}, ValueError, "threads is a number of threads from 1 to 1024, not: 4000"),
    ({"phase": 45}, TypeError, r"phase is a range \(low, high\), not 45"),
]


@pytest.mark.parametrize("settings, error, words", SEARCH_REFUSED)
def test_search_refuses_what_the_tool_refuses(antennas, settings, error, words):
    with pytest.raises(error, match=words):
        lobemap.find(*antennas, null_az="120", **settings)


SWEEP_REFUSED = [
    ({"phases": None}, TypeError, "phases is a number or a one-dimensional array"),
    ({"phases": [[0, 90], [180, 270]]}, ValueError, r"phases is one-dimensional, not of shape \(2, 2\)"),
    ({"spacings": ["a"]}, TypeError, "spacings holds numbers"),
    ({"phases": [0, math.nan]}, ValueError, "phases is beyond the single range: nan"),
    ({"spacings": [1e39]}, ValueError, r"spacings is beyond the single range: 1e\+39"),
    ({"threads": 4000}, ValueError, "threads is a number of threads from 1 to 1024"),
]


@pytest.mark.parametrize("settings, error, words", SWEEP_REFUSED)
def test_sweep_refuses_what_the_tool_refuses(antennas, settings, error, words):
    with pytest.raises(error, match=words):
        lobemap.sweep(*antennas, **settings)


def test_descriptions_that_would_shift_the_saved_file_are_refused(antennas):
    run = lobemap.classic(*antennas)
    with pytest.raises(ValueError, match="the description holds a control character"):
        run.saved_bytes(b"Site A\r\n99")
    with pytest.raises(ValueError, match="longer than the 255 characters"):
        run.saved_bytes(b"x" * 256)
    assert run.saved_bytes(b"x" * 255).split(b"\r\n")[0] == b"x" * 255


def test_site_values_are_checked(fixtures):
    site = lobemap.Site.from_toml(fixtures / "array" / "quadrature_pair.toml")  # a pathlib.Path
    site.antennas[1].phase = math.nan
    with pytest.raises(ValueError):
        site.horizontal()
    with pytest.raises(ValueError, match="as many"):
        lobemap.Site.from_toml(fixtures / "array" / "quadrature_pair.toml").gains_db([0, 1], [0])
    with pytest.raises(ValueError):
        site.gain_db(np.zeros(3), np.zeros(2))  # shapes that do not broadcast
