"""lobemap from Python: antenna patterns, the classic two-antenna array, its sweeps and searches,
and the full-resolution array engine, computed by the same code as the program and its tools.

Figures come as numpy arrays; every level says its unit. Failures inside the classic engine raise
ProgramError, whose ``number`` is the program's error number; a pattern file that cannot be read
raises ValueError naming the file and line.

    >>> import lobemap
    >>> run = lobemap.classic("PANEL.ANT", "OMNI10.ANT", az1=30, tilt=5, az2=200,
    ...                       spacing=120, phase=45, split=2)
    >>> run.report
    ['Max gain:  12.4dB', '      AZ: 30 °', 'Max null:   6.6dB', '      AZ: 315 °']
"""

from __future__ import annotations

import os
import warnings
from typing import TYPE_CHECKING, List, Optional, Tuple, Union

if TYPE_CHECKING:
    import numpy
    from numpy.typing import ArrayLike

from ._lobemap import (  # noqa: F401
    AntennaFile,
    antenna_file_from_pattern,
    ArrayAntenna,
    ArrayPattern,
    ArraySettings,
    ClassicRun,
    CombineMethod,
    GainUnit,
    MsiPattern,
    PatternParts,
    Position,
    ProgramError,
    Site,
    SumConvention,
    compute_classic,
    find_classic,
    find_site,
    format_msi,
    load_pattern,
    parse_msi,
    read_antenna_pattern,
    sweep_classic,
)

PathOrBytes = Union[str, os.PathLike, bytes]


def _read_bytes(source: PathOrBytes) -> bytes:
    """A file's bytes; a planning-tool pattern (.msi, .pln) converted in memory to the antenna
    file lobemap-convert makes of it, its warnings given as Python warnings."""
    if isinstance(source, bytes):
        return source
    with open(source, "rb") as f:
        data = f.read()
    name = os.fspath(source)
    if name.lower().endswith((".msi", ".pln")):
        data, found = antenna_file_from_pattern(data, name)
        for text in found:
            warnings.warn(text, stacklevel=3)
    return data


def read_antenna(source: PathOrBytes, vertical: bool = True) -> AntennaFile:
    """An antenna file (path or bytes) as the program reads it (a .msi or .pln path converted
    as lobemap-convert converts it): antenna 1 reads the vertical
    section too (vertical=True), antenna 2 stops after the 37 horizontal figures."""
    parts = PatternParts.horizontal_and_vertical if vertical else PatternParts.horizontal
    return read_antenna_pattern(_read_bytes(source), parts)


def _antenna(source: Union[PathOrBytes, AntennaFile], vertical: bool) -> AntennaFile:
    if isinstance(source, AntennaFile):
        return source
    return read_antenna(source, vertical)


def classic(
    ant1: Union[PathOrBytes, AntennaFile],
    ant2: Union[PathOrBytes, AntennaFile],
    *,
    az1: float = 0.0,
    tilt: float = 0.0,
    az2: float = 0.0,
    spacing: float = 180.0,
    phase: float = 0.0,
    freq: float = 875.0,
    split: int = 1,
) -> ClassicRun:
    """The classic program's combined horizontal diagram, as F4, F1, F7 and F2 compute it.

    ant1, ant2: antenna files (paths, bytes or read patterns); az1, az2: azimuths in degrees;
    tilt: antenna 1's down-tilt in degrees; spacing: degrees of the wavelength; phase: antenna 2's
    feed phase in degrees; freq: MHz; split: the power split step 1 to 4 (0, 3, 4.7, 6 dB).
    The result holds the 361 field values, their levels in dB and the panel's report; it is the
    same as lobemap-calc's for the same settings.
    """
    if split not in (1, 2, 3, 4):
        raise ValueError(f"split is 1, 2, 3 or 4, not {split!r}")
    if freq == 0:
        raise ValueError("freq must not be 0: a frequency of 0 has no wavelength")
    settings = ArraySettings(spacing=spacing, phase2=phase, freq=freq, split=split)
    return compute_classic(_antenna(ant1, True), az1, tilt, _antenna(ant2, False), az2, settings)


