#!/usr/bin/python3
"""The browser build's smoke test: headless Chromium plays the page from a local server.

    tools/web/smoke_test.py [--dir build/web] [--out FOLDER]

It opens the page as a phone would (390 x 844 CSS pixels at 3 device pixels each, touch), waits
for the first scene and its first frame, taps the main menu's name field, which must start the
held sound and bring up the keyboard, and types a name on it. Sound the system suspends must
come back at the next touch, and rest while the page is hidden. The address's options (scene,
seed, pref) must be left out without the development switch dev=1, the player's profile staying
as it was, and act with it on a profile of their own. Then it starts a versus match (with the
switch, as the rest does), drags the hovering car with a finger and lifts it, and checks from
the game's own state (teeter_page_state()) that the car followed the finger and then fell onto
the table, and that its contact vibrated through navigator.vibrate (and a lost challenge with
the failure pattern, not at all with the vibration switch off); a page held hidden for a
while must not run a burst of ticks for that time when it comes back. Hiding the page must copy
the profile to IndexedDB, and a preference written in one visit must be there after a reload. A preference written on a page whose copies to IndexedDB never commit must be
there after a reload too, from the journal in localStorage, which the next start copies to
IndexedDB and then drops; a store kept by a page without a journal (its database all in its
log) must load as it was, and a page that may not use localStorage, finds it full (where an
older journal must not outlive a change it could not journal) or finds a journal that does not
read must start and keep its profile as before. A second tab on the profile must show a card
instead of the game; its button takes the profile over with what the first tab wrote just
before, the first tab stops and says the game moved, a change in the second is there after its
reload, and the first tab takes the profile back; again on pages without Web Locks, where the
tabs ask each other over their channel alone; a tab that never answers must have the profile
taken from it, with what it wrote last. On phones of three shapes (390 x 844, 360 x 640 and
412 x 915) the game's screen must be the whole viewport, with the insets of a notch and a home
bar passed to the game, and a phone turned sideways must show the card that asks for it to be
turned back while the game waits (no tick, the sound paused), and go on once it is upright. It
opens the page in a 1280 x 800 window (a 3:4 screen between bars), measures the frame rate of a match with the page's CPU slowed four times, and last opens
addresses the game refuses (an unknown scene, a bad preference), where the page must show the
game's own message on a card in the page's language instead of an empty canvas, whose button
starts the game without them. Screenshots of each step, the page's log and the measured times
and frame rates land in FOLDER (a fresh temporary folder by default).
Exits 0 when every check holds, 1 with the failed check otherwise.
"""
import argparse
import base64
import gzip
import json
import os
import pathlib
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

import websocket  # Debian's python3-websocket

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_site  # noqa: E402
import serve  # noqa: E402

# The interface's reference screen, in which input scripts and this test give their points.
REFERENCE = (1080, 1920)
# The preference written before a reload, and the value it must keep.
KEPT_KEY, KEPT_VALUE = "money", 4321
# Written on a page whose copies to IndexedDB never end, kept through the journal alone.
JOURNALED_VALUE = 5678
# In a store kept by a page without a journal, in a database whose log was never folded in.
OLD_STORE_VALUE = 2468
# Written while the page may not use localStorage.
NO_STORAGE_VALUE = 1357
# Written by a second tab once it took the profile over.
TAKEN_OVER_VALUE = 3333
# Left in a journal that a page with localStorage full takes up, then written over on that page.
BEFORE_FULL_VALUE, FULL_VALUE = 1111, 2222
# The profile folders in the page's file system, each the name of its IndexedDB store: the
# player's, and the one of the development switch, which the address's options write. The
# journal in localStorage is the development profile's.
PLAYER_PROFILE = "/home/web_user/.local/share/teeter"
PROFILE = "/home/web_user/.local/share/teeter-development"
JOURNAL_KEY = "teeter-profile-journal:" + PROFILE
# The page's copies to IndexedDB never end: each one is aborted before it can commit, as when the
# page goes in the middle of it. Reading the store back at start writes nothing, so it still works.
HOLD_COPIES = """(() => {
  for (const name of ['put', 'delete']) {
    const original = IDBObjectStore.prototype[name];
    IDBObjectStore.prototype[name] = function () {
      this.transaction.abort();
      return original.apply(this, arguments);
    };
  }
})();"""
# The page may not use localStorage, as with a browser set to keep no site data.
REFUSE_STORAGE = """Object.defineProperty(window, 'localStorage', {configurable: true,
  get() { throw new DOMException('The page may not use localStorage', 'SecurityError'); }});"""
# The page's localStorage is full: it reads, but takes nothing more.
FULL_STORAGE = """Storage.prototype.setItem = function () {
  throw new DOMException('The quota has been exceeded', 'QuotaExceededError');
};"""
# The development switch: the address's options act only beside it, on a profile of its own.
DEV = "dev=1"
MATCH = f"{DEV}&scene=GameScene&seed=12"
# The height of the table's centre in the play field: a car that lies on the table is above it.
TABLE_Y = -5
# Typed on the phone's keyboard into the main menu's name field.
TYPED_NAME = "Web"
# Addresses the game refuses, and what the page must then say (the game's own message).
REFUSED = [
    (f"{DEV}&scene=NoSuchScene", 'unknown scene "NoSuchScene" (the scenes are '),
    (f"{DEV}&scene=GameScene&pref=money=lots", '--pref: "money" takes a whole number, not "lots"'),
    (f"{DEV}&pref=nosuchkey=1", '--pref: unknown preference key "nosuchkey"'),
    (f"{DEV}&pref=name=" + "a" * 300, '--pref: "name" takes at most 8 characters, as the name field does, not 300'),
]
# The failure card's words (the page is in Chinese): its title and its button's.
FAILED_TITLE, START_WITHOUT_OPTIONS = "游戏无法启动", "不带这些选项开始游戏"
ENGLISH_TITLE, ENGLISH_FAILED_TITLE = "Teeter: Toy Car Tower", "The game could not start"
# Options that change the game, given without the development switch: the player's profile must
# stay as it was and the first scene be the usual one.
WITHOUT_SWITCH = [
    "pref=money=999999999",
    "pref=money=-5&pref=carRoomStr=garbage",
    "scene=GameScene&seed=5&pref=name=" + "a" * 300,
    "dev=0&scene=NameTest",
    "dev=true&pref=money=999999999",
]
# The player's gold, and what the development switch's own profile holds.
PLAYER_MONEY, DEV_MONEY = 777, 999999999
# Stands in for the phone's vibration motor, before the page's scripts run: every call's pattern
# lands in window.teeterVibrations.
RECORD_VIBRATIONS = """window.teeterVibrations = [];
Object.defineProperty(Navigator.prototype, 'vibrate', {configurable: true, value: function (pattern) {
  window.teeterVibrations.push(pattern);
  return true;
}});"""
# The desktop's short vibration and its failure pattern, milliseconds (platform/haptics.h).
SHORT_VIBRATION_MS, FAILURE_VIBRATION_MS = 80, 400
# A challenge run on the development profile.
CHALLENGE = f"{DEV}&scene=ChallengeScene&seed=12"
# A page hidden this long, its frames held as a hidden tab's are.
HIDDEN_SECONDS = 2.0
# How long the frame rate is measured in a match, and how many times slower the page's CPU is.
FRAME_RATE_SECONDS, CPU_SLOWDOWN = 10.0, 4


