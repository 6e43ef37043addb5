"""The browser page as a phone player meets it, in headless Chromium.

usage: drive.py PAGE_DIR WEB_SERVE PNGCHECK SCRATCH_DIR

PAGE_DIR is a copy of the built page that this script may change (it stamps
a new service worker there, as a new build would); WEB_SERVE is
scripts/web_serve.py, started here on a free loopback port and stopped for
the offline reload.

The phone: 390 x 844 CSS pixels, touch only, with Chromium's own rules for
sound (an AudioContext runs only after a tap). At device scale 3:
  loading    the bar counts the bytes of index.wasm and index.data up to their sizes
  pixels     the canvas's backing store is 1170 x 2532, the screenshot shows
             the board and HUD at those pixels, taps land where the cells are
  sound      the AudioContext is suspended before the first tap, running after it
  play       a tap leaves the main menu, a drag over three cells of one value
             stacks them (navigator.vibrate is called with the selection's
             pattern; not once with Vibration off), a tap on MERGE merges
  still      during a flight the screenshot shows the whole board and the
             still layer matches a full redraw (`still-layer-check`); idle,
             frames draw over the layer
  kept       a plain reload two seconds after a stack finds the stack;
             hiding the page saves, a reload keeps the money
  offline    the service worker keeps the page's files under the build's
             version; with the server stopped a reload plays; a new worker
             (a new build) replaces the old cache
  fetch      the remote configuration arrives over the browser's fetch
A turned phone's canvas follows it. A phone of 2 GB (the lower quality tiers)
at device scale 3 gets a canvas of 2 pixels per CSS pixel. At device scale 2:
the backing store is 780 x 1688, and ?bench=N prints the frame figures (each
frame waited for), whose play / empty ratios are printed.
Prints `ok NAME` / `FAIL NAME: ...` lines and `figure:` lines; exits 1 when a
check failed.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PAGE, SERVE, PNGCHECK, SCRATCH = sys.argv[1:5]
W, H = 390, 844
fails = 0


def ok(name):
    print("ok   " + name, flush=True)


def fail(name, detail):
    global fails
    fails += 1
    print("FAIL %s: %s" % (name, detail), flush=True)


def check(name, good, detail):
    if good:
        ok(name)
    else:
        fail(name, detail)


class Server:
    """web_serve.py on a loopback port; the same port again after a stop."""

    def __init__(self):
        self.port = 0
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen([sys.executable, SERVE, PAGE, str(self.port)], stdout=subprocess.PIPE, text=True)
        if self.port == 0:
            self.port = int(self.proc.stdout.readline())
        else:
            time.sleep(0.3)
        return "http://127.0.0.1:%d/" % self.port

    def stop(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait()
            self.proc = None


# The page's calls to navigator.vibrate, kept for the checks.
RECORD_VIBRATE = """
window.vibrations = [];
if (navigator.vibrate) {
  const vibrate = navigator.vibrate.bind(navigator);
  navigator.vibrate = function(pattern) { window.vibrations.push(pattern); return vibrate(pattern); };
}
"""


def browser(scale):
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    flags = ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--window-size=%d,%d" % (W, H), "--mute-audio"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    for f in flags:
        o.add_argument(f)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": W, "height": H, "deviceScaleFactor": scale, "mobile": True})
    d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": RECORD_VIBRATE})
    return d


def wait_for(d, js, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        v = d.execute_script("return " + js)
        if v:
            return v
        time.sleep(0.05)
    raise RuntimeError("timed out waiting for " + what)


def load(d, url, seconds=60):
    d.get(url)
    wait_for(d, "window.coinstack && coinstack.started && Module.coinstackFrames > 0", seconds, "the first frame")


def run(d, line, seconds=60):
    """Runs a command-language line between two frames; its printed text."""
    n = d.execute_script("var n = coinstack.lines.length; coinstack.run(arguments[0]); return n;", line)
    done = wait_for(d, "coinstack.lines.length > %d && coinstack.lines[%d]" % (n, n), seconds, line)
    if done["code"] != 0:
        raise RuntimeError("line '%s': %s" % (line, done["message"]))
    return done["output"]


def run_ok(d, line):
    """Runs a line; (passed, message) without raising."""
    try:
        run(d, line)
        return True, ""
    except RuntimeError as e:
        return False, str(e)


def dump(d):
    out = run(d, "dump")
    return json.loads([l for l in out.splitlines() if l.startswith("{")][-1])


def rect(d, name):
    """A named object's screen rectangle in canvas pixels: x, y, w, h."""
    parts = run(d, "screen-rect " + name).split()
    return [int(float(v)) for v in parts[2:6]]


