#!/usr/bin/python3
"""The web page in a real browser (headless Chromium through chromedriver), against the page
served on 127.0.0.1:
 - the start-up canvas is pixel for pixel lobemap-script's --screenshot of no keys, and so is
   the page's own screenshot (LOBEMAP1.PNG);
 - after F7 F7, and after loading two antenna files added through the page's file picker and
   F2, the canvas is lobemap-script's PNG of the same keys;
 - F6 gives a download whose bytes are the file lobemap-script saves for the same keys;
 - after a reload the added and saved files are listed and the program loads them again;
 - F5 leaves the closing screen on the canvas, as lobemap-script shows it, and the page says
   that the program has ended;
 - files dropped on the page keep the program's name rules (a longer name cut to 8.3, a name
   it refuses left out, letter case ignored when a file is replaced), a dropped .msi gets the
   antenna file lobemap-convert makes of it, and the error screen of a file that does not load
   stays on the canvas as lobemap-script shows it;
 - the bell (an antenna file not found) plays a Web Audio tone;
 - the clear button empties the folder and the store: nothing is listed, also after a reload;
 - an address whose query is no valid percent-encoding (?BW%, ?%E9) starts the program with
   the word as it stands, the screen lobemap-script shows for that word;
 - uploads over 64 MB and names F4 can never load (x.y.z.ant) are refused when added, two
   names that the 8.3 rule puts under one are warned about, and every refusal stays listed;
 - the F1 to F9 buttons type their keys; after an error the page gives its number in words
   and a Restart button that starts the program again;
 - after a first visit the page works with its server stopped (its service worker's cache),
   and a new build's worker replaces that cache;
 - opened from file:// the page says why it cannot run.

Usage: web_test.py PAGE_DIR LOBEMAP_SCRIPT [PAGE_PNG]; PAGE_PNG, when given, gets a screenshot of
the whole page showing the plot (the README's picture). Exit status 77 (skip) where no browser, driver or
selenium is installed, or the page was not built (scripts/web.sh builds it).
"""

import base64
import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77
CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


def skip(why):
    print("SKIP: " + why)
    sys.exit(SKIP)


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


# ---- PNG files: lobemap-script's (8-bit palette) and the page's (8-bit RGBA) ----

def png_rgb(path):
    """The pixels of an 8-bit palette, RGB or RGBA PNG as RGB bytes, row by row."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    at, idat, palette = 8, b"", b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 3, 6) and interlace == 0, "unread PNG: " + path
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
    bpp = {2: 3, 3: 1, 6: 4}[colour]
    stride = width * bpp
    raw = zlib.decompress(idat)
    previous, out = bytearray(stride), bytearray()
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            a = row[x - bpp] if x >= bpp else 0
            b = previous[x]
            c = previous[x - bpp] if x >= bpp else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = row
        if colour == 3:
            for index in row:
                out += palette[3 * index:3 * index + 3]
        else:
            for x in range(0, stride, bpp):
                out += row[x:x + 3]
    return width, height, bytes(out)


# ---- lobemap-script: the expected screens and files ----

def script_keys(keys):
    """Keys in lobemap-script's notation."""
    names = {"F2": "{F2}", "F4": "{F4}", "F5": "{F5}", "F6": "{F6}", "F7": "{F7}",
             "ENTER": "{ENTER}", "BS": "{BS}"}
    return "".join(names.get(k, k) for k in keys)


