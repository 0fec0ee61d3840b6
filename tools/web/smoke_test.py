#!/usr/bin/python3
"""The browser build's smoke test: headless Chromium plays the page from a local server.

    tools/web/smoke_test.py [--dir build/web] [--out FOLDER]

It opens the page as a phone would (390 x 844 CSS pixels at 3 device pixels each, touch), waits
for the first scene and its first frame, taps the main menu's name field, which must start the
held sound and bring up the keyboard, and types a name on it. Then it starts a versus match,
drags the hovering car with a finger and lifts it, and checks from the game's own state
(teeter_page_state()) that the car followed the finger and then fell onto the table. Hiding the
page must copy the profile to IndexedDB, and a preference written in one visit must be there
after a reload. It opens the page in a
1280 x 800 window, and last at addresses the game refuses (an unknown scene, a bad preference),
where the page must show the game's own message instead of an empty canvas. Screenshots of each step, the
page's log and the measured times land in FOLDER (a fresh temporary folder by default).
Exits 0 when every check holds, 1 with the failed check otherwise.
"""
import argparse
import base64
import gzip
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import websocket  # Debian's python3-websocket

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

# The interface's reference screen, in which input scripts and this test give their points.
REFERENCE = (1080, 1920)
# The preference written before a reload, and the value it must keep.
KEPT_KEY, KEPT_VALUE = "money", 4321
MATCH = "scene=GameScene&seed=12"
# The height of the table's centre in the play field: a car that lies on the table is above it.
TABLE_Y = -5
# Typed on the phone's keyboard into the main menu's name field.
TYPED_NAME = "Web"
# Addresses the game refuses, and what the page must then say (the game's own message).
REFUSED = [
    ("scene=NoSuchScene", 'unknown scene "NoSuchScene" (the scenes are '),
    ("scene=GameScene&pref=money=lots", '--pref: "money" takes a whole number, not "lots"'),
    ("pref=nosuchkey=1", '--pref: unknown preference key "nosuchkey"'),
]


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