class Phone:
    """Touches at canvas pixels, sent in CSS pixels."""

    def __init__(self, d, scale):
        self.d, self.scale = d, scale

    def touch(self, kind, points):
        self.d.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x / self.scale, "y": y / self.scale, "id": 1, "radiusX": 4,
                                           "radiusY": 4, "force": 1} for (x, y) in points]})

    def frames_pass(self, n):
        start = self.d.execute_script("return Module.coinstackFrames")
        wait_for(self.d, "Module.coinstackFrames >= %d" % (start + n), 30, "%d frames" % n)

    def tap(self, at):
        self.touch("touchStart", [at])
        self.frames_pass(2)
        self.touch("touchEnd", [])
        self.frames_pass(2)

    def drag(self, points):
        self.touch("touchStart", [points[0]])
        self.frames_pass(2)
        for a, b in zip(points, points[1:]):
            for i in range(1, 5):
                t = i / 4.0
                self.touch("touchMove", [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)])
                self.frames_pass(1)
        self.frames_pass(2)
        self.touch("touchEnd", [])
        self.frames_pass(2)


def centre(r):
    return (r[0] + r[2] / 2.0, r[1] + r[3] / 2.0)


def pixels(name, *args):
    r = subprocess.run([PNGCHECK] + [str(a) for a in args], capture_output=True, text=True)
    check(name, r.returncode == 0, (r.stdout + r.stderr).strip())


def get(state, path):
    for k in path.split("."):
        state = state[k] if isinstance(state, dict) else state[int(k)]
    return state


def cells(state):
    return [[(c["v"], c["n"]) for c in row] for row in state["board"]["cells"]]


def canvas_size(d):
    return d.execute_script("var c = document.getElementById('canvas'); return [c.width, c.height]")


def stack(d, phone, row, cols, value):
    """Gives three cells one value and stacks them with a finger; the dump after it."""
    for c in cols:
        run(d, "set-cell %d %d %d 1" % (row, c, value))
    run(d, "frames 2")
    phone.drag([centre(rect(d, "%d-%d" % (row, c))) for c in cols])
    return dump(d)


def shot(d, name):
    path = os.path.join(SCRATCH, name + ".png")
    d.save_screenshot(path)
    return path


def cache_names(d):
    return d.execute_async_script("var done = arguments[0]; caches.keys().then(done, function() { done([]); });")


def worker_version():
    text = open(os.path.join(PAGE, "sw.js")).read()
    return re.search(r"const CACHE = '([^']+)'", text).group(1)


# ============================================================ the phone at device scale 3