# What a first visit may carry through the server (heads and bodies, compressed as it sends
# them), and what the files it fetches may come to as they are, for a server that compresses
# nothing.
FIRST_VISIT_LIMIT = int(2.5 * 1024 * 1024)
RAW_LIMIT = 6_000_000
# The service worker's caches and what it keeps.
BUILD_CACHE_PREFIX = "teeter-build-"
OFFLINE_STATE = """(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  if (!registration || !registration.active || !navigator.serviceWorker.controller) return null;
  const names = (await caches.keys()).filter((name) => name.startsWith(%s));
  const kept = {};
  for (const name of names)
    kept[name] = (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.slice(1));
  return kept;
})()""" % json.dumps(BUILD_CACHE_PREFIX)
# The manifest as the page links it, each of its icons fetched and decoded, and the page's other
# icons.
READ_MANIFEST = """(async () => {
  const link = document.querySelector('link[rel=manifest]');
  const response = await fetch(link.href, {cache: 'no-store'});
  const manifest = await response.json();
  const picture = async (href) => {
    const r = await fetch(href, {cache: 'no-store'});
    const bitmap = await createImageBitmap(await r.blob());
    return {status: r.status, type: r.headers.get('content-type'), size: bitmap.width + 'x' + bitmap.height};
  };
  const icons = [];
  for (const icon of manifest.icons)
    icons.push(Object.assign({src: icon.src, sizes: icon.sizes, purpose: icon.purpose || 'any'},
                             await picture(new URL(icon.src, link.href))));
  const others = {};
  for (const rel of ['icon', 'apple-touch-icon'])
    for (const l of document.querySelectorAll('link[rel="' + rel + '"]')) others[l.getAttribute('href')] = await picture(l.href);
  return {type: response.headers.get('content-type'), manifest, icons, others};
})()"""
# Written on the development profile before an update, and kept through it; the mark a newer
# build's page carries.
UPDATED_VALUE = 3579
NEWER_BUILD_MARK = "<!-- a newer build -->"
# Typed into the name field: a character the page's cut-down font does not have.
RARE_CHARACTER = "\u9f98"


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
        self.target, self.session = self.open_target()

    def open_target(self):
        """A new tab, attached: its target and its session."""
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            self.call(f"{domain}.enable", session=session)
        return target, session

    def front(self):
        """Brings the tab to the front, as a click on it would."""
        self.call("Target.activateTarget", targetId=self.target)

    def call(self, method, session=False, **params):
        """`session` True: this tab's page; a session id: that tab's."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session if isinstance(session, str) else self.session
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
            if event.get("sessionId", self.session) != self.session:
                continue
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


class Tab:
    """Another tab of the same browser, with the same site's storage and a page of its own."""
    page = Browser.page
    evaluate = Browser.evaluate
    log_lines = Browser.log_lines
    front = Browser.front

    def __init__(self, browser):
        self.browser = browser
        self.target, self.session = browser.open_target()

    @property
    def events(self):
        return self.browser.events

    def call(self, method, session=False, **params):
        return self.browser.call(method, session=self.session if session else False, **params)

    def close(self):
        self.browser.call("Target.closeTarget", targetId=self.target)


class Page:
    """The game in the browser: what it shows and the finger on it."""

    def __init__(self, browser, base):
        self.browser, self.base = browser, base

    def size(self, width, height, ratio, mobile):
        self.browser.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=ratio, mobile=mobile)
        self.browser.page("Emulation.setTouchEmulationEnabled", enabled=mobile, maxTouchPoints=5 if mobile else 1)

    def navigate(self, query, width, height, ratio, mobile):
        self.size(width, height, ratio, mobile)
        self.browser.page("Page.navigate", url=f"{self.base}/teeter.html{'?' + query if query else ''}")

    def open(self, query, width, height, ratio, mobile):
        started = time.monotonic()
        self.navigate(query, width, height, ratio, mobile)
        state = self.wait_for(lambda s: s.get("scene") and s.get("tick", 0) > 0, 60, "the first scene")
        first_frame = self.browser.evaluate("Module.teeterFirstFrame || 0")
        return state, time.monotonic() - started, first_frame

    def open_refused(self, query, width=390, height=844, ratio=3):
        """Opens an address the game refuses; returns the message the page shows for it."""
        self.browser.page("Emulation.setDeviceMetricsOverride", width=width, height=height,
                          deviceScaleFactor=ratio, mobile=True)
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


def type_a_name(page, out, shot="phone-name-typed.png"):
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
    # An edit begins with the shown name selected, so the letters typed replace it.
    check(typed == TYPED_NAME, f"the name field shows \"{typed}\" after typing \"{TYPED_NAME}\" over \"{before}\"")
    page.screenshot(os.path.join(out, shot))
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


def old_style_store(folder, money):
    """The profile's files as a page without a journal kept them: a database whose every change
    is still in its log (the log is folded in only after a thousand pages), beside the log's
    index, which the page leaves as zeros."""
    path = os.path.join(folder, "profile.sqlite")
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA journal_mode = WAL")
    db.execute("PRAGMA wal_autocheckpoint = 0")
    db.execute("CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID")
    for value in range(money - 30, money + 1):
        db.execute("INSERT OR REPLACE INTO prefs VALUES ('money', 0, ?)", (value,))
    files = {name: open(os.path.join(folder, name), "rb").read() for name in ("profile.sqlite", "profile.sqlite-wal")}
    db.close()
    check(len(files["profile.sqlite-wal"]) > 30 * 4096, "the old-style store's changes are not in its log")
    files["profile.sqlite-shm"] = bytes(65536)
    return files


def away_from_the_game(browser, base):
    """Opens a page of the game's origin without the game: the game's page has gone."""
    browser.page("Page.navigate", url=f"{base}/no-game-here")
    deadline = time.monotonic() + 20
    while browser.evaluate("location.pathname") != "/no-game-here" or \
            browser.evaluate("document.readyState") != "complete":
        check(time.monotonic() < deadline, "the page without the game does not open")
        time.sleep(0.1)


def seed_store(browser, base, files, profile=PROFILE):
    """Empties the IndexedDB store of `profile` and localStorage and puts `files` into the store
    as the page's file system keeps them there, from a page of the same origin that is not the
    game."""
    away_from_the_game(browser, base)
    entries = {f"{profile}/{name}": base64.b64encode(data).decode() for name, data in files.items()}
    script = """(async () => {
      localStorage.clear();
      const request = (r) => new Promise((done, failed) => {
        r.onsuccess = () => done(r.result);
        r.onerror = () => failed(r.error);
      });
      await request(indexedDB.deleteDatabase(%(name)s));
      const opening = indexedDB.open(%(name)s, 21);
      // The store as the page's file system makes it.
      opening.onupgradeneeded = () =>
          opening.result.createObjectStore('FILE_DATA').createIndex('timestamp', 'timestamp', {unique: false});
      const db = await request(opening);
      const transaction = db.transaction(['FILE_DATA'], 'readwrite');
      for (const [path, data] of Object.entries(%(entries)s)) {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        transaction.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0o100600, contents: bytes}, path);
      }
      await new Promise((done, failed) => {
        transaction.oncomplete = done;
        transaction.onerror = () => failed(transaction.error);
      });
      db.close();
      return true;
    })()""" % {"name": json.dumps(profile), "entries": json.dumps(entries)}
    check(browser.evaluate(script), "cannot seed the page's IndexedDB store")


def journal_text(browser):
    return browser.evaluate(f"localStorage.getItem({json.dumps(JOURNAL_KEY)})")


def wait_for_copies(page, what):
    """Until a copy of the profile to IndexedDB has ended and none is waiting."""
    page.wait_for(lambda s: page.browser.evaluate("Module.teeterProfile.copies > 0 && Module.teeterProfile.idle()"),
                  20, what)


