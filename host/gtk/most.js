// The host bridge, injected before the page's own script. `__kvdHostitel` carries the host's
// commands and events; `__kvdMost` is what the host calls to deliver events. Both are read-only.
(() => {
  'use strict';
  const kanaly = window.webkit && window.webkit.messageHandlers;
  if (!kanaly || !kanaly.kvadrelHostitel || window.__kvdHostitel) return;

  const odbery = new Map();     // event name -> handlers
  const zadrzane = new Map();   // event name -> payloads that arrived before anyone listened
  const zadrziavane = new Set(['otvorit-subory', 'pretiahnutie-suborov']);
  const dorucJadru = [];        // shell events waiting for window.__kvdJadro
  let jadro;

  const dorucHostitelovu = (nazov, payload) => {
    for (const h of odbery.get(nazov) || []) {
      try { h({ event: nazov, payload }); } catch (e) { console.error(e); }
    }
  };

  const definuj = (meno, hodnota) => Object.defineProperty(window, meno, {
    value: Object.freeze(hodnota), writable: false, configurable: false, enumerable: false,
  });

  definuj('__kvdHostitel', {
    invoke(prikaz, argumenty) {
      try {
        return kanaly.kvadrelHostitel.postMessage({ prikaz: String(prikaz), argumenty: argumenty === undefined ? {} : argumenty });
      } catch (e) {
        return Promise.reject(new Error('neplatné argumenty príkazu ' + prikaz + ': ' + e.message));
      }
    },
    listen(udalost, handler) {
      if (typeof handler !== 'function') return Promise.reject(new Error('listen: chýba funkcia'));
      const nazov = String(udalost);
      if (!odbery.has(nazov)) odbery.set(nazov, []);
      odbery.get(nazov).push(handler);
      const cakajuce = zadrzane.get(nazov) || [];
      zadrzane.delete(nazov);
      // Held events follow once the subscription has settled, in their order.
      return Promise.resolve().then(() => { for (const p of cakajuce) dorucHostitelovu(nazov, p); });
    },
  });

  definuj('__kvdMost', {
    udalost(nazov, payload) {
      if (odbery.has(nazov)) dorucHostitelovu(nazov, payload);
      else if (zadrziavane.has(nazov)) {
        if (!zadrzane.has(nazov)) zadrzane.set(nazov, []);
        zadrzane.get(nazov).push(payload);
      }
    },
    jadro(udalost) {
      if (jadro && typeof jadro.udalost === 'function') jadro.udalost(udalost);
      else dorucJadru.push(udalost);
    },
  });

  // The page's shell client registers itself as window.__kvdJadro; held shell events follow at once.
  Object.defineProperty(window, '__kvdJadro', {
    configurable: true, enumerable: false,
    get() { return jadro; },
    set(v) {
      jadro = v;
      if (jadro && typeof jadro.udalost === 'function')
        for (const u of dorucJadru.splice(0)) jadro.udalost(u);
    },
  });
})();