class Browser:
    """Headless Chromium driven over its DevTools protocol, one page."""

    def __init__(self, folder):
        self.profile = os.path.join(folder, "chromium")
        os.makedirs(self.profile)
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-dev-shm-usage",
             "--autoplay-policy=user-gesture-required", "--remote-debugging-port=0",
             "--remote-allow-origins=*", f"--user-data-dir={self.profile}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=open(os.path.join(folder, "chromium.log"), "w"))
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(port_file) and len(open(port_file).read().split()) >= 2:
                break
            check(self.process.poll() is None, "chromium exited at start (see chromium.log)")
            time.sleep(0.1)
        else:
            raise Failure("chromium did not open its DevTools port")
        port, path = open(port_file).read().split()[:2]
        self.socket = websocket.create_connection(f"ws://127.0.0.1:{port}{path}", timeout=60)
        self.next_id = 0
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable", session=True)

    def call(self, method, session=False, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = self.session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise Failure(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            self.events.append(reply)

    def page(self, method, **params):
        return self.call(method, session=True, **params)

    def evaluate(self, expression):
        result = self.page("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure(f"page script failed: {expression}: {result['exceptionDetails'].get('text')}")
        return result["result"].get("value")

    def log_lines(self):
        lines = []
        for event in self.events:
            params = event.get("params", {})
            if event.get("method") == "Runtime.consoleAPICalled":
                lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif event.get("method") == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                lines.append("EXCEPTION " + details.get("exception", {}).get("description", details.get("text", "")))
            elif event.get("method") == "Log.entryAdded":
                lines.append(f"{params['entry']['level']}: {params['entry']['text']}")
        return lines

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()


class Page:
    """The game in the browser: what it shows and the finger on it."""

    def __init__(self, browser, base):
        self.browser, self.base = browser, base

    def open(self, query, width, height, ratio, mobile):
        self.browser.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=ratio, mobile=mobile)
        self.browser.page("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5 if mobile else 1)
        started = time.monotonic()
        self.browser.page("Page.navigate", url=f"{self.base}/teeter.html{'?' + query if query else ''}")
        state = self.wait_for(lambda s: s.get("scene") and s.get("tick", 0) > 0, 60, "the first scene")
        first_frame = self.browser.evaluate("Module.teeterFirstFrame || 0")
        return state, time.monotonic() - started, first_frame

    def open_refused(self, query):
        """Opens an address the game refuses; returns the message the page shows for it."""
        self.browser.page("Emulation.setDeviceMetricsOverride", width=390, height=844,
                          deviceScaleFactor=3, mobile=True)
        self.browser.page("Page.navigate", url=f"{self.base}/teeter.html?{query}")
        shown = "(() => { const f = document.getElementById('failed');" \
                " return f && f.className === 'shown' && getComputedStyle(f).display !== 'none'" \
                " ? document.getElementById('failedMessage').textContent : null; })()"
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            message = self.browser.evaluate(shown)
            if message is not None:
                check(not self.browser.evaluate("Module.teeterFirstFrame || 0"),
                      f"?{query} drew a frame yet shows a failure")
                check(self.browser.evaluate("getComputedStyle(document.getElementById('loading')).display") == "none",
                      f"?{query}: the loading bar stays over the failure")
                return message
            time.sleep(0.1)
        raise Failure(f"?{query} shows no failure on the page")

    def state(self):
        text = self.browser.evaluate(
            "typeof Module !== 'undefined' && Module.calledRun"
            " ? Module.UTF8ToString(Module.ccall('teeter_page_state', 'number', [], [])) : '{}'")
        return json.loads(text)

    def wait_for(self, condition, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            state = self.state()
            if condition(state):
                return state
            time.sleep(0.1)
        raise Failure(f"timed out waiting for {what}")

    def audio_state(self):
        """The state of the page's sound output ("suspended" until a first touch or click)."""
        return self.browser.evaluate(
            "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")

    def wait_until(self, read, condition, seconds):
        deadline = time.monotonic() + seconds
        value = read()
        while not condition(value) and time.monotonic() < deadline:
            time.sleep(0.1)
            value = read()
        return value

    def canvas_point(self, x, y):
        """A point of the reference screen (origin bottom-left) in the page's CSS pixels."""
        box = self.browser.evaluate(
            "(() => { const r = Module.canvas.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        left, top, width, height = box
        return left + x / REFERENCE[0] * width, top + (1 - y / REFERENCE[1]) * height

    def pixel_point(self, x, y):
        """A point of the game's screen in its own pixels (origin bottom-left) in CSS pixels."""
        left, top, width, height, pixels_wide, pixels_high = self.browser.evaluate(
            "(() => { const c = Module.canvas, r = c.getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
        return left + x / pixels_wide * width, top + (1 - y / pixels_high) * height

    def tap(self, x, y):
        """A finger down and up at a CSS point."""
        for kind in ("touchStart", "touchEnd"):
            points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
            self.browser.page("Input.dispatchTouchEvent", type=kind, touchPoints=points)
            time.sleep(0.1)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [dict(zip(("x", "y"), self.canvas_point(x, y)), id=1)]
        self.browser.page("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self, path):
        data = self.browser.page("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def pieces(state):
    """The cars on the field, by their place in the scene (names repeat)."""
    return [o for o in state.get("objects", []) if (o.get("sprite") or "").startswith("Sprites/car")
            and o["path"].startswith("phyLayer/")]


def hovering(state):
    """The car waiting to be dropped: the highest one, grown to its full size."""
    cars = [c for c in pieces(state) if c["scale"][0] > 0.9]
    return max(cars, key=lambda c: c["position"][1]) if cars else None


def find(state, name):
    return next((o for o in state.get("objects", []) if o["name"] == name), None)


def type_a_name(page, out):
    """Taps the main menu's name field and types into the keyboard that comes up."""
    state = page.wait_for(lambda s: find(s, "inputName") is not None, 20, "the main menu's name field")
    field = find(state, "inputName")
    # A phone's browser holds the sound until the first touch; headless Chromium does not, so
    # the sound is held here as a phone would hold it, and the touch must start it.
    page.browser.evaluate("Module.SDL2.audioContext.suspend()")
    sound_before = page.audio_state()
    page.tap(*page.pixel_point(*field["position"][:2]))
    sound_after = page.wait_until(page.audio_state, lambda a: a == "running", 10)
    check(sound_before == "suspended" and sound_after == "running",
          f"the sound is {sound_before} before the first touch and {sound_after} after it")
    focused = False
    for _ in range(30):
        focused = page.browser.evaluate(
            "document.activeElement === Module.teeterKeyboard.field && document.activeElement !== null")
        if focused:
            break
        time.sleep(0.1)
    check(focused, "tapping the name field brings up no keyboard (the page's text field has no focus)")
    before = field.get("text", "")
    # Keys as a keyboard sends them: each must arrive once, not also through the game's own
    # window listeners.
    for letter in TYPED_NAME:
        for kind in ("keyDown", "keyUp"):
            typed = letter if kind == "keyDown" else ""
            page.browser.page("Input.dispatchKeyEvent", type=kind, key=letter, text=typed)
    state = page.wait_for(lambda s: (find(s, "inputName") or {}).get("text", "") != before, 10,
                          "the typed letters in the name field")
    time.sleep(0.3)
    typed = find(page.state(), "inputName")["text"]
    check(typed == before + TYPED_NAME, f"the name field shows \"{typed}\" after typing \"{TYPED_NAME}\"")
    page.screenshot(os.path.join(out, "phone-name-typed.png"))
    for kind in ("keyDown", "keyUp"):
        page.browser.page("Input.dispatchKeyEvent", type=kind, key="Enter", code="Enter", windowsVirtualKeyCode=13)
    page.wait_for(lambda s: not page.browser.evaluate("document.activeElement === Module.teeterKeyboard.field"),
                  10, "the keyboard to go once the name is entered")
    return typed


def players_turn(state):
    """The rotate button takes presses only while the car is the player's."""
    button = find(state, "rotateBtn")
    return bool(button and button.get("enabled")) and hovering(state) is not None


def drop_a_car(page, out):
    """Drags the hovering car with a finger on the player's turn and lifts it; returns the car
    as the finger held it and after it has fallen."""
    state = page.wait_for(players_turn, 60, "the player's turn with a car to drop")
    before = hovering(state)
    index = pieces(state).index(before)
    page.touch("touchStart", 540, 900)
    for step in range(1, 9):
        page.touch("touchMove", 540 + step * 20, 900)
        time.sleep(0.03)
    held = pieces(page.wait_for(lambda s: pieces(s)[index]["position"][0] - before["position"][0] > 0.2, 10,
                                "the car to follow the finger"))[index]
    page.screenshot(os.path.join(out, "phone-drag.png"))
    page.touch("touchEnd", 700, 900)
    fallen = page.wait_for(lambda s: pieces(s)[index]["position"][1] < held["position"][1] - 2, 20,
                           f"the released car to fall from {held['position'][:2]}")
    time.sleep(1.0)  # and come to rest
    return held, pieces(page.state())[index]


def download_sizes(folder):
    """What a first visit downloads, per file and in all, as sent and gzipped (bytes)."""
    sizes = {}
    for name in sorted(os.listdir(folder)):
        if name.startswith("teeter.") and name.split(".")[-1] in ("html", "js", "wasm", "data"):
            data = open(os.path.join(folder, name), "rb").read()
            sizes[name] = {"bytes": len(data), "gzipped": len(gzip.compress(data, 9))}
    sizes["all"] = {k: sum(v[k] for v in sizes.values()) for k in ("bytes", "gzipped")}
    return sizes


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", default=os.path.join(root, "build", "web"))
    parser.add_argument("--out", help="folder for screenshots and the log (default: a fresh temporary one)")
    args = parser.parse_args()
    out = args.out or tempfile.mkdtemp(prefix="teeter-web-smoke-")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    work = tempfile.mkdtemp(prefix="teeter-web-smoke-browser-")
    os.environ["TEETER_SERVE_QUIET"] = "1"
    server = serve.make_server(args.dir, "127.0.0.1", 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    browser = None
    report = {}
    try:
        browser = Browser(work)
        page = Page(browser, base)

        state, seconds, first_frame = page.open("", 390, 844, 3, True)
        report["first scene"] = state["scene"]
        report["seconds to the first scene"] = round(seconds, 2)
        report["ms to the first frame (page clock)"] = round(first_frame)
        check(first_frame > 0, "the first frame was never drawn")
        check(any(f"scene {state['scene']} loaded" in line for line in browser.log_lines()),
              "the log does not say the first scene loaded")
        time.sleep(1.5)
        page.screenshot(os.path.join(out, "phone-390x844.png"))
        report["typed into the name field"] = type_a_name(page, out)

        page.open(f"{MATCH}&pref={KEPT_KEY}={KEPT_VALUE}", 390, 844, 3, True)
        held, after = drop_a_car(page, out)
        report["dropped car"] = {"name": held["name"], "held at": held["position"][:2],
                                 "lies at": after["position"][:2]}
        check(after["position"][1] < held["position"][1] - 2,
              f"the released car came back up: held at {held['position']}, then at {after['position']}")
        check(after["position"][1] > TABLE_Y, f"the released car fell past the table, to {after['position']}")
        page.screenshot(os.path.join(out, "phone-dropped.png"))

        page.wait_for(lambda s: browser.evaluate("Module.teeterProfile.copies > 0 && Module.teeterProfile.idle()"),
                      20, "the profile to be kept in IndexedDB")
        # A tab that is hidden copies the profile again (the analytics log is written without a copy).
        copies = browser.evaluate("Module.teeterProfile.copies")
        browser.evaluate("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                         "document.dispatchEvent(new Event('visibilitychange')); true")
        copied = f"Module.teeterProfile.copies > {copies} && Module.teeterProfile.idle()"
        page.wait_for(lambda s: browser.evaluate(copied), 20, "the profile to be copied when the page is hidden")
        state, _, _ = page.open(MATCH, 390, 844, 3, True)
        report["kept after reload"] = {KEPT_KEY: state["prefs"].get(KEPT_KEY)}
        check(state["prefs"].get(KEPT_KEY) == KEPT_VALUE,
              f"{KEPT_KEY} is {state['prefs'].get(KEPT_KEY)} after a reload, not {KEPT_VALUE}")

        state, _, _ = page.open("", 1280, 800, 1, False)
        time.sleep(1.5)
        page.screenshot(os.path.join(out, "desktop-1280x800.png"))

        report["refused addresses"] = {}
        for index, (query, expected) in enumerate(REFUSED):
            message = page.open_refused(query)
            report["refused addresses"][query] = message
            check(message.startswith(expected), f"?{query} shows \"{message}\", not \"{expected}...\"")
            if index == 0:
                page.screenshot(os.path.join(out, "phone-refused-address.png"))

        report["first download"] = download_sizes(args.dir)
        errors = [line for line in browser.log_lines() if line.startswith("EXCEPTION")]
        check(not errors, "the page threw: " + "; ".join(errors))
        with open(os.path.join(out, "report.json"), "w") as f:
            json.dump(report, f, indent=2)
        print("web smoke test passed: " + json.dumps(report))
        print(f"screenshots and log in {out}")
        return 0
    except Failure as failure:
        print(f"web smoke test FAILED: {failure}", file=sys.stderr)
        print(f"screenshots and log in {out}", file=sys.stderr)
        return 1
    finally:
        if browser:
            with open(os.path.join(out, "page.log"), "w") as log:
                log.write("\n".join(browser.log_lines()) + "\n")
            browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