def sweep(
    ant1: Union[PathOrBytes, AntennaFile],
    ant2: Union[PathOrBytes, AntennaFile],
    *,
    phases: ArrayLike = 0.0,
    spacings: ArrayLike = 180.0,
    az1: float = 0.0,
    tilt: float = 0.0,
    az2: float = 0.0,
    freq: float = 875.0,
    split: int = 1,
    physical: bool = False,
    threads: int = 0,
) -> dict[str, numpy.ndarray]:
    """Every spacing with every phase, on all cores (or `threads`) without holding the
    interpreter's lock, as lobemap-calc sweeps them.

    Returns arrays of shape (len(spacings), len(phases)): "max_db" and "null_db", the levels in dB
    with the split (NaN where there is none), and "max_azimuth" and "null_azimuth", the reported
    azimuths in degrees (360 - index). physical=True adds the antennas' field amplitudes instead
    of their power-scale values, as lobemap-calc --physical does.
    """
    import numpy

    base = classic(ant1, ant2, az1=az1, tilt=tilt, az2=az2, freq=freq, split=split)
    return sweep_classic(
        base,
        numpy.atleast_1d(numpy.asarray(spacings, dtype=numpy.float32)),
        numpy.atleast_1d(numpy.asarray(phases, dtype=numpy.float32)),
        physical,
        threads,
    )


Range = Tuple[float, float]
Goals = Union[str, List[str], None]


def _goals(null: Goals, max: Goals, floor: Goals, ratio: Goals) -> List[Tuple[str, str]]:  # noqa: A002
    goals = []
    for kind, given in (("--null", null), ("--max", max), ("--floor", floor), ("--ratio", ratio)):
        for text in [given] if isinstance(given, str) else (given or []):
            goals.append((kind, text))
    if not goals:
        raise ValueError("a search needs at least one goal: null, max, floor or ratio")
    return goals


def find(
    ant1: Union[PathOrBytes, AntennaFile],
    ant2: Union[PathOrBytes, AntennaFile],
    *,
    null: Goals = None,
    max: Goals = None,  # noqa: A002  (the goal's name in lobemap-calc --find)
    floor: Goals = None,
    ratio: Goals = None,
    phase: Optional[Range] = None,
    spacing: Optional[Range] = None,
    split: Optional[Range] = None,
    az2_range: Optional[Range] = None,
    az1: float = 0.0,
    tilt: float = 0.0,
    az2: float = 0.0,
    spacing_held: float = 180.0,
    phase_held: float = 0.0,
    freq: float = 875.0,
    split_held: int = 1,
    physical: bool = False,
    top: int = 5,
    threads: int = 0,
) -> dict:
    """The design search of lobemap-calc --find: the settings that best meet the goals.

    Goals are written as lobemap-calc takes them, one string or a list each: null="BEARING[:WIDTH]"
    (as deep as possible across the sector), max="BEARING" (the main lobe there),
    floor="BEARING:WIDTH:DB" (at least DB across the sector), ratio="A:B:DB" (the level at A at
    least DB over the level at B). Bearings are the azimuths the report gives.

    The phase is searched over (low, high), the whole turn when not given; spacing, split and
    az2_range are searched where given and otherwise held at spacing_held, split_held and az2.
    Returns {"best": [ranked settings, each with phase, spacing, split, az2, score, field,
    levels, report and goals: how far each goal is met], "evaluated": count, "seconds": time}.
    """
    goals = _goals(null, max, floor, ratio)
    ant2_file = _antenna(ant2, False)
    base = classic(ant1, ant2_file, az1=az1, tilt=tilt, az2=az2, spacing=spacing_held,
                   phase=phase_held, freq=freq, split=split_held)
    return find_classic(base, ant2_file, goals, phase, spacing, split, az2_range, physical, top,
                        threads)


def find_array(
    site: Union[str, os.PathLike],
    *,
    null: Goals = None,
    max: Goals = None,  # noqa: A002
    floor: Goals = None,
    ratio: Goals = None,
    overrides: List[str] = (),
    elevation: float = 0.0,
    top: int = 5,
    threads: int = 0,
) -> dict:
    """The design search of lobemap-calc --find --array on a site file: over the values its
    antennas leave free (free.phase, free.power_db, free.east, free.north, free.up), on the
    horizontal diagram at `elevation`, bearings clockwise from north. Goals as for find().

    Returns {"best": [ranked results with "settings" (as lobemap-array --set takes them),
    "figures" of the horizontal diagram, "goals" and "score"], "evaluated": n, "seconds": t}.
    """
    return find_site(os.fspath(site), list(overrides), _goals(null, max, floor, ratio), elevation,
                     top, threads)


__all__ = [
    "AntennaFile",
    "ArrayAntenna",
    "ArrayPattern",
    "CombineMethod",
    "Position",
    "Site",
    "SumConvention",
    "load_pattern",
    "ArraySettings",
    "ClassicRun",
    "GainUnit",
    "MsiPattern",
    "ProgramError",
    "classic",
    "antenna_file_from_pattern",
    "find",
    "find_array",
    "format_msi",
    "parse_msi",
    "read_antenna",
    "sweep",
]
