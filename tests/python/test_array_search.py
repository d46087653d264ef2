"""find_array against lobemap-array --find, which searches the same site for the same goals, and
Site.csv against the CSV texts lobemap-array writes."""

import json
import subprocess

import pytest

import lobemap


@pytest.fixture()
def mask(tmp_path):
    # At least 6 dB under the maximum from north to 60 degrees, 20 dB down from 200 to 280.
    path = tmp_path / "sector.csv"
    path.write_text("bearing_deg,min_rel_db,max_rel_db\n0,-6,\n60,-6,\n90,,\n200,,-20\n280,,-20\n")
    return path


# (find_array's keywords, lobemap-array's options): each search on the quadrature pair with
# antenna 2's phase free.
SEARCHES = [
    ({"null": "240:60", "beam_tilt": 8, "top": 2}, ["--null", "240:60", "--beam-tilt", "8",
                                                    "--top", "2"]),
    ({"mask": "MASK", "beam_tilt": 8, "top": 2}, ["--mask", "MASK", "--beam-tilt", "8",
                                                  "--top", "2"]),
    ({"ratio": "15:195:20", "upper_sidelobe": 12, "null_fill": 5, "elevation": -2,
      "max_evals": 1500, "seed": 7, "top": 3},
     ["--ratio", "15:195:20", "--upper-sidelobe", "12", "--null-fill", "5", "--elevation", "-2",
      "--max-evals", "1500", "--seed", "7", "--top", "3"]),
]


def _with_mask(values, mask):
    return [str(mask) if v == "MASK" else v for v in values]


@pytest.mark.parametrize("keywords, options", SEARCHES)
def test_find_array_finds_what_lobemap_array_finds(array_bin, fixtures, mask, keywords, options):
    site = fixtures / "array" / "quadrature_free.toml"
    keywords = {k: str(mask) if v == "MASK" else v for k, v in keywords.items()}
    options = _with_mask(options, mask)
    found = lobemap.find_array(site, **keywords)
    assert isinstance(found, lobemap.ArraySearch) and isinstance(found, lobemap.Search)

    text = subprocess.run([array_bin, site, "--find", *options, "--quiet"], check=True,
                          capture_output=True, text=True).stdout.splitlines()
    tool = json.loads(subprocess.run([array_bin, site, "--find", *options, "--json", "-"],
                                     check=True, capture_output=True, text=True).stdout)
    sets = [line for line in text if line[:1].isdigit() and ". --set" in line]
    assert sets == [f"{rank}. " + " ".join("--set " + s for s in best.settings)
                    for rank, best in enumerate(found.best, 1)]
    assert len(found.best) == len(tool["results"])
    for best, want in zip(found.best, tool["results"]):
        assert best.values == want["values"]
        # The tool writes levels to two decimals, angles as they are.
        f = best.figures
        got = {"max_level": round(f.max_level, 2), "max_bearing_deg": f.max_angle,
               "null_level": round(f.null_level, 2), "null_bearing_deg": f.null_angle,
               "front_to_back_db": round(f.front_to_back, 2), "unit": f.unit}
        if f.beam_width is not None:
            got["beam_width_deg"] = round(f.beam_width, 1)
        assert got == want["figures"]
        assert best.goals == [f"{g['goal']}: {g['detail']}" for g in want["goals"]]
        assert {f"  {line}" for line in best.goals} <= set(text)
        for state, goal in zip(best.goal_states, want["goals"], strict=True):
            assert (state.goal, state.detail, state.met) == (goal["goal"], goal["detail"],
                                                             goal.get("met", True))
            if "miss_db" in goal:
                assert round(state.miss_db, 2) == goal["miss_db"] and state.below_max_db is None
            else:
                assert round(state.below_max_db, 2) == goal["below_max_db"]
                assert state.miss_db is None
        assert best.all_met == want["all_met"]
    assert (found.evaluated, found.budget, found.starts, found.seed, found.out_of_time,
            found.out_of_evaluations) == (tool["evaluations"], tool["budget"], tool["starts"],
                                          tool["seed"], tool["out_of_time"],
                                          tool["out_of_evaluations"])


