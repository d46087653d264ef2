#!/usr/bin/python3
"""The site designer (designer.html) in headless Chromium, against lobemap-array and
lobemap-convert run on the same files:
 - a first visit adds the sample antennas, which are lobemap-convert's output for the
   project's test patterns (scripts/designer-samples.sh);
 - for a table of sites typed into the site file's text, the page's report and its downloads
   (both CSVs, both SVGs, the .msi) are lobemap-array's output for the same site and options,
   and lobemap.compute gives the same report and levels;
 - an edit of the text redraws the report and the plots; typing in the table and stepping a
   value with the arrow keys rewrites that value alone in the text, and the report follows;
 - a bad value is named beside its input and the text;
 - normalisation, transmitter power and losses typed in the table give their keys in the text
   and lobemap-array's report and CSV, with --erp where a transmitter power is given;
 - a pattern's warnings are lobemap-array's; files survive a reload and removal works; the
   page's address opens the same design;
 - after a first visit the page computes with its server stopped (its service worker's
   cache), and a new build's worker replaces that cache;
 - opened from file:// the page says why it cannot run.

Usage: designer_test.py PAGE_DIR BUILD_DIR [PAGE_PNG]   (BUILD_DIR holds lobemap-array and
lobemap-convert; PAGE_PNG, when given, gets a screenshot of the page.) Exit status 77 (skip)
where no browser, driver or selenium is installed, or the page was not built.
"""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_test  # noqa: E402  (its browser, server and helpers)
from web_test import fail, wait_for  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLES = os.path.join(ROOT, "frontend", "web", "designer", "samples")
FIXTURES = os.path.join(ROOT, "tests", "fixtures")

# The samples as scripts/designer-samples.sh writes them: (fixture, sample).
SAMPLE_SOURCES = [("msi/panel_t6.msi", "PANEL_T6.ANT"), ("msi/omni_6.pln", "omni_6.msi"),
                  ("antenna/panel_offaxis.ant", "panel_65.msi"), ("array/beam14.msi", "beam14.pln")]

EIGHT = "".join(
    '[[antenna]]\npattern = "%s"\nbearing = %d\nmechanical_tilt = %g\nposition = [%g, %g, %g]\n'
    'power_db = %g\nphase = %d\n\n' % (
        ["panel_65.msi", "beam14.pln", "PANEL_T6.ANT", "omni_6.msi"][i % 4], 45 * i, i * 0.5,
        0.3 * i, -0.1 * i, 0.05 * i, -i * 0.5, 37 * i) for i in range(8))

# Sites and the options of the diagrams: {name, text, step, elevation, bearing}.
SITES = [
    ("sample.toml", open(os.path.join(SAMPLES, "sample.toml")).read(), 1, 0, None),
    ("eight.toml", 'name = "Eight mixed"\nfrequency = 650\nunit = "dBd"\n\n' + EIGHT, 1, 0, None),
    ("eight.toml", 'frequency = 650\nmethod = "sum"\nclassic_sum = true\n\n' + EIGHT, 2, 5, 30),
    ("spaced.toml", 'frequency = 98.5\nunit = "dBi"\naxis = 270\nspacing = 1.7\n\n'
     '[[antenna]]\npattern = "omni_6.msi"\n\n[[antenna]]\npattern = "omni_6.msi"\nphase = 135\n'
     '\n[[antenna]]\npattern = "beam14.pln"\nvertical = "horizon"\npower = 0.5\n', 0.5, -3, 210),
]

EXPORTS = {"csv": ".csv", "vertical-csv": "-vertical.csv", "svg": ".svg",
           "vertical-svg": "-vertical.svg", "msi": ".msi"}


def array_run(build, folder, name, step, elevation, bearing):
    """lobemap-array's report and files for the site `name` in `folder`."""
    args = [os.path.join(build, "lobemap-array"), name, "--step", str(step), "--elevation",
            str(elevation), "--csv", "out.csv", "--vertical-csv", "out-vertical.csv",
            "--svg", "out.svg", "--vertical-svg", "out-vertical.svg", "--msi", "out.msi"]
    if bearing is not None:
        args += ["--bearing", str(bearing)]
    run = subprocess.run(args, cwd=folder, capture_output=True, timeout=60)
    if run.returncode != 0:
        fail("lobemap-array %s: %s" % (name, run.stderr.decode()))
    files = {}
    for kind, suffix in EXPORTS.items():
        with open(os.path.join(folder, "out" + suffix), "rb") as f:
            files[kind] = f.read()
    return run.stdout.decode(), run.stderr.decode(), files