def open_keeping(page, query, value, what):
    """Opens the game at `query`, where the kept preference must read `value`; returns the lines
    the page logged as it started."""
    logged = len(page.browser.log_lines())
    state, _, _ = page.open(query, 390, 844, 3, True)
    kept = state["prefs"].get(KEPT_KEY)
    check(kept == value, f"{what}: {KEPT_KEY} is {kept}, not {value}")
    return page.browser.log_lines()[logged:]


def said(lines, text):
    return [line for line in lines if text in line]


def keep_through_the_journal(browser, page, report):
    """A change whose copy to IndexedDB never ends is kept by the journal; the next start takes
    it up, copies it and drops the journal, and IndexedDB then holds it alone."""
    held = browser.page("Page.addScriptToEvaluateOnNewDocument", source=HOLD_COPIES)["identifier"]
    open_keeping(page, f"{MATCH}&pref={KEPT_KEY}={JOURNALED_VALUE}", JOURNALED_VALUE, "a page whose copies are held")
    page.wait_for(lambda s: browser.evaluate("Module.teeterProfile.idle()"), 20, "the held copies to end")
    check(browser.evaluate("Module.teeterProfile.copies") == 0, "a copy to IndexedDB ended although it was held")
    entry = json.loads(journal_text(browser) or "null")
    check(entry and "profile.sqlite" in entry["files"], "no journal of the profile in localStorage after a write")
    browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=held)
    lines = open_keeping(page, MATCH, JOURNALED_VALUE, "after a reload before the copy ended")
    check(said(lines, "took up the journal"), "the start does not say it took up the journal")
    wait_for_copies(page, "the journal's files to be copied to IndexedDB")
    check(journal_text(browser) is None, "the journal stays in localStorage after its copy ended")
    # This page writes no journal as it goes, so the next start has IndexedDB's copy alone.
    browser.evaluate("Storage.prototype.setItem = function () {};"
                     f" localStorage.removeItem({json.dumps(JOURNAL_KEY)}); true")
    lines = open_keeping(page, MATCH, JOURNALED_VALUE, "IndexedDB alone, after the journal was copied")
    check(not said(lines, "took up the journal"), "a journal was taken up where there was none")
    report["kept through the journal"] = {KEPT_KEY: JOURNALED_VALUE, "journal bytes": len(json.dumps(entry))}


def old_store_and_odd_storage(browser, page, work, report):
    """A store kept by a page without a journal loads as it was; a page that may not use
    localStorage, finds it full or finds a journal that does not read starts and keeps its
    profile as before, with one warning."""
    seed_store(browser, page.base, old_style_store(tempfile.mkdtemp(dir=work), OLD_STORE_VALUE))
    open_keeping(page, MATCH, OLD_STORE_VALUE, "a store kept without a journal")
    folded = browser.evaluate(f"FS.stat({json.dumps(PROFILE + '/profile.sqlite-wal')}).size")
    check(folded == 0, f"the store's log holds {folded} bytes after a write, not none")
    report["old-style store"] = {KEPT_KEY: OLD_STORE_VALUE}

    refused = browser.page("Page.addScriptToEvaluateOnNewDocument", source=REFUSE_STORAGE)["identifier"]
    for query in (f"{MATCH}&pref={KEPT_KEY}={NO_STORAGE_VALUE}", MATCH):
        logged = len(browser.log_lines())
        open_keeping(page, query, NO_STORAGE_VALUE, "without localStorage")
        if "pref=" in query:
            wait_for_copies(page, "the profile to be copied without localStorage")
        warnings = said(browser.log_lines()[logged:], "no journal in localStorage")
        check(len(warnings) == 1, f"a page without localStorage warns {len(warnings)} times, not once")
    browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=refused)

    # A journal that is older than a change the page could not journal must not undo it later.
    held = browser.page("Page.addScriptToEvaluateOnNewDocument", source=HOLD_COPIES)["identifier"]
    open_keeping(page, f"{MATCH}&pref={KEPT_KEY}={BEFORE_FULL_VALUE}", BEFORE_FULL_VALUE,
                 "a page whose copies are held")
    browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=held)
    full = browser.page("Page.addScriptToEvaluateOnNewDocument", source=FULL_STORAGE)["identifier"]
    logged = len(browser.log_lines())
    open_keeping(page, f"{MATCH}&pref={KEPT_KEY}={FULL_VALUE}", FULL_VALUE, "with localStorage full")
    wait_for_copies(page, "the profile to be copied with localStorage full")
    check(journal_text(browser) is None, "an older journal stays in localStorage on a page that cannot write one")
    warnings = said(browser.log_lines()[logged:], "no journal in localStorage")
    check(len(warnings) == 1, f"a page with localStorage full warns {len(warnings)} times, not once")
    browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=full)
    lines = open_keeping(page, MATCH, FULL_VALUE, "after a page with localStorage full")
    check(not said(lines, "took up the journal"), "a journal was taken up after a page with localStorage full")

    away_from_the_game(browser, page.base)
    cut_short = json.dumps({"format": 1})[:-1]
    browser.evaluate(f"localStorage.setItem({json.dumps(JOURNAL_KEY)}, {json.dumps(cut_short)}); true")
    lines = open_keeping(page, MATCH, FULL_VALUE, "after a journal that does not read")
    check(said(lines, "the journal in localStorage does not read"),
          "a journal that does not read is taken without a warning")
    report["without localStorage"] = {KEPT_KEY: NO_STORAGE_VALUE}
    report["with localStorage full"] = {KEPT_KEY: FULL_VALUE}


# Each copy of the page's profile to IndexedDB starts 3 seconds late, so that a tab giving the
# profile up is still copying when the other tab asks for it.
SLOW_COPIES = """(() => {
  const syncfs = FS.syncfs;
  FS.syncfs = function (populate, done) { setTimeout(() => syncfs.call(FS, populate, done), 3000); };
  return true;
})()"""
# The page has no Web Locks, as a page that is not a secure context (plain http but to localhost).
NO_LOCKS = "Object.defineProperty(Navigator.prototype, 'locks', {configurable: true, get() { return undefined; }});"
# What the cards about the other tab say (in tools/web/pre.js, in the page's language).
ELSEWHERE_TITLE, MOVED_TITLE, PLAY_HERE = "游戏已在另一个标签页中打开", "游戏已移到另一个标签页", "在这里玩"
# The card about the other tab as the page shows it, or null.
TAB_CARD = """(() => {
  const card = document.getElementById('tabCard'), button = document.getElementById('tabCardButton');
  if (!card || getComputedStyle(card).display === 'none') return null;
  const box = button.getBoundingClientRect();
  return {kind: card.className.replace('shown', '').trim(), title: document.getElementById('tabCardTitle').textContent,
          button: button.textContent, enabled: !button.disabled, centre: [box.x + box.width / 2, box.y + box.height / 2],
          tab: Module.teeterTabs.state, started: !!Module.calledRun};
})()"""


def wait_for_card(page, kind, title, what):
    card = page.wait_until(lambda: page.browser.evaluate(TAB_CARD), lambda c: c and c["kind"] == kind, 30)
    check(card and card["kind"] == kind, f"{what}: the page shows {card} instead of the card \"{title}\"")
    check(card["title"] == title and card["button"] == PLAY_HERE and card["enabled"],
          f"{what}: the card reads {card}, not \"{title}\" with a button \"{PLAY_HERE}\"")
    return card


def shoot_card(page, out, name):
    """The card on a tall phone and on a small one."""
    for width, height, ratio in ((390, 844, 3), (360, 640, 2)):
        page.size(width, height, ratio, True)
        time.sleep(0.3)
        page.screenshot(os.path.join(out, f"tab-{name}-{width}x{height}.png"))
    page.size(390, 844, 3, True)


