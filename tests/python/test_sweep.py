"""The module's sweep against lobemap-calc's and against single runs of the classic engine."""

import subprocess

import numpy as np
import pytest

import lobemap


def test_sweep_rows_match_calc(calc, antennas):
    spacings, phases = np.arange(0, 271, 45), np.arange(0, 360, 30)
    got = lobemap.sweep(*antennas, az1=30, az2=200, split=3, spacings=spacings, phases=phases,
                        threads=3)
    out = subprocess.run(
        [calc, *antennas, "--az1", "30", "--az2", "200", "--split", "3",
         "--spacing", "0:270:45", "--phase", "0:330:30", "--csv", "-"],
        check=True, capture_output=True, text=True,
    ).stdout.splitlines()
    assert out[0] == "spacing,phase,max_db,max_azimuth,null_db,null_azimuth"
    rows = [row.split(",") for row in out[1:]]
    assert len(rows) == spacings.size * phases.size
    for n, row in enumerate(rows):
        k, j = divmod(n, phases.size)
        # lobemap-calc writes levels to two decimals and azimuths as whole degrees.
        assert row[2] == f"{got['max_db'][k, j]:.2f}"
        assert row[3] == f"{got['max_azimuth'][k, j]:g}"
        assert row[4] == f"{got['null_db'][k, j]:.2f}"
        assert row[5] == f"{got['null_azimuth'][k, j]:g}"


@pytest.mark.parametrize("threads", [1, 2, 8])
def test_sweep_equals_single_runs(antennas, threads):
    spacings, phases = np.array([0, 90, 180, 277]), np.array([0, 45, 90, 359])
    got = lobemap.sweep(*antennas, tilt=3, spacings=spacings, phases=phases, threads=threads)
    for k, spacing in enumerate(spacings):
        for j, phase in enumerate(phases):
            run = lobemap.classic(*antennas, tilt=3, spacing=spacing, phase=phase)
            assert got["max_db"][k, j] == run.levels[run.max_index]
            assert got["null_db"][k, j] == run.levels[run.null_index]
            assert got["null_azimuth"][k, j] == 360 - run.null_index


def test_sweep_error_is_the_program_error(antennas):
    # A spacing of 3e38 degrees at 0.001 MHz overflows the single range: error 6.
    with pytest.raises(lobemap.ProgramError) as caught:
        lobemap.sweep(*antennas, freq=0.001, spacings=[0, 3e38], phases=[0])
    assert caught.value.number == 6


def test_find_ranks_as_calc_does(calc, antennas):
    # The README's worked search: a null toward 120 degrees, 20 wide, main lobe kept on 30.
    got = lobemap.find(*antennas, az1=30, az2=200, null_az="120:20", max_az="30",
                       spacing=(30, 270), top=3)
    out = subprocess.run(
        [calc, *antennas, "--az1", "30", "--az2", "200", "--find", "--null-az", "120:20",
         "--max-az", "30", "--spacing", "30:270", "--top", "3"],
        check=True, capture_output=True, text=True,
    ).stdout.splitlines()
    first = out[0].split()
    assert first[0] == "1."
    best = got["best"][0]
    assert float(first[2]) == pytest.approx(best["phase"], abs=0.005)
    assert float(first[4]) == pytest.approx(best["spacing"], abs=0.005)
    assert [line.strip() for line in out[1:5]] == [line.strip() for line in best["report"]]
    assert [line.strip() for line in out[5:7]] == best["goals"]
    assert len(got["best"]) == 3 and got["evaluated"] > 0
    # The search's own figure for the null sector ("null 120:20: at most L dB across the sector")
    # is what the diagram gives there. OMNI10.ANT notes dBd and is taken in PANEL.ANT's dBi.
    sector = [(360 - b) % 360 for b in range(110, 131)]
    said = float(best["goals"][0].split("at most ")[1].split(" dB")[0])
    assert best["levels"][sector].max() == pytest.approx(said, abs=0.005)
    assert best["levels"][sector].max() == pytest.approx(11.98, abs=0.005)


def test_find_needs_a_goal(antennas):
    with pytest.raises(ValueError, match="goal"):
        lobemap.find(*antennas)
