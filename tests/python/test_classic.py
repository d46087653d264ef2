"""The module's classic engine against lobemap-calc, which computes through the same model."""

import subprocess
import warnings

import numpy as np
import pytest

import lobemap


def run_calc(calc_bin, ant1, ant2, settings, *extra):
    args = [str(calc_bin), str(ant1), str(ant2)]
    for key, value in settings.items():
        args += [f"--{key}", str(value)]
    return subprocess.run(args + list(extra), check=True, capture_output=True, text=True).stdout


SETTINGS = [
    {},
    {"az1": 30, "tilt": 5, "az2": 200, "spacing": 120, "phase": 45, "split": 2},
    {"az1": 90, "az2": 270, "spacing": 90, "phase": 90},
    {"az1": -90, "tilt": -4, "az2": 400, "spacing": 277, "phase": 359, "freq": 98.5, "split": 4},
    {"spacing": 0, "phase": 180, "split": 3},
]


@pytest.mark.parametrize("settings", SETTINGS)
def test_classic_matches_calc(calc, antennas, settings):
    run = lobemap.classic(*antennas, **settings)
    # lobemap-calc prints the panel's four report lines, then its CSV has one row per degree:
    # index, reported azimuth, field value (9 significant digits, which give the single back)
    # and level.
    # The fixtures state their units (the panel dBi, the flat panel dBd): lobemap-calc converts
    # antenna 2 to dBi and names the unit on the line after the report, as the module does.
    report = run_calc(calc, *antennas, settings).splitlines()
    assert report[:4] == run.report
    assert report[4] == run.unit_line
    assert run.unit == lobemap.GainUnit.dBi
    rows = run_calc(calc, *antennas, settings, "--csv", "-").splitlines()[1:]
    fields = np.array([float(row.split(",")[2]) for row in rows], dtype=np.float32)
    assert np.array_equal(fields, run.field)
    levels = [row.split(",")[3] for row in rows]
    assert levels == [("" if np.isnan(v) else f"{v:.2f}") for v in run.levels]
    assert run.field[run.max_index] == run.field.max()


def test_saved_bytes_are_what_calc_writes(calc, antennas, tmp_path):
    settings = {"az1": 30, "tilt": 5, "az2": 200, "spacing": 120, "phase": 45, "split": 2}
    out = tmp_path / "SITE.ANT"
    run_calc(calc, *antennas, settings, "--out", out, "--desc", "Site A, sector 1")
    run = lobemap.classic(*antennas, **settings)
    assert run.saved_bytes(b"Site A, sector 1") == out.read_bytes()


def test_patterns_read_as_the_program_reads_them(antennas):
    panel = lobemap.read_antenna(antennas[0])
    assert panel.name == "ACME Panel 65/17 T6"
    # The panel fixture's GAIN is 17.1 dBi with 0 dB attenuation at 0 degrees: 10^(17.1/10) x 10.
    assert panel.horizontal[0] == pytest.approx(10 * 10 ** (17.1 / 10), rel=1e-5)
    assert len(panel.horizontal) == 37 and len(panel.vertical) == 45
    assert lobemap.read_antenna(antennas[1], vertical=False).vertical is None


@pytest.mark.parametrize(
    "data, number",
    [
        (b"Big\r\n1e39\r\n", 6),  # a figure beyond the single range: overflow
        (b"Big\r\n400\r\n", 6),  # 400 dB is a field value beyond the single range
    ],
)
def test_program_errors_carry_their_number(data, number, antennas):
    with pytest.raises(lobemap.ProgramError) as caught:
        lobemap.classic(data, antennas[1])
    assert caught.value.number == number
    assert str(caught.value) == "overflow (error 6)"


def test_bad_settings_are_refused(antennas):
    with pytest.raises(ValueError, match="split"):
        lobemap.classic(*antennas, split=5)
    with pytest.raises(ValueError, match="freq"):
        lobemap.classic(*antennas, freq=0)


def test_planning_tool_patterns(fixtures):
    text = (fixtures / "msi" / "panel_t6.msi").read_text()
    pattern = lobemap.parse_msi(text, "panel_t6.msi")
    assert pattern.gain_unit == lobemap.GainUnit.dBi
    angles, values = pattern.horizontal
    assert angles[1] == 15 and values[1] == pytest.approx(0.6)  # the fixture's row "15 0.6"
    with pytest.raises(ValueError, match="bad.msi:3"):
        lobemap.parse_msi("NAME x\nGAIN 1\nHORIZONTAL 1\n", "bad.msi")


