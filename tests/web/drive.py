"""The browser page as a phone player meets it, in headless Chromium.

usage: drive.py URL PNGCHECK SCRATCH_DIR

A 540 x 960 phone screen (touch, device scale 1). Real touch events
(Input.dispatchTouchEvent): a tap leaves the main menu, a drag over three cells
of one value stacks them, a tap on MERGE merges them and pays money; the page's
state dump (the command language's `dump`, run through the page's console
hook) reads each step back. The screenshot is checked by the window test's
pixel checker. Hiding the page saves (synced to IndexedDB); a reload keeps the
money; the remote configuration arrives over the browser's fetch (URL +
remote-config-test.json, which run.sh puts beside the page). Prints `ok NAME` / `FAIL NAME: ...` lines and the page's figures; exits 1
when a check failed.
"""
import json
import os
import statistics
import subprocess
import sys
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

URL, PNGCHECK, SCRATCH = sys.argv[1], sys.argv[2], sys.argv[3]
W, H = 540, 960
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


def browser():
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    flags = ["--headless=new", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--window-size=%d,%d" % (W, H), "--mute-audio", "--autoplay-policy=no-user-gesture-required"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    for f in flags:
        o.add_argument(f)
    o.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
    d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                      {"width": W, "height": H, "deviceScaleFactor": 1, "mobile": True})
    d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return d


def wait_for(d, js, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        v = d.execute_script("return " + js)
        if v:
            return v
        time.sleep(0.05)
    raise RuntimeError("timed out waiting for " + what)


def load(d, url):
    d.get(url)
    wait_for(d, "window.coinstack && coinstack.started && Module.coinstackFrames > 0", 60, "the first frame")


def run(d, line, seconds=60):
    """Runs a command-language line between two frames; its printed text."""
    n = d.execute_script("var n = coinstack.lines.length; coinstack.run(arguments[0]); return n;", line)
    done = wait_for(d, "coinstack.lines.length > %d && coinstack.lines[%d]" % (n, n), seconds, line)
    if done["code"] != 0:
        raise RuntimeError("line '%s': %s" % (line, done["message"]))
    return done["output"]


def dump(d):
    out = run(d, "dump")
    return json.loads([l for l in out.splitlines() if l.startswith("{")][-1])


def rect(d, name):
    out = run(d, "screen-rect " + name)
    parts = out.split()
    return [int(float(v)) for v in parts[2:6]]


def centre(r):
    return (r[0] + r[2] / 2.0, r[1] + r[3] / 2.0)


def touch(d, kind, points):
    d.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}
                                      for (x, y) in points]})


def frames_pass(d, n):
    start = d.execute_script("return Module.coinstackFrames")
    wait_for(d, "Module.coinstackFrames >= %d" % (start + n), 30, "%d frames" % n)


def tap(d, at):
    touch(d, "touchStart", [at])
    frames_pass(d, 2)
    touch(d, "touchEnd", [])
    frames_pass(d, 2)


def drag(d, points):
    touch(d, "touchStart", [points[0]])
    frames_pass(d, 2)
    for a, b in zip(points, points[1:]):
        for i in range(1, 5):
            t = i / 4.0
            touch(d, "touchMove", [(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)])
            frames_pass(d, 1)
    frames_pass(d, 2)
    touch(d, "touchEnd", [])
    frames_pass(d, 2)


def pixels(name, *args):
    r = subprocess.run([PNGCHECK] + [str(a) for a in args], capture_output=True, text=True)
    check(name, r.returncode == 0, (r.stdout + r.stderr).strip())


def get(state, path):
    for k in path.split("."):
        state = state[k] if isinstance(state, dict) else state[int(k)]
    return state


