"""lobemap from Python: antenna patterns, the classic two-antenna array, its sweeps and searches,
and the full-resolution array engine, computed by the same code as the program and its tools.

Figures come as float64 numpy arrays in result classes with named fields; every level says its
unit. A value or file that a tool refuses raises ValueError (OSError for a file that cannot be
read) with the tool's words, naming the keyword; a failure inside the classic engine raises
ProgramError, whose ``number`` is the program's error number. Long calls (sweep, find,
find_array, Site.grid, Site.csv) run without the interpreter's lock, stop on Ctrl-C with
KeyboardInterrupt, and take a ``progress(done, planned)`` callback.

    >>> import lobemap
    >>> run = lobemap.classic(PANEL, OMNI10, az1=30, tilt=5, az2=200, spacing=120, phase=45,
    ...                       split=2)
    >>> run.report
    ['Max gain:  14.1dB', '      AZ: 30 °', 'Max null:   8.8dB', '      AZ: 315 °']
    >>> round(float(run.levels[run.max_index]), 2), float(run.azimuths[run.max_index])
    (14.14, 30.0)
    >>> sweep = lobemap.sweep(PANEL, OMNI10, spacings=[90, 180], phases=range(0, 360, 90))
    >>> sweep.null_db.shape, sweep.null_db.dtype
    ((2, 4), dtype('float64'))
    >>> site = lobemap.Site.from_toml(QUADRATURE_PAIR)
    >>> site
    Site(900.0 MHz, 2 antennas, weighted cuts, physical sum, levels in dBi)
    >>> site.horizontal().figures
    Figures(max 13.61 dBi at 15.0°, null -inf dBi at 270.0°, beam width 56.1°, front-to-back 33.09 dB)
    >>> site.gain_db([0, 90, 180], 0).round(2)
    array([ 12.73,   0.04, -17.86])
    >>> print(site.csv("horizontal", step=90), end="")  # lobemap-array --step 90 --csv -
    bearing_deg,level_dBi
    0.0,12.73
    90.0,0.04
    180.0,-17.86
    270.0,
"""

from __future__ import annotations

try:
    import numpy
except ImportError as error:  # pragma: no cover - the message is the point
    raise ImportError(
        "lobemap needs numpy, which this interpreter does not have (Debian: python3-numpy; "
        "in a virtual environment made with --system-site-packages it comes from the system)"
    ) from error

import os
import warnings
from typing import Callable, List, Optional, Sequence, Tuple, Union

import numpy.typing as npt

from ._lobemap import (  # noqa: F401
    AntennaFile,
    ArrayAntenna,
    ArrayPattern,
    ArraySettings,
    ClassicRun,
    ClassicView,
    CombineMethod,
    GainUnit,
    MsiPattern,
    Normalisation,
    PatternParts,
    Position,
    ProgramError,
    Site,
    SumConvention,
    antenna_file_bytes,
    antenna_file_from_pattern,
    compute_classic,
    find_classic,
    find_site,
    format_msi,
    load_antenna_pair,
    load_pattern,
    parse_msi,
    read_antenna_pattern,
    sweep_classic,
)
from ._results import (  # noqa: F401
    warn_from_reader,
    ArraySearch,
    ArraySetting,
    Coverage,
    Diagram,
    Figures,
    GoalState,
    Grid,
    Search,
    Setting,
    Sweep,
)
from ._version import __version__

from .plot import plot, plot_svg  # noqa: E402,F401

PathLike = Union[str, "os.PathLike[str]"]
PathOrBytes = Union[str, "os.PathLike[str]", bytes]
Progress = Optional[Callable[[int, int], object]]


def _path(source: object, name: str) -> str:
    if isinstance(source, (str, os.PathLike)):
        return os.fspath(source)
    raise TypeError(f"{name} is a path (str or os.PathLike) or bytes, not {type(source).__name__}")


def read_antenna(source: PathOrBytes, vertical: bool = True,
                 vertical_reference: Optional[str] = None) -> AntennaFile:
    """An antenna file (path or bytes) as the program reads it: antenna 1 reads the vertical
    section too (vertical=True), antenna 2 stops after the 37 horizontal figures.

    A path is read as lobemap-calc reads it: a regular file of at most 64 MB (a FIFO or a
    device is refused at once, OSError), a .msi or .pln pattern converted as lobemap-convert
    converts it (vertical_reference 'horizon' or 'zenith' for its VERTICAL block, None: found
    from its shape), an antenna file whose figures are not numbers refused (ValueError naming
    the line).
    """
    parts = PatternParts.horizontal_and_vertical if vertical else PatternParts.horizontal
    if isinstance(source, bytes):
        return read_antenna_pattern(source, parts)
    return read_antenna_pattern(antenna_file_bytes(_path(source, "source"), vertical_reference),
                                parts)