SET_TEXT = """
const area = document.getElementById('site-toml');
area.value = arguments[0];
area.dispatchEvent(new Event('input', {bubbles: true}));
"""


def set_settings(driver, step, elevation, bearing):
    driver.execute_script("""
        for (const [id, v] of [['step', arguments[0]], ['elevation', arguments[1]],
                               ['bearing', arguments[2]]]) {
          document.getElementById(id).value = v === null ? '' : v;
        }""", step, elevation, bearing)


def set_site(driver, name, text):
    driver.execute_script("lobemap.setSite(arguments[0], arguments[1])", text, name)


def report(driver):
    return driver.execute_script("return document.getElementById('report').textContent")


def downloaded(folder, name, seconds=20):
    path = os.path.join(folder, name)
    wait_for("the download of " + name, lambda: os.path.exists(path) and not any(
        n.endswith(".crdownload") for n in os.listdir(folder)), seconds)
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)
    return data


def open_designer(driver, url):
    driver.get(url)
    driver.set_script_timeout(60)
    state = driver.execute_async_script(
        "const done = arguments[0];"
        "const wait = () => window.lobemap ? lobemap.ready.then(() => done('ready')) "
        "                                  : setTimeout(wait, 50);"
        "wait();")
    if state != "ready":
        fail("the designer did not start: %s" % state)


