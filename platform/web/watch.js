// Watching a recorded game in the page: "Watch" on every row of the world
// Hall of Fame, a record file opened from the device (the text the desktop
// keeps in Pellmora2.records/), and the player's own last game saved as such
// a file. The game checks a record by its own rules (watch_web.cpp) before
// anything starts. The record then goes in the tab's session storage to a
// fresh load of the page, whose game plays it through its own flow from the
// title; when the watched game ends or the viewer stops it, the page loads
// again and shows the title. A fresh load starts the game anew as nothing
// else can, keeps the page's address as it is (one page to cache, one to
// link to), and lets a check or a fetch that fails say so on the page the
// player is on, with nothing given up. Nothing of the player's is written
// while watching: the game keeps its save file, and this file writes only
// the session storage.
(function () {
  'use strict';
  var handoverKey = 'pellmora2.watch';     // the record the next load plays
  var lastGameKey = 'pellmora2.lastGame';  // the player's last finished game in this tab
  var longestFile = 200000;                // bytes; a whole game's record is under 70 KB
  var platform = function () { return window.Module && Module.pellmoraPlatform; };
  var running = function () { return platform() && Module.calledRun; };
  var overlay = document.getElementById('overlay');
  var status = document.getElementById('status');
  var label = document.getElementById('watch-label');

  var element = PellmoraWorldTable.element;  // world_table.js, loaded before this file
  function session(key, value) {
    try {
      if (value === undefined) return JSON.parse(sessionStorage.getItem(key) || 'null');
      sessionStorage.setItem(key, JSON.stringify(value));
      return true;
    } catch (error) {
      return value === undefined ? null : false;
    }
  }
  function figures(game) {
    return 'world ' + game.world + ', ' + game.pushes + (game.pushes === 1 ? ' push, ' : ' pushes, ') +
           game.moves + (game.moves === 1 ? ' move' : ' moves');
  }
  var whoseGame = function (game) { return game.file ? 'the game in ' + game.name : game.name + '\u2019s game'; };

  // ---- The record this load plays, taken once: a reload shows the title ----
  var watched = session(handoverKey);
  try { sessionStorage.removeItem(handoverKey); } catch (error) { /* nothing was kept */ }
  if (!watched || typeof watched.record !== 'string') watched = null;

  // ---- The game's side (watch_web.cpp) --------------------------------------
  var answer = null;
  var summary = null;
  var programEnded = false;
  var bridge = Module.pellmoraWatch = {
    watching: watched !== null,
    text: watched ? watched.record : '',
    name: watched ? watched.name : '',
    checked: function (ok, reason, where, unreadable, world, pushes, moves) {
      answer = { ok: ok !== 0, reason: reason, where: where, unreadable: unreadable !== 0, world: world,
                 pushes: pushes, moves: moves };
    },
    // The watched game starts once the viewer has pressed a key or clicked.
    ready: function () { return overlay.hidden; },
    ended: function (world, pushes, moves) {
      summary = { world: world, pushes: pushes, moves: moves };
      showLabel();
    },
  };

  // Whether `text` is a whole game of these worlds, by the game's rules:
  // { ok, reason, where, unreadable, world, pushes, moves }.
  function check(text) {
    bridge.text = text;
    answer = null;
    Module._page_check_record();
    return answer;
  }
  function refusal(result) {
    return result.unreadable ? 'This is not a game record: ' + result.reason + ' (at byte ' + result.where + ').'
                             : 'This record is not a whole game of these worlds: ' + result.reason +
                               ' (at event ' + (result.where + 1) + ').';
  }

  // ---- The panel: a question or a message over the picture ------------------
  var panel = element('div', { id: 'watch-panel', class: 'panel world-panel', role: 'dialog',
                               'aria-label': 'Watch a game' });
  panel.hidden = true;
  var panelText = element('p', { 'aria-live': 'polite' });
  var yes = element('button', { type: 'button', id: 'watch-yes' });
  var no = element('button', { type: 'button', id: 'watch-no' });
  panel.appendChild(element('h2', {}, 'Watch a game'));
  panel.appendChild(panelText);
  panel.appendChild(yes);
  panel.appendChild(no);
  var onYes = null;
  function ask(text, yesText, noText, then) {
    var table = document.getElementById('world-table');
    if (table) table.hidden = true;
    panelText.textContent = text;
    yes.textContent = yesText || '';
    yes.hidden = !yesText;
    no.textContent = noText;
    onYes = then || null;
    panel.hidden = false;
    (yesText ? yes : no).focus();
  }
  function tell(text) { ask(text, '', 'Close'); }
  function closePanel() {
    panel.hidden = true;
    onYes = null;
    if (panel.contains(document.activeElement)) document.activeElement.blur();
  }
  yes.addEventListener('click', function () {
    var then = onYes;
    closePanel();
    if (then) then();
  });
  no.addEventListener('click', closePanel);
  // While it is open no key reaches the game; Escape closes it.
  PellmoraWorldTable.keepKeys(panel, closePanel);

  // ---- Starting ----------------------------------------------------------------
  // `game`: { record, name, world, pushes, moves, file }. A game in progress
  // is given up only when the player says so.
  function watch(game) {
    if (!running()) {
      tell('The game is still loading; try again in a moment.');
      return;
    }
    var result = check(game.record);
    if (!result.ok) {
      tell(refusal(result));
      return;
    }
    game.world = result.world;
    game.pushes = result.pushes;
    game.moves = result.moves;
    var screen = platform().shownScreen;
    var whose = whoseGame(game);
    if (bridge.watching || programEnded || screen === 'title') {
      load(game);
    } else if (screen === 'game-over') {
      ask('Leave your game\u2019s summary and watch ' + whose + '?', 'Watch', 'Stay', function () { load(game); });
    } else {
      ask('Your game is still going. Give it up and watch ' + whose + '?', 'Give it up and watch', 'Go on playing',
          function () { load(game); });
    }
  }
  function load(game) {
    if (!session(handoverKey, game)) {
      tell('This browser keeps nothing for the next load of the page here, so watching cannot start.');
      return;
    }
    // A save file on its way to the browser's storage gets there first.
    var storage = platform() && platform().storage;
    (storage ? storage.idle() : Promise.resolve()).then(function () { location.reload(); });
  }

  // A game of the world Hall of Fame: its record from the server.
  function watchEntry(entry) {
    ask('Fetching ' + entry.name + '\u2019s game\u2026', '', 'Cancel');
    var asked = panelText.textContent;
    fetch('api/games/' + encodeURIComponent(entry.id)).then(function (response) {
      return response.json().catch(function () { return {}; }).then(function (body) {
        if (response.status === 404) throw new Error('This game is no longer in the world Hall of Fame.');
        if (!response.ok) throw new Error('The world Hall of Fame is busy; try again in a moment.');
        if (typeof body.record !== 'string') throw new Error('The world Hall of Fame sent no record of this game.');
        return body;
      });
    }, function () {
      throw new Error('Watching other players\u2019 games needs the network, and the world Hall of Fame ' +
                      'cannot be reached now.');
    }).then(function (body) {
      if (panel.hidden || panelText.textContent !== asked) return;  // cancelled meanwhile
      closePanel();
      watch({ record: body.record, name: body.name, world: body.world, pushes: body.pushes, moves: body.moves,
              file: false });
    }).catch(function (error) {
      if (!panel.hidden && panelText.textContent === asked) tell(error.message);
    });
  }

  // A record file from the device.
  var fileInput = element('input', { type: 'file', id: 'watch-file', accept: '.txt,text/plain', hidden: '' });
  fileInput.addEventListener('change', function () {
    var file = fileInput.files && fileInput.files[0];
    fileInput.value = '';
    if (!file) return;
    var name = file.name.replace(/\.txt$/i, '').slice(0, 60);
    if (file.size > longestFile) {
      tell(file.name + ' is not a game record: it is longer than any game\u2019s.');
      return;
    }
    file.text().then(function (text) {
      watch({ record: text, name: name, file: true });
    }, function () {
      tell(file.name + ' could not be read.');
    });
  });

  // ---- The player's own last game, as a file ------------------------------------
  window.addEventListener('pellmora-game-ended', function (event) {
    if (event.detail.opened) return;  // a file's game, offered from here
    session(lastGameKey, { record: event.detail.record, name: event.detail.name, world: event.detail.world,
                           pushes: event.detail.pushes, moves: event.detail.moves, at: Date.now() });
    if (saveButton) saveButton.disabled = false;
  });
  // Named as the desktop names its records: date, result and the typed name.
  function fileName(game) {
    var at = new Date(game.at);
    var two = function (n) { return String(n).padStart(2, '0'); };
    var name = (game.name || '').replace(/[^A-Za-z0-9.]/g, '-');
    return at.getFullYear() + '-' + two(at.getMonth() + 1) + '-' + two(at.getDate()) + '_' + two(at.getHours()) +
           '-' + two(at.getMinutes()) + '-' + two(at.getSeconds()) + '_world-' + two(game.world) + '_' +
           game.pushes + '-pushes_' + game.moves + '-moves' + (name ? '_' + name : '') + '.txt';
  }
  function saveLastGame() {
    var game = session(lastGameKey);
    if (!game) return;
    var link = element('a', { href: URL.createObjectURL(new Blob([game.record], { type: 'text/plain' })),
                              download: fileName(game) });
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  // ---- The buttons in the world Hall of Fame's panel ----------------------------
  var saveButton = null;
  function place() {
    var frame = document.getElementById('frame') || document.body;
    frame.appendChild(panel);
    document.body.appendChild(fileInput);
    var table = document.getElementById('world-table');
    if (!table) return;
    var records = element('p', { class: 'records' });
    var open = element('button', { type: 'button', id: 'watch-open-file' }, 'Watch a record file\u2026');
    saveButton = element('button', { type: 'button', id: 'watch-save-last' }, 'Save your last game as a file');
    saveButton.disabled = !session(lastGameKey);
    open.addEventListener('click', function () { fileInput.click(); });
    saveButton.addEventListener('click', saveLastGame);
    records.appendChild(open);
    records.appendChild(saveButton);
    table.insertBefore(records, table.lastElementChild);
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', place);
  else place();

  // ---- While watching -------------------------------------------------------------
  // The label beside the picture says whose game it is, the speed and the
  // pause; a file's game can be sent to the world Hall of Fame from there.
  var state = 0;
  var what = element('span', { id: 'watch-what' });
  label.appendChild(what);
  var sendButton = element('button', { type: 'button', id: 'watch-send' }, 'Send to the world Hall of Fame');
  sendButton.addEventListener('click', function () {
    sendButton.blur();
    // The world Hall of Fame's own offer, as after a game of the player's.
    window.dispatchEvent(new CustomEvent('pellmora-game-ended', {
      detail: { record: watched.record, name: nameInFile(watched.name), world: watched.world,
                pushes: watched.pushes, moves: watched.moves, opened: true },
    }));
  });
  // The name the desktop put at the end of a record's file name, if any.
  function nameInFile(base) {
    var found = /_\d+-moves_([A-Za-z.-]{1,9})(?:_\d+)?$/.exec(base);
    return found ? found[1] : '';
  }
  function showLabel() {
    var whose = whoseGame(watched);
    var text;
    if (summary) {
      text = 'The end of ' + whose + ': ' + figures(summary) + ' \u00b7 Esc goes back to the title';
    } else {
      var speed = state & 7;
      text = 'Watching ' + whose + ': ' + figures(watched) +
             (speed ? ' \u00b7 ' + speed + 'x' + (state & 8 ? ' \u00b7 paused' : '') : '');
    }
    if (what.textContent !== text) what.textContent = text;
    if (watched.file && !sendButton.parentNode) label.appendChild(sendButton);
  }
  if (watched) {
    document.body.classList.add('watching');
    label.hidden = false;
    showLabel();
    overlay.firstElementChild.textContent = (document.body.classList.contains('touch-screen') ? 'Tap' : 'Click or press a key') +
                                            ' to watch ' + whoseGame(watched);
    overlay.hidden = false;
    status.hidden = true;
    var pellmora = Module.pellmora;
    // The touch buttons pause, speed up and stop.
    var screenShown = pellmora.onScreen;
    pellmora.onScreen = function () { screenShown('watching'); };
    screenShown('watching');
    pellmora.onFirstFrame = function () { status.hidden = true; };
    pellmora.onEnd = function () {
      programEnded = true;
      location.reload();
    };
    setInterval(function () {
      if (!running()) return;
      var now = Module._page_watch_state();
      if (now !== state) {
        state = now;
        showLabel();
      }
    }, 200);
    window.dispatchEvent(new Event('resize'));  // the label takes its line from the picture's room
  } else {
    var pageEnded = Module.pellmora.onEnd;
    Module.pellmora.onEnd = function (code) {
      programEnded = true;
      pageEnded(code);
    };
  }

  window.PellmoraWatch = {
    entry: watchEntry,
    watch: watch,
    check: function (text) { return running() ? check(text) : null; },
    cell: function (entry) {
      var cell = element('td');
      var button = element('button', { type: 'button', class: 'watch',
                                       'aria-label': 'Watch ' + entry.name + '\u2019s game' }, 'Watch');
      button.addEventListener('click', function () { watchEntry(entry); });
      cell.appendChild(button);
      return cell;
    },
    // For the tests: what is watched, the speed and pause, the summary.
    watched: function () { return watched; },
    state: function () { return state; },
    summary: function () { return summary; },
    // Escape before the watched game has started stops it as it would later:
    // back to the title, with nothing of the record kept.
    stopBeforeStart: function () {
      if (!watched || overlay.hidden) return false;
      programEnded = true;
      location.reload();
      return true;
    },
  };
})();