def phone_session(server, url):
    scale = 3
    d = browser(scale)
    p = Phone(d, scale)
    try:
        t0 = time.time()
        load(d, url)
        first = d.execute_script("return Module.coinstackFirstFrameAt")
        print("figure: first frame %.0f ms after navigation at device scale 3 (load to first frame %.1f s of wall time)"
              % (first, time.time() - t0), flush=True)

        # loading: the bar counted the bytes of the game's code and assets
        progress = d.execute_script("return coinstack.progress")
        want = os.path.getsize(os.path.join(PAGE, "index.wasm")) + os.path.getsize(os.path.join(PAGE, "index.data"))
        shares = [s["loaded"] / float(s["total"]) for s in progress if s["total"]]
        check("the loading bar fills with the downloaded bytes up to the wasm and data sizes",
              len(shares) >= 3 and shares == sorted(shares) and progress[-1]["loaded"] == want
              and progress[-1]["total"] == want,
              "%d steps, last %s, want %d bytes" % (len(progress), progress[-1:] or None, want))
        check("the loading bar is gone at the first frame",
              d.execute_script("return getComputedStyle(document.getElementById('message')).display") == "none",
              "the message still shows")

        # device pixels
        size = canvas_size(d)
        check("the canvas is drawn in device pixels at scale 3", size == [W * 3, H * 3],
              "backing store %s, want %s" % (size, [W * 3, H * 3]))
        run(d, "set tutorial done")
        run(d, "frames 60")  # the coins fly in
        board, level, money_r = (rect(d, n) for n in ("GRID_PARENT", "LevelText", "MoneyText"))
        menu = shot(d, "menu")
        pixels("the screenshot is the phone's device pixels", "size", menu, W * 3, H * 3)
        pixels("the board shows four coin colours", "colors", menu, *board, 4)
        pixels("the level text is drawn", "ink", menu, *level)
        pixels("the money counter is drawn", "ink", menu, *money_r)
        s = dump(d)
        check("the page opens on the main menu", s["state"] != "PLAYING", "state " + str(s["state"]))

        # sound: nothing before a touch, running after one tap
        before = d.execute_script("return coinstack.audioState()")
        p.tap((W * scale / 2, H * scale * 0.15))
        after = wait_for(d, "coinstack.audioState() === 'running' && 'running'", 5, "the sound") \
            if before != "running" else before
        check("sound starts with the first tap (suspended before it)", before == "suspended" and after == "running",
              "AudioContext %s before the tap, %s after" % (before, after))
        run(d, "wait 1")
        s = dump(d)
        check("a finger's tap leaves the main menu", s["state"] == "PLAYING", "state " + str(s["state"]))

        # a stack by touch, its haptic on the vibration motor
        row, cols = 3, (1, 2, 3)
        d.execute_script("window.vibrations = []")
        s = stack(d, p, row, cols, 2)
        check("a touch drag over three cells of one value stacks them", get(s, "board.cells.3.3.n") == 3,
              "cell 3-3 holds %s coins" % get(s, "board.cells.3.3.n"))
        flight = shot(d, "flight")
        pixels("in flight the whole board shows (the still layer under what moves)", "colors", flight, *board, 4)
        passed, why = run_ok(d, "still-layer-check")
        check("in flight the still layer matches a full redraw", passed, why)
        calls = d.execute_script("return window.vibrations")
        check("the stack vibrates the phone with the selection's pattern", [8] in calls,
              "navigator.vibrate calls %s" % calls)
        run(d, "wait 3")

        # a plain reload two seconds after a stack finds it
        stack(d, p, row, (0, 1, 2), 3)
        time.sleep(2)
        kept = cells(dump(d))  # the coins have landed, the board refilled
        load(d, url)
        run(d, "set tutorial done")
        run(d, "wait 1")
        s = dump(d)
        check("a plain reload two seconds after a stack keeps it", cells(s) == kept and get(s, "board.cells.3.2.n") >= 3,
              "cell 3-2 holds %s coins after the reload" % get(s, "board.cells.3.2.n"))
        p.tap((W * scale / 2, H * scale * 0.15))
        run(d, "wait 3")

        # Vibration off: a stack does not reach the motor
        p.tap(centre(rect(d, "HapticButton")))
        d.execute_script("window.vibrations = []")
        s = stack(d, p, 5, (1, 2, 3), 2)
        calls = d.execute_script("return window.vibrations")
        check("with Vibration off a stack does not vibrate", get(s, "board.cells.5.3.n") == 3 and calls == [],
              "cell 5-3 holds %s coins, navigator.vibrate calls %s" % (get(s, "board.cells.5.3.n"), calls))
        p.tap(centre(rect(d, "HapticButton")))
        run(d, "wait 3")

        # merge and money
        s = dump(d)
        money0, value = s["money"], get(s, "board.cells.5.3.v")
        stacked = shot(d, "stacked")
        p.tap(centre(rect(d, "MergeButton")))
        run(d, "wait 3")
        s = dump(d)
        money = s["money"]
        check("a tap on MERGE merges the stack", get(s, "board.cells.5.3.v") == value + 1,
              "cell 5-3 value %s, before %s" % (get(s, "board.cells.5.3.v"), value))
        check("the merge pays money", money > money0, "money %s, before %s" % (money, money0))
        merged = shot(d, "merged")
        pixels("the board after the merge shows four colours", "colors", merged, *board, 4)
        pixels("the merge changed the cell", "differ", stacked, merged, *rect(d, "5-3"), 10)

        # idle: frames draw over the still layer
        run(d, "wait 2")
        s = dump(d)
        check("idle play draws over the still layer", s["window"].get("layer") is True,
              "window %s" % s["window"])
        passed, why = run_ok(d, "still-layer-check")
        check("idle, the still layer matches a full redraw", passed, why)
        times = d.execute_script("return Module.coinstackFrameMs.slice(-120)")
        print("figure: playing frame (update + render, CPU side) median %.2f ms, 95th percentile %.2f ms"
              % (statistics.median(times), sorted(times)[int(len(times) * 0.95) - 1]), flush=True)

        # Hidden: the game pauses (and saves); the save folder goes to IndexedDB.
        syncs = d.execute_script("return Module.coinstackSyncs || 0")
        d.execute_script("Module.ccall('coinstack_web_pause', null, ['number'], [1])")
        wait_for(d, "(Module.coinstackSyncs || 0) > %d" % syncs, 30, "the save's sync")
        d.execute_script("Module.ccall('coinstack_web_pause', null, ['number'], [0])")
        ok("hiding the page saves, synced to IndexedDB")
        load(d, url)
        run(d, "wait 1")
        s = dump(d)
        check("a reload of the page keeps the money", s["money"] == money,
              "money %s after the reload, %s before" % (s["money"], money))

        # offline: the worker's cache, the page without its server
        version = worker_version()
        wait_for(d, "navigator.serviceWorker.controller !== null", 30, "the service worker")
        names = cache_names(d)
        check("the service worker keeps the page under the build's version", names == [version],
              "caches %s, want [%s]" % (names, version))
        server.stop()
        load(d, url)
        p.tap((W * scale / 2, H * scale * 0.15))
        run(d, "wait 2")
        s = dump(d)
        check("with the server stopped a reload plays", s["state"] == "PLAYING" and s["money"] == money,
              "state %s, money %s" % (s["state"], s["money"]))
        server.start()

        # a new build: a new worker, and the old cache goes
        text = open(os.path.join(PAGE, "sw.js")).read().replace(version, version + "-next")
        open(os.path.join(PAGE, "sw.js"), "w").write(text)
        d.execute_script("navigator.serviceWorker.getRegistration().then(function(r) { r.update(); })")
        end = time.time() + 90
        while time.time() < end and cache_names(d) != [version + "-next"]:
            time.sleep(0.2)
        names = cache_names(d)
        check("a new build's worker replaces the old cache", names == [version + "-next"],
              "caches %s, want [%s-next]" % (names, version))

        # the phone turned: the backing store follows, in device pixels
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": H, "height": W, "deviceScaleFactor": scale, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        try:
            turned = wait_for(d, "(function(c) { return c.width === %d && c.height === %d && [c.width, c.height]; })"
                                 "(document.getElementById('canvas'))" % (H * scale, W * scale), 10, "the turn")
        except RuntimeError:
            turned = canvas_size(d)
        check("a turned phone's canvas follows in device pixels", turned == [H * scale, W * scale],
              "backing store %s, want %s" % (turned, [H * scale, W * scale]))
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": W, "height": H, "deviceScaleFactor": scale, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary", "angle": 0}})

        # The remote configuration over the browser's fetch, from the page's own server.
        load(d, url + "?remote-config=" + url + "remote-config-test.json")
        run(d, "wait 3")
        rc = dump(d).get("remoteConfig", {})
        check("the remote configuration arrives over fetch",
              "3/1/2/4" in (rc.get("levelOrder"), rc.get("savedLevelOrder")), "remoteConfig %s" % rc)
    except Exception as e:  # a timeout or a failed line: the page's last words help
        fail("the phone session", str(e))
        for entry in d.get_log("browser")[-15:]:
            print("  " + entry["message"][:300])
    finally:
        d.quit()