def run_script(script, folder, keys, shot, status=0, words=()):
    """The final screen of lobemap-script typing `keys` in `folder`; it must exit with `status`."""
    run = subprocess.run([script, "-C", folder, "--keys", script_keys(keys), "--screenshot", shot,
                          *words],
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
    if run.returncode != status:
        fail("lobemap-script %s exited with %d" % (script_keys(keys), run.returncode))
    return png_rgb(shot)[2]


# Two antenna files: a yagi with a vertical pattern and a dipole, 37 horizontal values each.
def antenna_files():
    import math
    def figure(v):
        return "%7.2f\r\n" % v
    yagi = "Yagi 1\r\n" + "".join(figure(-15 * (1 - math.cos(math.radians(10 * n))))
                                  for n in range(37))
    yagi += "VERTICAL\r\n" + "".join(figure(-0.8 * abs(n - 22)) for n in range(45))
    dipole = "Dipole\r\n" + "".join(
        figure(20 * math.log10(max(abs(math.sin(math.radians(10 * n))), 0.05)))
        for n in range(37))
    return {"ANT1.ANT": yagi.encode(), "ANT2.ANT": dipole.encode()}


LOAD_AND_PLOT = ["F4", "ant9", "BS", "1", "ENTER", "30", "ENTER", "0", "ENTER", "ant2", "ENTER", "120",
                 "ENTER", "F2"]
SAVE = ["F6", "ENTER", "Web test", "ENTER"]
# A planning-tool pattern file is no antenna file of the program's: error 6 on reading it.
LOAD_PANEL = ["F4", "panel_t6.msi", "ENTER", "30", "ENTER", "0", "ENTER"]
FIXTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "fixtures")


# ---- The browser ----

class Quiet(http.server.SimpleHTTPRequestHandler):
    """Serves a folder without the HTTP cache: what the pages keep offline is the service
    worker's doing alone, and every check for a new worker gets the script itself. With file
    times, a "new build" written within the second of the copy it replaces was answered 304
    Not Modified (http.server compares whole seconds), and the browser kept the old worker."""

    def log_message(self, *args):
        pass

    def send_header(self, keyword, value):
        if keyword.lower() != "last-modified":
            super().send_header(keyword, value)

    def end_headers(self):
        super().send_header("Cache-Control", "no-store")
        super().end_headers()


def serve(folder, port=0):
    handler = functools.partial(Quiet, directory=folder)
    Quiet.extensions_map[".wasm"] = "application/wasm"
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile, downloads):
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError:
        skip("python3-selenium is not installed for /usr/bin/python3")
    for tool in (CHROMIUM, CHROMEDRIVER):
        if not os.access(tool, os.X_OK):
            skip(tool + " is not installed")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
                "--window-size=1400,1100", "--autoplay-policy=no-user-gesture-required"):
        options.add_argument(arg)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Page.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


CANVAS_RGB = """
const data = document.getElementById('canvas').getContext('2d')
                     .getImageData(0, 0, 640, 480).data;
const rgb = new Uint8Array(640 * 480 * 3);
for (let i = 0, j = 0; i < data.length; i += 4) {
  rgb[j++] = data[i]; rgb[j++] = data[i + 1]; rgb[j++] = data[i + 2];
}
let text = '';
for (let i = 0; i < rgb.length; i += 0x8000)
  text += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
return btoa(text);
"""


def canvas_rgb(driver):
    return base64.b64decode(driver.execute_script(CANVAS_RGB))


def poll(test, seconds):
    """The first true value of test() within `seconds`, or None."""
    end = time.time() + seconds
    while time.time() < end:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    return None


def wait_for(what, test, seconds=30):
    value = poll(test, seconds)
    if not value:
        fail("timed out waiting for " + what)
    return value


def open_page(driver, url):
    driver.get(url)
    wait_for("the program to start and ask for a key",
             lambda: driver.execute_script(
                 "return window.lobemapPage && lobemapPage.running && lobemapPage.idle"))


