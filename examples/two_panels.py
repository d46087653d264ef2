#!/usr/bin/env python3
# mypy: disallow-untyped-calls=False
"""Two panels from planning-tool pattern files: sweep antenna 2's feed phase and the spacing,
take the setting that puts the deepest null toward a co-channel station, and save the combined
diagram as lobemap.plot draws it (north up, bearings clockwise, the levels in dBi).

    PYTHONPATH=build/python /usr/bin/python3 examples/two_panels.py --out two_panels.png
"""

import argparse
import pathlib
import re

import matplotlib  # type: ignore[import]  # (no type information in Debian's)

matplotlib.use("Agg")  # a file, no window
import matplotlib.pyplot as plt  # type: ignore[import]  # noqa: E402
import numpy as np  # noqa: E402

import lobemap  # noqa: E402

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "msi"


def in_dbi(path: "str | pathlib.Path") -> "tuple[bytes, lobemap.MsiPattern]":
    """The pattern's antenna file with its gain in dBi (2.15 dB over a dBd figure), so that both
    panels' levels are in one unit."""
    path = pathlib.Path(path)
    text = path.read_text()
    msi = lobemap.parse_msi(text, str(path))
    if msi.gain_unit == lobemap.GainUnit.dBd:
        text = re.sub(r"(?im)^GAIN\s.*$", f"GAIN {msi.gain + 2.15:.2f} dBi", text, count=1)
    data, _ = lobemap.antenna_file_from_pattern(text.encode(), path.name)
    return data, msi


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ant1", default=FIXTURES / "panel_t6.msi", help="antenna 1's pattern")
    parser.add_argument("--ant2", default=FIXTURES / "panel_flat.pln", help="antenna 2's pattern")
    parser.add_argument("--az1", type=float, default=30, help="antenna 1's azimuth, degrees")
    parser.add_argument("--az2", type=float, default=30, help="antenna 2's azimuth, degrees")
    parser.add_argument("--null", type=float, default=160, help="bearing of the station, degrees")
    parser.add_argument("--within", type=float, default=0, help="how near the null must lie")
    parser.add_argument("--out", default="two_panels.png", help="the figure (PNG)")
    args = parser.parse_args()

    ant1, msi1 = in_dbi(args.ant1)
    ant2, msi2 = in_dbi(args.ant2)
    # Every feed phase at every spacing from 30 to 270 degrees: 87,000 diagrams on all cores.
    phases = np.arange(0, 360, 1.0)
    spacings = np.arange(30, 271, 1.0)
    sweep = lobemap.sweep(ant1, ant2, az1=args.az1, az2=args.az2, phases=phases,
                          spacings=spacings)
    off = np.abs((sweep["null_azimuth"] - args.null + 180) % 360 - 180)
    depth = np.where(off <= args.within, sweep["null_db"], np.inf)
    if not np.isfinite(depth).any():
        raise SystemExit(
            f"no setting puts the deepest null within {args.within}° of {args.null}°")
    k, j = np.unravel_index(np.argmin(depth), depth.shape)
    spacing, phase = float(spacings[k]), float(phases[j])

    run = lobemap.classic(ant1, ant2, az1=args.az1, az2=args.az2, spacing=spacing, phase=phase)
    print(f"spacing {spacing:g}°, phase {phase:g}°: deepest null {depth[k, j]:.2f} dBi at "
          f"{sweep['null_azimuth'][k, j]:g}°")
    for line in run.report:
        print(line)

    # The report's azimuths z are the bearings 360 - z; the station's azimuth likewise.
    station = (360 - args.null) % 360
    fig = plt.figure(figsize=(7, 8.6))
    ax = fig.add_subplot(projection="polar")
    lobemap.plot(run, ax, unit="dBi", title="Two panels, a null toward the co-channel station",
                 lines=[f"1: {pathlib.Path(args.ant1).name} ({msi1.name}), azimuth {args.az1:g}°; "
                        f"2: {pathlib.Path(args.ant2).name} ({msi2.name}), azimuth {args.az2:g}°",
                        f"Spacing {spacing:g}°, antenna 2 fed {phase:g}° late, 875 MHz; "
                        f"co-channel station at azimuth {args.null:g}° (bearing {station:g}°)"])
    ax.plot([np.radians(station)] * 2, [0, 1], color="red", linewidth=0.8)
    ax.annotate("co-channel", xy=(np.radians(station), 1.0), xytext=(0, 8),
                textcoords="offset points", color="red", ha="center", fontsize=8)
    fig.savefig(args.out, dpi=200, bbox_inches="tight")
    print(f"saved {args.out}")


if __name__ == "__main__":
    main()