def kept_in(page):
    prefs = page.state()["prefs"]
    return prefs.get("name"), prefs.get(KEPT_KEY)


def two_tabs(browser, page, out, report, locks=True):
    """Two tabs on one profile: the second shows a card instead of the game, its button takes
    the profile over with the name typed in the first just before (once the first tab's slow
    copy to IndexedDB has ended, so without the journal), the first stops and says the
    game moved, what the second writes once it plays (the preference of its address) is there
    after its reload, and the first takes the profile back with both. Without `locks` both
    tabs are pages without Web Locks, as one served over plain http to a phone is."""
    seed_store(browser, page.base, {})
    kind = "" if locks else "-without-locks"
    hidden = None if locks else browser.page("Page.addScriptToEvaluateOnNewDocument", source=NO_LOCKS)["identifier"]
    page.open(DEV, 390, 844, 3, True)
    time.sleep(1.5)  # the main menu's entrance
    browser.evaluate(SLOW_COPIES)
    first_name = type_a_name(page, out, f"tab-first-typed{kind}.png")
    second = Tab(browser)
    try:
        if not locks:
            second.page("Page.addScriptToEvaluateOnNewDocument", source=NO_LOCKS)
        other = Page(second, page.base)
        other.navigate(f"{DEV}&pref={KEPT_KEY}={TAKEN_OVER_VALUE}", 390, 844, 3, True)
        card = wait_for_card(other, "elsewhere", ELSEWHERE_TITLE, "a second tab on the profile")
        time.sleep(1.0)
        card = second.evaluate(TAB_CARD)
        check(not card["started"] and card["tab"] == "waiting",
              f"the second tab started its game (or stopped waiting) behind the card: {card}")
        check(second.evaluate("!!navigator.locks") == locks, f"the second tab's page has Web Locks: {not locks}")
        shoot_card(other, out, "elsewhere" + kind)
        logged = len(second.log_lines())
        other.tap(*card["centre"])
        state = other.wait_for(lambda s: s.get("scene") == "MainScene" and s.get("tick", 0) > 0, 60,
                               "the second tab's game once it took the profile")
        # The first tab's last copy ended before the second read the profile: it needed no journal.
        check(not said(second.log_lines()[logged:], "took up the journal"),
              "the second tab read the profile before the first tab's last copy to IndexedDB ended")
        check(second.evaluate(TAB_CARD) is None, "the card stays up in the tab that took the profile")
        check(state["prefs"].get("name") == first_name,
              f"the name typed in the first tab just before is {state['prefs'].get('name')!r} in the second, "
              f"not {first_name!r}")
        check(state["prefs"].get(KEPT_KEY) == TAKEN_OVER_VALUE,
              f"{KEPT_KEY} is {state['prefs'].get(KEPT_KEY)} in the second tab, not {TAKEN_OVER_VALUE}")

        page.browser.front()
        wait_for_card(page, "moved", MOVED_TITLE, "the first tab once the second took the profile")
        ticks = page.state()["tick"]
        time.sleep(1.0)
        check(page.state()["tick"] == ticks, "the first tab's game goes on after the second took the profile")
        check(not browser.evaluate("Module.teeterProfile.persist(); Module.teeterProfile.copying"),
              "the first tab still copies its profile to IndexedDB after the second took it")
        shoot_card(page, out, "moved" + kind)

        second.front()
        wait_for_copies(other, "the second tab's profile to be copied to IndexedDB")
        other.open(DEV, 390, 844, 3, True)
        kept = (first_name, TAKEN_OVER_VALUE)
        check(kept_in(other) == kept, f"the second tab holds {kept_in(other)} after its reload, not {kept}")

        page.browser.front()
        page.tap(*browser.evaluate(TAB_CARD)["centre"])
        page.wait_for(lambda s: s.get("scene") == "MainScene" and s.get("tick", 0) > 0, 60,
                      "the first tab's game once it took the profile back")
        check(kept_in(page) == kept, f"the first tab took the profile back with {kept_in(page)}, not {kept}")
        wait_for_card(other, "moved", MOVED_TITLE, "the second tab once the first took the profile back")
        errors = [line for line in second.log_lines() if line.startswith("EXCEPTION")]
        check(not errors, "the second tab threw: " + "; ".join(errors))
        with open(os.path.join(out, f"second-tab{kind}.log"), "w") as log:
            log.write("\n".join(second.log_lines()) + "\n")
    finally:
        second.close()
        if hidden:
            browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=hidden)
    report["two tabs" + ("" if locks else " without Web Locks")] = {
        "typed in the first": first_name, f"{KEPT_KEY} written in the second": TAKEN_OVER_VALUE}


def deaf_tab(browser, page, out, report):
    """A playing tab that never answers (its channel closed, its copies never committing) has
    the profile taken after a while: the other tab plays with what the first wrote last, from
    the journal, and the first stops and says the game moved."""
    seed_store(browser, page.base, {})
    page.open(DEV, 390, 844, 3, True)
    time.sleep(1.5)
    browser.evaluate(HOLD_COPIES + " Module.teeterTabs.channel.close(); true")
    name = type_a_name(page, out, "tab-deaf-typed.png")
    second = Tab(browser)
    try:
        other = Page(second, page.base)
        other.navigate(DEV, 390, 844, 3, True)
        card = wait_for_card(other, "elsewhere", ELSEWHERE_TITLE, "a second tab beside a tab that does not answer")
        asked = time.monotonic()
        other.tap(*card["centre"])
        state = other.wait_for(lambda s: s.get("scene") and s.get("tick", 0) > 0, 60,
                               "the second tab's game once it took the profile from a tab that does not answer")
        waited = time.monotonic() - asked
        check(waited > 4, f"the second tab took the profile after {waited:.1f} s, without waiting for an answer")
        check(said(second.log_lines(), "took up the journal"), "the second tab did not take up the first tab's journal")
        check(state["prefs"].get("name") == name,
              f"the name typed in the tab that did not answer is {state['prefs'].get('name')!r}, not {name!r}")
        page.browser.front()
        wait_for_card(page, "moved", MOVED_TITLE, "the tab whose profile was taken")
    finally:
        second.close()
    # The closed tab's lock goes with its page, a moment after the tab.
    free = "navigator.locks.query().then((locks) => locks.held.length === 0)"
    check(page.wait_until(lambda: browser.evaluate(free), bool, 20), "the closed tab's lock stays held")
    report["a tab that does not answer"] = {"profile taken after seconds": round(waited, 1), "name kept": name}


# --- The address's options behind the development switch, the failure card, the phone's manners
# and the frame rate ---

def player_profile(state):
    """What the address's options would change in the player's profile."""
    return {key: state["prefs"].get(key) for key in ("money", "name", "carRoomStr", "score")}


