// Runs in the page before the game starts: sizes the canvas to the phone's screen, turns the
// page's address into the game's command line (behind a development switch), keeps the profile
// folder in IndexedDB (with a journal in localStorage for the instant before the page goes), lets
// one tab at a time play on it, brings up the phone's keyboard for the game's text fields, keeps
// the sound to the phone's manners and asks for a phone held sideways to be turned upright.
(function () {
  'use strict';
  // The page's own words, by the language of the page (<html lang>); a language the table lacks
  // reads the first one. Another language is one more entry here.
  var WORDS = {
    'zh-CN': {
      title: 'Teeter 叠叠小车',
      failedTitle: '游戏无法启动',
      failedInAddress: '页面地址里的开发选项有误：',
      failedBeforeFrame: '游戏在显示第一个画面之前停止了。',
      startWithoutOptions: '不带这些选项开始游戏',
      startAgain: '重新开始游戏',
      // The cards about another tab on the profile.
      elsewhereTitle: '游戏已在另一个标签页中打开',
      elsewhereMessage: '同一份存档一次只能在一个标签页里玩。',
      playHere: '在这里玩',
      taking: '正在从另一个标签页接过游戏……',
      movedTitle: '游戏已移到另一个标签页',
      movedMessage: '这个标签页不再保存进度，之前的进度都已保存好了。',
      // The card over a phone held sideways.
      turnTitle: '请把手机竖过来',
      turnHint: '竖着拿手机，游戏就会继续'
    },
    'en': {
      title: 'Teeter: Toy Car Tower',
      failedTitle: 'The game could not start',
      failedInAddress: 'The development options in the page address are wrong:',
      failedBeforeFrame: 'The game stopped before it showed its first picture.',
      startWithoutOptions: 'Start without these options',
      startAgain: 'Start the game again',
      elsewhereTitle: 'The game is open in another tab',
      elsewhereMessage: 'One saved game plays in one tab at a time.',
      playHere: 'Play here',
      taking: 'Taking the game over from the other tab…',
      movedTitle: 'The game moved to another tab',
      movedMessage: 'This tab no longer saves; everything you played so far is saved.',
      turnTitle: 'Please turn your phone upright',
      turnHint: 'Hold the phone upright and the game goes on'
    }
  };
  // The page speaks the game's language (its preference "language"): the game says which when
  // it starts and when the player switches, and the page keeps it for its next visit, so that a
  // card shown before the game's first picture is in that language too.
  var LANGUAGE_KEY = 'teeter-language';
  var PAGE_LANGUAGES = {zh: 'zh-CN', en: 'en'};
  function speak(language) {
    var page = PAGE_LANGUAGES[language];
    if (!page) return;
    document.documentElement.lang = page;
    words = WORDS[page];
    document.title = words.title;
  }
  var words = WORDS[document.documentElement.lang] || WORDS[Object.keys(WORDS)[0]];
  try {
    speak(window.localStorage.getItem(LANGUAGE_KEY));
  } catch (e) {
    // Without storage the page starts in its own language and follows the game once it speaks.
  }
  Module.teeterLanguage = function (language) {
    speak(language);
    try {
      window.localStorage.setItem(LANGUAGE_KEY, language);
    } catch (e) {
      // Kept for this visit only.
    }
  };

  // The page's address may name what a development command line would:
  // ?dev=1&scene=GameScene&seed=3&pref=money=10. Those options act only with the development
  // switch dev=1, and then on a profile of their own, so that neither a shared link nor a typo
  // changes a player's game: without the switch they are left out (the log says so). The game
  // checks their values as it checks its own command line.
  var address = (function () {
    var GAME_OPTIONS = ['scene', 'seed', 'pref'];
    var query = new URLSearchParams(window.location.search);
    var development = query.get('dev') === '1';
    var options = [];
    query.forEach(function (value, key) {
      if (GAME_OPTIONS.indexOf(key) >= 0) options.push({key: key, value: value});
    });
    if (options.length && !development) {
      console.log('address: ' + options.map(function (o) { return o.key + '=' + o.value; }).join(', ') +
                  ' left out: the address changes the game only with the development switch dev=1, ' +
                  'which plays on a profile of its own');
      options = [];
    }
    return {
      development: development,
      options: options,
      // The same address without the game's options (the development switch stays).
      withoutOptions: function () {
        var kept = new URLSearchParams(window.location.search);
        GAME_OPTIONS.forEach(function (key) { kept.delete(key); });
        var rest = kept.toString();
        return window.location.pathname + (rest ? '?' + rest : '') + window.location.hash;
      }
    };
  })();

  // Where the game keeps its profile in the browser's file system (its HOME is /home/web_user);
  // the folder's path names its store in IndexedDB. The development switch plays on a profile of
  // its own and never opens the player's.
  var PLAYER_PROFILE = '/home/web_user/.local/share/teeter';
  var DEVELOPMENT_PROFILE = '/home/web_user/.local/share/teeter-development';
  var PROFILE = address.development ? DEVELOPMENT_PROFILE : PLAYER_PROFILE;
  if (address.development) console.log('address: development switch on, the profile is ' + PROFILE);
  // The game's screen is the phone's: the whole viewport, of any portrait phone's shape from 3:4
  // to 9:21, taken when the page starts. A viewport of another shape (a desktop window) shows
  // the nearest such screen between bars, as does one that changes shape later.
  var screenShape = {
    // Width over height, the widest and the tallest.
    WIDEST: 3 / 4,
    TALLEST: 9 / 21,
    // The game's screen, in device pixels, and the bands of it under a notch or a home bar.
    pixels: null,
    insets: null,
    // A phone, rather than a desktop or a tablet: a finger to point with and a small screen.
    phone: function () {
      var coarse = !!(window.matchMedia && window.matchMedia('(pointer: coarse)').matches);
      var shortSide = Math.min(window.screen.width || window.innerWidth, window.screen.height || window.innerHeight);
      return coarse && shortSide < 600;
    },
    sideways: function () { return screenShape.phone() && window.innerWidth > window.innerHeight; },
    // The largest box of a phone's shape inside width x height, in its middle.
    fit: function (width, height) {
      var ratio = Math.min(screenShape.WIDEST, Math.max(screenShape.TALLEST, width / height));
      var fitWidth = Math.min(width, height * ratio);
      return {left: (width - fitWidth) / 2, top: (height - fitWidth / ratio) / 2,
              width: fitWidth, height: fitWidth / ratio};
    },
    // The viewport's bands under a notch, rounded corners or a home bar, in CSS pixels, as the
    // browser gives them to a page that covers the whole screen (viewport-fit=cover).
    viewportInsets: function () {
      var probe = document.createElement('div');
      probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
          'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) ' +
          'env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px);';
      document.body.appendChild(probe);
      var style = getComputedStyle(probe);
      var insets = {top: parseFloat(style.paddingTop) || 0, right: parseFloat(style.paddingRight) || 0,
                    bottom: parseFloat(style.paddingBottom) || 0, left: parseFloat(style.paddingLeft) || 0};
      probe.remove();
      return insets;
    },
    // Works out the game's screen from the viewport as the phone is held upright: a phone
    // sideways at the start has its viewport turned back, its notch then on top. The pixels are
    // those of the device, for the larger of the viewport and the whole screen, so that a
    // window made larger later still shows a sharp picture.
    measure: function () {
      var width = window.innerWidth, height = window.innerHeight, insets = screenShape.viewportInsets();
      if (screenShape.sideways()) {
        width = window.innerHeight;
        height = window.innerWidth;
        insets = {top: Math.max(insets.left, insets.right), right: 0, bottom: insets.bottom, left: 0};
      }
      var box = screenShape.fit(width, height);
      var sharper = Math.max(1, Math.min((window.screen.width || 0) / box.width, (window.screen.height || 0) / box.height));
      var scale = (window.devicePixelRatio || 1) * (screenShape.phone() ? 1 : sharper);
      screenShape.pixels = {width: Math.max(64, Math.round(box.width * scale)),
                            height: Math.max(64, Math.round(box.height * scale))};
      // The bands as they fall on the screen's box, in its pixels.
      var perCss = screenShape.pixels.height / box.height;
      var band = function (inset, bar) { return Math.round(Math.max(0, inset - bar) * perCss); };
      screenShape.insets = [band(insets.top, box.top), band(insets.right, box.left),
                            band(insets.bottom, box.top), band(insets.left, box.left)];
    },
    // The canvas as large as the viewport allows at the screen's shape, again whenever the
    // viewport changes (a phone turned, a window resized).
    place: function () {
      var canvas = Module.canvas;
      if (!canvas || !screenShape.pixels) return;
      var ratio = screenShape.pixels.width / screenShape.pixels.height;
      var width = Math.min(window.innerWidth, window.innerHeight * ratio);
      canvas.style.width = width + 'px';
      canvas.style.height = width / ratio + 'px';
    }
  };

  // A phone held sideways shows a card that asks for it to be turned upright, and the game waits
  // behind it: no tick runs and the sound pauses until the phone is upright again.
  var turnCard = {
    shown: false,
    heldSound: false,  // the card paused a sound that played
    update: function () {
      var sideways = screenShape.sideways();
      if (sideways === turnCard.shown) return;
      turnCard.shown = sideways;
      document.getElementById('turnTitle').textContent = words.turnTitle;
      document.getElementById('turnHint').textContent = words.turnHint;
      document.getElementById('turn').className = sideways ? 'shown' : '';
      turnCard.tell();
    },
    // The game hears of it once it runs (a card shown before then is told at its start).
    tell: function () {
      if (!Module.calledRun) return;
      Module.ccall('teeter_page_pause', null, ['number'], [turnCard.shown ? 1 : 0]);
      var sound = Module.SDL2 && Module.SDL2.audioContext;
      if (!sound) return;
      if (turnCard.shown && sound.state === 'running') {
        turnCard.heldSound = true;
        sound.suspend();
      } else if (!turnCard.shown && turnCard.heldSound) {
        turnCard.heldSound = false;
        sound.resume();
      }
    }
  };
  Module.teeterTurnCard = turnCard;

  function placeCanvas() {
    screenShape.place();
    turnCard.update();
  }

  // The game's command line: the address's options (with the development switch only), the
  // screen's size and its insets.
  function gameArguments() {
    var args = [];
    if (address.development) args.push('--profile', PROFILE);
    address.options.forEach(function (option) { args.push('--' + option.key, option.value); });
    screenShape.measure();
    args.push('--window', screenShape.pixels.width + 'x' + screenShape.pixels.height);
    if (screenShape.insets.some(function (inset) { return inset > 0; }))
      args.push('--safe-area', screenShape.insets.join(','));
    return args;
  }

  // A copy to IndexedDB takes several of the page's tasks, and a page reloaded or closed in the
  // meantime loses it. So every copy starts with a journal: the folder's small files, written
  // into localStorage before the page goes on. A copy that started after the journal's latest
  // entry drops it once it ends; a start that still finds it writes it over what IndexedDB gave
  // back. The journal only ever adds a safety net: without localStorage, or with it full, the
  // copies go on as before.
  var journal = {
    key: 'teeter-profile-journal:' + PROFILE,
    // What the journal holds in all at most (before base64); a profile holds some 10 KiB.
    limit: 256 * 1024,
    format: 1,
    // This page's entries: the latest one tried, and the text of the latest one written.
    page: Date.now().toString(36) + '-' + Math.random().toString(36).slice(2, 10),
    sequence: 0,
    written: null,
    warned: {},
    warn: function (why, text, level) {
      if (journal.warned[why]) return;
      journal.warned[why] = true;
      console[level || 'warn']('profile: ' + text);
    },
    // The page's localStorage, or null (with one warning) where the browser refuses it.
    storage: function () {
      var storage = null, why = 'the page has none';
      try {
        storage = window.localStorage;
      } catch (error) {
        why = String(error);
      }
      if (!storage) {
        journal.warn('storage', 'no journal in localStorage (' + why + '): a change made just before ' +
                                'the page closes may be lost');
      }
      return storage;
    },
    // The folder's files, by their paths below it.
    files: function () {
      var found = [];
      (function walk(folder, prefix) {
        FS.readdir(folder).forEach(function (name) {
          if (name === '.' || name === '..') return;
          var path = folder + '/' + name, stat = FS.stat(path);
          if (FS.isDir(stat.mode)) walk(path, prefix + name + '/');
          else if (FS.isFile(stat.mode)) found.push({name: prefix + name, path: path, size: stat.size});
        });
      })(PROFILE, '');
      return found;
    },
    // A database and its log or rollback journal are kept together or not at all: a database's
    // file beside an older log would read as a mix of two states. The index of its log ("-shm")
    // stays out: SQLite keeps it in the memory it maps, leaves the file as zeros, and builds it
    // again from the log when it opens the database.
    groups: function (files) {
      var byName = {};
      files.forEach(function (file) {
        if (/-shm$/.test(file.name)) return;
        var base = file.name.replace(/-(wal|journal)$/, '');
        (byName[base] = byName[base] || {name: base, size: 0, files: []}).files.push(file);
        byName[base].size += file.size;
      });
      return Object.keys(byName).map(function (name) { return byName[name]; })
          .sort(function (a, b) { return a.size - b.size || (a.name < b.name ? -1 : 1); });
    },
    encode: function (bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    decode: function (text) {
      var binary = atob(text), bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
      return bytes;
    },
    // Writes the folder as it is now as the journal's next entry.
    write: function () {
      var sequence = ++journal.sequence;
      var storage = journal.storage();
      if (!storage) return;
      var entry = {format: journal.format, page: journal.page, sequence: sequence, names: [], files: {}};
      var files = journal.files(), total = 0, left = [];
      files.forEach(function (file) { entry.names.push(file.name); });
      journal.groups(files).forEach(function (group) {
        if (total + group.size > journal.limit) {
          left.push(group.name + ' (' + group.size + ' bytes)');
          return;
        }
        total += group.size;
        group.files.forEach(function (file) { entry.files[file.name] = journal.encode(FS.readFile(file.path)); });
      });
      // The analytics log grows from visit to visit until it is the one file left out.
      if (left.length) {
        journal.warn('size', 'the journal leaves out ' + left.join(', ') + ': it keeps at most ' +
                             journal.limit + ' bytes', 'log');
      }
      var text = JSON.stringify(entry);
      try {
        storage.setItem(journal.key, text);
        journal.written = text;
      } catch (error) {
        journal.warn('full', 'no journal in localStorage (' + error + '): a change made just before ' +
                             'the page closes may be lost');
        // This page's own older entry may stay: it is still newer than what IndexedDB holds, and
        // the copy that ends with this change in it drops it. Any other entry is older than this
        // change, and the next start would take it up over it.
        try {
          if (storage.getItem(journal.key) !== journal.written) storage.removeItem(journal.key);
        } catch (ignored) {}
      }
    },
    // A copy that started with entry `sequence` in it has ended: a journal of this page that is
    // no newer is no longer needed. Another tab's journal is its own.
    copied: function (sequence) {
      if (journal.written === null || sequence < journal.sequence) return;
      var storage = journal.storage();
      try {
        if (storage && storage.getItem(journal.key) === journal.written) storage.removeItem(journal.key);
      } catch (error) {
        journal.warn('drop', 'cannot drop the journal in localStorage: ' + error);
      }
      journal.written = null;
    },
    // The journal's entry, checked whole before anything is written; throws for one that does
    // not read, or that names a file outside the folder.
    read: function (text) {
      var entry = JSON.parse(text);
      if (!entry || entry.format !== journal.format || !Array.isArray(entry.names) ||
          !entry.files || typeof entry.files !== 'object') {
        throw new Error('not a journal of format ' + journal.format);
      }
      var safe = function (name) {
        return typeof name === 'string' && name.split('/').every(function (part) {
          return part !== '' && part !== '.' && part !== '..' && part.indexOf('\0') < 0;
        });
      };
      entry.names.forEach(function (name) {
        if (!safe(name)) throw new Error('a file named ' + JSON.stringify(name));
      });
      var files = Object.create(null);
      Object.keys(entry.files).forEach(function (name) {
        if (!safe(name) || entry.names.indexOf(name) < 0 || typeof entry.files[name] !== 'string')
          throw new Error('a file named ' + JSON.stringify(name));
        files[name] = journal.decode(entry.files[name]);
      });
      return {names: entry.names, files: files};
    },
    // At start, once IndexedDB's copy is in the folder: a journal still there holds what the
    // last page wrote after that copy, so its files go over the folder, and a file it knew
    // nothing of is one that page had removed. Returns whether it did.
    takeUp: function () {
      var storage = journal.storage(), text = null;
      try {
        text = storage ? storage.getItem(journal.key) : null;
      } catch (error) {
        journal.warn('storage', 'cannot read the journal in localStorage: ' + error);
      }
      if (text === null) return false;
      var entry;
      try {
        entry = journal.read(text);
      } catch (error) {
        console.warn('profile: the journal in localStorage does not read (' + error.message +
                     '); the profile is the one kept in IndexedDB');
        try {
          storage.removeItem(journal.key);
        } catch (ignored) {}
        return false;
      }
      journal.files().forEach(function (file) {
        if (entry.names.indexOf(file.name) < 0) FS.unlink(file.path);
      });
      Object.keys(entry.files).forEach(function (name) {
        var path = PROFILE + '/' + name;
        FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        FS.writeFile(path, entry.files[name]);
      });
      // The entry is this page's own now: the folder is what it holds.
      journal.written = text;
      console.log('profile: took up the journal in localStorage (' + Object.keys(entry.files).length +
                  ' files), newer than the copy in IndexedDB');
      return true;
    }
  };

  // Copies the in-memory profile folder to IndexedDB, after writing the journal. A request
  // during a copy starts another when it ends, so the copy always ends with the last write in it.
  // Only the tab that plays on the profile copies it (see `tabs`).
  var profile = {
    copying: false,
    again: false,
    copies: 0,  // copies finished, read by the smoke test to know a write is kept
    settled: [],  // called once the copies have ended and none is waiting
    persist: function () {
      if (!tabs.writes()) return;
      // A journal that cannot be written leaves the copy as it was without one.
      try {
        journal.write();
      } catch (error) {
        journal.warn('write', 'cannot write the journal in localStorage: ' + error);
      }
      profile.copy();
    },
    copy: function () {
      if (profile.copying) {
        profile.again = true;
        return;
      }
      profile.copying = true;
      var sequence = journal.sequence;
      FS.syncfs(false, function (error) {
        profile.copying = false;
        if (error) {
          console.error('profile: cannot keep the profile in IndexedDB: ' + error);
        } else {
          profile.copies++;
          journal.copied(sequence);
        }
        if (profile.again) {
          profile.again = false;
          profile.copy();
        } else {
          profile.settled.splice(0).forEach(function (done) { done(); });
        }
      });
    },
    idle: function () { return !profile.copying && !profile.again; },
    whenSettled: function (done) {
      if (profile.idle()) done();
      else profile.settled.push(done);
    }
  };
  Module.teeterProfile = profile;

  // One tab plays on the profile at a time: otherwise the tab that copies last writes its folder
  // over everything the other one changed. The playing tab holds the Web Lock named for the
  // profile folder. A tab that finds it held shows a card instead of starting; its button asks
  // the playing tab, over a BroadcastChannel, to give the profile up. That tab stops its frame
  // loop and its copies, copies what it changed to IndexedDB, says the game moved and lets the
  // lock go; the new tab reads the profile only once it holds the lock, so it starts from all of
  // it. A playing tab that does not answer (frozen in the background) has its lock taken after a
  // while: what it wrote last is then in the journal, which the new tab takes up. Without Web
  // Locks the tabs ask each other over the channel; with neither, a tab plays as it always did.
  var tabs = {
    name: 'teeter-profile:' + PROFILE,
    id: journal.page,
    // 'starting' until the tab knows, 'playing' while it holds the profile, 'waiting' with the
    // card up, 'taking' once its button was pressed, 'leaving' while it copies its last changes
    // for the tab that takes over, 'moved' once that tab has the profile.
    state: 'starting',
    channel: null,
    timer: 0,
    start: null,  // reads the profile and lets the game start, once this tab holds it
    release: null,  // lets the Web Lock go
    read: false,  // the folder holds the profile read from IndexedDB: only then is it copied back
    // How long a tab that asked for the profile waits for the playing tab to answer before it
    // takes the profile all the same, and how long a tab without Web Locks waits at start for
    // a playing tab to say it is there (ms).
    patience: 5000,
    answerWithin: 300,
    // Set by a tab whose game moved, for its reload: it asks for the profile at once.
    takeKey: 'teeter-take-profile:' + PROFILE,
    writes: function () { return tabs.state === 'playing' || tabs.state === 'leaving'; },
    texts: function () { return words; },
    post: function (kind) {
      if (tabs.channel) tabs.channel.postMessage({kind: kind, from: tabs.id});
    },
    locks: function () { return navigator.locks && typeof navigator.locks.request === 'function'; },
    // Asks for the lock; a lock taken from this tab, or a request it gave up, ends here. A page
    // whose browser refuses it the lock at all plays without one, as without Web Locks.
    request: function (options, granted) {
      navigator.locks.request(tabs.name, options, granted).catch(function (error) {
        if (tabs.writes()) {
          console.warn('profile: another tab took the profile (' + error + ')');
          tabs.leave();
        } else if (tabs.state === 'starting') {
          console.warn('profile: no lock on the profile (' + error + '); another tab on it would not be noticed');
          tabs.hold();
        }
      });
    },
    claim: function (start) {
      tabs.start = start;
      try {
        tabs.channel = new BroadcastChannel(tabs.name);
        tabs.channel.onmessage = tabs.heard;
      } catch (ignored) {
        tabs.channel = null;
      }
      var takeNow = false;
      try {
        takeNow = sessionStorage.getItem(tabs.takeKey) !== null;
        sessionStorage.removeItem(tabs.takeKey);
      } catch (ignored) {}
      if (takeNow && (tabs.locks() || tabs.channel)) {
        tabs.take();
      } else if (tabs.locks()) {
        tabs.request({ifAvailable: true}, function (lock) { return lock ? tabs.hold() : tabs.wait(); });
      } else if (tabs.channel) {
        tabs.post('ask');
        tabs.timer = setTimeout(tabs.hold, tabs.answerWithin);
      } else {
        tabs.hold();
      }
    },
    heard: function (event) {
      var message = event.data || {};
      if (message.from === tabs.id) return;
      if (message.kind === 'ask' && tabs.writes()) {
        tabs.post('here');
      } else if (message.kind === 'here' && tabs.state === 'starting') {
        clearTimeout(tabs.timer);
        tabs.wait();
      } else if (message.kind === 'take') {
        tabs.giveUp();
      } else if (message.kind === 'leaving' && tabs.state === 'taking') {
        // The playing tab is copying its last changes: the lock (or its word) follows.
        clearTimeout(tabs.timer);
      } else if (message.kind === 'released' && tabs.state === 'taking' && !tabs.locks()) {
        tabs.hold();
      }
    },
    // The profile is this tab's: the game starts. Returns what keeps the Web Lock held.
    hold: function () {
      clearTimeout(tabs.timer);
      if (tabs.state !== 'starting' && tabs.state !== 'taking') return null;
      tabs.state = 'playing';
      tabs.show(null);
      var start = tabs.start;
      tabs.start = null;
      if (start) start();
      return new Promise(function (resolve) { tabs.release = resolve; });
    },
    wait: function () {
      tabs.state = 'waiting';
      tabs.show('elsewhere');
      return null;
    },
    take: function () {
      tabs.state = 'taking';
      tabs.show('taking');
      tabs.post('take');
      if (!tabs.locks()) {
        tabs.timer = setTimeout(tabs.hold, tabs.patience);
        return;
      }
      var asking = new AbortController();
      tabs.timer = setTimeout(function () {
        asking.abort();
        console.warn('profile: the tab playing on the profile does not answer; taking the profile from it');
        tabs.request({steal: true}, tabs.hold);
      }, tabs.patience);
      tabs.request({signal: asking.signal}, tabs.hold);
    },
    // Another tab asked for the profile: stop, copy what this tab changed, then let it go.
    giveUp: function () {
      if (tabs.state !== 'playing') return;
      tabs.state = 'leaving';
      tabs.post('leaving');
      tabs.stop();
      var done = function () {
        tabs.state = 'moved';
        if (tabs.release) tabs.release();
        tabs.post('released');
      };
      if (tabs.read) {
        profile.persist();
        profile.whenSettled(done);
      } else {
        done();
      }
    },
    // The lock was taken from this tab: another has read the profile already, so nothing here
    // may be copied over it.
    leave: function () {
      tabs.state = 'moved';
      tabs.stop();
    },
    // No frame runs again, so the game writes nothing more; one that has not started never does.
    stop: function () {
      if (!Module.calledRun) addRunDependency('moved');
      else if (Module.pauseMainLoop) Module.pauseMainLoop();
      if (keyboard.field) keyboard.field.blur();
      tabs.show('moved');
    },
    // The tab whose game moved takes it back by starting again.
    again: function () {
      try {
        sessionStorage.setItem(tabs.takeKey, '1');
      } catch (ignored) {}
      window.location.reload();
    },
    show: function (card) {
      var element = document.getElementById('tabCard');
      if (!element) return;
      element.className = card ? 'shown ' + card : '';
      if (!card) return;
      var texts = tabs.texts(), button = document.getElementById('tabCardButton');
      document.getElementById('tabCardTitle').textContent =
          card === 'moved' ? texts.movedTitle : texts.elsewhereTitle;
      document.getElementById('tabCardMessage').textContent =
          card === 'moved' ? texts.movedMessage : card === 'taking' ? texts.taking : texts.elsewhereMessage;
      button.textContent = texts.playHere;
      button.disabled = card === 'taking';
      button.onclick = card === 'moved' ? tabs.again : tabs.take;
    }
  };
  Module.teeterTabs = tabs;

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

  // The page carries the game's font cut down to the characters the game shows. A text with any
  // other (a name typed in rare characters) has the game ask for the whole face: fetched once,
  // beside the frames, never before them, and written where the game looks for a font first.
  var font = {
    url: 'fonts/wqy-microhei.ttf',
    path: '/fonts/wqy-microhei.ttf',
    // 'cut' until asked, then 'fetching', and 'whole' once the game has it.
    state: 'cut',
    // After a failed fetch (no network), when the next text that needs it may try again.
    retryAt: 0,
    wanted: function () {
      if (font.state !== 'cut' || performance.now() < font.retryAt) return;
      font.state = 'fetching';
      fetch(font.url).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.arrayBuffer();
      }).then(function (bytes) {
        FS.writeFile(font.path, new Uint8Array(bytes));
        font.state = 'whole';
        Module.ccall('teeter_page_font_ready', null, [], []);
        console.log('font: the whole face is in (' + bytes.byteLength + ' bytes)');
      }).catch(function (error) {
        font.state = 'cut';
        font.retryAt = performance.now() + 10000;
        console.warn('font: cannot fetch the whole face (' + error + '); the text shows boxes for now');
      });
    }
  };
  Module.teeterFont = font;

  // The pictures of the game's words in another language than its first (the English
  // renderings) and that language's font come in a pack of their own (teeter-LANGUAGE.data with
  // its index teeter-LANGUAGE.json), fetched only while the game plays in that language. The
  // game says which it plays in; the page remembers it, so that the next start fetches the pack
  // before the game starts.
  var pictures = {
    key: 'teeter-language',
    first: 'zh',
    // Fetches by language, each a promise of whether the pack's files are in.
    fetched: {},
    fetch: function (language) {
      if (language === pictures.first) return Promise.resolve(false);
      if (!pictures.fetched[language]) {
        var name = 'teeter-' + language;
        pictures.fetched[language] = Promise.all([fetch(name + '.json'), fetch(name + '.data')])
            .then(function (responses) {
              responses.forEach(function (r) { if (!r.ok) throw new Error(r.url + ': HTTP ' + r.status); });
              return Promise.all([responses[0].json(), responses[1].arrayBuffer()]);
            }).then(function (got) {
              var index = got[0], bytes = new Uint8Array(got[1]);
              Object.keys(index).forEach(function (path) {
                FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
                FS.writeFile(path, bytes.subarray(index[path][0], index[path][1]));
              });
              return true;
            }).catch(function (error) {
              delete pictures.fetched[language];
              console.warn('pictures: cannot fetch those in ' + language + ' (' + error + ')');
              return false;
            });
      }
      return pictures.fetched[language];
    },
    // The game plays in `language` from now on.
    language: function (language) {
      try {
        localStorage.setItem(pictures.key, language);
      } catch (ignored) {}
      pictures.fetch(language).then(function (added) {
        if (added) Module.ccall('teeter_page_language_ready', null, [], []);
      });
    },
    remembered: function () {
      try {
        return localStorage.getItem(pictures.key);
      } catch (ignored) {
        return null;
      }
    }
  };
  Module.teeterPictures = pictures;

  // The service worker (sw.js, written by tools/web/page_site.py) keeps the whole build for play
  // without a network. A first visit has it install once the first frame is drawn, when the
  // browser holds every file already and the worker's copies cost only a check each. Later
  // starts wait, a few seconds at most, while it asks the server for a newer build: one found
  // takes over before the game starts and the page starts again with it, whole; one still
  // coming when the wait ends is there for the next start. Offline, the ask fails at once.
  var build = {
    // How long a start waits for the server to answer, and for a newer build to be kept.
    askLimit: 3000,
    updateLimit: 15000,
    supported: function () {
      return 'serviceWorker' in navigator && window.isSecureContext && /^https?:$/.test(location.protocol);
    },
    within: function (promise, limit) {
      return Promise.race([promise, new Promise(function (done) { setTimeout(done, limit); })]);
    },
    register: function () {
      return navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'});
    },
    // Before the game starts; calls `done` when it may.
    check: function (done) {
      var workers = navigator.serviceWorker;
      var kept = !!workers.controller;
      var taken = new Promise(function (tookOver) {
        workers.addEventListener('controllerchange', function () {
          if (!kept) {
            console.log('build: kept for play offline');
          } else if (Module.teeterFirstFrame) {
            console.log('build: a newer build is kept for the next start');
          } else {
            location.reload();
          }
          kept = true;
          tookOver();
        });
      });
      if (!kept) {
        done();
        return;
      }
      var asked = build.register().then(function (registration) {
        return registration.update().then(function () { return registration; });
      });
      build.within(asked, build.askLimit).then(function (registration) {
        if (!registration || (!registration.installing && !registration.waiting)) return;
        console.log('build: a newer build is on the server; keeping it before the start');
        // Taking over starts the page again: the wait ends with the limit only.
        return build.within(taken.then(function () { return new Promise(function () {}); }),
                            build.updateLimit);
      }).catch(function (error) {
        console.log('build: playing the kept build (' + error + ')');
      }).then(done);
    },
    // After the first frame of a page no worker serves yet.
    keep: function () {
      if (navigator.serviceWorker.controller) return;
      build.register().catch(function (error) {
        console.warn('build: no service worker, so no play offline: ' + error);
      });
    }
  };
  Module.teeterBuild = build;

  // The game says why it cannot start on its error output, each message led by "teeter: ". The
  // page shows the last one when the game's main returns without starting its frame loop (a
  // running game leaves the first frame's time behind before handing the loop to the browser),
  // on a card in the page's language with the game's own words, and a button that starts the
  // game again without the address's options.
  var failure = {
    message: '',
    show: function () {
      var fromAddress = address.options.length > 0;
      document.getElementById('loading').className = 'gone';
      document.getElementById('failedTitle').textContent = words.failedTitle;
      document.getElementById('failedWhy').textContent = fromAddress ? words.failedInAddress : words.failedBeforeFrame;
      document.getElementById('failedMessage').textContent = failure.message;
      var start = document.getElementById('failedStart');
      start.textContent = fromAddress ? words.startWithoutOptions : words.startAgain;
      start.onclick = function () { window.location.replace(address.withoutOptions()); };
      document.getElementById('failed').className = 'shown';
    }
  };
  Module.teeterFailure = failure;
  var printErr = Module.printErr || console.warn.bind(console);
  Module.printErr = function (text) {
    if (/^teeter: /.test(text)) failure.message = text.slice('teeter: '.length);
    printErr(text);
  };

  Module.arguments = gameArguments();
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The folder is read back from IndexedDB before the game starts and opens it, once this tab
    // holds the profile.
    addRunDependency('profile');
    tabs.claim(function () {
      FS.mkdirTree(PROFILE);
      FS.mount(IDBFS, {}, PROFILE);
      FS.syncfs(true, function (error) {
        // Another tab asked for the profile meanwhile: this one never starts.
        if (!tabs.writes()) return;
        if (error) console.error('profile: cannot read the profile from IndexedDB: ' + error);
        tabs.read = true;
        // The journal never keeps the game from starting: one that cannot be taken up is left.
        try {
          if (journal.takeUp()) profile.persist();
        } catch (failure) {
          console.warn('profile: cannot take up the journal in localStorage: ' + failure);
        }
        removeRunDependency('profile');
      });
    });
  });

  Module.preRun.push(function () {
    var language = pictures.remembered();
    if (!language || language === pictures.first) return;
    addRunDependency('pictures');
    pictures.fetch(language).then(function () { removeRunDependency('pictures'); });
  });

  if (build.supported()) {
    Module.preRun.push(function () {
      addRunDependency('build');
      build.check(function () { removeRunDependency('build'); });
    });
  }

  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    if (!Module.teeterFirstFrame) failure.show();
    else if (build.supported()) build.keep();
  });
  Module.postRun.push(function () {
    if (turnCard.shown) turnCard.tell();
  });

  // The sound on a phone. The system suspends the page's sound at any time (a call, another app
  // in front: the context reads 'suspended', or 'interrupted' in Safari), and only a touch may
  // start it again, so every touch, click and key tries. While the page is hidden the sound rests
  // too, and it comes back with the page.
  var sound = {
    restingWhileHidden: false,
    context: function () { return (Module.SDL2 && Module.SDL2.audioContext) || null; },
    resume: function () {
      var context = sound.context();
      if (!context || context.state === 'running' || context.state === 'closed' ||
          document.visibilityState === 'hidden' || turnCard.shown) {
        return;
      }
      context.resume().catch(function (error) { console.warn('sound: cannot resume the sound: ' + error); });
    },
    followVisibility: function () {
      var context = sound.context();
      if (!context) return;
      if (document.visibilityState === 'hidden') {
        if (context.state !== 'running') return;
        sound.restingWhileHidden = true;
        context.suspend();
      } else if (sound.restingWhileHidden) {
        sound.restingWhileHidden = false;
        sound.resume();
      }
    }
  };
  // The events a browser lets start sound.
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, sound.resume, true);
  });
  document.addEventListener('visibilitychange', sound.followVisibility);

  // A tab that is hidden may never come back: keep what is in memory now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') profile.persist();
  });
  window.addEventListener('pagehide', function () { profile.persist(); });
  window.addEventListener('resize', placeCanvas);
  window.addEventListener('orientationchange', placeCanvas);
  placeCanvas();
})();
