#!/usr/bin/env python3
"""Two panels from planning-tool pattern files: sweep antenna 2's feed phase and the spacing,
take the setting that puts the deepest null toward a co-channel station, and save the combined diagram as a
polar figure in compass convention (north up, bearings clockwise).

    PYTHONPATH=build/python /usr/bin/python3 examples/two_panels.py --out two_panels.png
"""

import argparse
import pathlib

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
    parser.add_argument("--az1", type=float, default=30, help="antenna 1's azimuth, degrees")
    parser.add_argument("--az2", type=float, default=30, help="antenna 2's azimuth, degrees")
    parser.add_argument("--null", type=float, default=140, help="bearing of the station, degrees")
    parser.add_argument("--within", type=float, default=0, help="how near the null must lie")
    parser.add_argument("--out", default="two_panels.png", help="the figure (PNG)")
    args = parser.parse_args()

    # Every feed phase at every spacing from 30 to 270 degrees: 87,000 diagrams on all cores.
    phases = np.arange(0, 360, 1.0)
    spacings = np.arange(30, 271, 1.0)
    sweep = lobemap.sweep(args.ant1, args.ant2, az1=args.az1, az2=args.az2, phases=phases,
                          spacings=spacings)
    off = np.abs((sweep.null_azimuth - args.null + 180) % 360 - 180)
    depth = np.where(off <= args.within, sweep.null_db, np.inf)
    if not np.isfinite(depth).any():
        raise SystemExit(f"no setting puts the deepest null within {args.within}° of {args.null}°")
    k, j = np.unravel_index(np.argmin(depth), depth.shape)
    spacing, phase = float(spacings[k]), float(phases[j])

    run = lobemap.classic(args.ant1, args.ant2, az1=args.az1, az2=args.az2, spacing=spacing,
                          phase=phase)
    print(f"spacing {spacing:g}°, phase {phase:g}°: deepest null {depth[k, j]:.2f} dB at "
          f"{sweep.null_azimuth[k, j]:g}°")
    for line in run.report:
        print(line)

    # Index i of the diagram is reported as azimuth 360 - i: the bearing, clockwise from north.
    bearings = np.radians((360 - np.arange(361)) % 360)
    levels = np.where(np.isnan(run.levels), -40.0, run.levels)
    floor = np.floor(np.nanmin(levels[levels > -40]) / 10) * 10 if np.any(levels > -40) else -40
    ax = plt.subplot(projection="polar")
    ax.set_theta_zero_location("N")
    ax.set_theta_direction(-1)
    ax.plot(bearings, np.maximum(levels, floor), linewidth=1.5)
    ax.set_rlim(floor, np.ceil(np.nanmax(levels) / 5) * 5)
    ax.set_rlabel_position(200)
    ax.plot([np.radians(args.null)] * 2, ax.get_ylim(), color="red", linewidth=0.8)
    ax.annotate("co-channel", xy=(np.radians(args.null), ax.get_ylim()[1]), color="red")
    ax.set_title(f"Two panels, spacing {spacing:g}°, phase {phase:g}° (levels in dB)")
    plt.savefig(args.out, dpi=100)
    print(f"saved {args.out}")


if __name__ == "__main__":
    main()