def test_mask_and_beam_tilt_goals_are_met(fixtures, mask):
    found = lobemap.find_array(fixtures / "array" / "quadrature_free.toml", mask=mask, beam_tilt=8)
    best = found.best[0]
    assert best.all_met
    assert [(g.goal.split()[0], g.met) for g in best.goal_states] == [("mask", True),
                                                                       ("beam-tilt", True)]
    assert all(g.miss_db <= 0 for g in best.goal_states)
    # The setting found, put into the site, has its beam 8 degrees down (within the search's
    # step of the vertical diagram, 0.25 degrees) on the horizontal maximum's bearing.
    site = lobemap.Site.from_toml(fixtures / "array" / "quadrature_free.toml", best.settings)
    bearing = site.horizontal().figures.max_angle
    assert site.vertical_figures(bearing, 0.25)["beam_tilt"] == pytest.approx(8, abs=0.25)


def test_a_time_limit_ends_the_search_with_the_best_found(fixtures):
    found = lobemap.find_array(fixtures / "array" / "quadrature_free.toml", null="240:60",
                               max_evals=10**7, seconds=0.2)
    assert found.out_of_time and found.best and found.evaluated < found.budget
    assert "out of time" in repr(found)


# (find_array's keywords, lobemap-array's options): what both refuse, in the same words.
REFUSED_AS_THE_TOOL = [
    ({"mask": "NOWHERE"}, ["--mask", "NOWHERE"]),
    ({"mask": "DESCENDING"}, ["--mask", "DESCENDING"]),
    ({"null": "240", "null_fill": 120}, ["--null", "240", "--null-fill", "120"]),
    ({"null": "240", "null_fill": 0}, ["--null", "240", "--null-fill", "0"]),
    ({"beam_tilt": 90}, ["--beam-tilt", "90"]),
    ({"upper_sidelobe": -3}, ["--upper-sidelobe=-3"]),
    ({"null": "240", "max": "240"}, ["--null", "240", "--max", "240"]),
]


@pytest.mark.parametrize("keywords, options", REFUSED_AS_THE_TOOL)
def test_refused_with_the_tools_words(array_bin, fixtures, tmp_path, keywords, options):
    site = fixtures / "array" / "quadrature_free.toml"
    descending = tmp_path / "descending.csv"
    descending.write_text("bearing_deg,min_rel_db,max_rel_db\n90,-6,\n30,-6,\n")
    files = {"NOWHERE": str(tmp_path / "nowhere.csv"), "DESCENDING": str(descending)}
    keywords = {k: files.get(v, v) if isinstance(v, str) else v for k, v in keywords.items()}
    done = subprocess.run([array_bin, site, "--find", *[files.get(o, o) for o in options]],
                          capture_output=True, text=True)
    assert done.returncode in (1, 2)
    with pytest.raises((ValueError, OSError)) as caught:
        lobemap.find_array(site, **keywords)
    assert done.stderr == f"lobemap-array: {caught.value}\n"
    # Exit status 1 is a file that cannot be read: OSError; 2 is bad input: ValueError.
    assert isinstance(caught.value, OSError) == (done.returncode == 1)


# The limits Python takes, checked by the engine and named by their keywords.
REFUSED = [
    ({}, ValueError, "--find needs a goal: --null, --max"),
    ({"null": "240", "max_evals": 0}, ValueError,
     "max_evals is a number of evaluations from 1 to 100000000, not: 0"),
    ({"null": "240", "max_evals": 10**30}, ValueError, "max_evals is a number of evaluations"),
    ({"null": "240", "max_evals": 2.5}, TypeError, "max_evals is a whole number, not float"),
    ({"null": "240", "seconds": -1}, ValueError, "seconds is a time in seconds above 0, not: -1"),
    ({"null": "240", "seconds": float("nan")}, ValueError, "seconds is a time in seconds above 0"),
    ({"null": "240", "seed": -1}, ValueError,
     "seed is a whole number from 0 to 18446744073709551615, not: -1"),
    ({"null": "240", "seed": 2**64}, ValueError, "seed is a whole number from 0 to"),
    ({"null": "240", "seed": True}, TypeError, "seed is a whole number, not bool"),
    ({"null": "240", "beam_tilt": "8"}, TypeError, "beam_tilt is a number, not str"),
    ({"null": "240", "mask": 3}, TypeError, r"mask is a path \(str or os.PathLike\), not int"),
    ({"null": "240", "top": 0}, ValueError, "top is a number of settings from 1 to 100, not: 0"),
]


