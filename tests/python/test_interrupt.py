"""Long calls run without the interpreter's lock, stop on Ctrl-C with KeyboardInterrupt, and
report their progress."""

import os
import signal
import subprocess
import sys
import threading
import time

import numpy as np

import lobemap

# A sweep of 1,800 spacings x 3,600 phases (many seconds on all cores), a wide search and a fine grid of a
# site: each started in a child, which is sent SIGINT once it says so.
LONG_CALLS = {
    "sweep": "lobemap.sweep(PANEL, OMNI10, spacings=np.arange(0, 360, 0.2), "
             "phases=np.arange(0, 360, 0.1), progress=started)",
    "find": "lobemap.find(PANEL, OMNI10, null_az='120:20', spacing=(0, 100000), az2_range=(0, 360), "
            "split=(1, 4), threads=1, progress=started)",
    "grid": "lobemap.Site.from_toml(SITE).grid(0.1, progress=started)",
    "find_array": "lobemap.find_array(FREE, null='240:60', beam_tilt=8, upper_sidelobe=15, "
                  "max_evals=10**8, threads=1, progress=started)",
    "grid csv": "lobemap.Site.from_toml(SITE).csv('grid', step=0.1, progress=started)",
}

CHILD = """
import sys, time
import numpy as np
import lobemap
PANEL, OMNI10, SITE, FREE = sys.argv[1:5]
def started(done, planned):
    if done > 0 and not started.said:
        started.said = True
        print("started", flush=True)
started.said = False
try:
    {call}
except KeyboardInterrupt:
    print("KeyboardInterrupt", time.monotonic(), flush=True)
    sys.exit(0)
print("finished", flush=True)
"""


def test_ctrl_c_stops_long_calls(antennas, fixtures):
    site = fixtures / "array" / "four_panels.toml"
    free = fixtures / "array" / "quadrature_free.toml"
    for name, call in LONG_CALLS.items():
        child = subprocess.Popen(
            [sys.executable, "-c", CHILD.format(call=call), *map(str, antennas), str(site),
             str(free)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=os.environ)
        try:
            assert child.stdout.readline().strip() == "started", child.stderr.read()
            child.send_signal(signal.SIGINT)
            sent = time.monotonic()
            out, err = child.communicate(timeout=30)
        finally:
            child.kill()
        words = out.split()
        assert words[:1] == ["KeyboardInterrupt"], (name, out, err)
        # How soon it stopped is measured for the report, not held to here.
        print(f"{name}: stopped {float(words[1]) - sent:.3f} s after SIGINT")


def test_sweep_leaves_the_interpreter_free_and_counts(antennas):
    ticks = []
    stop = threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.01)

    counts = []
    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        got = lobemap.sweep(*antennas, spacings=np.arange(0, 360, 0.5),
                            phases=np.arange(0, 360, 0.5), threads=2,
                            progress=lambda done, planned: counts.append((done, planned)))
    finally:
        stop.set()
        ticker.join()
    assert got.max_db.shape == (720, 720) and got.max_db.dtype == np.float64
    # The last count is the whole sweep; the other thread ran while it computed.
    assert counts[-1] == (720 * 720, 720 * 720)
    assert len(ticks) > 3


def test_a_progress_callback_that_raises_stops_the_call(antennas):
    class Enough(Exception):
        pass

    def enough(done, planned):
        raise Enough

    try:
        lobemap.sweep(*antennas, spacings=np.arange(0, 360, 0.01), phases=np.arange(0, 360, 0.1),
                      progress=enough)
    except Enough:
        pass
    else:
        raise AssertionError("the sweep ran to its end")
