"""The result classes of lobemap's calls: named fields, float64 arrays, readable reprs.

Each can also be read as the dict it replaces (``sweep["null_db"]``), so that scripts written
for the earlier dicts keep working.
"""

from __future__ import annotations

import os
import sys
import warnings
from dataclasses import dataclass, field, fields
from typing import Any, Dict, List, NamedTuple, Optional, Sequence

import numpy
import numpy.typing as npt

FloatArray = npt.NDArray[numpy.float64]

_PACKAGE = os.path.dirname(os.path.abspath(__file__))

# The tools' options that the readers' warnings name, and the keyword that does it in Python.
_KEYWORDS = {
    "--vertical-horizon": "vertical_reference='horizon'",
    "--vertical-zenith": "vertical_reference='zenith'",
    "--set ": "overrides ",
}


def warn_from_reader(messages: Sequence[str]) -> None:
    """The readers' warnings as UserWarning, at the first line outside this package."""
    level = 1
    frame = sys._getframe(1)
    while frame is not None and os.path.dirname(os.path.abspath(frame.f_code.co_filename)) == _PACKAGE:
        frame = frame.f_back  # type: ignore[assignment]
        level += 1
    for text in messages:
        for option, keyword in _KEYWORDS.items():
            text = text.replace(option, keyword)
        warnings.warn(text, UserWarning, stacklevel=level + 1)


class _ByName:
    """Fields also read by name, as the dicts these results replace were."""

    def __getitem__(self, name: str) -> Any:
        if not isinstance(name, str) or name not in {f.name for f in fields(self)}:
            raise KeyError(name)
        return getattr(self, name)


def _array(values: FloatArray) -> str:
    if values.size <= 6:
        return numpy.array2string(values, precision=2, separator=", ")
    return f"<{values.size} values{' x '.join([''] + [str(n) for n in values.shape]) if values.ndim > 1 else ''}>"


@dataclass(frozen=True, repr=False)
class Figures(_ByName):
    """What is read off a diagram: levels in dB of `unit`, angles in degrees."""

    max_level: float
    max_angle: float
    null_level: float
    null_angle: float
    beam_width: Optional[float]  # between the points 3.01 dB down; None when it stays above
    front_to_back: float  # dB
    unit: str  # "dBd" or "dBi"

    def __repr__(self) -> str:
        width = "none" if self.beam_width is None else f"{self.beam_width:.1f}°"
        return (f"Figures(max {self.max_level:.2f} {self.unit} at {self.max_angle:.1f}°, "
                f"null {self.null_level:.2f} {self.unit} at {self.null_angle:.1f}°, "
                f"beam width {width}, front-to-back {self.front_to_back:.2f} dB)")


class Diagram(NamedTuple):
    """A diagram of a site: angles in degrees, levels in dB of the site's unit, its figures."""

    angles: FloatArray
    levels: FloatArray
    figures: Figures

    def __repr__(self) -> str:
        return f"Diagram({self.angles.size} angles, {self.figures!r})"


class Grid(NamedTuple):
    """Levels in dB at every bearing (columns) for every elevation from -90 to 90 (rows)."""

    bearings: FloatArray
    elevations: FloatArray
    levels: FloatArray  # [elevation, bearing]

    def __repr__(self) -> str:
        return f"Grid({self.elevations.size} elevations x {self.bearings.size} bearings, dB)"


@dataclass(frozen=True, repr=False)
class Sweep(_ByName):
    """Every spacing with every phase: arrays of shape (spacings, phases)."""

    spacings: FloatArray  # degrees, as the engine took them (singles)
    phases: FloatArray  # degrees
    max_db: FloatArray  # dB with the split; NaN where there is no level
    max_azimuth: FloatArray  # the reported azimuth, 360 - index, degrees
    null_db: FloatArray
    null_azimuth: FloatArray

    def __repr__(self) -> str:
        return (f"Sweep({self.spacings.size} spacings x {self.phases.size} phases: max_db, "
                f"max_azimuth, null_db, null_azimuth)")