def describe_difference(got, expected):
    diff = [i // 3 for i in range(0, len(expected), 3) if got[i:i + 3] != expected[i:i + 3]]
    if not diff:
        return "same"
    first = diff[0]
    return "%d pixels differ, the first at x=%d y=%d: %s, expected %s" % (
        len(diff), first % 640, first // 640, got[3 * first:3 * first + 3].hex(),
        expected[3 * first:3 * first + 3].hex())


def expect_canvas(driver, expected, what, seconds=20):
    """Waits until the canvas shows `expected` (the program may still be drawing)."""
    end = time.time() + seconds
    while True:
        got = canvas_rgb(driver)
        if got == expected:
            return
        if time.time() > end:
            fail(what + ": the canvas is not lobemap-script's screen: " +
                 describe_difference(got, expected))
        time.sleep(0.1)


def type_keys(driver, keys):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys
    special = {"F2": Keys.F2, "F4": Keys.F4, "F5": Keys.F5, "F6": Keys.F6, "F7": Keys.F7,
               "ENTER": Keys.ENTER, "BS": Keys.BACKSPACE, "F11": Keys.F11}
    actions = ActionChains(driver)
    for k in keys:
        actions.send_keys(special.get(k, k))
    actions.perform()


DROP = """
const transfer = new DataTransfer();
for (const [name, base64] of arguments[0])
  transfer.items.add(new File([Uint8Array.from(atob(base64), c => c.charCodeAt(0))], name));
const before = lobemapPage.added || 0;
document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,
                                              cancelable: true}));
return before;
"""


def drop_files(driver, files):
    """Drops `files` (name: bytes) on the page as a user drops them from a file manager."""
    before = driver.execute_script(
        DROP, [[name, base64.b64encode(data).decode()] for name, data in files.items()])
    wait_for("the dropped files to be read",
             lambda: driver.execute_script("return lobemapPage.added") == before + len(files))


def listed_files(driver):
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#files a')).map(a => a.textContent)")


CACHES = """
const done = arguments[arguments.length - 1];
caches.keys().then(names => done(names.filter(n => n.startsWith('lobemap-offline-')).sort()),
                   e => done(['error: ' + e]));
"""

# Asks the browser to look for a new worker now; what the registration then holds, or the error.
UPDATE = """
const done = arguments[arguments.length - 1];
navigator.serviceWorker.getRegistration().then(r => {
  if (!r) return 'no registration';
  const url = w => w ? w.scriptURL.split('/').pop() + ' ' + w.state : '-';
  return r.update().then(() => 'active ' + url(r.active) + ', waiting ' + url(r.waiting) +
                               ', installing ' + url(r.installing));
}).then(done, e => done('update: ' + e));
"""


def cache_name(folder):
    """The name of the cache that the service worker offline.js in `folder` fills."""
    import re
    with open(os.path.join(folder, "offline.js")) as f:
        return re.search(r"var CACHE = '([^']+)';", f.read()).group(1)


def check_offline(driver, page_dir, page, start, works):
    """`page` of `page_dir` works offline after a first visit, and a new build replaces the
    cache: served from a copy of the pages on a port of its own, opened with `start(driver,
    url)` until its service worker controls it, then opened again with the server stopped,
    and `works(driver)` checks that it computes. Then the copy changes as a new build
    changes it (another cache name in offline.js, another title): the next visit installs that
    build's worker, which empties the old cache, and the visit after it shows the new page."""
    work = tempfile.mkdtemp(prefix="lobemap-offline-")
    server = None
    try:
        for name in os.listdir(page_dir):
            if name.endswith((".html", ".js", ".wasm")):
                shutil.copy(os.path.join(page_dir, name), work)
        cache = cache_name(work)
        server = serve(work)
        port = server.server_address[1]
        url = "http://127.0.0.1:%d/%s" % (port, page)
        start(driver, url)
        wait_for("the service worker to control " + page, lambda: driver.execute_script(
            "return navigator.serviceWorker.controller !== null"))
        kept = driver.execute_async_script(CACHES)
        if kept != [cache]:
            fail("after a first visit of %s the caches are %s, not [%s]" % (page, kept, cache))
        server.shutdown()
        server.server_close()
        server = None
        start(driver, url)
        reached = driver.execute_async_script(
            "const done = arguments[0];"
            "fetch('not-cached.txt').then(() => done('served'), () => done('unreachable'));")
        if reached != "unreachable":
            fail("with the server stopped a file outside the cache was still %s" % reached)
        works(driver)

        new = cache + "-next"
        with open(os.path.join(work, "offline.js")) as f:
            worker = f.read()
        with open(os.path.join(work, "offline.js"), "w") as f:
            f.write(worker.replace(cache, new))
        with open(os.path.join(work, page)) as f:
            html = f.read()
        with open(os.path.join(work, page), "w") as f:
            f.write(html.replace("<title>", "<title>next build: ", 1))
        server = serve(work, port)
        # A visit has the browser look for a new worker. Chromium may put that check off while
        # the old worker is busy with the page, and on a loaded machine the new build (the
        # pages and their engines) may still be installing when a visit ends; so the visits go
        # on, as a user's would, each after the first also asking for the check, until the new
        # build's cache is the only one.
        updates = []
        for visit in range(4):
            start(driver, url)
            if visit > 0:
                updates.append(driver.execute_async_script(UPDATE))
            if poll(lambda: driver.execute_async_script(CACHES) == [new], 20):
                break
        else:
            fail("after four visits of the new build the caches are %s, not [%s] (updates: %s)"
                 % (driver.execute_async_script(CACHES), new, updates))
        start(driver, url)
        if not driver.title.startswith("next build: "):
            fail("after a new build the page %s is still the old one (%r)" % (page, driver.title))
    finally:
        if server is not None:
            server.shutdown()
            server.server_close()
        shutil.rmtree(work, ignore_errors=True)


def page_is_stale(root, page_dir):
    """The first source newer than the page's last build by scripts/web.sh, or None."""
    stamp = os.path.join(page_dir, "built.stamp")
    if not os.path.exists(stamp):
        return "its build stamp (built.stamp)"
    built = os.path.getmtime(stamp)
    for folder in ("model", "files", "engine", "console", "program", "antenna", "plot", "app",
                   "frontend"):
        for parent, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                path = os.path.join(parent, name)
                if os.path.getmtime(path) > built:
                    return os.path.relpath(path, root)
    return None


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    page_dir, script = sys.argv[1], sys.argv[2]
    page_png = os.path.abspath(sys.argv[3]) if len(sys.argv) == 4 else None
    for name in ("lobemap.html", "lobemap.js", "lobemap.wasm"):
        if not os.path.exists(os.path.join(page_dir, name)):
            skip("the web page is not built in %s (scripts/web.sh builds it)" % page_dir)

    # A page older than its sources would test other code than the tree's: it is built again
    # (scripts/web.sh builds only what changed).
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    stale = page_is_stale(root, page_dir)
    if stale:
        if os.path.realpath(page_dir) != os.path.realpath(os.path.join(root, "build-web")):
            fail("the web page in %s is older than %s" % (page_dir, stale))
        print("the web page is older than %s: building it again" % stale)
        build = subprocess.run([os.path.join(root, "scripts", "web.sh")], stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True)
        if build.returncode != 0:
            print(build.stdout[-4000:])
            fail("scripts/web.sh failed")
        stale = page_is_stale(root, page_dir)
        if stale:
            fail("the web page is still older than %s after scripts/web.sh" % stale)

    work = tempfile.mkdtemp(prefix="lobemap-web-")
    driver = None
    server = serve(page_dir)
    try:
        # What lobemap-script shows and saves for the same keys.
        folder = os.path.join(work, "script")
        os.mkdir(folder)
        uploads = os.path.join(work, "uploads")
        os.mkdir(uploads)
        for name, data in antenna_files().items():
            for where in (folder, uploads):
                with open(os.path.join(where, name), "wb") as f:
                    f.write(data)
        start = run_script(script, folder, [], os.path.join(work, "start.png"))
        split = run_script(script, folder, ["F7", "F7"], os.path.join(work, "f7.png"))
        plot = run_script(script, folder, LOAD_AND_PLOT, os.path.join(work, "f2.png"))
        run_script(script, folder, LOAD_AND_PLOT + SAVE, os.path.join(work, "f6.png"))
        with open(os.path.join(folder, "RESULT.ANT"), "rb") as f:
            saved = f.read()
        closed = run_script(script, folder, LOAD_AND_PLOT + ["F5"], os.path.join(work, "f5.png"))
        shutil.copy(os.path.join(FIXTURES, "msi", "panel_t6.msi"), folder)
        failed = run_script(script, folder, LOAD_PANEL, os.path.join(work, "error.png"), status=1)

        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        driver = start_browser(os.path.join(work, "profile"), downloads)
        url = "http://127.0.0.1:%d/lobemap.html" % server.server_address[1]

        # 1. The start-up screen, then F7 F7.
        open_page(driver, url)
        expect_canvas(driver, start, "start-up", seconds=5)
        driver.find_element("id", "shot").click()
        shot = os.path.join(downloads, "LOBEMAP1.PNG")
        wait_for("the screenshot download", lambda: os.path.exists(shot) and
                 not any(n.endswith(".crdownload") for n in os.listdir(downloads)))
        if png_rgb(shot)[2] != start:
            fail("the page's LOBEMAP1.PNG is not the start-up screen")
        type_keys(driver, ["F7", "F7"])
        expect_canvas(driver, split, "after F7 F7")
        print("ok: start-up and F7 F7 screens")

        # Full screen: the button, then F11 back; the canvas stays at a whole-number scale.
        driver.find_element("id", "fullscreen").click()
        wait_for("full screen", lambda: driver.execute_script(
            "return document.fullscreenElement && document.fullscreenElement.id") == "screen")
        # The largest whole-number scale that fits the screen.
        fit = driver.execute_script("""
            const c = document.getElementById('canvas');
            const s = Math.floor(Math.min(innerWidth / 640, innerHeight / 480));
            return [c.clientWidth, c.clientHeight, 640 * s, 480 * s];""")
        if fit[:2] != fit[2:]:
            fail("in full screen the canvas is %d x %d, not %d x %d" % tuple(fit))
        type_keys(driver, ["F11"])
        wait_for("the end of full screen",
                 lambda: driver.execute_script("return document.fullscreenElement") is None)
        size = driver.execute_script(
            "const c = document.getElementById('canvas'); return [c.clientWidth, c.clientHeight]")
        if size[0] % 640 != 0 or size[0] // 640 != size[1] // 480 or size[1] % 480 != 0:
            fail("the canvas is shown at %d x %d, not a whole multiple of 640 x 480" % tuple(size))
        expect_canvas(driver, split, "after full screen and back", seconds=2)
        print("ok: full screen at %d x %d and back at %d x %d" % tuple(fit[:2] + size))

        # 2. Two files added through the picker, loaded with F4, plotted with F2.
        open_page(driver, url)
        picker = driver.find_element("id", "picker")
        picker.send_keys("\n".join(os.path.join(uploads, n) for n in sorted(antenna_files())))
        wait_for("the two files to be added",
                 lambda: driver.execute_script("return lobemapPage.added") == 2)
        if listed_files(driver) != ["ANT1.ANT", "ANT2.ANT"]:
            fail("the page lists %s after adding ANT1.ANT and ANT2.ANT" % listed_files(driver))
        type_keys(driver, LOAD_AND_PLOT)
        expect_canvas(driver, plot, "after loading the added files and F2")
        print("ok: added files loaded and plotted")
        if page_png:
            driver.set_window_size(900, 860)
            time.sleep(0.5)
            driver.save_screenshot(page_png)

        # 3. F6 saves RESULT.ANT, offered for download at once.
        type_keys(driver, SAVE)
        target = os.path.join(downloads, "RESULT.ANT")
        wait_for("the download of RESULT.ANT", lambda: os.path.exists(target) and
                 not any(n.endswith(".crdownload") for n in os.listdir(downloads)))
        with open(target, "rb") as f:
            downloaded = f.read()
        if downloaded != saved:
            fail("the downloaded RESULT.ANT (%d bytes) is not lobemap-script's (%d bytes)" %
                 (len(downloaded), len(saved)))
        offered = driver.execute_script("return lobemapPage.downloads")
        if offered != ["RESULT.ANT"]:
            fail("the page offered %s for download, not RESULT.ANT alone" % offered)
        if "RESULT.ANT" not in listed_files(driver):
            fail("RESULT.ANT is not listed after F6: %s" % listed_files(driver))
        print("ok: F6 download equals lobemap-script's file")

        # 4. A reload keeps the files, and the program reads them again.
        open_page(driver, url)
        if listed_files(driver) != ["ANT1.ANT", "ANT2.ANT", "RESULT.ANT"]:
            fail("after a reload the page lists %s" % listed_files(driver))
        type_keys(driver, LOAD_AND_PLOT)
        expect_canvas(driver, plot, "after a reload, loading the kept files and F2")
        print("ok: a reload keeps the files")

        # 5. F5: the closing screen stays on the canvas.
        type_keys(driver, ["F5"])
        expect_canvas(driver, closed, "after F5")
        wait_for("the page to note the end",
                 lambda: driver.execute_script("return lobemapPage.exitStatus") == 0)
        print("ok: the closing screen after F5")

        # 6. Dropped files, and the error screen of one that is no antenna file of the program's.
        open_page(driver, url)
        with open(os.path.join(FIXTURES, "msi", "panel_t6.msi"), "rb") as f:
            panel = f.read()
        yagi = antenna_files()["ANT1.ANT"]
        drop_files(driver, {"panel_t6.msi": panel, "antenna_sector.ant": yagi, "a+b.ant": yagi,
                            "ant2.ant": yagi})
        listed = listed_files(driver)
        if listed != ["ANT1.ANT", "ANT2.ANT", "PANEL_T6.ANT", "RESULT.ANT", "antenna_.ant",
                      "panel_t6.msi"]:
            fail("after dropping panel_t6.msi, antenna_sector.ant, a+b.ant and ant2.ant the page "
                 "lists %s" % listed)
        # The pattern's antenna file is lobemap-convert's.
        convert = os.path.join(os.path.dirname(os.path.abspath(script)), "lobemap-convert")
        converted = os.path.join(work, "PANEL_T6.ANT")
        subprocess.run([convert, os.path.join(FIXTURES, "msi", "panel_t6.msi"), converted],
                       check=True, capture_output=True, timeout=60)
        with open(converted, "rb") as f:
            want = f.read()
        got = bytes(driver.execute_script(
            "return Array.from(FS.readFile('/lobemap/PANEL_T6.ANT'))"))
        if got != want:
            fail("the page's PANEL_T6.ANT (%d bytes) is not lobemap-convert's (%d bytes)" % (
                len(got), len(want)))
        sizes = driver.execute_script("return FS.stat('/lobemap/ANT2.ANT').size")
        if sizes != len(yagi):
            fail("ant2.ant did not replace ANT2.ANT (%d bytes, not %d)" % (sizes, len(yagi)))
        type_keys(driver, LOAD_PANEL)
        expect_canvas(driver, failed, "after loading panel_t6.msi")
        wait_for("the page to note the error",
                 lambda: driver.execute_script("return lobemapPage.exitStatus") == 1)
        print("ok: dropped files and the error screen")

        # 7. The bell.
        open_page(driver, url)
        type_keys(driver, ["F4", "NOPE", "ENTER", "0", "ENTER", "0", "ENTER"])
        wait_for("the bell", lambda: driver.execute_script(
            "return [lobemapPage.beeps, lobemapPage.tones]") == [1, 1], seconds=10)
        print("ok: the bell")

        # 8. Clearing the stored files.
        driver.find_element("id", "clear").click()
        wait_for("the files to be cleared", lambda: listed_files(driver) == [])
        open_page(driver, url)
        if listed_files(driver) != [] or driver.execute_script("return FS.readdir('/lobemap')") != [
                ".", ".."]:
            fail("after clearing and a reload the page lists %s" % listed_files(driver))
        print("ok: cleared files stay cleared")

        # 9. Queries that are no valid percent-encoding: the word as it stands.
        for query, word in (("BW%", "BW%"), ("%E9", "%E9"), ("BW%20%zz", "BW%20%zz")):
            expected = run_script(script, folder, [], os.path.join(work, "word.png"), words=[word])
            open_page(driver, url + "?" + query)
            got = driver.execute_script("return Module.arguments")
            if got != [word]:
                fail("?%s gives the command line %s, not [%r]" % (query, got, word))
            expect_canvas(driver, expected, "?" + query, seconds=5)
        print("ok: queries that are no valid percent-encoding start the program")

        # 10. Refusals: a file over 64 MB, a name F4 never loads, two names under one 8.3 name;
        # more refusals than the message box once showed, all of them listed.
        open_page(driver, url)
        driver.execute_script("""
            const transfer = new DataTransfer();
            transfer.items.add(new File([new Uint8Array(64 * 1024 * 1024 + 1)], 'huge.ant'));
            document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));""")
        wait_for("the large files", lambda: driver.execute_script("return lobemapPage.added") == 1,
                 seconds=60)
        drop_files(driver, {"x.y.z.ant": yagi})
        drop_files(driver, {"antenna_sector.ant": yagi})
        drop_files(driver, {"antenna_other.ant": antenna_files()["ANT2.ANT"]})
        drop_files(driver, {"bad%d+.ant" % i: yagi for i in range(9)})
        lines = driver.execute_script(
            "return Array.from(document.querySelectorAll('#messages div')).map(d => d.textContent)")
        def shown(part):
            return [line for line in lines if part in line]
        if not shown('"huge.ant" holds 67108865 bytes, over the 64 MB'):
            fail("a file over 64 MB is not refused: %s" % lines)
        if not shown('Not added: "x.y.z.ant": F4 could never load it: it holds more than one point.'):
            fail("x.y.z.ant is not refused with its reason: %s" % lines)
        if not shown('"antenna_other.ant" is kept as antenna_.ant, the program\'s 8.3 name, and '
                     'replaces "antenna_sector.ant"'):
            fail("two names under one 8.3 name are not warned about: %s" % lines)
        if len(shown("bad")) != 9:
            fail("of 9 refused names %d stay listed: %s" % (len(shown("bad")), lines))
        if "x.y.z.ant" in listed_files(driver) or "huge.ant" in listed_files(driver):
            fail("a refused file is listed: %s" % listed_files(driver))
        print("ok: refusals and the 8.3 warning, all listed")

        # 11. The F-key buttons, an error in words and Restart.
        drop_files(driver, {"panel_t6.msi": panel})
        type_keys(driver, LOAD_PANEL)
        wait_for("the page to note the error",
                 lambda: driver.execute_script("return lobemapPage.exitStatus") == 1)
        status = driver.find_element("id", "status").text
        if status != "Error occured: 6 means overflow.":
            fail("after error 6 the page says %r" % status)
        driver.find_element("id", "restart").click()
        wait_for("the program to start again", lambda: driver.execute_script(
            "return window.lobemapPage && lobemapPage.running && lobemapPage.idle && "
            "lobemapPage.exitStatus === null"))
        driver.find_element("css selector", '#keys button[data-key="7"]').click()
        driver.find_element("css selector", '#keys button[data-key="7"]').click()
        expect_canvas(driver, split, "after the F7 button twice")
        print("ok: F-key buttons, the error in words, Restart")

        # 12. Offline after a first visit, and a new build in place of the old.
        def computes(driver):
            expect_canvas(driver, start, "offline, start-up", seconds=5)
            type_keys(driver, ["F7", "F7"])
            expect_canvas(driver, split, "offline, after F7 F7")
        check_offline(driver, page_dir, "lobemap.html", open_page, computes)
        print("ok: the page works offline after a first visit; a new build replaces its cache")

        # 13. Opened from file://: no service worker.
        driver.get("file://" + os.path.abspath(os.path.join(page_dir, "lobemap.html")))
        notice = driver.execute_script("return document.getElementById('notice').textContent")
        if "HTTP" not in notice:
            fail("from file:// the page says %r" % notice)
        if driver.execute_script("return window.lobemapOffline && lobemapOffline.registered") is not None:
            fail("from file:// the page registers a service worker")
        print("ok: from file:// the page says why it cannot run")
        return 0
    finally:
        if driver is not None:
            driver.quit()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