# ============================================================ device scale 2 and the bench

def bench_session(url):
    scale = 2
    d = browser(scale)
    try:
        t0 = time.time()
        load(d, url)
        print("figure: first frame %.0f ms after navigation at device scale 2"
              % d.execute_script("return Module.coinstackFirstFrameAt"), flush=True)
        size = canvas_size(d)
        check("the canvas is drawn in device pixels at scale 2", size == [W * 2, H * 2],
              "backing store %s, want %s" % (size, [W * 2, H * 2]))
        d.get("about:blank")
        d.set_script_timeout(600)  # the bench holds the page's thread until it is done
        d.get(url + "?bench=40")
        wait_for(d, "window.coinstack && coinstack.started", 600, "the bench")
        out = d.execute_script("return coinstack.output")
        lines = [l for l in out if "x empty frame" in l or "frame median" in l or l.startswith("bench:")]
        for l in lines:
            print("figure: bench at 390 x 844, scale 2: " + l, flush=True)
        ratios = {l.split()[0]: l for l in lines if "x empty frame" in l}
        check("the page's bench prints the play cases against the empty frame",
              "flight" in ratios and "drag" in ratios, "bench lines %s" % lines[:3])
        print("figure: bench took %.0f s" % (time.time() - t0), flush=True)
    except Exception as e:
        fail("the scale-2 session", str(e))
        for entry in d.get_log("browser")[-15:]:
            print("  " + entry["message"][:300])
    finally:
        d.quit()


def low_tier_session(url):
    """A phone that says it has 2 GB: the lower quality tier caps the canvas at 2 pixels per CSS pixel."""
    scale = 3
    d = browser(scale)
    try:
        d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {
            "source": "Object.defineProperty(Navigator.prototype, 'deviceMemory', { get: function() { return 2; } });"})
        load(d, url)
        run(d, "frames 10")  # the tier is picked in the game's first frames
        tier = dump(d).get("quality", {})
        size = wait_for(d, "(function(c) { return c.width === %d && [c.width, c.height]; })"
                           "(document.getElementById('canvas'))" % (W * 2), 10, "the capped canvas")
        check("on a low quality tier the canvas is capped at 2 device pixels per CSS pixel",
              size == [W * 2, H * 2] and tier.get("qualityLevel", 9) <= 1,
              "backing store %s, quality %s" % (size, tier))
    except Exception as e:
        fail("the low-tier session", str(e))
    finally:
        d.quit()


def main():
    server = Server()
    url = server.start()
    try:
        phone_session(server, url)
        low_tier_session(url)
        bench_session(url)
    finally:
        server.stop()
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
