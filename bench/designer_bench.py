#!/usr/bin/python3
"""The site designer's time per edit in headless Chromium: a site of 8 antennas (the samples,
mixed, each with its own bearing, tilt, position, power and phase) at a step of 1 degree, edited
N times (the phase of antenna 1 stepped); prints the median and the slowest of the engine's
computation (read the site and its patterns, both diagrams, report, CSVs, SVGs) and of the whole
redraw (the table, the text, the plots), as the page measures them (performance.now()).

Usage: bench/designer_bench.py [PAGE_DIR] [EDITS]    (default build-web, 200 edits)
"""

import os
import shutil
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import designer_test  # noqa: E402
import web_test  # noqa: E402


def main():
    page_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build-web")
    edits = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    work = tempfile.mkdtemp(prefix="lobemap-designer-bench-")
    server = web_test.serve(page_dir)
    driver = web_test.start_browser(os.path.join(work, "profile"), work)
    try:
        designer_test.open_designer(
            driver, "http://127.0.0.1:%d/designer.html" % server.server_address[1])
        site = 'frequency = 650\nunit = "dBi"\n\n' + designer_test.EIGHT
        driver.execute_script("lobemap.setSite(arguments[0], 'eight.toml')", site)
        timings = driver.execute_script("""
            const site = arguments[0], edits = arguments[1];
            lobemap.timings.length = 0;
            for (let i = 0; i < edits; i++) {
              lobemap.setSite(site.replace('phase = 0', 'phase = ' + (i % 360)), 'eight.toml');
            }
            return lobemap.timings;""", site, edits)
        engine = [t["engine"] for t in timings]
        page = [t["page"] for t in timings]
        print("8 antennas, step 1 degree, %d edits in headless Chromium:" % len(timings))
        print("  engine  median %.1f ms, slowest %.1f ms" % (statistics.median(engine), max(engine)))
        print("  redraw  median %.1f ms, slowest %.1f ms" % (statistics.median(page), max(page)))
        print("  (load average %.1f)" % os.getloadavg()[0])
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