def address_options_need_the_switch(browser, page, work, out, report):
    """Without the development switch the address's options are left out, with a word in the log,
    and the player's profile stays as it was; with it they act on a profile of its own, which
    keeps them from visit to visit while the player's stays untouched."""
    def at_the_main_menu(query):
        """The scenes the address loads on its way to the main menu, and the state once the main
        menu has prepared the profile."""
        logged = len(browser.log_lines())
        page.open(query, 390, 844, 3, True)
        page.wait_for(lambda s: s.get("scene") not in ("BootScene", "MainScene") or find(s, "inputName"), 30,
                      f"the main menu after ?{query}")
        # The menu prepares the profile as it starts: its first frames write the first values.
        time.sleep(1.0)
        state = page.state()
        loaded = [m.group(1) for m in (re.search(r"\bscene (\S+) loaded$", line)
                                       for line in browser.log_lines()[logged:]) if m]
        return loaded, state

    seed_store(browser, page.base, old_style_store(tempfile.mkdtemp(dir=work), PLAYER_MONEY), PLAYER_PROFILE)
    scenes, state = at_the_main_menu("")
    before = player_profile(state)
    check(before["money"] == PLAYER_MONEY and before["carRoomStr"],
          f"the player's profile is {before}, not one with {PLAYER_MONEY} gold prepared by the main menu")
    for query in WITHOUT_SWITCH:
        logged = len(browser.log_lines())
        loaded, state = at_the_main_menu(query)
        check(loaded == scenes, f"?{query} without the switch loads {loaded}, not {scenes}")
        check(player_profile(state) == before,
              f"?{query} without the switch changed the player's profile: {player_profile(state)}, not {before}")
        check(said(browser.log_lines()[logged:], "left out: the address changes the game only with"),
              f"the log does not say that ?{query} was left out")
        check(not browser.evaluate("Module.arguments.some((a) => a === '--pref' || a === '--scene' || a === '--seed')"),
              f"?{query} without the switch reached the game's command line")
    logged = len(browser.log_lines())
    state, _, _ = page.open(f"{DEV}&scene=MainScene&pref=money={DEV_MONEY}", 360, 640, 2, True)
    check(state["scene"] == "MainScene" and state["prefs"].get("money") == DEV_MONEY,
          f"the development switch does not act: {state['scene']}, money {state['prefs'].get('money')}")
    check(said(browser.log_lines()[logged:], "development switch on, the profile is " + PROFILE),
          "the log does not say the development switch is on")
    wait_for_copies(page, "the development profile to be kept in IndexedDB")
    time.sleep(1.5)
    page.screenshot(os.path.join(out, "phone-development-360x640.png"))
    state, _, _ = page.open(f"{DEV}&scene=MainScene", 390, 844, 3, True)
    check(state["prefs"].get("money") == DEV_MONEY,
          f"the development profile holds money {state['prefs'].get('money')} at the next visit, not {DEV_MONEY}")
    _, state = at_the_main_menu("")
    check(player_profile(state) == before,
          f"the development switch changed the player's profile: {player_profile(state)}, not {before}")
    stores = browser.evaluate("indexedDB.databases().then((all) => all.map((d) => d.name).sort())")
    check(PLAYER_PROFILE in stores and PROFILE in stores, f"the IndexedDB stores are {stores}")
    report["address options"] = {"left out without the switch": WITHOUT_SWITCH, "player's profile": before,
                                 "development profile's money": DEV_MONEY, "IndexedDB stores": stores}


def failure_card(browser):
    return browser.evaluate("(() => { const text = (id) => document.getElementById(id).textContent;"
                            " const r = document.getElementById('failedStart').getBoundingClientRect();"
                            " return {title: text('failedTitle'), why: text('failedWhy'),"
                            " button: text('failedStart'), at: [r.left + r.width / 2, r.top + r.height / 2],"
                            " inside: r.left >= 0 && r.right <= innerWidth && r.bottom <= innerHeight}; })()")


def the_failure_card_starts_the_game(browser, page, out, report):
    """The card for an address the game refuses is in the page's language, fits a small phone,
    and its button starts the game without the address's options, the switch kept."""
    query = f"{DEV}&scene=NoSuchScene&seed=4"
    for width, height, ratio in ((360, 640, 2), (390, 844, 3)):
        page.open_refused(query, width, height, ratio)
        card = failure_card(browser)
        page.screenshot(os.path.join(out, f"phone-failure-card-{width}x{height}.png"))
        check(card["title"] == FAILED_TITLE and card["button"] == START_WITHOUT_OPTIONS,
              f"the failure card reads {card}")
        check(card["inside"], f"the failure card's button is off the {width}x{height} screen")
    page.tap(*card["at"])
    state = page.wait_for(lambda s: s.get("scene") and s.get("tick", 0) > 0, 60,
                          "the game to start from the failure card's button")
    search = browser.evaluate("location.search")
    check(search == f"?{DEV}", f"the failure card's button opened {search}, not ?{DEV}")
    time.sleep(1.5)
    page.screenshot(os.path.join(out, "phone-after-failure-card.png"))
    report["failure card"] = {"title": card["title"], "why": card["why"], "button": card["button"],
                              "then": {"address": search, "scene": state["scene"]}}


def the_page_speaks_the_games_language(browser, page, out, report):
    """A game switched to English has the page's title and cards in English, and a page opened
    afterwards shows its card in English before the game's first picture; Chinese again after."""
    def page_language():
        return browser.evaluate("({lang: document.documentElement.lang, title: document.title})")

    page.open(f"{DEV}&scene=MainScene&pref=language=en", 390, 844, 3, True)
    page.wait_for(lambda s: find(s, "inputName"), 30, "the main menu in English")
    time.sleep(1.5)
    page.screenshot(os.path.join(out, "phone-main-menu-english.png"))
    english = page_language()
    check(english == {"lang": "en", "title": ENGLISH_TITLE}, f"the English game's page reads {english}")
    page.open_refused(f"{DEV}&scene=NoSuchScene")
    card = failure_card(browser)
    page.screenshot(os.path.join(out, "phone-failure-card-english.png"))
    check(card["title"] == ENGLISH_FAILED_TITLE, f"the failure card of a page after the English game reads {card}")
    page.open(f"{DEV}&scene=MainScene&pref=language=zh", 390, 844, 3, True)
    page.wait_for(lambda s: find(s, "inputName"), 30, "the main menu in Chinese")
    chinese = page_language()
    check(chinese["lang"] == "zh-CN", f"the Chinese game's page reads {chinese}")
    report["page language"] = {"english": english, "card after it": card["title"], "chinese": chinese}


def record_vibrations(browser):
    """From the next page on, the vibration calls are recorded; returns what stops it."""
    return browser.page("Page.addScriptToEvaluateOnNewDocument", source=RECORD_VIBRATIONS)["identifier"]


def vibrated_on_contact(browser, recording, report):
    """The dropped car's first contact vibrated once with the short pattern, through the page."""
    browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=recording)
    calls = browser.evaluate("window.teeterVibrations")
    check(calls and all(call == SHORT_VIBRATION_MS for call in calls),
          f"the dropped car's contact vibrates {calls}, not [{SHORT_VIBRATION_MS}]")
    report["vibrations on the drop"] = calls


def a_lost_challenge_vibrates(browser, page, out, report):
    """A car dropped beside the table ends the challenge run, whose failure vibrates with the
    failure pattern while the vibration switch ("soundState") is on, and not at all while it is
    off."""
    found = {}
    for switch in (1, 2):
        recording = record_vibrations(browser)
        try:
            page.open(f"{CHALLENGE}&pref=soundState={switch}", 390, 844, 3, True)
            page.wait_for(players_turn, 60, "the challenge's first car")
            page.touch("touchStart", 540, 900)
            for step in range(1, 11):
                page.touch("touchMove", 540 + step * 52, 900)
                time.sleep(0.03)
            time.sleep(0.3)
            page.touch("touchEnd", 1060, 900)
            page.wait_for(lambda s: find(s, "resultPanel") is not None, 30, "the challenge's end after a car fell")
        finally:
            browser.page("Page.removeScriptToEvaluateOnNewDocument", identifier=recording)
        time.sleep(0.5)
        found[switch] = browser.evaluate("window.teeterVibrations")
        if switch == 1:
            page.screenshot(os.path.join(out, "phone-challenge-lost.png"))
    check(FAILURE_VIBRATION_MS in found[1] and set(found[1]) <= {SHORT_VIBRATION_MS, FAILURE_VIBRATION_MS},
          f"a lost challenge vibrates {found[1]}, not with the failure pattern [{FAILURE_VIBRATION_MS}]")
    check(found[2] == [], f"with the vibration switch off a lost challenge vibrates {found[2]}")
    report["vibrations of a lost challenge"] = {"switch on": found[1], "switch off": found[2]}


