"""Types of the compiled part of lobemap (python/*.cpp)."""

from __future__ import annotations

import enum
import os
from typing import Any, Callable, Dict, List, Optional, Sequence, Tuple, Union

import numpy
import numpy.typing as npt

from ._results import Coverage, Diagram, Grid, Search, Sweep

FloatArray = npt.NDArray[numpy.float64]
_Path = Union[str, bytes, "os.PathLike[str]"]
_Progress = Optional[Callable[[int, int], object]]
_Range = Optional[Tuple[float, float]]

__version__: str

class ProgramError(RuntimeError):
    number: int

class GainUnit(enum.Enum):
    dBd = ...
    dBi = ...

class PatternParts(enum.Enum):
    horizontal = ...
    horizontal_and_vertical = ...

class ClassicView(enum.Enum):
    horizontal = ...
    physical = ...
    vertical = ...

class CombineMethod(enum.Enum):
    sum = ...
    weighted = ...

class SumConvention(enum.Enum):
    physical = ...
    classic = ...

class MsiPattern:
    name: str
    make: str
    frequency: str
    gain: float
    gain_unit: GainUnit
    @property
    def horizontal(self) -> Tuple[FloatArray, FloatArray]: ...
    @property
    def vertical(self) -> Tuple[FloatArray, FloatArray]: ...

class AntennaFile:
    @property
    def name(self) -> Optional[str]: ...
    @property
    def horizontal(self) -> FloatArray: ...
    @property
    def vertical(self) -> Optional[FloatArray]: ...

class ArraySettings:
    spacing: float
    phase1: float
    phase2: float
    freq: float
    split: float
    def __init__(self, spacing: float = ..., phase1: float = ..., phase2: float = ...,
                 freq: float = ..., split: float = ...) -> None: ...

class ClassicRun:
    @property
    def field(self) -> FloatArray: ...
    @property
    def levels(self) -> FloatArray: ...
    @property
    def azimuths(self) -> FloatArray: ...
    @property
    def max_field(self) -> float: ...
    @property
    def max_index(self) -> int: ...
    @property
    def null_field(self) -> float: ...
    @property
    def null_index(self) -> int: ...
    @property
    def report(self) -> List[str]: ...
    @property
    def view(self) -> str: ...
    def saved_bytes(self, description: bytes) -> bytes: ...
    def coverage(self, height_ft: float, tilt: float = ...) -> Coverage: ...

class ArrayPattern:
    name: str
    gain: float
    unit: GainUnit
    def __init__(self, name: str, gain: float, unit: GainUnit,
                 horizontal_angles: npt.ArrayLike, horizontal_attenuations: npt.ArrayLike,
                 vertical_angles: npt.ArrayLike = ...,
                 vertical_attenuations: npt.ArrayLike = ...) -> None: ...
    @property
    def horizontal(self) -> Tuple[FloatArray, FloatArray]: ...
    @property
    def vertical(self) -> Tuple[FloatArray, FloatArray]: ...

class Position:
    east: float
    north: float
    up: float
    def __init__(self, east: float = ..., north: float = ..., up: float = ...) -> None: ...

class ArrayAntenna:
    pattern: ArrayPattern
    bearing: float
    mechanical_tilt: float
    position: Position
    power: float
    phase: float
    def __init__(self, pattern: ArrayPattern, bearing: float = ..., mechanical_tilt: float = ...,
                 position: Position = ..., power: float = ..., phase: float = ...) -> None: ...

class Site:
    frequency: float
    antennas: List[ArrayAntenna]
    method: CombineMethod
    sum: SumConvention
    unit: GainUnit
    def __init__(self, frequency: float, antennas: Sequence[ArrayAntenna],
                 method: CombineMethod = ..., sum: SumConvention = ...,
                 unit: GainUnit = ...) -> None: ...
    @staticmethod
    def from_toml(path: _Path, overrides: Sequence[str] = ...) -> Site: ...
    def gains_db(self, bearings: npt.ArrayLike, elevations: npt.ArrayLike) -> FloatArray: ...
    def gain_db(self, bearing: npt.ArrayLike,
                elevation: npt.ArrayLike = ...) -> Union[FloatArray, float]: ...
    def horizontal(self, elevation: float = ..., step: float = ...) -> Diagram: ...
    def vertical(self, bearing: float, step: float = ...) -> Diagram: ...
    def grid(self, step: float = ..., progress: _Progress = ...) -> Grid: ...
    def msi(self, name: str = ...) -> str: ...
    def svg(self, diagram: Diagram, vertical: bool = ..., classic: bool = ...,
            caption: Sequence[str] = ..., range_db: float = ...) -> str: ...

def read_antenna_pattern(data: bytes, parts: PatternParts = ...) -> AntennaFile: ...
def antenna_file_bytes(path: _Path, vertical_reference: Optional[str] = ...) -> bytes: ...
def antenna_file_from_pattern(data: bytes, file: str) -> Tuple[bytes, List[str]]: ...
def load_pattern(path: _Path, unit: GainUnit = ...,
                 vertical_reference: Optional[str] = ...) -> ArrayPattern: ...
def parse_msi(text: str, file: str = ...) -> MsiPattern: ...
def format_msi(pattern: MsiPattern, unit: GainUnit = ...) -> str: ...
def compute_classic(ant1: AntennaFile, ant2: AntennaFile, az1: float, tilt: float, az2: float,
                    spacing: float, phase: float, freq: float, split: float,
                    view: ClassicView = ...) -> ClassicRun: ...
def sweep_classic(base: ClassicRun, spacings: npt.ArrayLike, phases: npt.ArrayLike,
                  physical: bool = ..., threads: int = ..., progress: _Progress = ...) -> Sweep: ...
def find_classic(base: ClassicRun, ant2_pattern: AntennaFile, goals: Sequence[Tuple[str, str]],
                 phase: _Range, spacing: _Range, split: _Range, az2: _Range,
                 physical: bool = ..., top: int = ..., threads: int = ...,
                 progress: _Progress = ...) -> Search: ...
def find_site(path: _Path, overrides: Sequence[str], goals: Sequence[Tuple[str, str]],
              elevation: float = ..., top: int = ..., threads: int = ...,
              progress: _Progress = ...) -> Search: ...

class PlotTitle:
    def __init__(
        self,
        heading: str = ...,
        columns: List[str] = ...,
        antennas: List[List[str]] = ...,
        lines: List[str] = ...,
    ) -> None: ...

def plot_svg_text(
    angles: List[float],
    levels: List[float],
    kind: str,
    whole_turn: bool,
    unit: str,
    classic_orientation: bool,
    relative_field: bool,
    range_db: float,
    ring_step_db: float,
    tilt: Optional[float],
    title: PlotTitle,
) -> str: ...
def plot_figures(
    angles: List[float], levels: List[float], kind: str, whole_turn: bool
) -> Dict[str, Any]: ...