@pytest.mark.parametrize("keywords, error, words", REFUSED)
def test_limits_are_checked(fixtures, keywords, error, words):
    with pytest.raises(error, match=words):
        lobemap.find_array(fixtures / "array" / "quadrature_free.toml", **keywords)


def test_the_largest_seed_is_taken(fixtures):
    found = lobemap.find_array(fixtures / "array" / "quadrature_free.toml", null="240",
                               seed=2**64 - 1, max_evals=500, top=1)
    assert found.seed == 2**64 - 1 and found.evaluated <= 500


def _tool_bytes(array_bin, site, *options):
    return subprocess.run([array_bin, site, *options], check=True, capture_output=True).stdout


# (the site, Site.csv's keywords, lobemap-array's options).
CSV_CASES = [
    ("quadrature_pair.toml", {}, ["--csv", "-"]),
    ("quadrature_pair.toml", {"kind": "horizontal", "elevation": 3.0, "step": 2.0},
     ["--elevation", "3", "--step", "2", "--csv", "-"]),
    ("four_panels.toml", {"kind": "vertical", "elevation": -2.0, "step": 0.5},
     ["--elevation", "-2", "--step", "0.5", "--vertical-csv", "-"]),
    ("quadrature_pair.toml", {"kind": "vertical", "bearing": 200.0},
     ["--bearing", "200", "--vertical-csv", "-"]),
    ("four_panels.toml", {"kind": "relative-field", "step": 5.0},
     ["--step", "5", "--relative-field", "-"]),
    ("quadrature_pair.toml", {"kind": "relative-field", "elevation": 10.0, "bearing": 90.0},
     ["--elevation", "10", "--bearing", "90", "--relative-field", "-"]),
    ("four_panels.toml", {"kind": "grid", "step": 10.0}, ["--grid-step", "10", "--grid", "-"]),
    ("quadrature_free.toml", {"kind": "grid", "step": 7.5}, ["--grid-step", "7.5", "--grid", "-"]),
]


@pytest.mark.parametrize("name, keywords, options", CSV_CASES)
def test_csv_is_the_tools_text(array_bin, fixtures, name, keywords, options):
    path = fixtures / "array" / name
    site = lobemap.Site.from_toml(path)
    assert site.csv(**keywords).encode() == _tool_bytes(array_bin, path, *options)


def test_erp_columns_are_the_tools(array_bin, fixtures, tmp_path):
    path = tmp_path / "powered.toml"
    text = (fixtures / "array" / "quadrature_pair.toml").read_text()
    path.write_text(text.replace('unit = "dBi"', 'unit = "dBi"\ntransmitter_power_w = 1000\n'
                                 "loss_db = 1.5")
                    .replace("../msi/", str(fixtures / "msi") + "/"))
    site = lobemap.Site.from_toml(path)
    for kind, option in (("horizontal", "--csv"), ("vertical", "--vertical-csv")):
        got = site.csv(kind, step=10.0, erp=True)
        assert got.encode() == _tool_bytes(array_bin, path, "--erp", "--step", "10", option, "-")
        assert got.splitlines()[0].endswith(",EIRP_dBW,EIRP_kW")


CSV_REFUSED = [
    ({"kind": "polar"}, ValueError,
     "kind is 'horizontal', 'vertical', 'relative-field' or 'grid', not: 'polar'"),
    ({"kind": "horizontal", "bearing": 10.0}, ValueError, "bearing is the vertical diagram's"),
    ({"kind": "grid", "erp": True}, ValueError, "erp adds columns"),
    ({"kind": "horizontal", "erp": True}, ValueError, "erp needs the site's transmitter_power_w"),
    ({"step": 0.0}, ValueError, "step: must be"),
    ({"kind": "grid", "step": 100.0}, ValueError, "step: must be"),
    ({"elevation": 91.0}, ValueError, "elevation: must be"),
    ({"kind": "vertical", "bearing": float("nan")}, ValueError, "bearing: must be a number"),
]


@pytest.mark.parametrize("keywords, error, words", CSV_REFUSED)
def test_csv_refuses_what_the_tool_refuses(fixtures, keywords, error, words):
    site = lobemap.Site.from_toml(fixtures / "array" / "quadrature_pair.toml")
    with pytest.raises(error, match=words):
        site.csv(**keywords)
