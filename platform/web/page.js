// The page around the game: the picture at the largest whole scale that
// fits, the loading line, the "click or press a key" overlay that the
// browser's sound and fullscreen wait for, buttons for the keys on touch
// screens, the device's keyboard for the name entry, and the panel shown
// when the game has ended. The game itself is game.js (web/platform.js and
// the compiled program).
(function () {
  'use strict';
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('screen');
  var overlay = document.getElementById('overlay');
  var thanks = document.getElementById('thanks');
  var status = document.getElementById('status');
  var pad = document.getElementById('pad');
  var actions = document.getElementById('actions');
  var typing = document.getElementById('typing');
  var platform = function () { return window.Module && Module.pellmoraPlatform; };

  // ---- Scale ----------------------------------------------------------------
  var touchShown = false;
  function fit() {
    var fullscreen = document.fullscreenElement === stage;
    var width = stage.clientWidth - (fullscreen ? 0 : 16);
    var height = stage.clientHeight - (fullscreen ? 0 : 8);
    if (touchShown) {
      if (width > height) width -= pad.offsetWidth + actions.offsetWidth + 32;
      else height -= Math.max(pad.offsetHeight, actions.offsetHeight) + 16;
    }
    // Whole device pixels for each of the game's pixels, so none is smoothed.
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.max(1, Math.floor(Math.min(width * ratio / 320, height * ratio / 256)));
    canvas.style.width = 320 * scale / ratio + 'px';
    canvas.style.height = 256 * scale / ratio + 'px';
    stage.classList.toggle('portrait', touchShown && width <= height);
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);

  // ---- Touch buttons --------------------------------------------------------
  function showTouch() {
    if (touchShown) return;
    touchShown = true;
    document.body.classList.add('touch-screen');
    pad.hidden = false;
    actions.hidden = false;
    fit();
  }
  pad.hidden = true;
  actions.hidden = true;
  if (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches) showTouch();
  window.addEventListener('touchstart', showTouch, { passive: true });

  Array.prototype.forEach.call(document.querySelectorAll('.touch button'), function (button) {
    var code = button.dataset.code;
    var key = button.dataset.key || '';
    function release() {
      if (!button.classList.contains('down-now')) return;
      button.classList.remove('down-now');
      if (platform()) platform().key(code, key, false);
    }
    button.addEventListener('pointerdown', function (event) {
      event.preventDefault();
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      button.classList.add('down-now');
      if (platform()) platform().key(code, key, true);
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  });

  // ---- The device's keyboard for the name entry ---------------------------------
  // The hidden field always holds one character, so that the keyboard's
  // delete key has something to delete.
  var filler = '_';
  function refill() {
    typing.value = filler;
    typing.setSelectionRange(1, 1);
  }
  typing.addEventListener('input', function () {
    var value = typing.value;
    if (platform()) {
      if (value.length === 0) {
        platform().key('Backspace', 'Backspace', true);
        platform().key('Backspace', 'Backspace', false);
      } else if (value.length > 1) {
        platform().typeText(value.slice(1));
      }
    }
    refill();
  });
  function textEntry(on) {
    if (!touchShown) return;  // a hardware keyboard types into the page as it is
    if (on) {
      refill();
      typing.focus();
    } else {
      typing.blur();
    }
  }

  // ---- The first gesture ------------------------------------------------------
  // The browser lets a page play sound and go fullscreen only after a key
  // press or a click; that first one only starts them and is not a key of
  // the game.
  var swallowed = null;
  function start(event) {
    if (overlay.hidden) return false;
    event.preventDefault();
    event.stopImmediatePropagation();
    overlay.hidden = true;
    if (platform()) platform().gesture();
    return true;
  }
  window.addEventListener('keydown', function (event) {
    var typing = event.getModifierState && event.getModifierState('AltGraph');
    if ((!typing && (event.ctrlKey || event.metaKey || event.altKey)) || /^F\d+$/.test(event.code)) return;
    if (start(event)) swallowed = event.code;
    else if (platform()) platform().gesture();
  }, true);
  // A gamepad's button reaches the game as it is; the page only starts the
  // sound, where the browser allows it.
  function gamepadButton() {
    overlay.hidden = true;
    if (platform()) platform().gesture();
  }
  window.addEventListener('keyup', function (event) {
    if (event.code !== swallowed) return;
    swallowed = null;
    event.preventDefault();
    event.stopImmediatePropagation();
  }, true);
  window.addEventListener('pointerdown', function (event) {
    if (!start(event) && platform()) platform().gesture();
  }, true);

  // ---- The end ------------------------------------------------------------------
  document.getElementById('again').addEventListener('click', function () {
    var storage = platform() && platform().storage;
    (storage ? storage.idle() : Promise.resolve()).then(function () { location.reload(); });
  });

  function ended() {
    overlay.hidden = true;
    status.hidden = true;
    thanks.hidden = false;
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  }

  // ---- The game -----------------------------------------------------------------
  window.Module = {
    pellmora: {
      canvas: canvas,
      stage: stage,
      tunes: 'tunes/',
      onFirstFrame: function () {
        status.hidden = true;
        overlay.hidden = false;
      },
      onTextEntry: textEntry,
      onEnd: ended,
      onGamepadButton: gamepadButton,
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      overlay.hidden = true;
      status.hidden = false;
      status.textContent = 'The game stopped: ' + what;
    },
  };
  fit();
})();
