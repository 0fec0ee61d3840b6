// Runs in the page before the game starts: sizes the canvas, turns the page's address into the
// game's command line, and keeps the profile folder in IndexedDB.
(function () {
  'use strict';
  // Where the game keeps its profile in the browser's file system (its HOME is /home/web_user).
  var PROFILE = '/home/web_user/.local/share/teeter';
  // The game's screen: 9 wide by 16 high, as large as the viewport allows.
  var ASPECT = 9 / 16;

  // The largest 9:16 box in the viewport, in CSS pixels, and its size in device pixels.
  function screenBox() {
    var w = window.innerWidth, h = window.innerHeight;
    var cssWidth = Math.min(w, h * ASPECT);
    var cssHeight = cssWidth / ASPECT;
    var ratio = window.devicePixelRatio || 1;
    return {cssWidth: cssWidth, cssHeight: cssHeight,
            width: Math.max(90, Math.round(cssWidth * ratio)),
            height: Math.max(160, Math.round(cssHeight * ratio))};
  }

  // Letterboxing is the page's: the canvas keeps the pixel size it started with and is scaled
  // to the largest 9:16 box whenever the viewport changes (a phone turned, a window resized).
  function placeCanvas() {
    var canvas = Module.canvas;
    if (!canvas) return;
    var box = screenBox();
    canvas.style.width = box.cssWidth + 'px';
    canvas.style.height = box.cssHeight + 'px';
  }

  // The page's address names what a command line would: ?scene=GameScene&seed=3&pref=money=10.
  // Only these options are taken from it; the game checks their values as it checks its own.
  function argumentsFromAddress() {
    var args = [];
    var query = new URLSearchParams(window.location.search);
    query.forEach(function (value, key) {
      if (key === 'scene' || key === 'seed' || key === 'pref') args.push('--' + key, value);
    });
    var box = screenBox();
    args.push('--window', box.width + 'x' + box.height);
    return args;
  }

  // Copies the in-memory profile folder to IndexedDB. A request during a copy starts another
  // when it ends, so the copy always ends with the last write in it.
  var profile = {
    copying: false,
    again: false,
    copies: 0,  // copies finished, read by the smoke test to know a write is kept
    persist: function () {
      if (profile.copying) {
        profile.again = true;
        return;
      }
      profile.copying = true;
      FS.syncfs(false, function (error) {
        profile.copying = false;
        if (error) console.error('profile: cannot keep the profile in IndexedDB: ' + error);
        else profile.copies++;
        if (profile.again) {
          profile.again = false;
          profile.persist();
        }
      });
    },
    idle: function () { return !profile.copying && !profile.again; }
  };
  Module.teeterProfile = profile;

  Module.arguments = argumentsFromAddress();
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The folder is read back from IndexedDB before the game starts and opens it.
    FS.mkdirTree(PROFILE);
    FS.mount(IDBFS, {}, PROFILE);
    addRunDependency('profile');
    FS.syncfs(true, function (error) {
      if (error) console.error('profile: cannot read the profile from IndexedDB: ' + error);
      removeRunDependency('profile');
    });
  });

  // A tab that is hidden may never come back: keep what is in memory now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') profile.persist();
  });
  window.addEventListener('pagehide', function () { profile.persist(); });
  window.addEventListener('resize', placeCanvas);
  placeCanvas();
})();