def set_visibility(browser, state):
    browser.evaluate("Object.defineProperty(document, 'visibilityState', {value: '%s', configurable: true});"
                     "document.dispatchEvent(new Event('visibilitychange')); true" % state)


def sound_follows_the_phone(browser, page, report):
    """The sound the system suspended comes back at the next touch; a hidden page is silent and
    sounds again when it is shown."""
    field = find(page.state(), "inputName")
    check(page.audio_state() == "running", f"the sound is {page.audio_state()} before the system suspends it")
    browser.evaluate("Module.SDL2.audioContext.suspend().then(() => true)")
    suspended = page.audio_state()
    page.tap(*page.pixel_point(*field["position"][:2]))
    after_touch = page.wait_until(page.audio_state, lambda a: a == "running", 10)
    set_visibility(browser, "hidden")
    hidden = page.wait_until(page.audio_state, lambda a: a == "suspended", 10)
    set_visibility(browser, "visible")
    shown = page.wait_until(page.audio_state, lambda a: a == "running", 10)
    states = {"suspended by the system": suspended, "after a touch": after_touch, "hidden": hidden,
              "shown again": shown}
    check(list(states.values()) == ["suspended", "running", "suspended", "running"], f"the sound is {states}")
    report["sound"] = states


def no_ticks_for_the_time_away(browser, report):
    """A page hidden for a while goes on where it stopped: the first frame after it runs one tick
    (a burst of catch-up ticks would be five), and the next ones no more than the time since it
    came back holds. The page is held as a hidden tab is, with no frames at all."""
    ticks = browser.evaluate("""(async () => {
      const tick = () => JSON.parse(Module.UTF8ToString(Module.ccall('teeter_page_state', 'number', [], []))).tick;
      const frame = () => new Promise((done) => requestAnimationFrame(done));
      const visibility = (state) => {
        Object.defineProperty(document, 'visibilityState', {value: state, configurable: true});
        document.dispatchEvent(new Event('visibilitychange'));
      };
      await frame();
      const before = tick();
      visibility('hidden');
      for (const start = performance.now(); performance.now() - start < %d;) {}
      visibility('visible');
      const back = performance.now(), after = [];
      for (let i = 0; i < 3; i++) {
        await frame();
        after.push([tick() - before, performance.now() - back]);
      }
      return after;
    })()""" % int(HIDDEN_SECONDS * 1000))
    # [ticks since the page was hidden, ms since it came back] after each of the three frames.
    due = [1 + int(ms * 60 / 1000) + 1 for _, ms in ticks]
    check(ticks[0][0] <= 2 and all(ran <= most for (ran, _), most in zip(ticks, due)),
          f"after {HIDDEN_SECONDS} s hidden the game ran {ticks} ticks by the next three frames (ticks, ms)")
    report["after the page was hidden"] = {"seconds hidden": HIDDEN_SECONDS,
                                           "ticks and ms by the next three frames": ticks}


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def frames_of_a_match(browser, page, slowdown):
    """The page's frames per second during a match on a phone's screen with its CPU slowed
    `slowdown` times, a car dragged about and dropped meanwhile: the median, and the 5th
    percentile (the rate of the slowest frames but one in twenty); the game's ticks per second
    beside them, and the frames' times."""
    page.open(MATCH, 390, 844, 3, True)
    page.wait_for(players_turn, 60, "the player's turn with a car to drop")
    browser.page("Emulation.setCPUThrottlingRate", rate=slowdown)
    try:
        browser.evaluate("""window.teeterFrames = [];
          (function frame(time) {
            if (window.teeterFrames === null) return;
            window.teeterFrames.push(time);
            requestAnimationFrame(frame);
          })(performance.now()); true""")
        ticks_before = page.state()["tick"]
        started = time.monotonic()
        page.touch("touchStart", 540, 900)
        for step in range(40):
            page.touch("touchMove", 540 + (step % 20 - 10) * 30, 900)
            time.sleep(0.05)
        page.touch("touchEnd", 540, 900)
        time.sleep(max(0.0, FRAME_RATE_SECONDS - (time.monotonic() - started)))
        times = browser.evaluate("(() => { const t = window.teeterFrames; window.teeterFrames = null; return t; })()")
        ticks = page.state()["tick"] - ticks_before
        seconds = time.monotonic() - started
    finally:
        browser.page("Emulation.setCPUThrottlingRate", rate=1)
    rates = [1000.0 / (b - a) for a, b in zip(times, times[1:]) if b > a]
    check(len(rates) > 10, f"only {len(rates)} frames in {seconds:.1f} s of a match")
    return {"CPU slowed": slowdown, "seconds": round(seconds, 1), "frames": len(rates),
            "median fps": round(percentile(rates, 0.5), 1), "5th percentile fps": round(percentile(rates, 0.05), 1),
            "ticks per second": round(ticks / seconds, 1)}, times


def frame_rate_in_a_match(browser, page, out, report):
    """The frame rate of a match at 390 x 844 with the page's CPU slowed four times, as a slow
    phone would run it, and as this machine runs it, for comparison."""
    measured, times = {}, {}
    for name, slowdown in (("CPU slowed", CPU_SLOWDOWN), ("CPU as it is", 1)):
        measured[name], times[name] = frames_of_a_match(browser, page, slowdown)
    with open(os.path.join(out, "frame-rate.json"), "w") as f:
        json.dump({"screen": "390x844 at 3 device pixels, touch", "measured": measured,
                   "frame times ms": {k: [round(t, 2) for t in v] for k, v in times.items()}}, f, indent=1)
    report["frame rate in a match at 390x844"] = measured


# Phones whose whole viewport the game must take as its screen (CSS pixels, device scale), and the
# insets of a notch and a home bar one of them has.
PHONES = [(390, 844, 3), (360, 640, 2), (412, 915, 2.625)]
NOTCHED = {"top": 47, "right": 0, "bottom": 34, "left": 0}


def canvas_box(browser):
    """The canvas on the page (CSS pixels) and its own pixels."""
    return browser.evaluate("(() => { const c = Module.canvas, r = c.getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")


def turn_card_shown(browser):
    return browser.evaluate("getComputedStyle(document.getElementById('turn')).display !== 'none'")