def test_patterns_are_written_as_lobemap_convert_writes_them(convert, fixtures, tmp_path):
    source = fixtures / "msi" / "panel_flat.pln"
    pattern = lobemap.parse_msi(source.read_text(), "panel_flat.pln")
    text = lobemap.format_msi(pattern)
    lines = text.split("\r\n")
    assert lines[0] == "NAME Flat panel 90/14"
    assert "GAIN 14.00 dBi" in lines  # 11.85 dBd + 2.15
    assert "HORIZONTAL 360" in lines and "VERTICAL 360" in lines
    assert "GAIN 11.85 dBd" in lobemap.format_msi(pattern, lobemap.GainUnit.dBd).split("\r\n")
    # The tool writes the same pattern, with its "Converted from" item first in the comment.
    out = tmp_path / "flat.msi"
    subprocess.run([convert, source, out], check=True)
    written = out.read_bytes().decode("ascii")
    assert written.replace("COMMENT Converted from panel_flat.pln; ", "COMMENT ") == text


def test_vendor_patterns_are_converted_as_calc_converts_them(calc, fixtures, antennas):
    # A pattern file as antenna 1 is converted in memory, as lobemap-calc and lobemap-convert
    # convert it; the zenith-counted omni also brings the converter's warning.
    for name in ["panel_t6.msi", "omni_6.pln", "omni_zenith.msi"]:
        path = fixtures / "msi" / name
        settings = {"az1": 30, "tilt": 5, "az2": 200, "spacing": 120, "phase": 45}
        with warnings.catch_warnings(record=True) as found:
            warnings.simplefilter("always")
            run = lobemap.classic(path, antennas[1], **settings)
        out = subprocess.run(
            [str(calc), str(path), str(antennas[1])]
            + [arg for k, v in settings.items() for arg in (f"--{k}", str(v))],
            check=True, capture_output=True, text=True,
        )
        assert out.stdout.splitlines() == run.report + [run.unit_line]
        # The same words, the tool's option named by the module's keyword.
        said = [line.removeprefix("lobemap-calc: ").replace(
                    "--vertical-horizon", "vertical_reference='horizon'")
                for line in out.stderr.splitlines()]
        assert [str(w.message) for w in found] == said


@pytest.mark.parametrize("view", ["physical", "vertical"])
@pytest.mark.parametrize("settings", SETTINGS[:4])
def test_other_diagrams_match_calc(calc, antennas, settings, view):
    # lobemap-calc --physical and --vertical: the same report, and a CSV row for each index
    # computed (every second one for the vertical diagram): index, azimuth, field, level.
    run = lobemap.classic(*antennas, **settings, **{view: True})
    assert run.view == view
    # After the report the line naming the unit (and, for the vertical diagram, one saying what
    # its AZ lines are).
    calc_lines = run_calc(calc, *antennas, settings, f"--{view}").splitlines()
    assert calc_lines[:5] == run.report + [run.unit_line]
    rows = run_calc(calc, *antennas, settings, f"--{view}", "--csv", "-").splitlines()[1:]
    for row in rows:
        index, _, field, level = row.split(",")
        assert np.float32(field) == run.field[int(index)]
        assert level == ("" if np.isnan(run.levels[int(index)]) else f"{run.levels[int(index)]:.2f}")
    assert run.field.dtype == np.float64


def test_results_pickle_and_show_themselves(antennas, fixtures):
    import pickle

    site = lobemap.Site.from_toml(fixtures / "array" / "four_panels.toml")
    again = pickle.loads(pickle.dumps(site))
    bearings = np.arange(0, 360, 7.5)
    assert np.array_equal(again.gain_db(bearings, -2.0), site.gain_db(bearings, -2.0))
    assert repr(again) == repr(site)
    # gain_db broadcasts: a column of elevations against a row of bearings.
    grid = site.gain_db(bearings[None, :], np.array([[-5.0], [0.0], [5.0]]))
    assert grid.shape == (3, bearings.size)
    assert grid[1, 4] == site.gain_db(bearings[4], 0.0)
    run = lobemap.classic(*antennas, spacing=90, phase=90)
    assert repr(run).startswith("ClassicRun(horizontal, spacing 90.0°, phase 90.0°, 875.0 MHz")
