// The site designer's page: pattern files (added by the user, kept in IndexedDB), the site as a
// table and as its TOML text kept in step, and the engine's report and diagrams redrawn on
// every edit. Every figure comes from the engine (designer_main.cpp): this file only moves text
// and numbers between the engine and the page. Runs inside the module, before it starts.

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  // Under node (scripts, checks) the module is the engine alone.
  if (typeof document === 'undefined') return;
  var FOLDER = '/designer';
  var SAMPLES = '/samples';
  var SAMPLE_SITE = 'sample.toml';
  var DB_NAME = 'lobemap-designer';
  var STORE = 'files';
  var SITE_KEY = 'lobemap-designer-site';
  var MAX_BYTES = 64 * 1024 * 1024;  // the tools' limit on a file they read
  var PATTERN_EXTENSIONS = /\.(msi|pln|ant)$/i;

  var patterns = {};     // name -> the engine's summary of the file
  var siteName = 'site.toml';
  var doc = null;        // the last site text the engine could read as TOML
  var result = null;     // the last computation that succeeded
  var readyResolve;
  var api = {
    ready: new Promise(function (resolve) { readyResolve = resolve; }),
    timings: [],         // {engine, page} in ms per redraw
    redraws: 0,
  };
  window.lobemap = api;

  function $(id) { return document.getElementById(id); }

  function say(text) {
    var box = $('messages');
    var line = document.createElement('div');
    line.textContent = text;
    box.appendChild(line);
  }

  function offer(bytes, name, type) {
    var url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // ---- Stored files (IndexedDB, file_store.js) ----

  var store = lobemapFileStore(DB_NAME, STORE, say);

  function loadStoredFiles() {
    return store.load(function (name, bytes) { FS.writeFile(FOLDER + '/' + name, bytes); });
  }

  // ---- Pattern files ----

  function fileNames() {
    return FS.readdir(FOLDER).filter(function (n) {
      return PATTERN_EXTENSIONS.test(n) && FS.isFile(FS.stat(FOLDER + '/' + n).mode);
    }).sort();
  }

  function figure(value, digits, unit) {
    return value === null || value === undefined ? 'none' : value.toFixed(digits) + unit;
  }

  function listPatterns() {
    var list = $('patterns');
    list.textContent = '';
    var names = fileNames();
    if (names.length === 0) {
      var none = document.createElement('li');
      none.textContent = 'No pattern files yet: add some, drop them on the page, or add the samples.';
      list.appendChild(none);
    }
    names.forEach(function (name) {
      var info = patterns[name] || (patterns[name] = Module.designerPattern(name));
      var item = document.createElement('li');
      item.dataset.name = name;
      var title = document.createElement('span');
      title.className = 'name';
      title.textContent = name;
      item.appendChild(title);
      var text = document.createElement('span');
      text.className = 'summary';
      if (info.ok) {
        text.textContent = ' \u2014 ' + info.name + ': gain ' + info.gain.toFixed(2) + ' ' +
            info.unit + ', horizontal beam width ' + figure(info.horizontalBeamWidth, 1, '\u00b0') +
            ', vertical ' + (info.vertical ? figure(info.verticalBeamWidth, 1, '\u00b0') +
            ', tilt ' + figure(info.tilt, 1, '\u00b0') + ' down' : 'none in the file') + ' ';
      } else {
        text.textContent = ' ';
      }
      item.appendChild(text);
      var remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Remove';
      remove.className = 'remove';
      remove.onclick = function () { removeFile(name); };
      item.appendChild(remove);
      if (!info.ok) {
        var error = document.createElement('span');
        error.className = 'error';
        error.textContent = info.error;
        item.appendChild(error);
      }
      info.warnings.forEach(function (w) {
        var warning = document.createElement('span');
        warning.className = 'warning';
        warning.style.display = 'block';
        warning.textContent = w;
        item.appendChild(warning);
      });
      list.appendChild(item);
    });
  }

  // Puts a file in the folder and the store; refuses (with a reason) what no tool would read.
  function addFile(name, bytes) {
    bytes = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
    if (!name || name.indexOf('/') >= 0 || name.indexOf('\\') >= 0 || name.charAt(0) === '.') {
      return Promise.reject(new Error('"' + name + '": not a file name the page can keep'));
    }
    if (bytes.length > MAX_BYTES) {
      return Promise.reject(new Error(name + ': larger than 64 MB, the most a file may hold'));
    }
    if (!PATTERN_EXTENSIONS.test(name)) {
      return Promise.reject(new Error(name + ': not a pattern file (.msi, .pln or .ANT)'));
    }
    FS.writeFile(FOLDER + '/' + name, bytes);
    delete patterns[name];
    return store.put(name, bytes)
        .then(function () { changedFiles(); return name; });
  }

  function removeFile(name) {
    try { FS.unlink(FOLDER + '/' + name); } catch (e) { /* already gone */ }
    delete patterns[name];
    return store.remove(name)
        .then(changedFiles);
  }

  function changedFiles() {
    listPatterns();
    update();
  }

  function addPicked(list) {
    var files = Array.prototype.slice.call(list);
    return Promise.all(files.map(function (file) {
      return file.arrayBuffer().then(function (buffer) {
        if (/\.toml$/i.test(file.name)) {
          openSite(file.name, new TextDecoder().decode(buffer));
          return;
        }
        return addFile(file.name, buffer).then(function (name) {
          var info = patterns[name];
          say('Added ' + name + (info && !info.ok ? ', which cannot be read: ' + info.error : '.'));
        }, function (e) { say('Not added: ' + e.message + '.'); });
      });
    }));
  }

  function addSamples() {
    var names = FS.readdir(SAMPLES).filter(function (n) { return PATTERN_EXTENSIONS.test(n); });
    return Promise.all(names.map(function (n) {
      return addFile(n, FS.readFile(SAMPLES + '/' + n));
    })).then(function () {
      say('Added the sample antennas ' + names.join(', ') + ' (written by lobemap-convert ' +
          'from the project\'s test patterns).');
    });
  }

  // ---- The site text and its values ----

  function text() { return $('site-toml').value; }

  function setText(value) {
    $('site-toml').value = value;
    update();
  }

  function openSite(name, value) {
    siteName = name.replace(/^.*[\\/]/, '');
    $('site-toml').value = value;
    update();
    say('Opened ' + siteName + '.');
  }

  function entry(antenna, key) {
    if (!doc) return null;
    for (var i = 0; i < doc.values.length; i++) {
      var v = doc.values[i];
      if (v.antenna === antenna && v.key === key) return v;
    }
    return null;
  }

  function tomlText(value) {
    if (typeof value === 'string') return JSON.stringify(value);
    if (Array.isArray(value)) return '[' + value.map(tomlText).join(', ') + ']';
    return String(value);
  }

  // The text with one value set (`value` a JavaScript value) or removed (null): the value
  // alone is replaced where it stands, a new key goes after the last value of its table.
  function withValue(antenna, key, value) {
    var lines = text().split('\n');
    var e = entry(antenna, key);
    if (e) {
      var first = e.begin[0] - 1;
      var last = e.end[0] - 1;
      if (value === null) {
        lines.splice(e.keyLine - 1, last - (e.keyLine - 1) + 1);
      } else {
        var joined = lines[first].slice(0, e.begin[1] - 1) + tomlText(value) +
                     lines[last].slice(e.end[1] - 1);
        lines.splice(first, last - first + 1, joined);
      }
      return lines.join('\n');
    }
    if (value === null) return text();
    var after = -1;
    doc.values.forEach(function (v) {
      if (v.antenna === antenna) after = Math.max(after, v.end[0]);
    });
    if (after < 0) {
      if (antenna > 0) {
        after = doc.headers[antenna - 1];
      } else {
        after = doc.headers.length ? doc.headers[0] - 1 : lines.length;
        while (after > 0 && /^\s*(#.*)?$/.test(lines[after - 1]) && doc.headers.length) after--;
      }
    }
    lines.splice(after, 0, key + ' = ' + tomlText(value));
    return lines.join('\n');
  }

  function setValue(antenna, key, value) {
    setValues(antenna, [[key, value]]);
  }

  // Several values of one table set (or removed) one after the other, then one redraw.
  function setValues(antenna, changes) {
    if (!doc) return;
    changes.forEach(function (change, i) {
      if (i > 0) doc = Module.designerSiteDocument(text());
      $('site-toml').value = withValue(antenna, change[0], change[1]);
    });
    update();
  }

  // The lines of antenna n's table, from its header to the next one.
  function antennaLines(n) {
    var lines = text().split('\n');
    var start = doc.headers[n - 1] - 1;
    var end = n < doc.headers.length ? doc.headers[n] - 1 : lines.length;
    return { lines: lines, start: start, end: end };
  }

  function addAntenna() {
    if (!doc) return;
    var names = fileNames();
    var last = entry(doc.antennas, 'pattern');
    var pattern = last ? last.value : names.length ? names[0] : 'PATTERN.msi';
    var body = text().replace(/\s*$/, '\n');
    setText(body + '\n[[antenna]]\npattern = ' + tomlText(pattern) + '\nbearing = 0\n');
  }

  function removeAntenna(n) {
    if (!doc) return;
    var a = antennaLines(n);
    a.lines.splice(a.start, a.end - a.start);
    setText(a.lines.join('\n'));
  }

  // ---- The table ----

  var COLUMNS = ['pattern', 'vertical', 'bearing', 'mechanical_tilt', 'east', 'north', 'up',
                 'power', 'power-unit', 'phase', 'loss_db'];
  var STEPS = { bearing: 1, mechanical_tilt: 0.5, east: 0.01, north: 0.01, up: 0.01,
                power: 0.1, phase: 5, loss_db: 0.1 };
  // The site's values with an input of their own.
  var SITE_KEYS = ['name', 'frequency', 'unit', 'method', 'classic_sum', 'normalise', 'axis',
                   'loss_db'];
  // The site's values that the file gives under one of two keys: an amount and its unit.
  var PAIRS = {
    spacing: { keys: ['spacing', 'spacing_deg'] },
    transmitter: { keys: ['transmitter_power_w', 'transmitter_power_dbw'] },
  };

  function cell(row, content) {
    var td = document.createElement('td');
    if (content) td.appendChild(content);
    row.appendChild(td);
    return td;
  }

  function select(options) {
    var s = document.createElement('select');
    options.forEach(function (o) {
      var option = document.createElement('option');
      option.value = o[0];
      option.textContent = o[1];
      s.appendChild(option);
    });
    return s;
  }

  function makeRow(n) {
    var row = document.createElement('tr');
    row.className = 'antenna';
    row.dataset.antenna = n;
    cell(row).textContent = n;
    COLUMNS.forEach(function (key) {
      var input;
      if (key === 'pattern') {
        input = document.createElement('select');
      } else if (key === 'vertical') {
        input = select([['', 'its shape'], ['horizon', 'the horizon'], ['zenith', 'the zenith']]);
      } else if (key === 'power-unit') {
        input = select([['power', 'share'], ['power_db', 'dB over #1']]);
      } else {
        input = document.createElement('input');
        input.type = 'number';
        input.step = STEPS[key];
      }
      input.dataset.key = key;
      input.dataset.antenna = n;
      input.className = 'antenna-' + key;
      input.addEventListener('change', onTableEdit);
      if (input.tagName === 'INPUT') input.addEventListener('input', onTableEdit);
      cell(row, input);
    });
    var remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'Remove';
    remove.onclick = function () { removeAntenna(n); };
    cell(row, remove);
    var errorRow = document.createElement('tr');
    errorRow.className = 'antenna-error';
    var td = cell(errorRow);
    td.colSpan = COLUMNS.length + 2;
    var span = document.createElement('span');
    span.className = 'error';
    td.appendChild(span);
    return [row, errorRow];
  }

  function show(input, value) {
    if (input === document.activeElement) return;
    if (input.type === 'checkbox') input.checked = value === true;
    else input.value = value === null || value === undefined ? '' : value;
  }

  function fillPatternSelect(input, value) {
    var names = fileNames();
    if (value && names.indexOf(value) < 0) names.push(value);
    var wanted = names.join('\n');
    if (input.dataset.options !== wanted) {
      input.textContent = '';
      names.forEach(function (n) {
        var option = document.createElement('option');
        option.value = n;
        option.textContent = fileNames().indexOf(n) < 0 ? n + ' (not added)' : n;
        input.appendChild(option);
      });
      input.dataset.options = wanted;
    }
    input.value = value || '';
  }

  function value(antenna, key) {
    var e = entry(antenna, key);
    return e ? e.value : null;
  }

  function fillTable() {
    SITE_KEYS.forEach(function (key) {
      show($('site-' + key), value(0, key));
    });
    Object.keys(PAIRS).forEach(function (pair) {
      var keys = PAIRS[pair].keys;
      var given = keys.filter(function (k) { return value(0, k) !== null; });
      if (given.length) show($('site-' + pair + '-unit'), given[given.length - 1]);
      show($('site-' + pair), given.length ? value(0, given[given.length - 1]) : null);
    });
    // The classic sum is never normalised: without a value of its own the choice is "none".
    var classic = value(0, 'classic_sum') === true;
    var normalise = $('site-normalise');
    normalise.options[0].textContent = classic ? 'none (classic sum)' : 'power (default)';
    normalise.disabled = classic && value(0, 'normalise') === null;

    var body = document.querySelector('#antennas tbody');
    var rows = body.querySelectorAll('tr.antenna');
    for (var n = rows.length + 1; n <= doc.antennas; n++) {
      makeRow(n).forEach(function (r) { body.appendChild(r); });
    }
    for (var m = rows.length; m > doc.antennas; m--) {
      body.removeChild(body.lastChild);
      body.removeChild(body.lastChild);
    }
    body.querySelectorAll('tr.antenna').forEach(function (row) {
      var a = Number(row.dataset.antenna);
      var position = value(a, 'position');
      var db = value(a, 'power_db');
      row.querySelectorAll('[data-key]').forEach(function (input) {
        var key = input.dataset.key;
        if (key === 'pattern') fillPatternSelect(input, value(a, 'pattern'));
        else if (key === 'east' || key === 'north' || key === 'up') {
          var i = ['east', 'north', 'up'].indexOf(key);
          show(input, Array.isArray(position) ? position[i] : null);
          input.placeholder = 'on axis';
        } else if (key === 'power') show(input, db !== null ? db : value(a, 'power'));
        else if (key === 'power-unit') show(input, db !== null ? 'power_db' : 'power');
        else show(input, value(a, key));
      });
    });
  }

  // The value of an input as the site file takes it, or undefined for one the browser
  // cannot read as a number.
  function inputValue(input) {
    if (input.type === 'checkbox') return input.checked ? true : null;
    if (input.type === 'number') {
      if (input.validity && input.validity.badInput) return undefined;
      return input.value === '' ? null : Number(input.value);
    }
    return input.value === '' ? null : input.value;
  }

  function onTableEdit(event) {
    if (!doc) return;
    var input = event.target;
    var key = input.dataset.key;
    var a = Number(input.dataset.antenna || 0);
    var v = inputValue(input);
    if (v === undefined) {
      input.classList.add('bad');
      return;
    }
    // A value cleared while typing is removed from the text only when the input is left.
    if (v === null && event.type === 'input' && input.tagName === 'INPUT' &&
        input.type !== 'checkbox') {
      return;
    }
    if (key === 'east' || key === 'north' || key === 'up') {
      var row = input.closest('tr');
      var parts = ['east', 'north', 'up'].map(function (k) {
        return inputValue(row.querySelector('[data-key="' + k + '"]'));
      });
      var none = parts.every(function (p) { return p === null; });
      setValue(a, 'position', none ? null : parts.map(function (p) { return p || 0; }));
      return;
    }
    if (key === 'power' || key === 'power-unit') {
      var r = input.closest('tr');
      var unitKey = r.querySelector('[data-key="power-unit"]').value;
      var other = unitKey === 'power' ? 'power_db' : 'power';
      var amount = inputValue(r.querySelector('[data-key="power"]'));
      if (amount === undefined) return;
      setValues(a, [[other, null], [unitKey, amount]]);
      return;
    }
    // Ticking the classic sum takes back a normalise = "power", which it cannot have.
    if (key === 'classic_sum' && v === true && value(0, 'normalise') === 'power') {
      setValues(0, [['normalise', null], [key, v]]);
      return;
    }
    setValue(a, key, v);
  }

  // An amount typed, or its unit chosen, for one of PAIRS: the other key goes.
  function onPairEdit(pair) {
    if (!doc) return;
    var input = $('site-' + pair);
    var key = $('site-' + pair + '-unit').value;
    var other = PAIRS[pair].keys.filter(function (k) { return k !== key; })[0];
    var amount = inputValue(input);
    if (amount === undefined) { input.classList.add('bad'); return; }
    var given = entry(0, other);
    var line = given ? given.keyLine - 1 : -1;
    var lines = text().split('\n');
    var bare = new RegExp('^(\\s*)' + other + '(\\s*=)');
    if (amount === null || line < 0 || entry(0, key) || !bare.test(lines[line])) {
      setValues(0, [[other, null], [key, amount]]);
      return;
    }
    // The other unit's key becomes this one where it stands.
    lines[line] = lines[line].replace(bare, '$1' + key + '$2');
    $('site-toml').value = lines.join('\n');
    doc = Module.designerSiteDocument(text());
    setValue(0, key, amount);
  }

  // ---- Errors beside their values ----

  function clearErrors() {
    document.querySelectorAll('.bad').forEach(function (e) { e.classList.remove('bad'); });
    document.querySelectorAll('tr.antenna-error .error').forEach(function (e) { e.textContent = ''; });
    $('site-errors').textContent = '';
    $('toml-error').textContent = '';
    $('settings-error').textContent = '';
  }

  var KEY_INPUTS = { position: ['east', 'north', 'up'], power_db: ['power'], spacing: null,
                     spacing_deg: null };

  // "FILE:LINE: KEY: what is wrong": the words go beside KEY's input and the line's text.
  function showError(message) {
    $('toml-error').textContent = message;
    $('site-toml').classList.add('bad');
    var m = /^[^:]*:\d+: ([A-Za-z0-9_.]+): /.exec(message) || /^--set [^:]*: ([A-Za-z0-9_.]+): /.exec(message);
    if (!m) return;
    var parts = m[1].split('.');
    if (parts[0] === 'antenna' && parts.length >= 3) {
      var n = Number(parts[1]);
      var row = document.querySelector('tr.antenna[data-antenna="' + n + '"]');
      if (!row) return;
      var keys = KEY_INPUTS[parts[2]] || [parts[2]];
      keys.forEach(function (k) {
        var input = row.querySelector('[data-key="' + k + '"]');
        if (input) input.classList.add('bad');
      });
      row.nextSibling.querySelector('.error').textContent = message;
      return;
    }
    var id = 'site-' + parts[0];
    Object.keys(PAIRS).forEach(function (pair) {
      if (PAIRS[pair].keys.indexOf(parts[0]) >= 0) id = 'site-' + pair;
    });
    if ($(id)) $(id).classList.add('bad');
    $('site-errors').textContent = message;
  }

  // ---- The diagrams ----

  var plots = {
    horizontal: { angle: 'bearing', shown: null },
    vertical: { angle: 'angle', shown: null },
  };

  function csvRows(csv) {
    return csv.split('\n').slice(1).filter(Boolean).map(function (line) { return line.split(','); });
  }

  function reportLines(report, which) {
    var lines = report.split('\n');
    var start = which === 'horizontal' ? 1 : 6;
    return lines.slice(start + 1, start + 3).map(function (l) { return l.trim(); });
  }

  function drawPlot(which) {
    var plot = $(which + '-plot');
    var svg = result[which + 'Svg'].replace(/^<\?xml[^>]*>\s*/, '');
    plot.innerHTML = svg;
    plots[which].rows = csvRows(result[which + 'Csv']);
    plots[which].step = result[which + 'Angles'].length > 1
        ? result[which + 'Angles'][1] - result[which + 'Angles'][0] : 360;
    readout(which, null);
  }

  function readout(which, index) {
    var lines = reportLines(result.report, which);
    if (index !== null) {
      var row = plots[which].rows[index];
      lines.push('cursor at ' + plots[which].angle + ' ' + row[0] + '\u00b0: ' + row[1] + ' ' +
                 result.unit);
    } else {
      lines.push('cursor: point at the plot');
    }
    $(which + '-readout').textContent = lines.join('\n');
    $(which + '-readout').style.whiteSpace = 'pre';
  }

  // The plot's angle under the pointer: the SVG's centre lies at (300, 300), its outer ring
  // 240 away; the horizontal plot has north up and bearings clockwise, the vertical one the
  // horizon ahead to the right and angles clockwise (down) from there.
  function onPointer(which, event) {
    if (!result) return;
    var svg = $(which + '-plot').querySelector('svg');
    if (!svg) return;
    var box = svg.getBoundingClientRect();
    var view = svg.viewBox.baseVal;
    var x = (event.clientX - box.left) * view.width / box.width - 300;
    var y = (event.clientY - box.top) * view.height / box.height - 300;
    var angle = which === 'horizontal' ? Math.atan2(x, -y) : Math.atan2(y, x);
    var degrees = (angle * 180 / Math.PI + 360) % 360;
    var rows = plots[which].rows;
    var index = Math.round(degrees / plots[which].step) % rows.length;
    var shown = Number(rows[index][0]) * Math.PI / 180;
    var dx = which === 'horizontal' ? Math.sin(shown) : Math.cos(shown);
    var dy = which === 'horizontal' ? -Math.cos(shown) : Math.sin(shown);
    var line = svg.querySelector('line.cursor');
    if (!line) {
      line = document.createElementNS('http://www.w3.org/2000/svg', 'line');
      line.setAttribute('class', 'cursor');
      line.setAttribute('stroke', '#e08000');
      line.setAttribute('stroke-width', '1.2');
      line.setAttribute('stroke-dasharray', '4 3');
      svg.appendChild(line);
    }
    line.setAttribute('x1', 300);
    line.setAttribute('y1', 300);
    line.setAttribute('x2', 300 + 240 * dx);
    line.setAttribute('y2', 300 + 240 * dy);
    readout(which, index);
  }

  // ---- Every edit ----

  function settings() {
    var bearing = $('bearing').value === '' ? NaN : Number($('bearing').value);
    return {
      step: Number($('step').value || 1),
      elevation: Number($('elevation').value || 0),
      bearing: bearing,
    };
  }

  function update() {
    var started = performance.now();
    clearErrors();
    $('site-toml').classList.remove('bad');
    var source = text();
    try { localStorage.setItem(SITE_KEY, JSON.stringify({ name: siteName, text: source })); }
    catch (e) { /* private mode: the address still holds it */ }
    history.replaceState(null, '', '#' + new URLSearchParams({ name: siteName, site: source }));
    $('site-file-name').textContent = siteName;
    var parsed = Module.designerSiteDocument(source);
    if (parsed.ok) {
      doc = parsed;
      fillTable();
    } else {
      doc = null;
    }
    var s = settings();
    var before = performance.now();
    var r = Module.designerCompute(siteName, source, s.step, s.elevation, s.bearing);
    var engine = performance.now() - before;
    $('warnings').textContent = r.warnings.join('\n');
    $('warnings').style.whiteSpace = 'pre-wrap';
    if (!r.ok) {
      result = null;
      showError(r.error);
      $('report').textContent = 'lobemap-array: ' + r.error;
      $('horizontal-plot').style.opacity = $('vertical-plot').style.opacity = 0.3;
    } else {
      result = r;
      $('report').textContent = r.report;
      $('horizontal-plot').style.opacity = $('vertical-plot').style.opacity = 1;
      drawPlot('horizontal');
      drawPlot('vertical');
    }
    var page = performance.now() - started;
    api.timings.push({ engine: engine, page: page });
    if (api.timings.length > 1000) api.timings.shift();
    api.redraws++;
    $('timing').textContent = '(computed in ' + engine.toFixed(1) + ' ms, page redrawn in ' +
                              page.toFixed(1) + ' ms)';
  }

  // ---- Exports ----

  function exportName(extension) {
    var base = (result ? result.name : siteName.replace(/\.toml$/i, '')).replace(/[\/\\:*?"<>|]/g, '_');
    return base + extension;
  }

  function onExport(kind) {
    if (kind === 'toml') {
      offer(new TextEncoder().encode(text()), siteName, 'application/toml');
      return;
    }
    if (!result) { say('Nothing to download: the site has an error (see the report).'); return; }
    var names = { 'csv': '.csv', 'vertical-csv': '-vertical.csv', 'svg': '.svg',
                  'vertical-svg': '-vertical.svg', 'msi': '.msi' };
    offer(Module.designerExport(kind), exportName(names[kind]),
          /svg/.test(kind) ? 'image/svg+xml' : 'text/plain');
  }

  // ---- The scripting interface ----

  api.addFile = function (name, bytes) { return addFile(name, bytes); };
  api.removeFile = function (name) { return removeFile(name); };
  api.files = function () { return fileNames(); };
  api.setSite = function (value, name) {
    if (name) siteName = name;
    setText(value);
    return result;
  };
  api.exportFile = function (kind) { return Module.designerExport(kind); };
  // The site's report and diagrams as lobemap-array SITE --step --elevation --bearing gives
  // them (with --erp where the site gives a transmitter power); throws an Error (its `status` lobemap-array's exit status) for a site it refuses.
  api.compute = function (siteToml, options) {
    options = options || {};
    var bearing = options.bearing === undefined || options.bearing === null ? NaN : options.bearing;
    var r = Module.designerCompute(options.name || 'site.toml', siteToml,
                                   options.step === undefined ? 1 : options.step,
                                   options.elevation || 0, bearing);
    update();  // the page's own site again, for its downloads
    if (!r.ok) {
      var error = new Error(r.error);
      error.status = r.status;
      error.warnings = r.warnings;
      throw error;
    }
    function pairs(angles, levels) {
      var out = [];
      for (var i = 0; i < angles.length; i++) out.push([angles[i], levels[i]]);
      return out;
    }
    return {
      name: r.name, unit: r.unit, report: r.report, warnings: r.warnings,
      horizontal: pairs(r.horizontalAngles, r.horizontalLevels),
      vertical: pairs(r.verticalAngles, r.verticalLevels),
      verticalBearing: r.verticalBearing,
      horizontalCsv: r.horizontalCsv, verticalCsv: r.verticalCsv,
    };
  };

  // ---- Start ----

  function initialSite(stored) {
    var params = new URLSearchParams(location.hash.slice(1));
    if (params.has('site')) return { name: params.get('name') || 'site.toml', text: params.get('site') };
    try {
      var kept = JSON.parse(localStorage.getItem(SITE_KEY));
      if (kept && typeof kept.text === 'string') return kept;
    } catch (e) { /* nothing kept */ }
    return { name: SAMPLE_SITE, text: FS.readFile(SAMPLES + '/' + SAMPLE_SITE, { encoding: 'utf8' }) };
  }

  function setUp(stored) {
    $('add').onclick = function () { $('picker').click(); };
    $('picker').onchange = function () {
      addPicked(this.files).then(function () { $('picker').value = ''; });
    };
    $('samples').onclick = addSamples;
    $('open').onclick = function () { $('site-picker').click(); };
    $('site-picker').onchange = function () {
      var file = this.files[0];
      if (file) file.text().then(function (t) { openSite(file.name, t); $('site-picker').value = ''; });
    };
    $('save').onclick = function () { onExport('toml'); };
    $('link').onclick = function () {
      var copied = navigator.clipboard ? navigator.clipboard.writeText(location.href) : Promise.reject();
      copied.then(function () { say('The link to this design is copied.'); },
                  function () { say('The link to this design is the page\'s address.'); });
    };
    $('add-antenna').onclick = addAntenna;
    $('site-toml').addEventListener('input', update);
    SITE_KEYS.forEach(function (key) {
      var input = $('site-' + key);
      input.addEventListener('change', onTableEdit);
      if (input.tagName === 'INPUT' && input.type !== 'checkbox') input.addEventListener('input', onTableEdit);
    });
    Object.keys(PAIRS).forEach(function (pair) {
      var edited = function () { onPairEdit(pair); };
      $('site-' + pair).addEventListener('input', edited);
      $('site-' + pair + '-unit').addEventListener('change', edited);
    });
    ['step', 'elevation', 'bearing'].forEach(function (id) { $(id).addEventListener('input', update); });
    document.querySelectorAll('[data-export]').forEach(function (b) {
      b.onclick = function () { onExport(b.dataset.export); };
    });
    ['horizontal', 'vertical'].forEach(function (which) {
      $(which + '-plot').addEventListener('mousemove', function (e) { onPointer(which, e); });
    });
    // A link to another design pasted into the address bar of this tab.
    window.addEventListener('hashchange', function () {
      var params = new URLSearchParams(location.hash.slice(1));
      if (params.has('site') && params.get('site') !== text()) {
        siteName = params.get('name') || 'site.toml';
        setText(params.get('site'));
      }
    });
    document.addEventListener('dragover', function (e) { e.preventDefault(); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      if (e.dataTransfer && e.dataTransfer.files.length > 0) {
        addPicked(e.dataTransfer.files).then(function () { api.dropped = (api.dropped || 0) + 1; });
      }
    });
    var first = stored === 0 && !location.hash;
    var site = initialSite();
    siteName = site.name;
    $('site-toml').value = site.text;
    (first ? addSamples() : Promise.resolve()).then(function () {
      listPatterns();
      update();
      readyResolve(api);
    });
  }

  var stored = 0;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(FOLDER);
    addRunDependency('designer-files');
    loadStoredFiles().then(function (count) {
      stored = count;
      removeRunDependency('designer-files');
    });
  });
  Module.onRuntimeInitialized = function () {};
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () { setUp(stored); });
  Module.printErr = function (t) { console.error(t); };
})();