def fills_the_screen(browser, page, out, report):
    """The game takes a phone's whole viewport as its screen; a phone held sideways gets a card
    while the game waits behind it, and goes on once it is upright again."""
    filled = {}
    for width, height, ratio in PHONES:
        state, _, _ = page.open("", width, height, ratio, True)
        time.sleep(1.0)
        left, top, shown_w, shown_h, pixels_w, pixels_h = canvas_box(browser)
        where = f"at {width}x{height}"
        check(abs(left) < 0.5 and abs(top) < 0.5 and abs(shown_w - width) < 0.5 and abs(shown_h - height) < 0.5,
              f"{where} the canvas stands at {left},{top} as {shown_w}x{shown_h}, not over the whole viewport")
        check(abs(pixels_w - width * ratio) <= 1 and abs(pixels_h - height * ratio) <= 1,
              f"{where} the canvas has {pixels_w}x{pixels_h} pixels, not the device's")
        state = page.state()
        check(state.get("screen") == {"width": pixels_w, "height": pixels_h},
              f"{where} the game's screen is {state.get('screen')}, not the canvas's {pixels_w}x{pixels_h}")
        page.screenshot(os.path.join(out, f"phone-filled-{width}x{height}.png"))
        filled[f"{width}x{height}"] = f"{pixels_w}x{pixels_h}"
    report["screen filled"] = filled

    # A notched phone: the browser's insets reach the game in its pixels.
    browser.page("Emulation.setSafeAreaInsetsOverride", insets=NOTCHED)
    state, _, _ = page.open(MATCH, 390, 844, 3, True)
    expected = {side: inset * 3 for side, inset in NOTCHED.items()}
    check(state.get("safeArea") == expected, f"the game's insets are {state.get('safeArea')}, not {expected}")
    time.sleep(1.5)
    page.screenshot(os.path.join(out, "phone-notched-390x844.png"))
    bar = find(page.state(), "gameUpPanel")
    report["notched phone's top bar"] = {"insets": state["safeArea"], "bar at": bar["position"][:2]}

    # Turned sideways: the card shows and no tick runs; upright again, the game goes on.
    page.tap(195, 600)  # a first touch starts the sound
    page.wait_until(page.audio_state, lambda s: s == "running", 5)
    page.size(844, 390, 3, True)
    page.wait_until(lambda: turn_card_shown(browser), lambda shown: shown, 5)
    check(turn_card_shown(browser), "a phone turned sideways shows no card")
    time.sleep(0.3)
    held = page.state()["tick"]
    time.sleep(1.0)
    check(page.state()["tick"] == held, "the game went on behind the card")
    check(page.audio_state() == "suspended", f"the sound is {page.audio_state()} behind the card")
    page.screenshot(os.path.join(out, "phone-sideways.png"))
    page.size(390, 844, 3, True)
    page.wait_until(lambda: turn_card_shown(browser), lambda shown: not shown, 5)
    check(not turn_card_shown(browser), "the card stays once the phone is upright")
    page.wait_until(lambda: page.state()["tick"], lambda tick: tick > held + 30, 5)
    check(page.state()["tick"] > held + 30, "the game does not go on once the phone is upright")
    check(page.audio_state() == "running", f"the sound is {page.audio_state()} once the phone is upright")
    browser.page("Emulation.setSafeAreaInsetsOverride", insets={"top": 0, "right": 0, "bottom": 0, "left": 0})
    report["sideways"] = {"held at tick": held, "card": "shown, then gone upright"}


def download_sizes(folder):
    """What a first visit downloads, per file and in all, as sent and gzipped (bytes)."""
    sizes = {}
    for name in sorted(os.listdir(folder)):
        if name.startswith("teeter.") and name.split(".")[-1] in ("html", "js", "wasm", "data"):
            data = open(os.path.join(folder, name), "rb").read()
            sizes[name] = {"bytes": len(data), "gzipped": len(gzip.compress(data, 9))}
    sizes["all"] = {k: sum(v[k] for v in sizes.values()) for k in ("bytes", "gzipped")}
    return sizes


def kept_files(folder):
    """The files the build's service worker keeps, by their names (from the sw.js it wrote)."""
    text = open(os.path.join(folder, "sw.js"), encoding="utf-8").read()
    start = text.index("var FILES = ") + len("var FILES = ")
    return json.JSONDecoder().raw_decode(text, start)[0]


def wait_until_offline_ready(page, folder, what):
    """Until the service worker serves the page and its one cache holds the whole build; returns
    the cache's name."""
    wanted = set(kept_files(folder))
    kept = page.wait_until(lambda: page.browser.evaluate(OFFLINE_STATE),
                           lambda k: bool(k) and len(k) == 1 and set(next(iter(k.values()))) == wanted, 30)
    check(kept and len(kept) == 1 and set(next(iter(kept.values()))) == wanted,
          f"{what}: the service worker does not keep the whole build ({kept})")
    return next(iter(kept))


def first_visit(page, counter, folder, out, report):
    """A first visit from a fresh browser: the first scene, then the service worker keeping the
    build; what that carried through the server, and the files it fetched as they are."""
    counter.reset()
    state, seconds, first_frame = page.open("", 390, 844, 3, True)
    cache = wait_until_offline_ready(page, folder, "the first visit")
    time.sleep(0.5)  # anything still on its way
    carried, by_path = counter.total, dict(counter.by_path)
    fetched = sorted(path.lstrip("/") for path in by_path if os.path.isfile(os.path.join(folder, path.lstrip("/"))))
    raw = sum(os.path.getsize(os.path.join(folder, name)) for name in fetched)
    report["first visit"] = {"bytes carried": carried, "MiB carried": round(carried / 2**20, 3),
                             "raw bytes of its files": raw, "by path": by_path, "cache": cache}
    check(carried <= FIRST_VISIT_LIMIT,
          f"the first visit carried {carried} bytes through the server, more than {FIRST_VISIT_LIMIT}")
    check(raw <= RAW_LIMIT, f"the first visit's files come to {raw} bytes as they are, more than {RAW_LIMIT}")
    for name in ("teeter.wasm", "teeter.data"):
        check(by_path.get("/" + name, 0) < os.path.getsize(os.path.join(folder, name)),
              f"{name} went out as it is, not compressed")
    return state, seconds, first_frame


def read_the_manifest(page, report):
    """The manifest the page links reads as an installable app's, and every icon it and the page
    name is there at its size."""
    found = page.browser.evaluate(READ_MANIFEST)
    manifest = found["manifest"]
    check(found["type"].startswith("application/manifest+json"), f"the manifest is sent as {found['type']}")
    for key, value in (("display", "standalone"), ("orientation", "portrait"), ("lang", "zh-CN"),
                       ("start_url", "teeter.html")):
        check(manifest.get(key) == value, f"the manifest's {key} is {manifest.get(key)!r}, not {value!r}")
    for key in ("name", "short_name", "theme_color", "background_color"):
        check(manifest.get(key), f"the manifest has no {key}")
    english = manifest.get("translations", {}).get("en", {})
    for key in ("name", "short_name", "description"):
        check(english.get(key), f"the manifest's English translation has no {key}")
    icons = found["icons"]
    for icon in icons + list(found["others"].values()):
        check(icon["status"] == 200 and icon["type"] in ("image/png", "image/x-icon"), f"an icon is not there: {icon}")
    for icon in icons:
        check(icon["size"] == icon["sizes"], f"{icon['src']} is {icon['size']}, not {icon['sizes']}")
    sizes = {(i["sizes"], i["purpose"]) for i in icons}
    for wanted in (("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")):
        check(wanted in sizes, f"the manifest has no {wanted[1]} icon of {wanted[0]}")
    errors = page.browser.page("Page.getAppManifest").get("errors", [])
    check(not errors, f"the browser finds faults in the manifest: {errors}")
    installable = page.browser.page("Page.getInstallabilityErrors").get("installabilityErrors", [])
    check(not installable, f"the browser would not install the page: {installable}")
    report["manifest"] = {"name": manifest["name"], "icons": [f"{i['src']} {i['size']} {i['purpose']}" for i in icons]}


