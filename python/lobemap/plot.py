# mypy: ignore-errors
# (plain Python on matplotlib, which Debian ships without type information)
"""Diagrams drawn as lobemap-calc and lobemap-array draw them: on matplotlib (plot) or as the
tools' SVG (plot_svg).

The conventions are the tools': north up and bearings clockwise (classic_orientation=True: 0 to
the right, labelled counter-clockwise with the classic azimuth 360 - bearing); the outer ring the
first multiple of the ring step at or above the maximum, range_db (40) down to the innermost ring,
where anything lower is drawn at its true bearing; rings every 10 dB (5 where the ripple is under
10 dB) labelled with the unit; scale="relative-field" draws E/Emax linearly with rings every 0.2;
the maximum, the deepest null, the -3 dB beam width, the front-to-back pair and a vertical
diagram's beam tilt marked. The marks' figures come from the same code as the tools'
(plot_figures).

A result is a ClassicRun (index i of its 361 levels is the bearing i, reported as azimuth
360 - i) or the (angles, levels[, figures]) of Site.horizontal() and Site.vertical().
"""

from __future__ import annotations

import math
import textwrap
from typing import Optional, Sequence

from ._lobemap import ClassicRun, PlotTitle, plot_figures, plot_svg_text

_HALF_POWER = 3.01  # dB
_INNER = 0.1  # where the innermost dB ring lies, as a share of the radius


def _samples(result, kind: Optional[str], unit: Optional[str]):
    """(angles, levels, kind, unit) with -inf where there is no level."""
    import numpy

    if isinstance(result, ClassicRun):
        angles = numpy.arange(360, dtype=float)
        levels = numpy.asarray(result.levels, dtype=float)[:360]
        kind = kind or "horizontal"
        # The unit the files were read in (classic() sets it; None where no file states one).
        read_in = getattr(result, "unit", None)
        unit = unit or (read_in.name if read_in is not None else "dB")
    else:
        angles = numpy.asarray(result[0], dtype=float)
        levels = numpy.asarray(result[1], dtype=float)
        kind = kind or "horizontal"
        unit = unit or "dB"
    if kind not in ("horizontal", "vertical", "rectangular"):
        raise ValueError(f"kind is horizontal, vertical or rectangular, not {kind!r}")
    levels = numpy.where(numpy.isnan(levels), -numpy.inf, levels)
    return angles, levels, kind, unit


def _whole_turn(angles) -> bool:
    """Whether the samples go round (a closed curve) rather than cover a sector."""
    return len(angles) > 1 and (angles[-1] - angles[0]) % 360 > 180


def _elevation(angle: float) -> float:
    """A vertical angle (0 the horizon ahead, 90 down, 180 behind) as an elevation."""
    a = angle % 360
    if a <= 90:
        return -a
    if a < 270:
        return a - 180
    return 360 - a


def _number(value: float, step: float) -> str:
    text = f"{value:.0f}" if float(step).is_integer() else f"{value:.1f}"
    return "0" if text in ("-0", "-0.0") else text


class _Scale:
    def __init__(self, levels, figures, scale, range_db, ring_step):
        import numpy

        self.relative = scale == "relative-field"
        if scale not in ("db", "relative-field"):
            raise ValueError(f"scale is db or relative-field, not {scale!r}")
        self.max = float(levels[figures["max"]])
        if self.relative:
            self.step = 0.2
            return
        finite = levels[numpy.isfinite(levels)]
        low = max(float(finite.min()), self.max - range_db)
        self.step = ring_step or (5.0 if self.max - low < 10 else 10.0)
        if self.step > range_db:
            raise ValueError("the ring step must not be more than the range")
        self.top = math.ceil(self.max / self.step - 1e-9) * self.step
        self.bottom = self.top - range_db

    def share(self, levels):
        import numpy

        levels = numpy.asarray(levels, dtype=float)
        if self.relative:
            return numpy.where(numpy.isfinite(levels), 10 ** ((levels - self.max) / 20), 0.0)
        span = (levels - self.bottom) / (self.top - self.bottom)
        return _INNER + (1 - _INNER) * numpy.clip(numpy.nan_to_num(span, neginf=0.0), 0, 1)

    def rings(self, unit):
        if self.relative:
            return [(0.2 * k, f"{0.2 * k:.1f} E/Emax") for k in range(1, 6)]
        n = round((self.top - self.bottom) / self.step)
        levels = [self.top - self.step * k for k in range(n + 1)]
        return [(float(self.share([v])[0]), f"{_number(v, self.step)} {unit}") for v in levels]

    def level_text(self, level, unit):
        if not self.relative and (not math.isfinite(level) or level < self.bottom):
            return f"< {_number(self.bottom, self.step)} {unit}"
        if not math.isfinite(level):
            return "0 E/Emax"
        return f"{level:.2f} {unit}"