def power_values(driver, build, work, downloads):
    """Normalisation, transmitter power and losses typed in the table: the text gets those
    keys, and the report and the CSV are lobemap-array's, with --erp where a transmitter
    power is given."""
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select
    name, text = "power.toml", open(os.path.join(SAMPLES, "sample.toml")).read()
    set_settings(driver, 1, 0, None)
    # An input that has the focus keeps what was typed in it, and gives it back when left.
    driver.execute_script("document.activeElement.blur()")
    set_site(driver, name, text)

    def site_input(css):
        return driver.find_element("css selector", css)

    def check(want, erp, what):
        got = driver.execute_script("return document.getElementById('site-toml').value")
        if got != want:
            fail("after %s the text is\n%s\nnot\n%s" % (what, got, want))
        with open(os.path.join(work, name), "w") as f:
            f.write(want)
        args = [os.path.join(build, "lobemap-array"), name, "--csv", "out.csv"] + (
            ["--erp"] if erp else [])
        run = subprocess.run(args, cwd=work, capture_output=True, timeout=60)
        if run.returncode != 0:
            fail("lobemap-array %s: %s" % (" ".join(args[1:]), run.stderr.decode()))
        if report(driver) != run.stdout.decode():
            fail("after %s the page's report is\n%s\nnot lobemap-array %s's\n%s" % (
                what, report(driver), " ".join(args[1:]), run.stdout.decode()))
        site_input('[data-export="csv"]').click()
        with open(os.path.join(work, "out.csv"), "rb") as f:
            if downloaded(downloads, "Sample pair.csv") != f.read():
                fail("after %s the CSV download is not lobemap-array %s's" % (what, " ".join(args[1:])))
        return run.stdout.decode()

    Select(site_input("#site-normalise")).select_by_value("none")
    Select(site_input("#site-transmitter-unit")).select_by_value("transmitter_power_w")
    site_input("#site-transmitter").send_keys("1000")
    site_input("#site-loss_db").send_keys("1.5")
    site_input('tr.antenna[data-antenna="2"] input[data-key="loss_db"]').send_keys("0.5")
    want = text.replace("spacing_deg = 90\n", 'spacing_deg = 90\nnormalise = "none"\n'
                        "transmitter_power_w = 1000\nloss_db = 1.5\n")
    want = want.replace("phase = 90\n", "phase = 90\nloss_db = 0.5\n")
    shown = check(want, True, "typing a transmitter power and losses")
    # The report's lines for the sample's dBi levels (engine/array_report.cpp).
    if ("EIRP (over isotropic, from dBi levels): transmitter 1000 W (30.00 dBW), loss 1.50 dB\n"
            not in shown or "loss 0.50 dB" not in shown):
        fail("the report with a transmitter power and losses lacks their lines:\n" + shown)

    Select(site_input("#site-transmitter-unit")).select_by_value("transmitter_power_dbw")
    field = site_input("#site-transmitter")
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys("33")
    want = want.replace("transmitter_power_w = 1000", "transmitter_power_dbw = 33")
    check(want, True, "giving the transmitter power in dBW")

    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(Keys.BACKSPACE)
    want = want.replace("transmitter_power_dbw = 33\n", "")
    check(want, False, "clearing the transmitter power")

    # The classic sum is never normalised: ticking it takes back normalise = "power".
    Select(site_input("#site-normalise")).select_by_value("power")
    site_input("#site-classic_sum").click()
    want = want.replace('normalise = "none"\n', "").replace("loss_db = 1.5\n",
                                                          "loss_db = 1.5\nclassic_sum = true\n")
    check(want, False, "ticking the classic sum with normalise = \"power\"")
    normalise = driver.execute_script(
        "const s = document.getElementById('site-normalise');"
        "return [s.disabled, s.options[s.selectedIndex].textContent]")
    if normalise != [True, "none (classic sum)"]:
        fail("with the classic sum the normalisation shows %s" % normalise)
    print("ok: normalisation, transmitter power and losses typed in the table: the text and "
          "lobemap-array's report and CSV (--erp with a transmitter power)")


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    page_dir, build = sys.argv[1], os.path.abspath(sys.argv[2])
    page_png = os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None
    for name in ("designer.html", "designer.js", "designer.wasm"):
        if not os.path.exists(os.path.join(page_dir, name)):
            web_test.skip("the designer is not built in %s (scripts/web.sh builds it)" % page_dir)
    stale = web_test.page_is_stale(ROOT, page_dir)
    if stale:
        fail("the pages in %s are older than %s (scripts/web.sh builds them)" % (page_dir, stale))

    work = tempfile.mkdtemp(prefix="lobemap-designer-")
    driver = None
    server = web_test.serve(page_dir)
    try:
        # The samples are lobemap-convert's.
        for fixture, sample in SAMPLE_SOURCES:
            out = os.path.join(work, sample)
            subprocess.run([os.path.join(build, "lobemap-convert"), os.path.join(FIXTURES, fixture),
                            out], check=True, capture_output=True, timeout=60)
            with open(out, "rb") as a, open(os.path.join(SAMPLES, sample), "rb") as b:
                if a.read() != b.read():
                    fail("the sample %s is not lobemap-convert's %s (run "
                         "scripts/designer-samples.sh)" % (sample, fixture))
        print("ok: the samples are lobemap-convert's")

        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        driver = web_test.start_browser(os.path.join(work, "profile"), downloads)
        url = "http://127.0.0.1:%d/designer.html" % server.server_address[1]

        # 1. A first visit: the samples are added and the sample site is computed.
        open_designer(driver, url)
        files = driver.execute_script("return lobemap.files()")
        if files != sorted(s for _, s in SAMPLE_SOURCES):
            fail("a first visit lists %s, not the samples" % files)
        shutil.copy(os.path.join(SAMPLES, "sample.toml"), work)
        expected, _, _ = array_run(build, work, "sample.toml", 1, 0, None)
        expected_sample = expected
        if report(driver) != expected:
            fail("the sample site's report is\n%s\nnot lobemap-array's\n%s" % (report(driver), expected))
        print("ok: a first visit shows the sample site")

        # 2. Sites typed into the text: the report, the downloads and lobemap.compute.
        for name, text, step, elevation, bearing in SITES:
            with open(os.path.join(work, name), "w") as f:
                f.write(text)
            expected, _, files = array_run(build, work, name, step, elevation, bearing)
            set_settings(driver, step, elevation, bearing)
            set_site(driver, name, text)
            driver.execute_script(SET_TEXT, text)
            if report(driver) != expected:
                fail("%s: the page's report is\n%s\nnot lobemap-array's\n%s" % (
                    name, report(driver), expected))
            base = driver.execute_script("return lobemap.compute(arguments[0], {name: arguments[1]}).name",
                                         text, name)
            for kind, suffix in EXPORTS.items():
                driver.find_element("css selector", '[data-export="%s"]' % kind).click()
                got = downloaded(downloads, base + suffix)
                if got != files[kind]:
                    fail("%s: the download %s (%d bytes) is not lobemap-array's (%d bytes)" % (
                        name, base + suffix, len(got), len(files[kind])))
            computed = driver.execute_script(
                "return lobemap.compute(arguments[0], {name: arguments[1], step: arguments[2], "
                "elevation: arguments[3], bearing: arguments[4]})", text, name, step, elevation,
                bearing)
            if computed["report"] != expected:
                fail("%s: lobemap.compute's report is not lobemap-array's" % name)
            csv = files["csv"].decode().splitlines()[1:]
            levels = ["%.1f,%.2f" % tuple(row) if row[1] is not None else None
                      for row in computed["horizontal"]]
            rows = [line for line in csv]
            if len(levels) != len(rows) or any(
                    a is not None and a != b and not b.endswith("inf") for a, b in zip(levels, rows)):
                fail("%s: lobemap.compute's horizontal levels are not lobemap-array's CSV" % name)
            print("ok: %s (step %g, elevation %g, bearing %s): report, downloads and "
                  "lobemap.compute are lobemap-array's" % (name, step, elevation, bearing))

        # 3. Text and table edits redraw the report and the plots.
        name, text = "sample.toml", SITES[0][1]
        set_settings(driver, 1, 0, None)
        set_site(driver, name, text)
        before_svg = driver.execute_script("return document.querySelector('#horizontal-plot svg').outerHTML")
        edited = text.replace("phase = 90", "phase = 120")
        driver.execute_script(SET_TEXT, edited)
        with open(os.path.join(work, name), "w") as f:
            f.write(edited)
        expected, _, _ = array_run(build, work, name, 1, 0, None)
        if report(driver) != expected:
            fail("after an edit of the text the report is not lobemap-array's")
        if driver.execute_script("return document.querySelector('#horizontal-plot svg').outerHTML") == before_svg:
            fail("after an edit of the text the horizontal plot is the same")
        from selenium.webdriver.common.keys import Keys
        bearing = driver.find_element("css selector", 'tr.antenna[data-antenna="2"] input[data-key="bearing"]')
        bearing.send_keys(Keys.BACKSPACE, "45")
        phase = driver.find_element("css selector", 'tr.antenna[data-antenna="1"] input[data-key="phase"]')
        phase.send_keys(Keys.ARROW_UP, Keys.ARROW_UP)
        tilt = driver.find_element("css selector", 'tr.antenna[data-antenna="1"] input[data-key="east"]')
        tilt.send_keys("0.25")
        want = edited.replace("bearing = 0\nmechanical_tilt = 2\nphase = 120",
                              "bearing = 45\nmechanical_tilt = 2\nphase = 120")
        want = want.replace("mechanical_tilt = 2\nphase = 0", "mechanical_tilt = 2\nphase = 10\n"
                            "position = [0.25, 0, 0]")
        got = driver.execute_script("return document.getElementById('site-toml').value")
        if got != want:
            fail("after typing in the table the text is\n%s\nnot\n%s" % (got, want))
        with open(os.path.join(work, name), "w") as f:
            f.write(want)
        expected, _, _ = array_run(build, work, name, 1, 0, None)
        if report(driver) != expected:
            fail("after typing in the table the report is not lobemap-array's")
        print("ok: edits of the text and the table (typed, arrow keys) redraw the report and plots")

        # 4. A bad value, named beside its input.
        driver.execute_script(SET_TEXT, want.replace("frequency = 900", "frequency = -5"))
        beside = driver.execute_script(
            "return [document.getElementById('site-errors').textContent,"
            " document.getElementById('site-frequency').classList.contains('bad')]")
        if beside != ["sample.toml:5: frequency: must be above 0 MHz and at most 300000 MHz (not -5)",
                      True]:
            fail("a bad frequency shows %s beside its input" % beside)
        driver.execute_script(SET_TEXT, want.replace("phase = 10", 'phase = "late"'))
        beside = driver.execute_script(
            "return [document.querySelector('tr.antenna-error .error').textContent,"
            " document.querySelector('tr.antenna[data-antenna=\"1\"] [data-key=phase]').classList.contains('bad')]")
        if beside[1] is not True or "antenna.1.phase: expected a number" not in beside[0]:
            fail("a bad phase shows %s beside its input" % beside)
        driver.execute_script(SET_TEXT, want.replace("frequency = 900", "frequency = 900\nclassic_sum = true\n"
                                                     "normalise = \"power\""))
        beside = driver.execute_script(
            "return [document.getElementById('site-errors').textContent,"
            " document.getElementById('site-normalise').classList.contains('bad')]")
        if beside[1] is not True or "sample.toml:7: normalise: the classic sum is not a power" not in beside[0]:
            fail("a normalised classic sum shows %s beside its input" % beside)
        driver.execute_script(SET_TEXT, want.replace("frequency = 900", "frequency = 900\n"
                                                     "transmitter_power_dbw = 200"))
        beside = driver.execute_script(
            "return [document.getElementById('site-errors').textContent,"
            " document.getElementById('site-transmitter').classList.contains('bad')]")
        if beside[1] is not True or "sample.toml:6: transmitter_power_dbw: " not in beside[0]:
            fail("a transmitter of 200 dBW shows %s beside its input" % beside)
        driver.execute_script(SET_TEXT, want)
        print("ok: bad values are named beside their inputs")

        power_values(driver, build, work, downloads)
        driver.execute_script(SET_TEXT, want)

        # 5. A pattern's warnings, a reload, removal, the address.
        with open(os.path.join(FIXTURES, "msi", "omni_zenith.msi"), "rb") as f:
            zenith = f.read()
        drop = web_test.DROP.replace("lobemapPage.added", "lobemap.dropped")
        driver.execute_script(drop, [["omni_zenith.msi", base64.b64encode(zenith).decode()]])
        wait_for("the dropped file", lambda: "omni_zenith.msi" in driver.execute_script("return lobemap.files()"))
        shown = driver.execute_script(
            "return Array.from(document.querySelectorAll('#patterns li[data-name=\"omni_zenith.msi\"] .warning')).map(e => e.textContent)")
        shutil.copy(os.path.join(FIXTURES, "msi", "omni_zenith.msi"), work)
        with open(os.path.join(work, "zenith.toml"), "w") as f:
            f.write('frequency = 100\n[[antenna]]\npattern = "omni_zenith.msi"\n')
        _, stderr, _ = array_run(build, work, "zenith.toml", 1, 0, None)
        warned = [line[len("lobemap-array: "):] for line in stderr.splitlines()]
        if not warned or shown != warned:
            fail("the page warns %s of omni_zenith.msi, lobemap-array %s" % (shown, warned))
        address = driver.current_url
        open_designer(driver, url)
        if "omni_zenith.msi" not in driver.execute_script("return lobemap.files()"):
            fail("omni_zenith.msi is gone after a reload")
        driver.find_element("css selector", '#patterns li[data-name="omni_zenith.msi"] .remove').click()
        wait_for("the removal", lambda: "omni_zenith.msi" not in driver.execute_script("return lobemap.files()"))
        open_designer(driver, url)
        if "omni_zenith.msi" in driver.execute_script("return lobemap.files()"):
            fail("omni_zenith.msi is back after its removal and a reload")
        driver.execute_script(SET_TEXT, "frequency = 1\n")
        driver.get("about:blank")
        open_designer(driver, address)
        if driver.execute_script("return document.getElementById('site-toml').value") != want:
            fail("the page's address does not open the same design")
        print("ok: warnings, files across reloads, removal, the address")

        if page_png:
            set_site(driver, "sample.toml", SITES[0][1])
            driver.set_window_size(1500, 1450)
            time.sleep(0.5)
            driver.save_screenshot(page_png)

        # 6. Offline after a first visit, and a new build in place of the old.
        def computes(driver):
            if report(driver) != expected_sample:
                fail("offline, the sample site's report is\n%s" % report(driver))
            computed = driver.execute_script("return lobemap.compute(arguments[0], {name: arguments[1]})",
                                             SITES[0][1], "sample.toml")
            if computed["report"] != expected_sample:
                fail("offline, lobemap.compute's report of the sample site is not lobemap-array's")
        web_test.check_offline(driver, page_dir, "designer.html", open_designer, computes)
        print("ok: the page works offline after a first visit; a new build replaces its cache")

        # 7. Opened from file://.
        driver.get("file://" + os.path.abspath(os.path.join(page_dir, "designer.html")))
        notice = driver.execute_script("return document.getElementById('notice').textContent")
        if "HTTP" not in notice:
            fail("from file:// the page says %r" % notice)
        print("ok: from file:// the page says why it cannot run")
        return 0
    finally:
        if driver is not None:
            driver.quit()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
