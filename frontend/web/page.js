// The page around the program: the canvas and its scale, the keyboard, the bell, the files of
// the program's folder (added by the user, kept in IndexedDB, saved ones offered for download)
// and the controls. Runs inside the module, before the program starts.

var Module = typeof Module !== 'undefined' ? Module : {};

var lobemapPage = (function () {
  'use strict';
  var FOLDER = '/lobemap';
  // Keys as the program's display reads them (web_display.cpp): characters as their code
  // point, function keys and named keys above the Unicode range.
  var FUNCTION_BASE = 0x300000;
  var NAMED_BASE = 0x200000;
  var NAMED = {
    Enter: 1, Backspace: 2, Escape: 3,
    ArrowUp: 4, ArrowDown: 5, ArrowLeft: 6, ArrowRight: 7,
  };
  var BEEP_HZ = 800;
  var BEEP_SECONDS = 0.15;
  var DB_NAME = 'lobemap';
  var STORE = 'files';

  var page = {
    keys: [],        // codes waiting for the program
    idle: false,     // the program asked for a key and none was waiting
    frames: 0,       // screens painted so far
    running: false,
    exitStatus: null,  // the exit status once the program has ended
    downloads: [],   // names offered for download, in order
  };

  var canvas = null;
  var context = null;
  var image = null;
  var audio = null;
  var known = {};    // name -> "size:mtime" of the files the page knows are stored

  function $(id) { return document.getElementById(id); }

  function message(text) {
    var box = $('messages');
    if (!box) return;
    var line = document.createElement('div');
    line.textContent = text;
    box.appendChild(line);
    box.scrollTop = box.scrollHeight;  // every line is kept; the newest in view
  }

  // Offers `blob` to the user as a download named `name`.
  function offer(blob, name) {
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
  }

  // ---- The screen ----

  function fitScreen() {
    if (!canvas) return;
    var box = $('screen');
    var full = document.fullscreenElement === box;
    var width = full ? window.innerWidth : box.clientWidth;
    var intro = $('intro') ? $('intro').offsetHeight : 0;
    var height = full ? window.innerHeight
                      : Math.max(480, window.innerHeight - $('controls').offsetHeight - intro - 16);
    var scale = Math.max(1, Math.floor(Math.min(width / 640, height / 480)));
    canvas.style.width = 640 * scale + 'px';
    canvas.style.height = 480 * scale + 'px';
    box.style.height = full ? '100%' : 480 * scale + 'px';
  }

  page.show = function (pixels, palette) {
    if (!context) return;
    var rgba = image.data;
    for (var i = 0, j = 0; i < pixels.length; ++i, j += 4) {
      var c = (pixels[i] & 15) * 3;
      rgba[j] = palette[c];
      rgba[j + 1] = palette[c + 1];
      rgba[j + 2] = palette[c + 2];
      rgba[j + 3] = 255;
    }
    context.putImageData(image, 0, 0);
    page.frames++;
  };

  // ---- The keyboard ----

  function keyCode(event) {
    if (/^F([1-9]|10)$/.test(event.key)) return FUNCTION_BASE + Number(event.key.slice(1));
    if (NAMED.hasOwnProperty(event.key)) return NAMED_BASE + NAMED[event.key];
    var chars = Array.from(event.key);
    // A character typed with Ctrl or Alt alone is a shortcut; with both (AltGr) it is text.
    if (chars.length === 1 && !event.metaKey && event.ctrlKey === event.altKey) {
      return chars[0].codePointAt(0);
    }
    return -1;
  }

  function onKeyDown(event) {
    if (event.key === 'F11') {
      event.preventDefault();
      if (!event.repeat) toggleFullScreen();
      return;
    }
    if (event.key === 'PrintScreen') {
      event.preventDefault();
      if (!event.repeat) saveScreenshot();
      return;
    }
    if (event.target && event.target.tagName === 'INPUT') return;
    var code = keyCode(event);
    if (code < 0) {
      // The browser's own help and reload keys stay the program's while the page has focus.
      if (event.key === 'F1' || event.key === 'F5') event.preventDefault();
      return;
    }
    event.preventDefault();
    startAudio();
    page.keys.push(code);
    page.idle = false;
  }

  page.takeKey = function () {
    if (page.keys.length === 0) {
      page.idle = true;
      return -1;
    }
    return page.keys.shift();
  };

  // ---- The bell ----

  function startAudio() {
    if (audio) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { audio = new Context(); } catch (e) { audio = null; }
  }

  page.beep = function () {
    page.beeps = (page.beeps || 0) + 1;
    if (!audio) return;
    var tone = audio.createOscillator();
    var gain = audio.createGain();
    tone.type = 'square';
    tone.frequency.value = BEEP_HZ;
    gain.gain.value = 0.1;
    tone.connect(gain);
    gain.connect(audio.destination);
    var now = audio.currentTime;
    tone.start(now);
    tone.stop(now + BEEP_SECONDS);
    page.tones = (page.tones || 0) + 1;
  };

  // ---- Full screen ----

  function toggleFullScreen() {
    var box = $('screen');
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (box.requestFullscreen) {
      box.requestFullscreen().catch(function (e) { message('Full screen refused: ' + e.message); });
    }
  }

  // ---- Screenshots: the canvas as LOBEMAPn.PNG, downloaded ----

  var shots = 0;
  function saveScreenshot() {
    canvas.toBlob(function (blob) {
      if (!blob) return;
      shots++;
      offer(blob, 'LOBEMAP' + shots + '.PNG');
      message('Screen saved as LOBEMAP' + shots + '.PNG.');
    }, 'image/png');
  }

  // ---- Stored files (IndexedDB, file_store.js) ----

  var store = lobemapFileStore(DB_NAME, STORE, function (t) { message(t); });

  function storeFile(name, bytes) { return store.put(name, bytes); }
  function unstoreFile(name) { return store.remove(name); }

  function loadStoredFiles() {
    return store.load(function (name, bytes) { FS.writeFile(FOLDER + '/' + name, bytes); });
  }

  // ---- The program's folder ----

  function folderFiles() {
    var files = {};
    FS.readdir(FOLDER).forEach(function (name) {
      if (name === '.' || name === '..' || name.charAt(0) === '.') return;
      var st = FS.stat(FOLDER + '/' + name);
      if (FS.isFile(st.mode)) files[name] = { size: st.size, stamp: st.size + ':' + st.mtime.getTime() };
    });
    return files;
  }

  function download(name) {
    offer(new Blob([FS.readFile(FOLDER + '/' + name)], { type: 'application/octet-stream' }), name);
  }

  function listFiles(files) {
    var list = $('files');
    if (!list) return;
    list.textContent = '';
    var names = Object.keys(files).sort();
    if (names.length === 0) {
      var none = document.createElement('li');
      none.className = 'none';
      none.textContent = 'No files yet: add antenna files with the button or drop them here.';
      list.appendChild(none);
    }
    names.forEach(function (name) {
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = '#';
      link.textContent = name;
      link.title = 'Download ' + name;
      link.onclick = function (e) { e.preventDefault(); download(name); };
      item.appendChild(link);
      item.appendChild(document.createTextNode(' ' + files[name].size + ' bytes'));
      list.appendChild(item);
    });
  }

  // Files the program wrote or replaced since the last look are stored and offered for
  // download; files gone from the folder leave the store.
  page.syncFiles = function () {
    var files = folderFiles();
    var changed = false;
    Object.keys(files).forEach(function (name) {
      if (known[name] === files[name].stamp) return;
      changed = true;
      known[name] = files[name].stamp;
      try {
        storeFile(name, FS.readFile(FOLDER + '/' + name));
      } catch (e) {
        message('Cannot read ' + name + ' to store it or offer it for download.');
        return;
      }
      page.downloads.push(name);
      message('Saved ' + name + ' (' + files[name].size + ' bytes): offered for download.');
      download(name);
    });
    Object.keys(known).forEach(function (name) {
      if (files[name]) return;
      changed = true;
      delete known[name];
      unstoreFile(name);
    });
    if (changed) listFiles(files);
  };

  // Files the page itself put in the folder are known, and never offered back.
  function noteFolder() {
    var files = folderFiles();
    known = {};
    Object.keys(files).forEach(function (name) { known[name] = files[name].stamp; });
    listFiles(files);
  }

  // The folder's file that answers to `name` without regard to letter case.
  function answeringFile(name) {
    var upper = name.toUpperCase();
    var found = null;
    FS.readdir(FOLDER).forEach(function (n) {
      if (found === null && n.toUpperCase() === upper) found = n;
    });
    return found;
  }

  // The name the program keeps an added file under (web_main.cpp), or '' for a name it refuses.
  // Called directly, not through ccall, which takes any call made while the program waits for
  // a key for the start of an asynchronous one.
  function programFileName(name) {
    var stack = stackSave();
    var size = lengthBytesUTF8(name) + 1;
    var text = stackAlloc(size);
    stringToUTF8(name, text, size);
    var kept = UTF8ToString(_lobemap_web_file_name(text));
    stackRestore(stack);
    return kept;
  }

  function nameProblem(name) {
    var stack = stackSave();
    var size = lengthBytesUTF8(name) + 1;
    var text = stackAlloc(size);
    stringToUTF8(name, text, size);
    var problem = UTF8ToString(_lobemap_web_name_problem(text));
    stackRestore(stack);
    return problem;
  }

  // The name each file in the folder was added under, so that a later file that the 8.3 rule
  // puts under the same name is noticed.
  var ORIGINS = 'lobemap-origins';
  function origins() {
    try { return JSON.parse(localStorage.getItem(ORIGINS)) || {}; } catch (e) { return {}; }
  }
  function noteOrigin(name, added) {
    var all = origins();
    if (added === null) delete all[name]; else all[name] = added;
    try { localStorage.setItem(ORIGINS, JSON.stringify(all)); } catch (e) { /* not kept */ }
  }

  var MAX_FILE_BYTES = 64 * 1024 * 1024;  // the most the program reads of a file

  function cText(text) {
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
  }

  // An added planning-tool pattern gets the antenna file lobemap-convert makes of it, under the
  // name lobemap-convert gives it, beside the pattern itself.
  function convertPattern(name, bytes) {
    var at = _malloc(bytes.length || 1);
    HEAPU8.set(bytes, at);
    var nameAt = cText(name);
    // The antenna file's bytes as they are (code page 437, not UTF-8).
    var textAt = _lobemap_web_convert(nameAt, at, bytes.length);
    var antBytes = HEAPU8.slice(textAt, HEAPU8.indexOf(0, textAt));
    var notes = UTF8ToString(_lobemap_web_convert_notes()).replace(/\n$/, '');
    _free(at);
    _free(nameAt);
    if (antBytes.length === 0) {
      message('"' + name + '" is kept as it is; it gives no antenna file: ' + notes);
      return;
    }
    var source = 'converted from ' + name;
    var kept = origins();
    var taken = FS.readdir(FOLDER).filter(function (n) {
      return n !== '.' && n !== '..' && kept[n] !== source;
    }).map(function (n) { return n.toUpperCase(); }).join('\n');
    var stemAt = cText(name.replace(/\.[^.]*$/, ''));
    var takenAt = cText(taken);
    var antName = UTF8ToString(_lobemap_web_antenna_name(stemAt, takenAt));
    _free(stemAt);
    _free(takenAt);
    FS.writeFile(FOLDER + '/' + antName, antBytes);
    known[antName] = folderFiles()[antName].stamp;
    noteOrigin(antName, source);
    message('"' + name + '" converted to ' + antName + ' as lobemap-convert converts it' +
            (notes ? ': ' + notes.split('\n').join('; ') : '.'));
    return storeFile(antName, antBytes);
  }

  function addFiles(list) {
    var files = Array.prototype.slice.call(list);
    var refused = 0;
    return Promise.all(files.map(function (file) {
      if (file.size > MAX_FILE_BYTES) {
        message('Not added: "' + file.name + '" holds ' + file.size + ' bytes, over the 64 MB ' +
                'the program reads of a file (F4 would stop with error 7).');
        refused++;
        return null;
      }
      return file.arrayBuffer().then(function (buffer) {
        var kept = programFileName(file.name);
        if (!kept) {
          var problem = nameProblem(file.name);
          message(problem ? 'Not added: "' + file.name + '": F4 could never load it: ' + problem + '.'
                          : 'Not added: "' + file.name + '" is not a name the program can open ' +
                  '(letters, digits and - _ ! # $ % & \' ( ) @ ^ ` { } ~, at most 8 before the point and 3 after it).');
          refused++;
          return;
        }
        var name = answeringFile(kept) || kept;
        var existing = answeringFile(kept);
        if (existing) {
          var before = origins()[existing] || existing;
          if (before.toUpperCase() !== file.name.toUpperCase()) {
            message('"' + file.name + '" is kept as ' + existing + ', the program\'s 8.3 name, ' +
                    'and replaces "' + before + '", which was kept under the same name.');
          }
        }
        noteOrigin(name, file.name);
        var bytes = new Uint8Array(buffer);
        FS.writeFile(FOLDER + '/' + name, bytes);
        known[name] = folderFiles()[name].stamp;  // the user's own file: not offered back
        return storeFile(name, bytes).then(function () {
          message(name === file.name ? 'Added ' + name + '.'
                                     : 'Added "' + file.name + '" as ' + name + '.');
          if (/\.(msi|pln)$/i.test(file.name)) return convertPattern(file.name, bytes);
        });
      });
    })).then(function () {
      noteFolder();
      page.added = (page.added || 0) + files.length;
      page.refused = (page.refused || 0) + refused;
    });
  }

  function clearFiles() {
    FS.readdir(FOLDER).forEach(function (name) {
      var path = FOLDER + '/' + name;
      if (name !== '.' && name !== '..' && FS.isFile(FS.stat(path).mode)) FS.unlink(path);
    });
    try { localStorage.removeItem(ORIGINS); } catch (e) { /* nothing kept */ }
    store.clear().then(function () {
      noteFolder();
      message('Stored files cleared.');
    });
  }

  // ---- The page ----

  // The end of the run; after an error, its number in words beside the screen's own line.
  page.ended = function (status, errorNumber, meaning) {
    page.exitStatus = status;
    page.errorNumber = errorNumber || 0;
    page.syncFiles();
    var note = $('status');
    if (note) {
      note.textContent = status === 0 ? 'The program has ended.'
          : errorNumber ? 'Error occured: ' + errorNumber + ' means ' + meaning + '.'
          : 'The program stopped after an error.';
    }
    if ($('restart')) $('restart').style.display = 'inline';
  };

  function setUp() {
    canvas = $('canvas');
    context = canvas.getContext('2d');
    image = context.createImageData(640, 480);
    context.fillStyle = '#000';
    context.fillRect(0, 0, 640, 480);
    window.addEventListener('resize', fitScreen);
    document.addEventListener('fullscreenchange', fitScreen);
    document.addEventListener('keydown', onKeyDown);
    $('fullscreen').onclick = function () { this.blur(); toggleFullScreen(); };
    $('add').onclick = function () { this.blur(); $('picker').click(); };
    $('picker').onchange = function () {
      var picked = this.files;
      addFiles(picked).then(function () { $('picker').value = ''; });
    };
    $('shot').onclick = function () { this.blur(); saveScreenshot(); };
    $('clear').onclick = function () { this.blur(); clearFiles(); };
    // The files stay in the store: a restart is a reload that loads them again.
    $('restart').onclick = function () { location.reload(); };
    document.querySelectorAll('#keys button').forEach(function (button) {
      button.onclick = function () {
        page.keys.push(FUNCTION_BASE + Number(button.dataset.key));
        page.idle = false;
        startAudio();
        canvas.focus();
      };
    });
    document.addEventListener('dragover', function (e) { e.preventDefault(); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      if (e.dataTransfer && e.dataTransfer.files.length > 0) addFiles(e.dataTransfer.files);
    });
    fitScreen();
  }

  // The words after "?" in the address, as the program's command line. A query that is no
  // valid percent-encoding (?BW%, ?%E9) is taken as it stands, as the native program would
  // take the word.
  page.commandWords = function (search) {
    if (search.length <= 1) return [];
    var raw = search.slice(1).replace(/\+/g, ' ');
    var text;
    try { text = decodeURIComponent(raw); } catch (e) { text = raw; }
    return text.split(/[ &]+/).filter(Boolean);
  };
  Module.arguments = page.commandWords(location.search);
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) { console.error(text); message(text); };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    setUp();
    FS.mkdir(FOLDER);
    addRunDependency('lobemap-files');
    loadStoredFiles().then(function () {
      noteFolder();
      page.running = true;
      removeRunDependency('lobemap-files');
    });
  });

  window.lobemapPage = page;
  return page;
})();