Antenna = Union[str, "os.PathLike[str]", bytes, AntennaFile]


def _antenna(source: Antenna, vertical: bool, name: str,
             reference: Optional[str] = None) -> AntennaFile:
    if isinstance(source, AntennaFile):
        return source
    if not isinstance(source, (str, os.PathLike, bytes)):
        raise TypeError(f"{name} is a path, bytes or an AntennaFile, not {type(source).__name__}")
    return read_antenna(source, vertical, reference)


def _is_path(source: object) -> bool:
    return isinstance(source, (str, os.PathLike))


def _pair(ant1: Antenna, ant2: Antenna, unit: Optional[GainUnit],
          reference: Optional[str] = None
          ) -> Tuple[AntennaFile, AntennaFile, Optional[GainUnit], Optional[str]]:
    """Both antennas in one unit as lobemap-calc reads them, when both are files; otherwise as
    given (bytes or read files: their unit is not known, and `unit` must be None)."""
    if _is_path(ant1) and _is_path(ant2):
        first, second, levels, line, found = load_antenna_pair(
            _path(ant1, "ant1"), _path(ant2, "ant2"), unit, reference
        )
        warn_from_reader(found)
        return first, second, levels, line
    if unit is not None:
        raise ValueError("unit converts antenna files given by path, not bytes or read files")
    return (_antenna(ant1, True, "ant1", reference), _antenna(ant2, False, "ant2", reference),
            None, None)


def classic(
    ant1: Antenna,
    ant2: Antenna,
    *,
    az1: float = 0.0,
    tilt: float = 0.0,
    az2: float = 0.0,
    spacing: float = 180.0,
    phase: float = 0.0,
    freq: float = 875.0,
    split: int = 1,
    physical: bool = False,
    vertical: bool = False,
    vertical_reference: Optional[str] = None,
    unit: Optional[GainUnit] = None,
) -> ClassicRun:
    """The classic program's combined horizontal diagram, as F4, F1, F7 and F2 compute it.

    ant1, ant2: antenna files (paths, bytes or read patterns); az1, az2: azimuths in degrees;
    tilt: antenna 1's down-tilt in degrees; spacing: degrees of the wavelength; phase: antenna 2's
    feed phase in degrees; freq: MHz; split: the power split step 1 to 4 (0, 3, 4.7, 6 dB).
    physical=True adds field amplitudes (lobemap-calc --physical); vertical=True gives antenna
    1's vertical diagram instead (F8, lobemap-calc --vertical). vertical_reference ('horizon',
    'zenith') says how a .msi/.pln VERTICAL block counts its angles. The result holds the 361 field
    values, their levels and the panel's report, as lobemap-calc gives them. Files given by path
    are read in one unit as lobemap-calc reads them (antenna 2 converted to antenna 1's unit when
    they differ, both to `unit` when given); `run.unit` is that unit, None for plain dB (files
    that state none, or bytes), and `run.unit_line` lobemap-calc's line about it.
    """
    if physical and vertical:
        raise ValueError("physical is a model of the array; the vertical diagram is antenna 1 alone")
    view = ClassicView.physical if physical else (
        ClassicView.vertical if vertical else ClassicView.horizontal)
    first, second, levels, line = _pair(ant1, ant2, unit, vertical_reference)
    run = compute_classic(first, second, az1, tilt, az2, spacing, phase, freq, split, view)
    run.unit = levels
    run.unit_line = line
    return run


def _axis(values: npt.ArrayLike, name: str) -> npt.NDArray[numpy.float64]:
    if values is None or isinstance(values, (str, bytes)):
        raise TypeError(f"{name} is a number or a one-dimensional array of numbers, not "
                        f"{type(values).__name__}")
    array = numpy.asarray(values)
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} holds numbers, not {array.dtype}")
    if array.ndim > 1:
        raise ValueError(f"{name} is one-dimensional, not of shape {array.shape}")
    return numpy.atleast_1d(array.astype(numpy.float64))


