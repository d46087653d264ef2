"""lobemap from Python: antenna patterns, the classic two-antenna array, its sweeps and searches,
and the full-resolution array engine, computed by the same code as the program and its tools.

Figures come as numpy arrays; every level says its unit (dB relative to the program's reference,
dBd or dBi). Failures inside the classic engine raise ProgramError, whose ``number`` is the
program's error number.
"""

from ._lobemap import *  # noqa: F401,F403
from ._lobemap import ProgramError, GainUnit, MsiPattern, parse_msi, format_msi  # noqa: F401