def main():
    d = browser()
    try:
        t0 = time.time()
        load(d, URL)
        first = d.execute_script("return Module.coinstackFirstFrameAt")
        print("figure: first frame %.0f ms after navigation (load to first frame %.1f s of wall time)"
              % (first, time.time() - t0), flush=True)
        run(d, "frames 60")  # the coins fly in
        board, level, money_r = (rect(d, n) for n in ("GRID_PARENT", "LevelText", "MoneyText"))
        cells = [rect(d, n) for n in ("3-1", "3-2", "3-3")]
        menu = os.path.join(SCRATCH, "menu.png")
        d.save_screenshot(menu)
        pixels("the page's screenshot is the phone's size", "size", menu, W, H)
        pixels("the board shows four coin colours", "colors", menu, *board, 4)
        pixels("the level text is drawn", "ink", menu, *level)
        pixels("the money counter is drawn", "ink", menu, *money_r)
        s = dump(d)
        check("the page opens on the main menu", s["state"] != "PLAYING", "state " + str(s["state"]))

        tap(d, (W / 2, H * 0.15))
        run(d, "wait 1")
        s = dump(d)
        check("a finger's tap leaves the main menu", s["state"] == "PLAYING", "state " + str(s["state"]))

        before = [get(s, "board.cells.3.%d.v" % c) for c in (1, 2, 3)]
        drag(d, [centre(c) for c in cells])
        run(d, "wait 3")
        s = dump(d)
        n = get(s, "board.cells.3.3.n")
        check("a touch drag over three cells of one value stacks them", n == 3,
              "cell 3-3 holds %s coins (values before %s)" % (n, before))
        money0 = s["money"]
        tap(d, centre(rect(d, "MergeButton")))
        run(d, "wait 3")
        s = dump(d)
        money = s["money"]
        check("a tap on MERGE merges the stack", get(s, "board.cells.3.3.v") == before[2] + 1,
              "cell 3-3 value %s" % get(s, "board.cells.3.3.v"))
        check("the merge pays money", money > money0, "money %s, before %s" % (money, money0))
        merged = os.path.join(SCRATCH, "merged.png")
        d.save_screenshot(merged)
        pixels("the board after the merge shows four colours", "colors", merged, *board, 4)
        pixels("the money counter after the merge", "ink", merged, *money_r)
        pixels("the merge changed the cell", "differ", menu, merged, *cells[2], 10)

        times = d.execute_script("return Module.coinstackFrameMs.slice(-120)")
        print("figure: playing frame (update + render, CPU side) median %.2f ms, 95th percentile %.2f ms"
              % (statistics.median(times), sorted(times)[int(len(times) * 0.95) - 1]), flush=True)

        # Hidden: the game pauses (and saves); the save folder goes to IndexedDB.
        syncs = d.execute_script("return Module.coinstackSyncs || 0")
        d.execute_script("Module.ccall('coinstack_web_pause', null, ['number'], [1])")
        wait_for(d, "(Module.coinstackSyncs || 0) > %d" % syncs, 30, "the save's sync")
        d.execute_script("Module.ccall('coinstack_web_pause', null, ['number'], [0])")
        ok("hiding the page saves, synced to IndexedDB")
        load(d, URL)
        run(d, "wait 1")
        s = dump(d)
        check("a reload of the page keeps the money", s["money"] == money,
              "money %s after the reload, %s before" % (s["money"], money))

        # The remote configuration over the browser's fetch, from the page's own server.
        load(d, URL + "?remote-config=" + URL + "remote-config-test.json")
        run(d, "wait 3")
        rc = dump(d).get("remoteConfig", {})
        check("the remote configuration arrives over fetch",
              "3/1/2/4" in (rc.get("levelOrder"), rc.get("savedLevelOrder")), "remoteConfig %s" % rc)
    except Exception as e:  # a timeout or a failed line: the page's last words help
        fail("the page's session", str(e))
        for entry in d.get_log("browser")[-15:]:
            print("  " + entry["message"][:300])
    finally:
        d.quit()
    return 1 if fails else 0


if __name__ == "__main__":
    sys.exit(main())
