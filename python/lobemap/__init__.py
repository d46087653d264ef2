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
from typing import Union

from ._lobemap import (  # noqa: F401
    AntennaPattern,
    ArraySettings,
    ClassicRun,
    GainUnit,
    MsiPattern,
    PatternParts,
    ProgramError,
    compute_classic,
    format_msi,
    parse_msi,
    read_antenna_pattern,
)

PathOrBytes = Union[str, os.PathLike, bytes]


def _read_bytes(source: PathOrBytes) -> bytes:
    if isinstance(source, bytes):
        return source
    with open(source, "rb") as f:
        return f.read()


def read_antenna(source: PathOrBytes, vertical: bool = True) -> AntennaPattern:
    """An antenna file (path or bytes) as the program reads it: antenna 1 reads the vertical
    section too (vertical=True), antenna 2 stops after the 37 horizontal figures."""
    parts = PatternParts.horizontal_and_vertical if vertical else PatternParts.horizontal
    return read_antenna_pattern(_read_bytes(source), parts)


def _antenna(source: Union[PathOrBytes, AntennaPattern], vertical: bool) -> AntennaPattern:
    if isinstance(source, AntennaPattern):
        return source
    return read_antenna(source, vertical)


def classic(
    ant1: Union[PathOrBytes, AntennaPattern],
    ant2: Union[PathOrBytes, AntennaPattern],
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


__all__ = [
    "AntennaPattern",
    "ArraySettings",
    "ClassicRun",
    "GainUnit",
    "MsiPattern",
    "ProgramError",
    "classic",
    "format_msi",
    "parse_msi",
    "read_antenna",
]
