#!/usr/bin/python3
"""Python's Site.gain_db beside a peer written in numpy from the formulas of lobemap-array
(docs/lobemap-array.md, "The physics": the weighted method, the physical sum) and nothing of
the module: each antenna's frame, its cuts read as straight lines in dB between rows, the
phasors of all antennas over all directions summed as numpy arrays at once. Timed turn about
in one run (timeit, the median of the repeats): one direction a call, and 36,000 directions in
one call (bearings every 0.01 degree, elevations -30 to 30), on
tests/fixtures/array/four_panels.toml and the 32-antenna mast of bench/array.sh; the levels of
the two are checked to agree to two decimals.

The peer computes the pattern product; a site normalised to the radiated power (four panels)
adds the module's scale (Site.power()["scale_db"], one constant of the site), so that the
levels compare.

Usage: PYTHONPATH=build/python /usr/bin/python3 bench/gain_db.py [REPEATS]   (default 7)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import timeit
import tomllib

import numpy as np

import lobemap

HERE = os.path.dirname(os.path.abspath(__file__))
RAD = np.pi / 180


def read_cuts(path, unit):
    """GAIN in the site's unit and the two cuts (angles, attenuations) of a pattern file."""
    gain, cut, cuts = None, None, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            key = words[0].upper()
            if key == "GAIN":
                gain = float(words[1])
                source = words[2].lower() if len(words) > 2 else "dbd"
                gain += {("dbd", "dBi"): 2.15, ("dbi", "dBd"): -2.15}.get((source, unit), 0)
            elif key in ("HORIZONTAL", "VERTICAL"):
                cut = cuts.setdefault(key, [])
            elif cut is not None and len(words) == 2:
                cut.append((float(words[0]), float(words[1])))
    # Each cut closed at 360 by its row at 0, so that it reads round the circle without
    # numpy's period (which sorts the rows again at every call).
    for rows in cuts.values():
        rows.sort()
        if rows[-1][0] < 360:
            rows.append((rows[0][0] + 360, rows[0][1]))
    return gain, {k: np.array(v).T for k, v in cuts.items()}


class Peer:
    """The site's level toward many directions at once, from the formulas alone."""

    def __init__(self, toml_path, scale_db):
        with open(toml_path, "rb") as f:
            site = tomllib.load(f)
        assert site.get("method", "weighted") == "weighted" and "sum" not in site
        unit = site.get("unit", "dBd")
        self.k = 2 * np.pi * site["frequency"] / 299.792458
        self.scale_db = scale_db
        antennas = site["antenna"]
        shares = np.array([a.get("power", 1.0) for a in antennas], dtype=float)
        shares /= shares.sum()
        self.antennas = []
        for a, share in zip(antennas, shares):
            assert "loss_db" not in a
            gain, cuts = read_cuts(os.path.join(os.path.dirname(toml_path), a["pattern"]), unit)
            b, t = a.get("bearing", 0) * RAD, a.get("mechanical_tilt", 0) * RAD
            frame = np.array([[np.sin(b) * np.cos(t), np.cos(b) * np.cos(t), -np.sin(t)],
                              [np.cos(b), -np.sin(b), 0],
                              [np.sin(b) * np.sin(t), np.cos(b) * np.sin(t), np.cos(t)]])
            self.antennas.append((frame, np.array(a.get("position", [0, 0, 0]), dtype=float),
                                  a.get("phase", 0) * RAD, np.sqrt(share), gain, cuts))

    def gain_db(self, bearing, elevation):
        bearing, elevation = np.broadcast_arrays(np.asarray(bearing, float),
                                                 np.asarray(elevation, float))
        d = np.stack([np.cos(elevation * RAD) * np.sin(bearing * RAD),
                      np.cos(elevation * RAD) * np.cos(bearing * RAD),
                      np.sin(elevation * RAD)])
        total = np.zeros(bearing.shape, complex)
        scale = np.zeros(bearing.shape)
        for frame, position, feed, root_share, gain, cuts in self.antennas:
            x, y, z = np.tensordot(frame, d, 1)
            phi = np.degrees(np.arctan2(y, x)) % 360
            theta = -np.degrees(np.arcsin(np.clip(z, -1, 1)))
            h_angles, h = cuts["HORIZONTAL"]
            v_angles, v = cuts["VERTICAL"]
            def cut_h(a):
                return np.interp(a % 360, h_angles, h)
            def cut_v(a):
                return np.interp(a % 360, v_angles, v)
            c = 0.5 * (1 + np.cos(phi * RAD))
            attenuation = (c * cut_v(theta) + (1 - c) * cut_v(180 - theta) + np.cos(theta * RAD) *
                           (cut_h(phi) - c * cut_h(0) - (1 - c) * cut_h(180)))
            amplitude = root_share * 10 ** ((gain - attenuation) / 20)
            total += amplitude * np.exp(1j * (self.k * np.tensordot(position, d, 1) - feed))
            scale += amplitude
        with np.errstate(divide="ignore"):
            level = np.where(np.abs(total) < 3e-8 * scale, -np.inf,
                             10 * np.log10(np.abs(total) ** 2))
        return level + self.scale_db