def sweep(
    ant1: Antenna,
    ant2: Antenna,
    *,
    phases: npt.ArrayLike = 0.0,
    spacings: npt.ArrayLike = 180.0,
    az1: float = 0.0,
    tilt: float = 0.0,
    az2: float = 0.0,
    freq: float = 875.0,
    split: int = 1,
    physical: bool = False,
    threads: int = 0,
    progress: Progress = None,
    unit: Optional[GainUnit] = None,
) -> Sweep:
    """Every spacing with every phase, on all cores (or `threads`, 1 to 1024) without holding
    the interpreter's lock, as lobemap-calc sweeps them.

    Returns a Sweep of arrays of shape (len(spacings), len(phases)): max_db and null_db, the
    levels in dB with the split (NaN where there is none), and max_azimuth and null_azimuth,
    the reported azimuths in degrees (360 - index). physical=True adds the antennas' field
    amplitudes instead of their power-scale values, as lobemap-calc --physical does. Levels are
    in the unit classic() reads the files in (`unit` as there).
    progress(done, planned) is called every twentieth of a second or so.
    """
    spacing_axis, phase_axis = _axis(spacings, "spacings"), _axis(phases, "phases")
    base = classic(ant1, ant2, az1=az1, tilt=tilt, az2=az2, freq=freq, split=split, unit=unit)
    return sweep_classic(base, spacing_axis, phase_axis, physical, threads, progress)


Range = Tuple[float, float]
Goals = Union[str, Sequence[str], None]


def _goals(null: Goals, max: Goals, floor: Goals, ratio: Goals,  # noqa: A002
           suffix: str = "") -> List[Tuple[str, str]]:
    """The goals as the tools' options: --null and the rest (compass bearings), or with
    suffix "-az" --null-az and the rest (the classic azimuths)."""
    goals = []
    for kind, given in (("--null", null), ("--max", max), ("--floor", floor), ("--ratio", ratio)):
        for text in [given] if isinstance(given, str) else (given or []):
            goals.append((kind + suffix, text))
    return goals


def find(
    ant1: Antenna,
    ant2: Antenna,
    *,
    null_az: Goals = None,
    max_az: Goals = None,
    floor_az: Goals = None,
    ratio_az: Goals = None,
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
    progress: Progress = None,
    unit: Optional[GainUnit] = None,
) -> Search:
    """The design search of lobemap-calc --find: the settings that best meet the goals.

    Goals are written as lobemap-calc takes them, one string or a list each, in the azimuths the
    report gives (counter-clockwise, 360 - the compass bearing): null_az="AZ[:WIDTH]" (as deep
    as possible across the sector), max_az="AZ" (the main lobe there), floor_az="AZ:WIDTH:DB"
    (at least DB across the sector), ratio_az="A:B:DB" (the level at A at least DB over the
    level at B). find_array's null, max, floor and ratio are compass bearings, the opposite
    sense, and find does not take those names.

    The phase is searched over (low, high), the whole turn when not given; spacing, split and
    az2_range are searched where given and otherwise held at spacing_held, split_held and az2.
    Ranges are checked as lobemap-calc checks them (low below high, within 1e6; the split in
    whole steps 1 to 4); top is 1 to 100. Returns a Search: best, the ranked Settings (phase,
    spacing, split, az2, score, field, levels, azimuths, report and goals: how far each goal
    is met), evaluated and seconds.
    """
    goals = _goals(null_az, max_az, floor_az, ratio_az, suffix="-az")
    if not goals:
        raise ValueError("a search needs at least one goal: null_az, max_az, floor_az or ratio_az")
    ant1_file, ant2_file, _, _ = _pair(ant1, ant2, unit)  # in one unit, as classic() reads them
    base = classic(ant1_file, ant2_file, az1=az1, tilt=tilt, az2=az2, spacing=spacing_held,
                   phase=phase_held, freq=freq, split=split_held)
    return find_classic(base, ant2_file, goals, phase, spacing, split, az2_range,
                        physical, top, threads, progress)


