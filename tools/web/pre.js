// Runs in the page before the game starts: sizes the canvas, turns the page's address into the
// game's command line, keeps the profile folder in IndexedDB and brings up the phone's keyboard
// for the game's text fields.
(function () {
  'use strict';
  // Where the game keeps its profile in the browser's file system (its HOME is /home/web_user).
  var PROFILE = '/home/web_user/.local/share/teeter';
  // The game's screen: 9 wide by 16 high, as large as the viewport allows.
  var ASPECT = 9 / 16;

  // The largest 9:16 box inside width x height.
  function fit(width, height) {
    var fitWidth = Math.min(width, height * ASPECT);
    return {width: fitWidth, height: fitWidth / ASPECT};
  }

  // The canvas's pixels: the 9:16 box of the viewport or of the whole screen, whichever is
  // larger, in device pixels, so that a window made larger later still shows a sharp picture.
  function canvasPixels() {
    var ratio = window.devicePixelRatio || 1;
    var box = fit(Math.max(window.innerWidth, window.screen.width || 0),
                  Math.max(window.innerHeight, window.screen.height || 0));
    return {width: Math.max(90, Math.round(box.width * ratio)),
            height: Math.max(160, Math.round(box.height * ratio))};
  }

  // Letterboxing is the page's: the canvas is shown as the largest 9:16 box of the viewport,
  // again whenever the viewport changes (a phone turned, a window resized).
  function placeCanvas() {
    var canvas = Module.canvas;
    if (!canvas) return;
    var box = fit(window.innerWidth, window.innerHeight);
    canvas.style.width = box.width + 'px';
    canvas.style.height = box.height + 'px';
  }

  // The page's address names what a command line would: ?scene=GameScene&seed=3&pref=money=10.
  // Only these options are taken from it; the game checks their values as it checks its own.
  function argumentsFromAddress() {
    var args = [];
    var query = new URLSearchParams(window.location.search);
    query.forEach(function (value, key) {
      if (key === 'scene' || key === 'seed' || key === 'pref') args.push('--' + key, value);
    });
    var pixels = canvasPixels();
    args.push('--window', pixels.width + 'x' + pixels.height);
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

  // The phone's keyboard shows only for a focused text field, so a field out of sight stands in
  // for the game's while one of them edits: what is typed or composed there goes to the game.
  var keyboard = {
    field: null,
    composing: false,
    send: function (kind, text) {
      Module.ccall('teeter_page_typed', null, ['number', 'string'], [kind, text]);
    },
    make: function () {
      var field = document.createElement('input');
      field.type = 'text';
      field.autocomplete = 'off';
      field.spellcheck = false;
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('autocorrect', 'off');
      field.setAttribute('aria-label', 'text');
      // 16px keeps phones from zooming in on the focused field.
      field.style.cssText = 'position:fixed;left:0;bottom:0;width:1px;height:1px;opacity:0;' +
                            'border:0;padding:0;margin:0;font-size:16px;';
      // Keys typed here are the field's: the game's own window listeners must not see them too.
      field.addEventListener('keydown', function (event) {
        event.stopPropagation();
        if (keyboard.composing || event.isComposing) return;
        var names = {Backspace: 'Backspace', Enter: 'Return', Escape: 'Escape'};
        if (names[event.key]) {
          event.preventDefault();
          keyboard.send(2, names[event.key]);
        }
      });
      ['keypress', 'keyup'].forEach(function (type) {
        field.addEventListener(type, function (event) { event.stopPropagation(); });
      });
      field.addEventListener('compositionstart', function () { keyboard.composing = true; });
      field.addEventListener('compositionupdate', function (event) { keyboard.send(1, event.data || ''); });
      field.addEventListener('compositionend', function (event) {
        keyboard.composing = false;
        keyboard.send(1, '');
        if (event.data) keyboard.send(0, event.data);
        field.value = '';
      });
      field.addEventListener('input', function (event) {
        if (keyboard.composing || event.isComposing) return;
        if (event.inputType === 'deleteContentBackward') keyboard.send(2, 'Backspace');
        else if (field.value) keyboard.send(0, field.value);
        field.value = '';
      });
      document.body.appendChild(field);
      return field;
    },
    // The game's text input turned on (1) or off (0).
    follow: function (on) {
      if (!keyboard.field) keyboard.field = keyboard.make();
      if (on) keyboard.field.focus({preventScroll: true});
      else if (document.activeElement === keyboard.field) keyboard.field.blur();
    },
    // Phones show the keyboard only for a focus given while a finger lifts.
    afterTouch: function () {
      if (Module.calledRun && Module.ccall('teeter_page_takes_text', 'number', [], [])) keyboard.follow(1);
    }
  };
  Module.teeterKeyboard = keyboard;
  window.addEventListener('touchend', keyboard.afterTouch, true);

  // The game says why it cannot start on its error output, each message led by "teeter: ". The
  // page shows the last one when the game's main returns without starting its frame loop (a
  // running game leaves the first frame's time behind before handing the loop to the browser).
  var failure = {
    message: '',
    show: function () {
      document.getElementById('loading').className = 'gone';
      document.getElementById('failedMessage').textContent =
          failure.message || 'The game stopped before its first frame.';
      document.getElementById('failed').className = 'shown';
    }
  };
  Module.teeterFailure = failure;
  var printErr = Module.printErr || console.warn.bind(console);
  Module.printErr = function (text) {
    if (/^teeter: /.test(text)) failure.message = text.slice('teeter: '.length);
    printErr(text);
  };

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

  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!Module.teeterFirstFrame) failure.show();
  });

  // A tab that is hidden may never come back: keep what is in memory now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') profile.persist();
  });
  window.addEventListener('pagehide', function () { profile.persist(); });
  window.addEventListener('resize', placeCanvas);
  placeCanvas();
})();
