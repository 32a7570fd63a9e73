// The world Hall of Fame in the page: every finished game that started at
// world 1 is offered to it with a name, sent to the server that serves the
// page (which plays the game again to learn its result), and kept in the
// page's storage until the server has it, so that no finished game is lost
// when the network or the server is away. A panel shows the top 100 and the
// player's own entries. Names always go in as text, never as markup. While a
// panel of this file is open the game gets no keys.
(function () {
  'use strict';
  var waitingKey = 'pellmora2.worldTable.waiting';  // games not yet taken by the server
  var mineKey = 'pellmora2.worldTable.mine';        // ids of the entries sent from here
  var retryMs = 30000;

  // ---- Storage ----------------------------------------------------------------
  function load(key) {
    try {
      var value = JSON.parse(localStorage.getItem(key) || '[]');
      return Array.isArray(value) ? value : [];
    } catch (error) {
      return [];
    }
  }
  function store(key, list) {
    try {
      localStorage.setItem(key, JSON.stringify(list));
    } catch (error) {
      // A full or refused storage keeps the list in memory for this visit.
    }
  }

  // The name entry's characters, less digits (which it does not take) and
  // the characters a name may never hold; the full stop of "Mr.Enter" too.
  // The server checks names exactly; this only catches the obvious early.
  function nameProblem(name) {
    var length = Array.from(name).length;
    if (length < 1 || length > 9) return 'A name has 1 to 9 characters.';
    if (/[\u0000-\u001f\u007f0-9<>&"']/.test(name)) return 'Digits, quotes and < > & cannot be part of a name.';
    return '';
  }

  // ---- Elements -----------------------------------------------------------------
  function element(tag, attributes, text) {
    var node = document.createElement(tag);
    Object.keys(attributes || {}).forEach(function (name) { node.setAttribute(name, attributes[name]); });
    if (text !== undefined) node.textContent = text;
    return node;
  }

  var button = element('button', { type: 'button', id: 'world-table-open', title: 'World Hall of Fame',
                                   'aria-label': 'World Hall of Fame' }, '\u2605');
  var status = element('p', { id: 'world-table-status', 'aria-live': 'polite' });
  var panel = element('div', { id: 'world-table', class: 'panel world-panel', role: 'dialog',
                               'aria-label': 'World Hall of Fame' });
  panel.hidden = true;
  var offer = element('form', { id: 'world-offer', class: 'panel world-panel', role: 'dialog',
                                'aria-label': 'Send this game to the world Hall of Fame' });
  offer.hidden = true;

  // The button stands with the page's own buttons in the corner; the line
  // that tells how a send went, under them.
  function place() {
    var tools = document.getElementById('tools');
    if (tools) tools.insertBefore(button, tools.firstChild);
    else document.body.appendChild(button);
    document.body.appendChild(status);
    var frame = document.getElementById('frame') || document.body;
    frame.appendChild(panel);
    frame.appendChild(offer);
  }

  // ---- Keys ---------------------------------------------------------------------
  // An open panel takes every key: Escape closes it, the rest go to its
  // fields and buttons, none to the game. A key aimed elsewhere stops before
  // it reaches anything; one inside the panel stops at the panel. The
  // panels: the table, the offer, and those other files of the page give
  // here (keepKeys), each with how it closes.
  var panels = [];
  function keepKeys(which, closeIt) {
    panels.push({ element: which, close: closeIt });
    which.addEventListener('keydown', inside);
    which.addEventListener('keyup', inside);
  }
  function openPanel() {
    for (var i = 0; i < panels.length; i++) if (!panels[i].element.hidden) return panels[i];
    return null;
  }
  function take(event, open) {
    if (event.type === 'keydown' && event.key === 'Escape') {
      event.preventDefault();
      open.close();
    }
  }
  function shield(event) {
    var open = openPanel();
    if (!open || open.element.contains(event.target)) return;
    event.stopImmediatePropagation();
    take(event, open);
  }
  window.addEventListener('keydown', shield, true);
  window.addEventListener('keyup', shield, true);
  function inside(event) {
    var open = openPanel();
    if (!open) return;
    event.stopPropagation();
    take(event, open);
  }
  [panel, offer].forEach(function (which) {
    keepKeys(which, function () { close(which); });
  });

  // The keys go back to the game, not to the corner's button.
  function close(which) {
    which.hidden = true;
    if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  }

  // ---- Sending --------------------------------------------------------------------
  var sending = false;
  var timer = null;

  var sayTimer = null;
  function say(text) {
    status.textContent = text;
    clearTimeout(sayTimer);
    sayTimer = setTimeout(function () { status.textContent = ''; }, 12000);
  }

  // Sends the waiting games one after another; what the server has taken or
  // refused for good leaves the list, the rest waits for the next try.
  function sendWaiting() {
    if (sending) return Promise.resolve();
    var waiting = load(waitingKey);
    if (waiting.length === 0) return Promise.resolve();
    sending = true;
    var game = waiting[0];
    return fetch('api/games', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify({ name: game.name, record: game.record }),
    }).then(function (response) {
      return response.json().catch(function () { return {}; }).then(function (body) {
        return { status: response.status, body: body };
      });
    }).then(function (answer) {
      sending = false;
      var taken = answer.status === 201 ? answer.body : answer.status === 409 ? answer.body.entry : null;
      var retry = answer.status >= 500 || answer.status === 429 || answer.status === 408;
      if (!taken && retry) return later('The world Hall of Fame is busy; your game waits to be sent.');
      store(waitingKey, load(waitingKey).filter(function (other) { return other.record !== game.record; }));
      if (taken) {
        var mine = load(mineKey);
        if (mine.indexOf(taken.id) < 0) mine.push(taken.id);
        store(mineKey, mine);
        say(answer.status === 201 ? game.name + ' is number ' + taken.rank + ' in the world Hall of Fame.'
                                  : 'This game is already in the world Hall of Fame, number ' + taken.rank + '.');
      } else {
        say('The world Hall of Fame refused the game: ' + (answer.body.message || 'status ' + answer.status));
      }
      return sendWaiting();
    }, function () {
      sending = false;
      return later('Offline: your game waits here and is sent to the world Hall of Fame when the network is back.');
    });
  }

  function later(text) {
    say(text);
    if (timer === null) {
      timer = setTimeout(function () { timer = null; sendWaiting(); }, retryMs);
    }
  }
  window.addEventListener('online', function () { sendWaiting(); });

  // ---- The offer after game over --------------------------------------------------
  var offered = null;
  var nameField = element('input', { id: 'world-offer-name', type: 'text', maxlength: '9', autocomplete: 'off',
                                     spellcheck: 'false', 'aria-label': 'Your name' });
  var offerText = element('p');
  var offerProblem = element('p', { class: 'problem', 'aria-live': 'polite' });
  var sendButton = element('button', { type: 'submit' }, 'Send');
  var skipButton = element('button', { type: 'button' }, 'Not now');
  offer.appendChild(element('h2', {}, 'World Hall of Fame'));
  offer.appendChild(offerText);
  offer.appendChild(nameField);
  offer.appendChild(offerProblem);
  offer.appendChild(sendButton);
  offer.appendChild(skipButton);

  window.addEventListener('pellmora-game-ended', function (event) {
    offered = event.detail;
    offerText.textContent = 'World ' + offered.world + ', ' + offered.pushes + ' pushes, ' + offered.moves +
                            ' moves. Send this game, under your name?' +
                            (navigator.onLine ? '' : ' You are offline: it waits here until the network is back.');
    nameField.value = offered.name || '';
    offerProblem.textContent = '';
    panel.hidden = true;
    offer.hidden = false;
    nameField.focus();
  });
  offer.addEventListener('submit', function (event) {
    event.preventDefault();
    var name = nameField.value;
    var problem = nameProblem(name);
    if (problem) {
      offerProblem.textContent = problem;
      return;
    }
    var waiting = load(waitingKey);
    waiting.push({ name: name, record: offered.record, world: offered.world, pushes: offered.pushes,
                   moves: offered.moves });
    store(waitingKey, waiting);
    offer.hidden = true;
    say('Sending ' + name + '\u2019s game\u2026');
    sendWaiting();
  });
  skipButton.addEventListener('click', function () { close(offer); });

  // ---- The table ------------------------------------------------------------------
  var tableBody = element('tbody');
  var mineBody = element('tbody');
  var tableNote = element('p', { class: 'note', 'aria-live': 'polite' });
  function tableOf(body, caption) {
    var table = element('table');
    table.appendChild(element('caption', {}, caption));
    var head = element('tr');
    ['#', 'Name', 'World', 'Pushes', 'Moves'].forEach(function (title) { head.appendChild(element('th', {}, title)); });
    var thead = element('thead');
    thead.appendChild(head);
    table.appendChild(thead);
    table.appendChild(body);
    return table;
  }
  var closeButton = element('button', { type: 'button' }, 'Close');
  panel.appendChild(element('h2', {}, 'World Hall of Fame'));
  panel.appendChild(tableNote);
  panel.appendChild(tableOf(mineBody, 'Your games'));
  panel.appendChild(tableOf(tableBody, 'The best 100'));
  panel.appendChild(closeButton);
  closeButton.addEventListener('click', function () { close(panel); });

  function row(entry) {
    var tr = element('tr');
    [entry.rank, entry.name, entry.world, entry.pushes, entry.moves].forEach(function (value) {
      tr.appendChild(element('td', {}, String(value)));  // text, never markup
    });
    if (window.PellmoraWatch) tr.appendChild(PellmoraWatch.cell(entry));  // watch.js
    return tr;
  }
  function fill(body, entries) {
    body.textContent = '';
    entries.forEach(function (entry) { body.appendChild(row(entry)); });
  }
  function json(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error('status ' + response.status);
      return response.json();
    });
  }

  function showTable() {
    offer.hidden = true;
    panel.hidden = false;
    closeButton.focus();
    var waiting = load(waitingKey).length;
    tableNote.textContent = 'Loading\u2026';
    sendWaiting().then(function () {
      return json('api/table?page=1&per_page=100');
    }).then(function (table) {
      fill(tableBody, table.entries);
      tableNote.textContent = table.total + (table.total === 1 ? ' game' : ' games') + ' in the world Hall of Fame.' +
                              (waiting > 0 ? ' ' + waiting + ' of yours wait to be sent.' : '');
      return Promise.all(load(mineKey).map(function (id) {
        return json('api/games/' + encodeURIComponent(id)).catch(function () { return null; });
      }));
    }).then(function (mine) {
      fill(mineBody, mine.filter(Boolean).sort(function (a, b) { return a.rank - b.rank; }));
    }).catch(function (error) {
      // fetch() itself fails when no answer came at all: no network, or no server.
      var offline = !navigator.onLine || error instanceof TypeError;
      tableNote.textContent = (offline ? 'Offline: the world Hall of Fame cannot be reached now.'
                                       : 'The world Hall of Fame cannot answer now (' + error.message + ').') +
                              (waiting > 0 ? ' ' + waiting + ' of your games wait to be sent.' : '');
    });
  }
  button.addEventListener('click', showTable);
  // An open table follows the network: it says so when the network goes,
  // and is fetched again when it comes back.
  window.addEventListener('offline', function () {
    if (!panel.hidden) tableNote.textContent = 'Offline: the world Hall of Fame cannot be reached now.';
  });
  window.addEventListener('online', function () {
    if (!panel.hidden) showTable();
  });

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', place);
  else place();
  sendWaiting();
  window.PellmoraWorldTable = { show: showTable, send: sendWaiting, waiting: function () { return load(waitingKey); },
                                element: element, keepKeys: keepKeys };
})();