@dataclass(frozen=True, repr=False)
class Setting(_ByName):
    """A setting the classic search found, with its diagram and how far each goal is met."""

    phase: float  # antenna 2's feed phase, degrees
    spacing: float  # degrees of the wavelength
    split: int  # 1 to 4
    az2: float  # antenna 2's azimuth, degrees
    score: float  # smaller is better
    field: FloatArray  # 361 field values, index i at azimuth 360 - i
    levels: FloatArray  # dB with the split, NaN where there is none
    azimuths: FloatArray  # 360 - index
    report: List[str]
    goals: List[str]

    def __repr__(self) -> str:
        return (f"Setting(phase {self.phase:g}°, spacing {self.spacing:g}°, split {self.split}, "
                f"az2 {self.az2:g}°: {'; '.join(line.strip() for line in self.report)})")


@dataclass(frozen=True, repr=False)
class GoalState(_ByName):
    """How one goal of the site search stands: a goal with a bound is met or missed by
    `miss_db` (its worst bearing's or angle's shortfall, 0 or less when met: minus its margin);
    a null has no bound, is always met and lies `below_max_db` under the maximum."""

    goal: str  # as given, e.g. "null 205:40"
    met: bool
    miss_db: Optional[float]  # dB; None for a null
    below_max_db: Optional[float]  # dB below the maximum, for a null; None otherwise
    detail: str  # e.g. "weakest 3.20 dBi, 1.80 dB short"

    def __repr__(self) -> str:
        return f"GoalState({self.goal}: {'met' if self.met else 'missed'}, {self.detail})"


@dataclass(frozen=True, repr=False)
class ArraySetting(_ByName):
    """A setting the site search found: `settings` as lobemap-array --set takes them, `values`
    the same free values by key (degrees, dB, metres), the figures of its horizontal diagram and
    how each goal stands."""

    settings: List[str]
    figures: Figures
    goals: List[str]  # "goal: detail", a line a goal
    score: float  # the merit the search lowers, smaller is better
    values: Dict[str, float] = field(default_factory=dict)  # "antenna.2.phase": 93.25
    goal_states: List[GoalState] = field(default_factory=list)
    all_met: bool = True

    def __repr__(self) -> str:
        return f"ArraySetting({' '.join(self.settings)}: {self.figures!r})"


@dataclass(frozen=True, repr=False)
class Search(_ByName):
    """The ranked results of a design search, best first."""

    best: List[Any] = field(default_factory=list)  # Setting or ArraySetting
    evaluated: int = 0  # settings scored
    seconds: float = 0.0

    def __repr__(self) -> str:
        return f"Search({len(self.best)} best of {self.evaluated} scored in {self.seconds:.2f} s)"


@dataclass(frozen=True, repr=False)
class ArraySearch(Search):
    """The site search's results (ArraySettings) and how it ran: the evaluations it was allowed
    (`budget`), its `starts` and `seed`, and whether the time limit or the budget ended it
    while it was still improving."""

    best: List[ArraySetting] = field(default_factory=list)
    budget: int = 0  # evaluations allowed
    starts: int = 0
    seed: int = 1
    out_of_time: bool = False
    out_of_evaluations: bool = False

    def __repr__(self) -> str:
        ended = (", out of time" if self.out_of_time else
                 ", out of evaluations" if self.out_of_evaluations else "")
        return (f"ArraySearch({len(self.best)} best of {self.evaluated} evaluated (budget "
                f"{self.budget}, {self.starts} starts, seed {self.seed}) in "
                f"{self.seconds:.2f} s{ended})")


@dataclass(frozen=True, repr=False)
class Coverage(_ByName):
    """F9's coverage curve: distances along the ground in feet and the graph's world
    coordinates (x 1 to 85000, y 1 at the top; a level of G dB lies at y = 145 - 10 G)."""

    distances_ft: FloatArray
    x: FloatArray
    y: FloatArray
    joined: npt.NDArray[numpy.bool_]  # a line drawn to the point from the one before
    height_ft: float
    tilt: float  # as the graph holds it, 0 to 21 degrees
    long_range: bool  # heights above 150 feet: 0 to 18 miles

    def __repr__(self) -> str:
        return (f"Coverage(height {self.height_ft:g} ft, tilt {self.tilt:g}°, "
                f"{self.distances_ft.size} points)")
