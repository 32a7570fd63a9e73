// The browser's half of the web build's platform layer, joined to the front
// of game.js: the pushed rectangles drawn on the game's canvas (which the page shows enlarged), the waits,
// the keys and the gamepad, fullscreen, the tunes, and the save file's folder
// in the browser's storage. The C++ half (shell/system_web.cpp,
// gfx/display_web.cpp, music/mixer_web.cpp) calls in here; the page
// (page.js) hands over its elements in Module.pellmora and calls gesture(),
// key() and typeText().
var PellmoraPlatform = (function () {
  'use strict';
  var page = Module['pellmora'] = Module['pellmora'] || {};

  // ---- The canvas -------------------------------------------------------
  var screen = {
    context: null,
    firstFrameAt: null,  // performance.now() of the first push
    firstPaintAt: null,  // and of the frame in which the page paints it
    pushes: 0,
    push: function (pointer, x, y, width, height) {
      if (!screen.context) screen.context = page.canvas.getContext('2d', { alpha: false });
      var bytes = new Uint8ClampedArray(HEAPU8.buffer, pointer, width * height * 4);
      screen.context.putImageData(new ImageData(bytes, width, height), x, y);
      if (page.onPush) page.onPush(x, y, width, height);
      screen.pushes++;
      if (screen.firstFrameAt === null) {
        screen.firstFrameAt = performance.now();
        requestAnimationFrame(function () { screen.firstPaintAt = performance.now(); });
        if (page.onFirstFrame) page.onFirstFrame();
      }
    },
  };

  // ---- Waits --------------------------------------------------------------
  // A browser timer counts whole milliseconds and holds a timer set from a
  // timer's callback, as every wait here is, to 4 ms at least; a walk is
  // eight waits. So the timer is set for the whole milliseconds left but
  // `early` of them, and the rest is waited out in turns of the event loop
  // (messages, which the browser does not hold back). With `early` at 1 a
  // walk comes closer to its waits but the idle title costs three times the
  // CPU (README, "Play in the browser").
  // `record`, when the measurements set it to a list, gets every wait and poll.
  var nudge = new MessageChannel();
  var nudged = null;
  nudge.port1.onmessage = function () { var next = nudged; nudged = null; if (next) next(); };
  // While the page is hidden the game stands still: a wait ends only once
  // the page shows again, and the hidden time does not count.
  var timing = { early: 0, record: null, waits: 0 };
  // A watched game's own notes (watch_web.cpp): each wait it asked for and each poll.
  timing.note = function (what, value, sym) {
    if (!timing.record) return;
    var entry = { at: performance.now() };
    entry[what] = value;
    if (what === 'polled') entry.sym = sym;
    timing.record.push(entry);
  };
  var hidden = { since: null, total: 0, parked: [] };
  function gameTime() {
    var now = performance.now();
    return now - hidden.total - (hidden.since === null ? 0 : now - hidden.since);
  }
  function wait(ms) {
    timing.waits++;
    var start = performance.now();
    var end = gameTime() + ms;
    return new Promise(function (resolve) {
      function check() {
        if (hidden.since !== null) { hidden.parked.push(check); return; }
        var left = end - gameTime();
        if (left <= 0) {
          if (timing.record) timing.record.push({ wait: ms, start: start, end: performance.now() });
          resolve();
        } else if (left >= timing.early + 1) {
          setTimeout(check, Math.floor(left - timing.early));
        } else {
          nudged = check;
          nudge.port2.postMessage(0);
        }
      }
      check();
    });
  }

  // ---- Keys ---------------------------------------------------------------
  // The game's key symbols, numbered as SDL 1.2 numbers them, by the
  // browser's code for the physical key. Letters follow the keyboard's
  // layout where it types Latin letters (see symbolOf).
  var symbols = {
    Backspace: 8, Tab: 9, Enter: 13, Pause: 19, Escape: 27, Space: 32, Quote: 39, Comma: 44,
    Minus: 45, Period: 46, Slash: 47, Semicolon: 59, IntlBackslash: 60, Equal: 61,
    BracketLeft: 91, Backslash: 92, BracketRight: 93, Backquote: 96, Delete: 127,
    NumpadDecimal: 266, NumpadDivide: 267, NumpadMultiply: 268, NumpadSubtract: 269,
    NumpadAdd: 270, NumpadEnter: 271, NumpadEqual: 272,
    ArrowUp: 273, ArrowDown: 274, ArrowRight: 275, ArrowLeft: 276,
    Insert: 277, Home: 278, End: 279, PageUp: 280, PageDown: 281,
    NumLock: 300, CapsLock: 301, ScrollLock: 302, ShiftRight: 303, ShiftLeft: 304,
    ControlRight: 305, ControlLeft: 306, AltRight: 307, AltLeft: 308,
    MetaRight: 312, MetaLeft: 311, PrintScreen: 316, ContextMenu: 319,
  };
  var i;
  for (i = 0; i < 26; i++) symbols['Key' + String.fromCharCode(65 + i)] = 97 + i;
  for (i = 0; i < 10; i++) {
    symbols['Digit' + i] = 48 + i;
    symbols['Numpad' + i] = 256 + i;
  }
  for (i = 1; i <= 15; i++) symbols['F' + i] = 281 + i;
  // The characters a key types when the name entry asks for them; the keys
  // that type control characters give those, as SDL 1.2 does.
  var controlCharacters = { Enter: 13, NumpadEnter: 13, Backspace: 8, Tab: 9, Escape: 27, Delete: 127 };

  function symbolOf(code, key) {
    if (key && key.length === 1 && /[A-Za-z]/.test(key) && /^Key/.test(code)) return key.toLowerCase().charCodeAt(0);
    return symbols[code] || 0;
  }

  function characterOf(code, key) {
    if (code in controlCharacters) return controlCharacters[code];
    if (!key) return 0;
    var point = key.codePointAt(0);
    // One character, within the 16 bits the game keeps.
    return String.fromCodePoint(point) === key && point <= 0xFFFF ? point : 0;
  }

  var eventKeyDown = 2, eventKeyUp = 3;
  var queue = [];
  var queueLimit = 128;  // SDL 1.2's queue too drops what comes when it is full
  var held = {};         // codes whose key-down went to the game
  var textEntry = false;

  function enqueue(type, sym, unicode) {
    if (queue.length < queueLimit) queue.push([type, sym, unicode]);
  }

  function keyDown(code, key) {
    held[code] = true;
    enqueue(eventKeyDown, symbolOf(code, key), textEntry ? characterOf(code, key) : 0);
  }

  function keyUp(code, key) {
    if (!held[code]) return;
    delete held[code];
    enqueue(eventKeyUp, symbolOf(code, key), 0);
  }

  // A page that loses the focus hears no more key-ups: the held keys are let go.
  function releaseAll() {
    for (var code in held) keyUp(code, '');
  }

  function onKeyDown(event) {
    if (event.isComposing || event.keyCode === 229) return;  // typed through the text field
    var typing = event.getModifierState && event.getModifierState('AltGraph');
    var browserKey = (!typing && (event.ctrlKey || event.metaKey || event.altKey)) || /^F\d+$/.test(event.code);
    if (browserKey) return;  // reload, close, fullscreen, the developer tools
    event.preventDefault();  // arrows and space must not scroll, Backspace not go back
    // The desktop sends no key repeats: a held key stays in the game's record.
    if (event.repeat || held[event.code]) return;
    keyDown(event.code, event.key);
  }

  function onKeyUp(event) {
    if (held[event.code]) event.preventDefault();
    keyUp(event.code, event.key);
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('keyup', onKeyUp);
  window.addEventListener('blur', releaseAll);

  // A hidden page (another tab, a phone's home screen) hears no key-ups
  // either, and should be quiet: keys let go, sound and game paused.
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) {
      releaseAll();
      if (hidden.since === null) hidden.since = performance.now();
      if (music.context && music.context.state === 'running') music.context.suspend();
    } else {
      if (hidden.since !== null) {
        hidden.total += performance.now() - hidden.since;
        hidden.since = null;
      }
      if (unlocked && music.context && music.context.state === 'suspended') music.context.resume();
      hidden.parked.splice(0).forEach(function (check) { check(); });
    }
  });

  // Text from the device's keyboard (the page's hidden text field): each
  // character a key-down and a key-up, as a hardware keyboard gives them.
  function typeText(text) {
    for (var character of text) {
      var point = character.codePointAt(0);
      var sym = /[A-Za-z0-9 ]/.test(character) ? character.toLowerCase().charCodeAt(0) : 0;
      enqueue(eventKeyDown, sym, textEntry && point <= 0xFFFF ? point : 0);
      enqueue(eventKeyUp, sym, 0);
    }
  }

  function poll(out) {
    var event = queue.shift();
    if (timing.record) timing.record.push({ poll: event ? event[0] : 0, at: performance.now() });
    if (!event) return 0;
    HEAPU32[(out >> 2) + 0] = event[0];
    HEAPU32[(out >> 2) + 1] = event[1];
    HEAPU32[(out >> 2) + 2] = event[2];
    return 1;
  }

  function setTextEntry(on) {
    textEntry = on;
    if (page.onTextEntry) page.onTextEntry(on);
  }

  // ---- Gamepad --------------------------------------------------------------
  // A browser shows a gamepad only after one of its buttons was pressed on
  // the page, so the one the game asked for is taken when it first appears.
  var joystick = { wanted: false, index: -1 };
  function findGamepad() {
    if (!joystick.wanted || joystick.index >= 0 || !navigator.getGamepads) return;
    var pads = navigator.getGamepads();
    for (var n = 0; n < pads.length; n++) {
      if (pads[n] && pads[n].connected) { joystick.index = pads[n].index; return; }
    }
  }
  window.addEventListener('gamepadconnected', findGamepad);
  window.addEventListener('gamepaddisconnected', function (event) {
    if (event.gamepad.index === joystick.index) { joystick.index = -1; findGamepad(); }
  });
  function gamepad() {
    if (joystick.index < 0) return null;
    var pad = navigator.getGamepads()[joystick.index];
    return pad && pad.connected ? pad : null;
  }
  function pressed(pad, button) {
    return pad.buttons.length > button && pad.buttons[button].pressed;
  }
  var stick = {
    open: function () { joystick.wanted = true; findGamepad(); },
    close: function () { joystick.wanted = false; joystick.index = -1; },
    button: function (button) {
      var pad = gamepad();
      if (!pad || !pressed(pad, button)) return 0;
      // A gamepad's button may be the player's first gesture.
      if (!unlocked && page.onGamepadButton) page.onGamepadButton();
      return 1;
    },
    // The standard layout's cross (buttons 12 to 15) as SDL's hat bits.
    hat: function () {
      var pad = gamepad();
      if (!pad) return 0;
      return (pressed(pad, 12) ? 1 : 0) | (pressed(pad, 15) ? 2 : 0) | (pressed(pad, 13) ? 4 : 0) |
             (pressed(pad, 14) ? 8 : 0);
    },
    axis: function (axis) {
      var pad = gamepad();
      if (!pad || pad.axes.length <= axis) return 0;
      return Math.max(-32768, Math.min(32767, Math.round(pad.axes[axis] * 32767)));
    },
  };

  // ---- Fullscreen and the first gesture ---------------------------------------
  // Fullscreen and sound need a key press or a click on the page first.
  var unlocked = false;
  var fullscreenToggles = 0;  // asked for before the first gesture
  function toggleFullscreen() {
    if (!unlocked) { fullscreenToggles++; return; }
    var target = page.stage || page.canvas;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (target.requestFullscreen) {
      target.requestFullscreen().catch(function () {});
    }
  }

  // ---- Tunes --------------------------------------------------------------
  // Each tune is the mixer's own output rendered at build time: its first
  // pass and the stretch that then repeats, played with a sample-exact loop.
  var music = {
    context: null,
    output: null,
    analyser: null,
    manifest: null,   // tunes/tunes.json: file, loop start and end in frames, rate
    buffers: [],
    loading: [],
    wanted: -1,       // the slot the game plays; -1 after a fade-out
    playing: null,    // { source, gain, slot }
    started: [],      // [slot, performance.now()] of every tune that began to sound
    fadeEnds: 0,      // audio time at which the last fade-out ends
  };
  var tunesFolder = page.tunes || 'tunes/';

  function audio() {
    if (!music.context) {
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return null;
      music.context = new Context();
      music.output = music.context.createGain();
      music.analyser = music.context.createAnalyser();
      music.analyser.fftSize = 2048;
      music.output.connect(music.analyser);
      music.analyser.connect(music.context.destination);
    }
    return music.context;
  }

  function manifest() {
    if (!music.manifestLoading) {
      music.manifestLoading = fetch(tunesFolder + 'tunes.json')
        .then(function (response) { return response.json(); })
        .then(function (list) { music.manifest = list; return list; });
    }
    return music.manifestLoading;
  }

  function load(slot) {
    if (!music.loading[slot]) {
      music.loading[slot] = manifest().then(function (list) {
        return fetch(tunesFolder + list.tunes[slot].file);
      }).then(function (response) {
        if (!response.ok) throw new Error(response.status + ' ' + response.url);
        return response.arrayBuffer();
      }).then(function (bytes) {
        return audio().decodeAudioData(bytes);
      }).then(function (buffer) {
        music.buffers[slot] = buffer;
        if (music.wanted === slot && !music.playing) startWanted();
        return buffer;
      }).catch(function (error) {
        console.log('tune ' + slot + ' could not be loaded: ' + error);
        music.loading[slot] = null;
      });
    }
    return music.loading[slot];
  }

  // The tunes not heard yet, one after the other, once the first one plays.
  var backgroundStarted = false;
  function loadTheRest() {
    if (backgroundStarted) return;
    backgroundStarted = true;
    manifest().then(function (list) {
      var slots = list.tunes.map(function (_, slot) { return slot; });
      return slots.reduce(function (done, slot) {
        return done.then(function () { return load(slot); });
      }, Promise.resolve());
    });
  }

  function startWanted() {
    var slot = music.wanted;
    if (!unlocked || slot < 0 || music.playing) return;
    var buffer = music.buffers[slot];
    if (!buffer) { load(slot); return; }  // it starts from its beginning when it arrives
    var context = audio();
    var tune = music.manifest.tunes[slot];
    var source = context.createBufferSource();
    source.buffer = buffer;
    source.loop = true;
    source.loopStart = tune.loopStart / tune.rate;
    source.loopEnd = tune.loopEnd / tune.rate;
    var gain = context.createGain();
    source.connect(gain);
    gain.connect(music.output);
    // A new tune follows the fade-out of the one before, as in the mixer.
    source.start(Math.max(context.currentTime, music.fadeEnds));
    music.playing = { source: source, gain: gain, slot: slot };
    music.started.push([slot, performance.now()]);
    loadTheRest();
  }

  function fadeOut() {
    music.wanted = -1;
    var playing = music.playing;
    if (!playing) {
      if (page.onMusic) page.onMusic();
      return;
    }
    music.playing = null;
    var now = music.context.currentTime;
    music.fadeEnds = now + 0.005;
    playing.gain.gain.setValueAtTime(1, now);
    playing.gain.gain.linearRampToValueAtTime(0, music.fadeEnds);
    playing.source.stop(music.fadeEnds);
    if (page.onMusic) page.onMusic();
  }

  function play(slot) {
    fadeOut();
    music.wanted = slot;
    load(slot);
    startWanted();
    if (page.onMusic) page.onMusic();
  }

  // The loudness of what the page plays now, 0 for silence: for the tests.
  function level() {
    if (!music.analyser) return 0;
    var samples = new Float32Array(music.analyser.fftSize);
    music.analyser.getFloatTimeDomainData(samples);
    var sum = 0;
    for (var n = 0; n < samples.length; n++) sum += samples[n] * samples[n];
    return Math.sqrt(sum / samples.length);
  }

  // The page calls this from its key presses and clicks: the first starts
  // the sound and the fullscreen asked for; a later one starts the sound if
  // the browser held it back (after a gamepad's button, say).
  function gesture() {
    var context = audio();
    if (context && context.state === 'suspended') context.resume();
    if (unlocked) return;
    unlocked = true;
    for (; fullscreenToggles > 0; fullscreenToggles--) toggleFullscreen();
    startWanted();
  }

  // ---- The save file's folder ------------------------------------------------
  // The game's working folder is kept in the browser's IndexedDB: read before
  // the game starts, written back after every save file the game writes
  // (the game writes a new file beside the old and renames it over it).
  var storage = {
    busy: false,
    again: false,
    waiting: [],
    syncs: 0,
    sync: function () {
      if (storage.busy) { storage.again = true; return; }
      storage.busy = true;
      FS.syncfs(false, function (error) {
        if (error) console.log('the save file could not be kept: ' + error);
        storage.busy = false;
        storage.syncs++;
        if (storage.again) { storage.again = false; storage.sync(); return; }
        storage.waiting.splice(0).forEach(function (resolve) { resolve(); });
      });
    },
    idle: function () {
      return storage.busy ? new Promise(function (resolve) { storage.waiting.push(resolve); })
                          : Promise.resolve();
    },
  };
  var folder = '/save';
  Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    FS.chdir(folder);
    addRunDependency('pellmora-save-folder');
    FS.syncfs(true, function (error) {
      if (error) console.log('the save file could not be read: ' + error);
      removeRunDependency('pellmora-save-folder');
    });
    var rename = FS.rename;
    FS.rename = function (from, to) {
      rename(from, to);
      var full = to.charAt(0) === '/' ? to : FS.cwd() + '/' + to;
      if (full.indexOf(folder + '/') === 0) storage.sync();
    };
  }]);

  // The title tune is fetched with the game, so that it can start at once.
  manifest().then(function () { load(0); });

  return {
    screen: screen,
    wait: wait,
    gameTime: gameTime,  // milliseconds, the hidden page's time left out
    timing: timing,
    poll: poll,
    key: function (code, key, down) { if (down) { if (!held[code]) keyDown(code, key); } else keyUp(code, key); },
    typeText: typeText,
    setTextEntry: setTextEntry,
    // What the browser tests watch: events not yet taken, the name entry.
    queued: function () { return queue.length; },
    textEntry: function () { return textEntry; },
    stick: stick,
    toggleFullscreen: toggleFullscreen,
    gesture: gesture,
    // The screen the game shows (shell/base/listener.h's GameScreen), for the page.
    shownScreen: 'title',
    screenShown: function (number) {
      var name = ['title', 'world', 'name-entry', 'game-over', 'ending'][number] || 'title';
      Module['pellmoraPlatform'].shownScreen = name;
      if (page.onScreen) page.onScreen(name);
    },
    // The page's buttons: the game's own switches, as its keys work them.
    musicSwitch: function () { Module['_page_music_switch'](); },
    musicOn: function () { return Module['_game_fact'](4) !== 0; },
    fullscreenSwitch: function () { Module['_page_fullscreen_switch'](); },
    ended: function (status) {
      fadeOut();
      if (page.onEnd) page.onEnd(status);
    },
    // A finished game that may enter the world Hall of Fame: its record,
    // the name typed into the game's own table (empty when none was) and
    // what its summary showed.
    gameEnded: function (record, name, world, pushes, moves) {
      window.dispatchEvent(new CustomEvent('pellmora-game-ended', {
        detail: { record: record, name: name, world: world, pushes: pushes, moves: moves },
      }));
    },
    music: { play: play, fadeOut: fadeOut, level: level, state: music },
    storage: storage,
    saveFolder: folder,
  };
})();
Module['pellmoraPlatform'] = PellmoraPlatform;