def per_call(call, number, repeats):
    """Seconds a call: the median of `repeats` runs of `number` calls."""
    return statistics.median(timeit.repeat(call, number=number, repeat=repeats)) / number


def bench(title, toml_path, repeats):
    site = lobemap.Site.from_toml(toml_path)
    power = site.power()
    peer = Peer(toml_path, power["scale_db"] if power["applied"] else 0.0)
    n = 36000
    bearings = np.arange(n) * 0.01
    elevations = (np.arange(n) % 61) - 30.0
    ours, theirs = site.gain_db(bearings, elevations), peer.gain_db(bearings, elevations)
    finite = np.isfinite(ours)
    assert (finite == np.isfinite(theirs)).all(), title + ": the nulls differ"
    worst = float(np.max(np.abs(ours[finite] - theirs[finite])))
    apart = np.round(ours[finite], 2) != np.round(theirs[finite], 2)
    differ = int(np.count_nonzero(apart))
    highest = float(np.max(ours[finite][apart])) if differ else float("nan")
    at = float(ours[finite][np.argmax(np.abs(ours[finite] - theirs[finite]))])
    assert worst < 0.005, "%s: the peer differs by %.4f dB" % (title, worst)
    one = float(site.gain_db(30.0, 0.0))
    assert abs(one - float(peer.gain_db(30.0, 0.0))) < 0.005
    # Turn about, so that both meet the same load.
    times = {"module one": [], "peer one": [], "module many": [], "peer many": []}
    for _ in range(repeats):
        times["module one"].append(per_call(lambda: site.gain_db(30.0, 0.0), 200, 1))
        times["peer one"].append(per_call(lambda: peer.gain_db(30.0, 0.0), 200, 1))
        times["module many"].append(per_call(lambda: site.gain_db(bearings, elevations), 1, 1) / n)
        times["peer many"].append(per_call(lambda: peer.gain_db(bearings, elevations), 1, 1) / n)
    m = {k: statistics.median(v) * 1e6 for k, v in times.items()}
    print("== %s: %d antennas; %d directions, largest difference %.2g dB (at a level of "
          "%.2f dB), %d differ at two decimals (the highest at %.2f dB)"
          % (title, len(peer.antennas), n, worst, at, differ, highest))
    print("  one direction a call:  Site.gain_db %8.2f us, numpy peer %8.2f us (%.2fx)"
          % (m["module one"], m["peer one"], m["module one"] / m["peer one"]))
    print("  36,000 in one call:    Site.gain_db %8.3f us, numpy peer %8.3f us a direction "
          "(%.2fx)" % (m["module many"], m["peer many"], m["module many"] / m["peer many"]))


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 7
    print("%d cores, load average %.2f; %d repeats, medians" % (
        os.cpu_count(), os.getloadavg()[0], repeats))
    bench("four panels (tests/fixtures/array/four_panels.toml)",
          os.path.join(HERE, "..", "tests", "fixtures", "array", "four_panels.toml"), repeats)
    with tempfile.TemporaryDirectory() as work:
        # The panel and the mast of bench/array.sh.
        subprocess.run(["bash", "-c", '. "$0"; write_panel panel.msi; mast 32 >mast32.toml',
                        os.path.join(HERE, "bench_lib.sh")], cwd=work, check=True)
        bench("the 32-antenna mast of bench/array.sh", os.path.join(work, "mast32.toml"), repeats)


if __name__ == "__main__":
    main()