def find_array(
    site: PathLike,
    *,
    null: Goals = None,
    max: Goals = None,  # noqa: A002
    floor: Goals = None,
    ratio: Goals = None,
    mask: Optional[PathLike] = None,
    beam_tilt: Optional[float] = None,
    upper_sidelobe: Optional[float] = None,
    null_fill: Optional[float] = None,
    overrides: Sequence[str] = (),
    elevation: float = 0.0,
    top: int = 5,
    max_evals: Optional[int] = None,
    seconds: Optional[float] = None,
    seed: int = 1,
    threads: int = 0,
    progress: Progress = None,
) -> ArraySearch:
    """The design search of lobemap-array --find on a site file: over the values its antennas
    leave free (free.phase, free.power_db, free.power, free.east, free.north, free.up,
    free.bearing, free.mechanical_tilt), bearings clockwise from north.

    Goals on the horizontal diagram at `elevation`, as lobemap-array --find takes them, in compass
    bearings: null="BEARING[:WIDTH]", max="BEARING", floor="BEARING:WIDTH:DB", ratio="A:B:DB", and
    mask, a CSV file of bearing_deg,min_rel_db,max_rel_db rows bounding the levels relative to
    the maximum (an empty cell no bound). Goals on the vertical diagram through the horizontal
    maximum: beam_tilt (its maximum this many degrees below the horizon), upper_sidelobe (every
    level above the beam's upper first null this many dB below the maximum), null_fill (the
    first null below the beam at least this % of the maximum's field). At least one goal.

    The search spends max_evals evaluations (1 to 100000000; None: 4000 + 800 per free value),
    stops after `seconds` with the best found when given, and gives the same answer for the
    same seed (0 to 2**64 - 1) and budget on any number of threads. Returns an ArraySearch: the
    `top` best distinct ArraySettings (settings as lobemap-array --set and Site.from_toml's
    overrides take them, values by key, the figures of the horizontal diagram, goals as lines,
    goal_states, all_met, score), evaluated, budget, starts, seed, out_of_time,
    out_of_evaluations and seconds.

        >>> import lobemap
        >>> found = lobemap.find_array(QUADRATURE_FREE, null="240:60", beam_tilt=8, top=1)
        >>> best = found.best[0]
        >>> best.settings, best.values, best.all_met
        (['antenna.2.phase=99.63'], {'antenna.2.phase': 99.63}, True)
        >>> best.goals[1]
        'beam-tilt 8: beam 8° down, 0.00 dB below it at 8°, met (0.10 dB to spare)'
        >>> round(best.goal_states[1].miss_db, 2), found.budget, found.out_of_time
        (-0.1, 4800, False)
    """
    return find_site(_path(site, "site"), list(overrides),
                     _goals(null, max, floor, ratio), elevation, top, threads,
                     progress, mask=mask, beam_tilt=beam_tilt, upper_sidelobe=upper_sidelobe,
                     null_fill=null_fill, max_evals=max_evals, seconds=seconds, seed=seed)


def _gain_db(self: Site, bearing: npt.ArrayLike, elevation: npt.ArrayLike = 0.0) -> npt.NDArray[numpy.float64] | float:
    """The array's gain in dB of the site's unit toward bearings (degrees clockwise from north)
    and elevations (degrees up): numbers or arrays, broadcast against each other; a float for
    two numbers."""
    b = numpy.asarray(bearing)
    e = numpy.asarray(elevation)
    for name, array in (("bearing", b), ("elevation", e)):
        if array.dtype.kind not in "iuf":
            raise TypeError(f"{name} holds numbers, not {array.dtype}")
    b, e = numpy.broadcast_arrays(b.astype(numpy.float64), e.astype(numpy.float64))
    gains = self.gains_db(b.ravel(), e.ravel()).reshape(b.shape)
    return float(gains) if gains.ndim == 0 else gains


setattr(Site, "gain_db", _gain_db)

__all__ = [
    "AntennaFile",
    "ArrayAntenna",
    "ArrayPattern",
    "ArraySearch",
    "ArraySetting",
    "ArraySettings",
    "ClassicRun",
    "ClassicView",
    "CombineMethod",
    "Coverage",
    "Diagram",
    "Figures",
    "GainUnit",
    "GoalState",
    "Grid",
    "MsiPattern",
    "Normalisation",
    "Position",
    "ProgramError",
    "Search",
    "Setting",
    "Site",
    "SumConvention",
    "Sweep",
    "__version__",
    "antenna_file_from_pattern",
    "classic",
    "find",
    "find_array",
    "format_msi",
    "load_antenna_pair",
    "load_pattern",
    "parse_msi",
    "plot",
    "plot_svg",
    "read_antenna",
    "sweep",
]
