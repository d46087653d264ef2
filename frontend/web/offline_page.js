// Registers the pages' service worker (offline.js, beside the page), which keeps the pages'
// files in the browser so that they keep working offline after a first visit. Only over http(s):
// a page opened from file:// runs nothing and says so at its top.
(function () {
  'use strict';
  if (typeof window === 'undefined' || typeof navigator === 'undefined') return;
  var offline = { registered: null, error: null };
  window.lobemapOffline = offline;
  if (!/^https?:$/.test(location.protocol) || !('serviceWorker' in navigator)) return;
  // Browsers refuse a worker where the page is no secure context (http on another host than
  // this machine): the page then works as before, online.
  offline.registered = navigator.serviceWorker.register('offline.js').catch(function (e) {
    offline.error = String(e && e.message || e);
    console.warn('lobemap: the page will not work offline: ' + offline.error);
    return null;
  });
})();
