#!/usr/bin/env python3
# mypy: disallow-untyped-calls=False
"""Two panels from planning-tool pattern files in one unit: search the feed phase and the
spacing for the deepest null toward a co-channel station's bearing, and save the combined
diagram, in dBi, as lobemap.plot draws it (north up, bearings clockwise).

    PYTHONPATH=build/python /usr/bin/python3 examples/two_panels.py --out two_panels.png
"""

import argparse
import pathlib
import warnings

import matplotlib  # type: ignore[import]  # (no type information in Debian's)

matplotlib.use("Agg")  # a file, no window
import matplotlib.pyplot as plt  # type: ignore[import]  # noqa: E402
import numpy as np  # noqa: E402

import lobemap  # noqa: E402

FIXTURES = pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "msi"


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ant1", default=FIXTURES / "panel_t6.msi", help="antenna 1's pattern")
    parser.add_argument("--ant2", default=FIXTURES / "panel_flat.pln", help="antenna 2's pattern")
    parser.add_argument("--az1", type=float, default=30,
                        help="antenna 1's azimuth, degrees counter-clockwise (the classic F4)")
    parser.add_argument("--az2", type=float, default=30,
                        help="antenna 2's azimuth, degrees counter-clockwise (the classic F4)")
    parser.add_argument("--null", type=float, default=140,
                        help="bearing of the station, degrees clockwise from north")
    parser.add_argument("--within", type=float, default=0,
                        help="the null's sector, degrees wide about the station (0: its bearing)")
    parser.add_argument("--out", default="two_panels.png", help="the figure (PNG)")
    args = parser.parse_args()

    # Both patterns in one unit: panel_flat.pln states dBd and is converted to dBi.
    unit = lobemap.GainUnit.dBi
    # The classic diagram's index i is bearing i; its report and the search's goals give the
    # azimuth 360 - i, counter-clockwise. The station's bearing as such an azimuth:
    azimuth = (360 - args.null) % 360
    goal = f"{azimuth:g}" + (f":{args.within:g}" if args.within > 0 else "")
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")  # the conversion to dBi, asked for
        found = lobemap.find(args.ant1, args.ant2, az1=args.az1, az2=args.az2, null_az=goal,
                             spacing=(30, 270), top=1, unit=unit)
        best = found["best"][0]
        spacing, phase = best["spacing"], best["phase"]
        run = lobemap.classic(args.ant1, args.ant2, az1=args.az1, az2=args.az2, spacing=spacing,
                              phase=phase, unit=unit)
    bearing = int(round(args.null)) % 360
    print(f"spacing {spacing:g}°, phase {phase:g}°: {run.levels[bearing]:.2f} dBi at {bearing}°, "
          f"the station's bearing")
    for line in run.report:
        print(line)
    print(run.unit_line)

    names = [lobemap.parse_msi(pathlib.Path(p).read_text(), str(p)).name
             for p in (args.ant1, args.ant2)]
    fig = plt.figure(figsize=(7, 8.6))
    ax = fig.add_subplot(projection="polar")
    lobemap.plot(run, ax, unit="dBi", title="Two panels, a null toward the co-channel station",
                 lines=[f"1: {pathlib.Path(args.ant1).name} ({names[0]}), azimuth {args.az1:g}°; "
                        f"2: {pathlib.Path(args.ant2).name} ({names[1]}), azimuth {args.az2:g}°",
                        f"Spacing {spacing:g}°, antenna 2 fed {phase:g}° late, 875 MHz; "
                        f"co-channel station at bearing {args.null:g}°"])
    ax.plot([np.radians(args.null)] * 2, [0, 1], color="red", linewidth=0.8)
    # The label beyond the rim, off the ring labels that stand along the curve's lowest radial.
    ax.annotate("co-channel", xy=(np.radians(args.null), 1.0), xytext=(6, -6),
                textcoords="offset points", color="red", ha="left", va="top", fontsize=8,
                annotation_clip=False)
    fig.savefig(args.out, dpi=200, bbox_inches="tight")
    print(f"saved {args.out}")


if __name__ == "__main__":
    main()
