// The page's worker: runs the application shell (the WebAssembly module whose glue comes before this
// script in kvadrel-pracovnik.js) and speaks the page's messages over it (app/PROTOCOL.md, the worker
// transport). It holds no rule, text or format: every answer comes from the module.
(function () {
  'use strict';
  // Loaded outside a worker (node requiring the module for its bindings): only the factory.
  if (typeof self === 'undefined') return;
  let jadro = null;
  // Messages are handled one after another, the first ones after the module has started.
  let fronta = Promise.resolve();

  const posli = (sprava) => postMessage(sprava);
  const text = (e) => String((e && e.message) || e);

  async function start(s) {
    if (jadro) return posli({ typ: 'chyba', text: 'started already' });
    try {
      // The page sends the module compiled (WebAssembly.Module); test clients send its bytes.
      const zkompilovany = s.wasm instanceof WebAssembly.Module;
      const modul = await KvadrelModul({
        ...(zkompilovany
          ? { instantiateWasm: (importy, hotovo) => { WebAssembly.instantiate(s.wasm, importy).then((i) => hotovo(i, s.wasm), (e) => posli({ typ: 'chyba', text: text(e) })); return {}; } }
          : { wasmBinary: s.wasm }),
        print: (t) => console.log(t),
        printErr: (t) => console.error(t),
      });
      const j = new modul.Jadro(JSON.stringify(s.nastavenia || {}));
      // Events go out as they happen, also while a load runs in this worker.
      j.nastavOdber((udalost) => posli({ typ: 'udalost', udalost: JSON.parse(udalost) }));
      jadro = j;
      posli({ typ: 'pripraveny' });
    } catch (e) {
      posli({ typ: 'chyba', text: text(e) });
    }
  }

  // After an answer is sent, the loads and batches it started run here (there are no threads);
  // their progress and results arrive as events.
  function prikaz(s) {
    posli({ id: s.id, odpoved: jadro.vykonaj(String(s.prikaz), JSON.stringify(s.argumenty || {})) });
    jadro.pockaj();
  }

  // Each file comes as the page's File (read here, synchronously, only when the shell wants its bytes)
  // or as bytes (test clients); `chyba`: the page could not read it.
  function nahraj(s) {
    for (const f of s.subory || []) {
      const subor = typeof Blob !== 'undefined' && f.subor instanceof Blob ? f.subor : null;
      const data = f.data instanceof ArrayBuffer ? f.data : new ArrayBuffer(0);
      const relativna = typeof f.relativna === 'string' ? f.relativna : null;
      const chyba = typeof f.chyba === 'string' ? f.chyba : null;
      if (!jadro.pridajSubor(String(f.nazov), relativna, subor ? subor.size : data.byteLength, chyba)) continue;
      if (!subor) {
        jadro.dataSuboru(new Uint8Array(data));
        continue;
      }
      try {
        jadro.dataSuboru(new Uint8Array(new FileReaderSync().readAsArrayBuffer(subor)));
      } catch (e) {
        jadro.chybaSuboru(text(e));
      }
    }
    posli({ id: s.id, odpoved: jadro.nahraj() });
    jadro.pockaj();
  }

  function subor(s) {
    const f = jadro.subor(String(s.subor));
    // The bytes are copied out of the module's memory at once.
    posli({ id: s.id, subor: f && { nazov: f.nazov, typMedia: f.typMedia, data: new Blob([f.data], { type: f.typMedia }) } });
  }

  const obsluha = { prikaz, nahraj, subor };

  self.onmessage = (e) => {
    const s = e.data || {};
    if (s.typ === 'start') {
      fronta = fronta.then(() => start(s));
      return;
    }
    fronta = fronta.then(() => {
      const f = obsluha[s.typ];
      try {
        if (!jadro) throw new Error('not started');
        if (!f) throw new Error('unknown message: ' + s.typ);
        f(s);
      } catch (e) {
        posli({ id: s.id, chyba: text(e) });
      }
    });
  };
})();