def whole_font_on_demand(page, out, report):
    """A rare character typed into the name field has the page fetch the whole font, once."""
    state = page.wait_for(lambda s: find(s, "inputName") is not None, 20, "the main menu's name field")
    logged = len(page.browser.log_lines())
    focused = "document.activeElement === Module.teeterKeyboard.field"
    # The menu takes taps once its entrance has played and its objects are in place.
    time.sleep(2)
    for _ in range(10):
        state = page.state()
        check(state.get("scene") == "MainScene", f"tapping for the name field led to {state.get('scene')}")
        page.tap(*page.pixel_point(*find(state, "inputName")["position"][:2]))
        if page.wait_until(lambda: page.browser.evaluate(focused), bool, 1):
            break
    if not page.browser.evaluate(focused):
        page.screenshot(os.path.join(out, "phone-rare-character.png"))
    check(page.browser.evaluate(focused), "tapping the name field brings up no keyboard")
    page.browser.page("Input.insertText", text=RARE_CHARACTER)
    page.wait_until(lambda: page.browser.evaluate("Module.teeterFont.state"), lambda f: f == "whole", 30)
    check(page.browser.evaluate("Module.teeterFont.state") == "whole",
          "a character outside the page's font did not bring the whole font")
    check(len(said(page.browser.log_lines()[logged:], "the whole face is in")) == 1,
          "the whole font was not fetched exactly once")
    report["whole font"] = page.browser.evaluate("FS.stat('/fonts/wqy-microhei.ttf').size")


def new_build_replaces_the_old(browser, folder, work, report):
    """A copy of the build played once, then changed into a newer build on its server: the next
    start takes the newer build whole (the page shows its mark, one cache holds its files and
    the old cache is gone), and the profile in IndexedDB is as it was."""
    site = os.path.join(work, "site")
    shutil.copytree(folder, site, ignore=shutil.ignore_patterns(
        "CMakeFiles", "page-*", "cli11", "*.a", "*.ninja", ".ninja*", "CMake*", "*.cmake", "*.json"))
    for pack in page_site.on_demand_files(pathlib.Path(folder)):
        shutil.copy(os.path.join(folder, pack), os.path.join(site, pack))
    server = serve.make_server(site, "127.0.0.1", 0)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    page = Page(browser, f"http://127.0.0.1:{server.server_address[1]}")
    try:
        page.open(f"dev=1&pref={KEPT_KEY}={UPDATED_VALUE}", 390, 844, 3, True)
        old = wait_until_offline_ready(page, site, "the build before the update")
        wait_for_copies(page, "the profile to be kept before the update")
        html = os.path.join(site, "teeter.html")
        with open(html, encoding="utf-8") as f:
            text = f.read()
        with open(html, "w", encoding="utf-8") as f:
            f.write(text.replace("</body>", NEWER_BUILD_MARK + "\n</body>"))
        page_site.worker(pathlib.Path(site), pathlib.Path(__file__).with_name("sw.js"), page_site.KEPT,
                         page_site.on_demand_files(pathlib.Path(site)))
        logged = len(browser.log_lines())
        page.browser.page("Page.navigate", url=f"{page.base}/teeter.html?dev=1")
        marked = page.wait_until(lambda: browser.evaluate(
            f"document.documentElement.outerHTML.includes({json.dumps(NEWER_BUILD_MARK)})"), bool, 60)
        check(marked, "the start after an update does not show the newer build's page")
        state = page.wait_for(lambda s: s.get("scene") and s.get("tick", 0) > 0, 60, "the newer build's first scene")
        new = wait_until_offline_ready(page, site, "the newer build")
        check(new != old, f"the newer build is kept in the old build's cache {old}")
        check(said(browser.log_lines()[logged:], "a newer build is on the server"),
              "the start after an update does not say it found a newer build")
        check(state["prefs"].get(KEPT_KEY) == UPDATED_VALUE,
              f"after the update {KEPT_KEY} is {state['prefs'].get(KEPT_KEY)}, not {UPDATED_VALUE}")
        report["update"] = {"old cache": old, "new cache": new, KEPT_KEY: UPDATED_VALUE}
    finally:
        server.shutdown()
        server.server_close()


def offline_reload(page, server, report):
    """With the server gone, a reload still reaches the game's first frame, with the profile."""
    server.shutdown()
    server.server_close()
    logged = len(page.browser.log_lines())
    state, seconds, first_frame = page.open("", 390, 844, 3, True)
    check(first_frame > 0, "the page reloaded offline drew no frame")
    check(said(page.browser.log_lines()[logged:], "playing the kept build"),
          "the page reloaded offline does not say it plays the kept build")
    report["offline reload"] = {"scene": state["scene"], "seconds to the first scene": round(seconds, 2),
                                KEPT_KEY: state["prefs"].get(KEPT_KEY)}
    return state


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
    counter = serve.Counter()
    server = serve.make_server(args.dir, "127.0.0.1", 0, counter)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = f"http://127.0.0.1:{server.server_address[1]}"
    browser = None
    report = {}
    try:
        browser = Browser(work)
        page = Page(browser, base)

        state, seconds, first_frame = first_visit(page, counter, args.dir, out, report)
        read_the_manifest(page, report)
        report["first scene"] = state["scene"]
        report["seconds to the first scene"] = round(seconds, 2)
        report["ms to the first frame (page clock)"] = round(first_frame)
        check(first_frame > 0, "the first frame was never drawn")
        check(any(f"scene {state['scene']} loaded" in line for line in browser.log_lines()),
              "the log does not say the first scene loaded")
        time.sleep(1.5)
        page.screenshot(os.path.join(out, "phone-390x844.png"))
        report["typed into the name field"] = type_a_name(page, out)
        sound_follows_the_phone(browser, page, report)
        address_options_need_the_switch(browser, page, work, out, report)

        vibrations = record_vibrations(browser)
        page.open(f"{MATCH}&pref={KEPT_KEY}={KEPT_VALUE}", 390, 844, 3, True)
        held, after = drop_a_car(page, out)
        vibrated_on_contact(browser, vibrations, report)
        no_ticks_for_the_time_away(browser, report)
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
        a_lost_challenge_vibrates(browser, page, out, report)
        keep_through_the_journal(browser, page, report)
        old_store_and_odd_storage(browser, page, work, report)
        two_tabs(browser, page, out, report)
        two_tabs(browser, page, out, report, locks=False)
        deaf_tab(browser, page, out, report)

        fills_the_screen(browser, page, out, report)

        state, _, _ = page.open("", 1280, 800, 1, False)
        time.sleep(1.5)
        left, top, shown_w, shown_h, _, _ = canvas_box(browser)
        check(abs(shown_w / shown_h - 0.75) < 0.01 and abs(shown_h - 800) < 0.5 and abs(left - 340) < 0.5,
              f"a 1280x800 window shows the canvas at {left},{top} as {shown_w}x{shown_h}, not 3:4 between bars")
        check(not turn_card_shown(browser), "a desktop window asks to be turned")
        page.screenshot(os.path.join(out, "desktop-1280x800.png"))

        frame_rate_in_a_match(browser, page, out, report)
        report["refused addresses"] = {}
        for index, (query, expected) in enumerate(REFUSED):
            message = page.open_refused(query)
            report["refused addresses"][query] = message
            check(message.startswith(expected), f"?{query} shows \"{message}\", not \"{expected}...\"")
            if index == 0:
                page.screenshot(os.path.join(out, "phone-refused-address.png"))
        the_failure_card_starts_the_game(browser, page, out, report)
        the_page_speaks_the_games_language(browser, page, out, report)

        state, _, _ = page.open("", 390, 844, 3, True)
        online_money = state["prefs"].get(KEPT_KEY)
        whole_font_on_demand(page, out, report)
        kept_money = offline_reload(page, server, report)["prefs"].get(KEPT_KEY)
        check(kept_money == online_money, f"offline, {KEPT_KEY} is {kept_money}, not {online_money} as online")
        page.screenshot(os.path.join(out, "phone-offline.png"))
        new_build_replaces_the_old(browser, args.dir, work, report)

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
