// Offline play: the page registers the service worker (service_worker.js,
// made by the build), which keeps the whole site in the browser after the
// first visit. Browsers run service workers only in a secure context:
// HTTPS, or plain HTTP on 127.0.0.1 and localhost.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  // After the page has loaded, so that the worker's fetches do not hold up the game's.
  function register() {
    navigator.serviceWorker.register('service_worker.js').catch(function (error) {
      console.log('the page cannot be kept for offline play: ' + error);
    });
  }
  if (document.readyState === 'complete') register();
  else window.addEventListener('load', register);
})();
