// The files a web page keeps across reloads: one IndexedDB object store of name -> bytes.
// Shared by the classic page (page.js) and the designer (designer/designer.js); every call
// resolves, also where the browser keeps nothing (`say` then tells the user why).

function lobemapFileStore(dbName, storeName, say) {
  'use strict';
  var db = null;

  function request(mode, action) {
    return new Promise(function (resolve) {
      if (!db) { resolve(null); return; }
      var tx = db.transaction(storeName, mode);
      var r = action(tx.objectStore(storeName));
      tx.oncomplete = function () { resolve(r ? r.result : null); };
      tx.onerror = function () { say('The browser could not store the files.'); resolve(null); };
    });
  }

  return {
    // Opens the store and hands every kept file to `each(name, bytes)`; resolves to their
    // number.
    load: function (each) {
      return new Promise(function (resolve) {
        if (!window.indexedDB) { resolve(null); return; }
        var r;
        try { r = indexedDB.open(dbName, 1); } catch (e) { resolve(null); return; }
        r.onupgradeneeded = function () { r.result.createObjectStore(storeName); };
        r.onsuccess = function () { resolve(r.result); };
        r.onerror = function () { resolve(null); };
      }).then(function (opened) {
        db = opened;
        if (!db) {
          say('This browser keeps no files across a reload.');
          return 0;
        }
        return new Promise(function (resolve) {
          var count = 0;
          var tx = db.transaction(storeName, 'readonly');
          var cursorRequest = tx.objectStore(storeName).openCursor();
          cursorRequest.onsuccess = function () {
            var cursor = cursorRequest.result;
            if (!cursor) return;
            each(cursor.key, new Uint8Array(cursor.value));
            count++;
            cursor['continue']();
          };
          tx.oncomplete = function () { resolve(count); };
          tx.onerror = function () { resolve(count); };
        });
      });
    },
    put: function (name, bytes) {
      return request('readwrite', function (s) { return s.put(bytes, name); });
    },
    remove: function (name) {
      return request('readwrite', function (s) { return s['delete'](name); });
    },
    clear: function () {
      return request('readwrite', function (s) { return s.clear(); });
    },
  };
}