def plot(
    result,
    ax=None,
    *,
    kind: Optional[str] = None,
    unit: Optional[str] = None,
    scale: str = "db",
    range_db: float = 40.0,
    ring_step: Optional[float] = None,
    classic_orientation: bool = False,
    tilt: Optional[float] = None,
    title: Optional[str] = None,
    lines: Sequence[str] = (),
):
    """Draws a diagram on matplotlib axes (new ones when ax is None) and returns the axes.

    kind: "horizontal" (bearings), "vertical" (a vertical diagram, polar: the horizon ahead to
    the right) or "rectangular" (its front half as level against elevation); unit: the levels'
    unit ("dBi", "dBd"; when not given a classic run's own unit, else "dB"); tilt: a vertical diagram's beam tilt in degrees
    down (by default where its maximum lies ahead); title, lines: the heading and the lines of
    the title block under the plot, which names the marks and ends with the version.
    """
    import matplotlib.pyplot as plt
    import numpy

    angles, levels, kind, unit = _samples(result, kind, unit)
    whole = _whole_turn(angles)
    figures = plot_figures(list(angles), list(levels), kind, whole)
    s = _Scale(levels, figures, scale, range_db, ring_step)
    rectangular = kind == "rectangular"
    if ax is None:
        fig = plt.figure(figsize=(7, 8.6))
        ax = fig.add_subplot(projection=None if rectangular else "polar")
    shares = s.share(levels)
    i_max, i_null = figures["max"], figures["null"]
    if tilt is None and kind != "horizontal" and not 90 < angles[i_max] % 360 < 270:
        tilt = -_elevation(angles[i_max])
    if tilt is not None and abs(tilt) <= 0.05:
        tilt = None
    rings = s.rings(unit)
    handles = []

    def where(angle):
        if kind == "horizontal":
            b = angle % 360
            return f"azimuth {(360 - b) % 360:.1f}°" if classic_orientation else f"{b:.1f}°"
        e = _elevation(angle)
        return f"{'+' if e > 0.05 else ''}{e:.1f}°" + (" behind" if 90 < angle % 360 < 270 else "")

    if rectangular:
        front = [i for i in range(len(angles)) if not 90 < angles[i] % 360 < 270]
        front.sort(key=lambda i: _elevation(angles[i]))
        x = numpy.array([_elevation(angles[i]) for i in front])

        def y(share):
            return share if s.relative else (numpy.asarray(share) - _INNER) / (1 - _INNER)

        ax.plot(x, y(shares[front]), color="#1040c0", linewidth=1.4)
        ax.set_xlim(-90, 90)
        ax.set_ylim(0, 1)
        ax.set_xticks(range(-90, 91, 30))
        ax.set_xticklabels(
            ["-90° down", "-60°", "-30°", "0° horizon", "+30°", "+60°", "+90° up"])
        ax.set_yticks([y(r) for r, _ in rings])
        ax.set_yticklabels([label for _, label in rings])
        ax.grid(True, color="#9a9a9a", linewidth=0.5)
        ax.set_xlabel("elevation above the horizon, ahead")

        def point(i):
            return _elevation(angles[i]), float(y(shares[i]))
    else:
        theta = numpy.radians(angles)
        if kind == "horizontal" and not classic_orientation:
            ax.set_theta_zero_location("N")
        else:
            ax.set_theta_zero_location("E")
        ax.set_theta_direction(-1)
        if whole:
            ax.plot(numpy.append(theta, theta[0]), numpy.append(shares, shares[0]),
                    color="#1040c0", linewidth=1.4)
        else:
            ax.plot(theta, shares, color="#1040c0", linewidth=1.4)
        ax.set_ylim(0, 1)
        ax.set_yticks([r for r, _ in rings])
        ax.set_yticklabels([label for _, label in rings], fontsize=7, color="#444")
        if kind == "horizontal":
            labels = [f"{(360 - a) % 360 if classic_orientation else a}°"
                      for a in range(0, 360, 30)]
        else:
            names = {0: "0° horizon", 90: "-90° down", 180: "horizon behind", 270: "+90° up"}
            labels = [names.get(a, f"{_elevation(a):+.0f}°") for a in range(0, 360, 30)]
        ax.set_thetagrids(range(0, 360, 30), labels)
        # The ring labels along the radial where the curve keeps lowest.
        lowest = min(range(5, 360, 10), key=lambda a: max(
            [shares[i] for i in range(len(angles)) if abs((angles[i] - a + 180) % 360 - 180) <= 12]
            or [0]))
        ax.set_rlabel_position(lowest)
        ax.grid(True, color="#9a9a9a", linewidth=0.5)

        def point(i):
            return float(theta[i]), float(shares[i])

    mx, my = point(i_max)
    max_label = f"max {s.level_text(levels[i_max], unit)} at {where(angles[i_max])}"
    handles.append(ax.plot([mx], [my], "o", mfc="none", mec="#c00000", mew=2,
                           label=max_label)[0])
    if i_null != i_max and (not rectangular or not 90 < angles[i_null] % 360 < 270):
        nx, ny = point(i_null)
        handles.append(ax.plot([nx], [ny], "o", mfc="none", mec="#007070", mew=2,
                               label=f"null {s.level_text(levels[i_null], unit)} at "
                                     f"{where(angles[i_null])}")[0])
    if figures["beam_width"] is not None:
        first, last = figures["beam_first"], figures["beam_last"]
        label = f"3 dB beam width {figures['beam_width']:.1f}°"
        if rectangular:
            for a in (first, last):
                ax.axvline(_elevation(a), color="#b06000", linestyle="--", linewidth=0.8)
            half = y(s.share([s.max - _HALF_POWER])[0])
            h = ax.plot([_elevation(first), _elevation(last)], [half] * 2,
                        color="#b06000", linewidth=1.2, label=label)
        else:
            for a in (first, last):
                ax.plot([math.radians(a)] * 2, [0 if s.relative else _INNER, 1],
                        color="#b06000", linestyle="--", linewidth=0.8)
            arc = numpy.radians(first + numpy.linspace(0, figures["beam_width"], 40))
            h = ax.plot(arc, [0.62] * len(arc), color="#b06000", linewidth=1.2, label=label)
        handles.append(h[0])
    if figures["back_angle"] is not None and not rectangular:
        back, level = figures["back_angle"], figures["back_level"]
        ratio = f"{levels[i_max] - level:.2f} dB" if math.isfinite(level) else "a null behind"
        by = float(s.share([level])[0])
        ax.plot([mx, math.radians(back)], [my, by], color="#7030a0", linestyle=":", linewidth=0.8)
        handles.append(ax.plot([math.radians(back)], [by], "s", mfc="none", mec="#7030a0", mew=1.5,
                               label=f"F/B {ratio}")[0])
    if tilt is not None:
        label = f"beam tilt {abs(tilt):.1f}° {'down' if tilt > 0 else 'up'}"
        if rectangular:
            handles.append(ax.axvline(-tilt, color="#3060a0", linestyle="--", linewidth=1,
                                      label=label))
        else:
            handles.append(ax.plot([math.radians(tilt)] * 2, [0, 1], color="#3060a0",
                                   linestyle="--", linewidth=1, label=label)[0])
    if title:
        ax.set_title(title, fontweight="bold", pad=24)
    notes = list(lines)
    if s.relative:
        notes.append("Relative field E/Emax, linear, rings every 0.2.")
    else:
        notes.append(f"Rings every {_number(s.step, s.step)} dB from "
                     f"{_number(s.top, s.step)} {unit}; "
                     f"levels below {_number(s.bottom, s.step)} {unit} drawn on the innermost "
                     f"{'line' if rectangular else 'ring'}.")
    if kind == "horizontal":
        notes.append("Classic orientation: bearing 0 to the right, labelled with the classic "
                     "azimuth (360 - bearing)." if classic_orientation else
                     "North up, bearings clockwise from north.")
    notes.append(figures["signature"])
    block = "\n".join(textwrap.fill(n, 90) for n in notes)
    below = -0.1 if rectangular else -0.06
    ax.legend(handles=handles, loc="upper center", bbox_to_anchor=(0.5, below),
              ncol=2, fontsize=8, frameon=True, title=block, title_fontsize=7.5,
              alignment="left")
    return ax


def plot_svg(
    result,
    path=None,
    *,
    kind: Optional[str] = None,
    unit: Optional[str] = None,
    scale: str = "db",
    range_db: float = 40.0,
    ring_step: Optional[float] = None,
    classic_orientation: bool = False,
    tilt: Optional[float] = None,
    title: str = "",
    columns: Sequence[str] = (),
    antennas: Sequence[Sequence[str]] = (),
    lines: Sequence[str] = (),
) -> str:
    """The diagram as the SVG picture lobemap-calc --svg and lobemap-array --svg write (the same
    writer), written to `path` when given. columns and antennas: the title block's antenna table
    (a header and one row per antenna); other arguments as for plot()."""
    if scale not in ("db", "relative-field"):
        raise ValueError(f"scale is db or relative-field, not {scale!r}")
    angles, levels, kind, unit = _samples(result, kind, unit)
    whole = _whole_turn(angles)
    svg = plot_svg_text(list(angles), list(levels), kind, whole, unit, classic_orientation,
                        scale == "relative-field", range_db, ring_step or 0.0, tilt,
                        PlotTitle(title, list(columns), [list(r) for r in antennas], list(lines)))
    if path is not None:
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg)
    return svg
