"""The module's full-resolution array engine against lobemap-array, which reads the same site."""

import math
import subprocess

import numpy
import pytest

import lobemap


def tool_csv(array_bin, site, *args):
    out = subprocess.run([array_bin, site, *args], check=True, capture_output=True, text=True)
    rows = [row.split(",") for row in out.stdout.splitlines()[1:]]
    return [float(r[0]) for r in rows], [r[1] for r in rows]


CASES = [
    ("quadrature_pair.toml", [], 0.0, 1.0),
    ("four_panels.toml", [], -2.0, 0.5),
    ("quadrature_pair.toml", ["antenna.2.phase=45", "frequency=98.5"], 3.0, 2.0),
]


@pytest.mark.parametrize("name, overrides, elevation, step", CASES)
def test_diagrams_match_lobemap_array(array_bin, fixtures, name, overrides, elevation, step):
    path = fixtures / "array" / name
    sets = [arg for o in overrides for arg in ("--set", o)]
    site = lobemap.Site.from_toml(str(path), overrides)
    angles, levels, figures = site.horizontal(elevation, step)
    want_angles, want_levels = tool_csv(
        array_bin, path, *sets, "--elevation", str(elevation), "--step", str(step), "--csv", "-"
    )
    assert list(angles) == want_angles
    # The tool writes each level to two decimals, and nothing where there is no finite level.
    assert [f"{v:.2f}" if math.isfinite(v) else "" for v in levels] == want_levels
    assert figures["max_level"] == max(levels)

    bearing = figures["max_angle"]
    v_angles, v_levels, _ = site.vertical(bearing, step)
    want_v_angles, want_v_levels = tool_csv(
        array_bin, path, *sets, "--elevation", str(elevation), "--step", str(step),
        "--bearing", str(bearing), "--vertical-csv", "-",
    )
    assert list(v_angles) == want_v_angles
    assert [f"{v:.2f}" if math.isfinite(v) else "" for v in v_levels] == want_v_levels


def test_site_built_from_python_objects():
    # Two isotropic elements a quarter wave apart, fed 90 degrees apart: the cardioid. The
    # textbook values: twice one element's power (3.01 dB up) along the axis towards the later
    # element, a null behind, equal to one element at right angles.
    iso = lobemap.ArrayPattern("iso", 0.0, lobemap.GainUnit.dBi, [0.0], [0.0])
    quarter = 299.792458 / 100.0 / 4  # metres at 100 MHz
    site = lobemap.Site(
        100.0,
        [
            lobemap.ArrayAntenna(iso),
            lobemap.ArrayAntenna(iso, position=lobemap.Position(east=quarter), phase=90),
        ],
        unit=lobemap.GainUnit.dBi,
    )
    assert site.gain_db(90.0) == pytest.approx(10 * math.log10(2), abs=1e-9)
    assert site.gain_db(0.0) == pytest.approx(0.0, abs=1e-9)
    assert site.gain_db(270.0) < -100
    bearings, elevations, grid = site.grid(10.0)
    assert grid.shape == (len(elevations), len(bearings))
    assert grid[list(elevations).index(0.0), list(bearings).index(90.0)] == pytest.approx(
        site.gain_db(90.0), abs=1e-9
    )


def test_gain_db_over_arrays_of_directions(fixtures):
    # The quadrature pair: arrays of directions give the single calls' levels but for their
    # last digits, elevations one value for all or one a bearing; a changed site is prepared
    # anew.
    site = lobemap.Site.from_toml(str(fixtures / "array" / "quadrature_pair.toml"))
    bearings = numpy.arange(0.0, 360.0, 7.5)
    elevations = numpy.linspace(-80.0, 80.0, len(bearings))
    levels = site.gain_db(bearings, elevations)
    assert levels.shape == bearings.shape
    for b, e, level in zip(bearings, elevations, levels):
        assert level == pytest.approx(site.gain_db(b, e), abs=1e-9)
    horizon = site.gain_db(bearings, 0.0)
    # The README's worked example: 12.83 dBi at bearing 30 on the horizon as the pattern
    # product, 12.76 dBi normalised to the radiated power.
    assert horizon[4] == pytest.approx(12.76, abs=0.005)
    antennas = site.antennas
    antennas[1].phase = 45.0  # 0 would give bearing 30 the same level: its path leads by 45
    site.antennas = antennas
    assert site.gain_db(30.0, 0.0) != pytest.approx(horizon[4], abs=0.01)
    assert site.gain_db(bearings, 0.0)[4] == pytest.approx(site.gain_db(30.0, 0.0), abs=1e-9)
    # The prepared array is kept between calls; a site value that moves every level (the
    # normalisation's scale) must not leave the kept one in use.
    normalised = site.gain_db(30.0, 0.0)
    site.normalise = lobemap.Normalisation.none
    assert site.gain_db(30.0, 0.0) != pytest.approx(normalised, abs=0.01)
    with pytest.raises(ValueError, match="broadcast"):
        site.gain_db(bearings, elevations[:3])


