// The page around the game: the picture at the largest whole scale that
// fits, on whole device pixels, the loading line, the "click or press a
// key" overlay that the browser's sound and fullscreen wait for, the
// fullscreen, music and keys buttons, buttons for the keys on touch screens
// labelled for the screen shown, the device's keyboard for the name entry,
// the keys panel, and the panel shown when the game has ended. The game itself is game.js (web/platform.js and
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
  // Every game pixel is the same whole number of device pixels, and the
  // picture's corner sits on a device pixel: then nothing is smoothed and
  // no row or column comes out thinner, whatever the device pixel ratio.
  // The heading and the legend give way when they would cost a scale step.
  var frame = document.getElementById('frame');
  var tools = document.getElementById('tools');
  var touchShown = false;
  // From the most chrome to the least: the first that reaches the best scale wins.
  var layouts = ['', 'no-heading', 'legend-beside', 'bare'];
  var layout = '';
  function useLayout(name) {
    if (layout) document.body.classList.remove(layout);
    layout = name;
    if (layout) document.body.classList.add(layout);
  }
  function scaleNow(ratio) {
    var fullscreen = document.fullscreenElement === stage;
    var width = stage.clientWidth - (fullscreen ? 0 : 16);
    var height = stage.clientHeight - (fullscreen ? 0 : 8);
    // Upright, the buttons go under the picture; on its side, beside it.
    var portrait = width <= height;
    if (touchShown) {
      if (portrait) height -= Math.max(pad.offsetHeight, actions.offsetHeight) + 16;
      else width -= pad.offsetWidth + actions.offsetWidth + 32;
    }
    return { scale: Math.floor(Math.min(width * ratio / 320, height * ratio / 256)), portrait: portrait };
  }
  // The browser places boxes in 64ths of a CSS pixel, and draws a picture
  // whose corner falls between device pixels with soft edges and a thinner
  // row or column. The corner goes to the nearest whole CSS pixel that is a
  // whole device pixel (at 2.625 every 8th is), or else the nearest 64th
  // that comes closest (a zoom of 110%).
  function snap(position, ratio) {
    var best = position, error = 1;
    function consider(at) {
      var off = Math.abs(at * ratio - Math.round(at * ratio));
      if (off < error - 1e-9) { best = at; error = off; }
    }
    var whole = Math.round(position);
    for (var step = 0; step <= 8; step++) { consider(whole - step); consider(whole + step); }
    if (error < 1e-9) return best;
    var from = Math.round(position * 64);
    for (step = 0; step <= 64 * 8; step++) { consider((from - step) / 64); consider((from + step) / 64); }
    return best;
  }
  // The game draws on a 320 x 256 canvas of its own; the page's canvas has
  // one pixel for each device pixel and shows it enlarged by whole pixels,
  // so the browser never resamples the picture.
  var picture = document.createElement('canvas');
  picture.width = 320;
  picture.height = 256;
  var shown = canvas.getContext('2d', { alpha: false });
  var scale = 1;
  function showRect(x, y, width, height) {
    shown.imageSmoothingEnabled = false;
    shown.drawImage(picture, x, y, width, height, x * scale, y * scale, width * scale, height * scale);
  }
  function fit() {
    var ratio = fittedRatio = window.devicePixelRatio || 1;
    var best = null, chosen = layouts[0];
    useLayout(layouts[layouts.length - 1]);
    var most = scaleNow(ratio).scale;
    for (var n = 0; n < layouts.length; n++) {
      useLayout(layouts[n]);
      best = scaleNow(ratio);
      if (best.scale >= most) { chosen = layouts[n]; break; }
    }
    if (layout !== chosen) useLayout(chosen);
    show(Math.max(1, best.scale), ratio, best.portrait);
    // In a tight window the page's buttons lie over the picture's corner,
    // faint until pointed at: a scale step costs more.
    var frameBox = frame.getBoundingClientRect(), toolsBox = tools.getBoundingClientRect();
    tools.classList.toggle('over-picture', frameBox.right > toolsBox.left && frameBox.top < toolsBox.bottom);
    document.body.dataset.scale = scale;
    document.body.dataset.ratio = ratio;
  }
  function show(newScale, ratio, portrait) {
    scale = newScale;
    if (canvas.width !== 320 * scale) {
      canvas.width = 320 * scale;
      canvas.height = 256 * scale;
      shown = canvas.getContext('2d', { alpha: false });
      showRect(0, 0, 320, 256);
    }
    // The frame holds the picture's place in the layout; the canvas itself
    // is placed on the viewport, where the browser takes its corner as given.
    // The browser keeps sizes in 64ths of a CSS pixel, which at 2.625 come
    // a fraction short of the device pixels, and a column slips. A transform
    // is exact: the canvas is as many CSS pixels wide as it has pixels, and
    // shrunk by the ratio.
    frame.style.width = 320 * scale / ratio + 'px';
    frame.style.height = 256 * scale / ratio + 'px';
    canvas.style.width = 320 * scale + 'px';
    canvas.style.height = 256 * scale + 'px';
    canvas.style.transform = 'scale(' + 1 / ratio + ')';
    stage.classList.toggle('portrait', touchShown && portrait);
    var box = frame.getBoundingClientRect();
    canvas.style.left = snap(box.left, ratio) + 'px';
    canvas.style.top = snap(box.top, ratio) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // A zoom or a move to another monitor changes the ratio, not always the size.
  var ratioQuery = null;
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener('change', ratioChanged);
    ratioQuery = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    ratioQuery.addEventListener('change', ratioChanged);
  }
  function ratioChanged() {
    watchRatio();
    fit();
  }
  if (window.matchMedia) watchRatio();
  // Not every change reaches the query (an emulated ratio does not): a
  // cheap look twice a second catches the rest.
  var fittedRatio = window.devicePixelRatio || 1;
  setInterval(function () {
    if ((window.devicePixelRatio || 1) !== fittedRatio) ratioChanged();
  }, 500);

  // ---- Touch buttons --------------------------------------------------------
  function showTouch() {
    if (touchShown) return;
    touchShown = true;
    overlay.firstElementChild.textContent = 'Tap to play';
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
      if (openPanel()) return;  // a panel over the picture holds the game's keys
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

  // ---- The screen shown -----------------------------------------------------------
  // The game tells which screen it shows; each touch button says what its
  // key does there, and stands only where the key does something. The name
  // entry takes the device's keyboard and Return alone: a letter's button
  // would type its letter.
  var actionButtons = Array.prototype.slice.call(actions.querySelectorAll('button'));
  function screenShown(screen) {
    var field = screen.replace(/-(.)/g, function (_, letter) { return letter.toUpperCase(); });
    actionButtons.forEach(function (button) {
      var label = button.dataset[field];
      button.classList.toggle('unused', !label);
      if (label) button.textContent = label;
    });
    pad.classList.toggle('unused', screen !== 'world');
    document.body.dataset.screen = screen;
  }
  screenShown('title');

  // ---- The first gesture ------------------------------------------------------
  // The browser lets a page play sound and go fullscreen only after a key
  // press or a click; that first one only starts them and is not a key of
  // the game.
  var swallowed = null;
  function start(event) {
    if (overlay.hidden) return false;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (event.code === 'Escape' && window.PellmoraWatch && PellmoraWatch.stopBeforeStart()) return true;
    overlay.hidden = true;
    if (platform()) platform().gesture();
    return true;
  }
  window.addEventListener('keydown', function (event) {
    var typing = event.getModifierState && event.getModifierState('AltGraph');
    if ((!typing && (event.ctrlKey || event.metaKey || event.altKey)) || /^F\d+$/.test(event.code)) return;
    if (platform()) platform().gesture();
    var panel = openPanel();
    if (panel) panelKey(panel, event);
    else if (start(event)) swallowed = event.code;
    else if (tools.contains(document.activeElement)) toolKey(event);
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

  // ---- The keyboard on the page's panels and buttons -----------------------------
  // An open panel takes every key, and none reaches the game: Tab moves
  // between its buttons, Return or Space presses the one with the focus,
  // Escape closes it where it can be closed.
  var legend = document.getElementById('legend');
  legend.querySelector('.legend-text').innerHTML = document.getElementById('keys').innerHTML;
  function openPanel() {
    if (!thanks.hidden) return thanks;
    if (!legend.hidden) return legend;
    return null;
  }
  function panelKey(panel, event) {
    event.stopImmediatePropagation();
    event.preventDefault();
    var buttons = Array.prototype.slice.call(panel.querySelectorAll('button'));
    var at = buttons.indexOf(document.activeElement);
    if (event.code === 'Tab') {
      buttons[(at + (event.shiftKey ? buttons.length - 1 : 1) + buttons.length) % buttons.length].focus();
    } else if (event.code === 'Escape') {
      if (panel === legend) closeLegend();
    } else if (/^(Enter|NumpadEnter|Space)$/.test(event.code) && !event.repeat) {
      (at >= 0 ? buttons[at] : buttons[0]).click();
    }
  }
  // A button of the page with the focus takes Return, Space and Tab; Escape
  // hands the keyboard back to the game, and any other key goes to the game.
  function toolKey(event) {
    if (/^(Enter|NumpadEnter|Space|Tab)$/.test(event.code)) {
      event.stopImmediatePropagation();  // the browser presses the button or moves on
    } else {
      document.activeElement.blur();
      if (event.code === 'Escape') {
        event.stopImmediatePropagation();
        event.preventDefault();
      }
    }
  }
  // A button pressed with the mouse or a finger gives the keyboard back.
  tools.addEventListener('click', function (event) {
    if (event.detail > 0 && tools.contains(document.activeElement)) document.activeElement.blur();
  });

  // Opened from the keyboard, the panel gives the focus back to its button.
  var legendOpener = null;
  function openLegend(opener) {
    legendOpener = opener;
    legend.hidden = false;
    document.getElementById('close-legend').focus();
  }
  function closeLegend() {
    if (legend.contains(document.activeElement)) document.activeElement.blur();
    legend.hidden = true;
    if (legendOpener) legendOpener.focus();
  }
  document.getElementById('show-legend').addEventListener('click', function (event) {
    if (legend.hidden) openLegend(event.detail === 0 ? this : null);
    else closeLegend();
  });
  document.getElementById('close-legend').addEventListener('click', closeLegend);

  // ---- Fullscreen and music ---------------------------------------------------
  // The game's own switches, as keypad Enter and `m` work them, but called
  // directly: the name entry would take those keys as its own.
  var soundButton = document.getElementById('sound-button');
  var running = function () { return platform() && Module.calledRun; };
  function showMusic() {
    if (running()) soundButton.setAttribute('aria-pressed', platform().musicOn() ? 'true' : 'false');
  }
  document.getElementById('fullscreen-button').addEventListener('click', function () {
    if (!running()) return;
    platform().gesture();
    platform().fullscreenSwitch();
  });
  soundButton.addEventListener('click', function () {
    if (!running()) return;
    platform().gesture();
    platform().musicSwitch();
    showMusic();
  });

  // ---- The end ------------------------------------------------------------------
  document.getElementById('again').addEventListener('click', function () {
    var storage = platform() && platform().storage;
    (storage ? storage.idle() : Promise.resolve()).then(function () { location.reload(); });
  });

  function ended() {
    overlay.hidden = true;
    status.hidden = true;
    legend.hidden = true;
    thanks.hidden = false;
    document.getElementById('again').focus();
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
  }

  // ---- The game -----------------------------------------------------------------
  window.Module = {
    pellmora: {
      canvas: picture,
      onPush: showRect,
      stage: stage,
      tunes: 'tunes/',
      onFirstFrame: function () {
        status.hidden = true;
        overlay.hidden = false;
      },
      onTextEntry: textEntry,
      onEnd: ended,
      onGamepadButton: gamepadButton,
      // Told as a tune starts or fades, before the game has set its switch.
      onScreen: screenShown,
      onMusic: function () { Promise.resolve().then(showMusic); },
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
