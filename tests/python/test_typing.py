"""The package's types (py.typed, the compiled module's stubs) hold: mypy --strict passes on
the worked example and on the package itself."""

import os
import pathlib
import subprocess
import sys

import pytest

import lobemap

ROOT = pathlib.Path(__file__).resolve().parents[2]


# A script of the site search and the CSV texts, typed as a user would write it: mypy --strict
# fails on it if a stub's result or argument types are missing or wrong.
SITE_SCRIPT = """
from typing import Dict, List, Optional
import lobemap

found: lobemap.ArraySearch = lobemap.find_array(
    "site.toml", null="240:60", mask="mask.csv", beam_tilt=8, upper_sidelobe=12.0,
    null_fill=5, max_evals=2000, seconds=1.5, seed=7, top=2)
budget: int = found.budget
ended: bool = found.out_of_time or found.out_of_evaluations
best: lobemap.ArraySetting = found.best[0]
values: Dict[str, float] = best.values
states: List[lobemap.GoalState] = best.goal_states
miss: Optional[float] = states[0].miss_db
text: str = lobemap.Site.from_toml("site.toml").csv("vertical", step=0.5, bearing=30.0)
grid: str = lobemap.Site.from_toml("site.toml").csv(kind="grid", step=5.0)
"""


def test_mypy_strict_passes_on_the_example(tmp_path):
    pytest.importorskip("mypy", reason="mypy comes from Debian's python3-mypy")
    package = pathlib.Path(lobemap.__file__).parent
    site_script = tmp_path / "site_script.py"
    site_script.write_text(SITE_SCRIPT)
    done = subprocess.run(
        [sys.executable, "-m", "mypy", "--strict", "--cache-dir", tmp_path,
         ROOT / "examples" / "two_panels.py", site_script, package],
        capture_output=True, text=True, cwd=tmp_path,
        env=dict(os.environ, MYPYPATH=str(package.parent)))
    assert done.returncode == 0, done.stdout + done.stderr