def test_bad_sites_name_what_is_wrong(tmp_path, fixtures):
    with pytest.raises(ValueError, match="frequency"):
        lobemap.Site(0.0, [lobemap.ArrayAntenna(lobemap.load_pattern(
            str(fixtures / "array" / "isotropic.msi")))]).gain_db(0.0)
    bad = tmp_path / "bad.toml"
    bad.write_text('frequency = 100\n[[antenna]]\npattern = "nowhere.msi"\nbearing = "north"\n')
    with pytest.raises((ValueError, OSError), match="bad.toml"):
        lobemap.Site.from_toml(str(bad))


def test_pattern_warnings_are_user_warnings(fixtures):
    # omni_zenith.msi counts VERTICAL from the zenith: its row "90 0" becomes the horizon.
    with pytest.warns(UserWarning, match="omni_zenith.msi: warning: VERTICAL counts its angles"):
        pattern = lobemap.load_pattern(str(fixtures / "msi" / "omni_zenith.msi"))
    angles, attenuations = pattern.vertical
    assert attenuations[list(angles).index(0.0)] == 0.0


def test_find_array_as_calc_finds(calc, fixtures):
    # The README's search on the quadrature pair with antenna 2's phase free: the null across
    # 210 to 270 degrees.
    site = fixtures / "array" / "quadrature_free.toml"
    got = lobemap.find_array(site, null="240:60", top=1)
    out = subprocess.run([calc, "--array", site, "--find", "--null", "240:60", "--top", "1"],
                         check=True, capture_output=True, text=True).stdout.splitlines()
    best = got["best"][0]
    assert out[0] == "1. " + " ".join("--set " + s for s in best["settings"])
    assert out[2].split()[2] == f"{best['figures']['null_level']:.2f}"
    assert out[5].strip() == best["goals"][0]
    # The setting found, put into the site, gives the figures the search reports.
    _, levels, figures = lobemap.Site.from_toml(str(site), best["settings"]).horizontal()
    assert figures["null_level"] == best["figures"]["null_level"]


def test_levels_normalised_to_the_radiated_power():
    # Two isotropic sources a quarter wave apart in phase: directivity 2 / (1 + sinc(pi / 2)),
    # 0.871 dBi broadside; the pattern product (Normalisation.none) says 3.01 dBi.
    iso = lobemap.ArrayPattern("iso", 0.0, lobemap.GainUnit.dBi, [0.0], [0.0])
    quarter = 299.792458 / 100.0 / 4
    antennas = [
        lobemap.ArrayAntenna(iso),
        lobemap.ArrayAntenna(iso, position=lobemap.Position(east=quarter)),
    ]
    site = lobemap.Site(100.0, antennas, unit=lobemap.GainUnit.dBi, transmitter_power_w=1000.0,
                        loss_db=1.0)
    textbook = 10 * math.log10(2 / (1 + 2 / math.pi))
    assert site.gain_db(0.0) == pytest.approx(textbook, abs=1e-3)
    assert site.power()["applied"]
    assert site.power()["scale_db"] == pytest.approx(textbook - 10 * math.log10(2), abs=1e-3)
    plain = lobemap.Site(100.0, antennas, unit=lobemap.GainUnit.dBi,
                         normalise=lobemap.Normalisation.none)
    assert plain.gain_db(0.0) == pytest.approx(10 * math.log10(2), abs=1e-9)
    # EIRP (a site in dBi): 30 dBW less 1 dB of loss plus the level.
    bearings, eirp = site.erp(0.0, 90.0)
    assert list(bearings) == [0.0, 90.0, 180.0, 270.0]
    assert eirp[0] == pytest.approx(29.0 + textbook, abs=1e-3)
    with pytest.raises(ValueError):
        plain.erp()
    _, field, figures = site.relative_field(0.0, 1.0)
    assert field.max() == pytest.approx(1.0)
    assert figures["circularity"] is None or figures["circularity"] >= 0
    vertical = site.vertical_figures(0.0, 1.0)
    assert {"beam_tilt", "first_null_angle", "null_fill_percent",
            "upper_side_lobe_suppression"} <= set(vertical)
