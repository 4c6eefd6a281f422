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
  const kCitani = 16;  // files read at once
  // While the start screen shows, the worker reads the built-in sample again and again (at most this
  // many times and this long, from the first command's answer until files arrive), so the first
  // opening runs on compiled, partly optimised code: the browser compiles a function when it is first
  // called and optimises it once it has run a while. One reading at a time, so a command waits for
  // one at most.
  const kZahriatie = 40;
  const kZahriatieMs = 600;
  let zahrievat = false, zahrievanieBezi = false;
  function zahrievaj(koniec, zostava) {
    if (!zahrievat || zostava <= 0 || performance.now() > koniec) return;
    jadro.zahrej(1);
    setTimeout(() => zahrievaj(koniec, zostava - 1), 0);
  }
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
      zahrievat = s.zahriat !== false;
    } catch (e) {
      posli({ typ: 'chyba', text: text(e) });
    }
  }

  // After an answer is sent, the loads and batches it started run here (there are no threads);
  // their progress and results arrive as events.
  function prikaz(s) {
    posli({ id: s.id, odpoved: jadro.vykonaj(String(s.prikaz), JSON.stringify(s.argumenty || {})) });
    jadro.pockaj();
    // The warm-up begins once the first command (the start screen) is answered.
    if (zahrievat && !zahrievanieBezi) {
      zahrievanieBezi = true;
      setTimeout(() => zahrievaj(performance.now() + kZahriatieMs, kZahriatie), 0);
    }
  }

  // Each file comes as the page's File or as bytes (test clients); `chyba`: the page could not read it.
  // Files are read here, only when the shell wants their bytes, several at a time (a read waits on the
  // browser's file store, so one after another they would add up), each copied into the module as it
  // arrives.
  async function nahraj(s) {
    const citat = [];
    (s.subory || []).forEach((f, i) => {
      const subor = typeof Blob !== 'undefined' && f.subor instanceof Blob ? f.subor : null;
      const data = f.data instanceof ArrayBuffer ? f.data : new ArrayBuffer(0);
      const relativna = typeof f.relativna === 'string' ? f.relativna : null;
      const chyba = typeof f.chyba === 'string' ? f.chyba : null;
      if (!jadro.pridajSubor(String(f.nazov), relativna, subor ? subor.size : data.byteLength, chyba)) return;
      if (subor) citat.push([i, subor]);
      else jadro.dataSuboru(i, new Uint8Array(data));
    });
    let dalsi = 0;
    const citac = async () => {
      while (dalsi < citat.length) {
        const [i, subor] = citat[dalsi++];
        let data;
        try {
          data = new Uint8Array(await subor.arrayBuffer());
        } catch (e) {
          jadro.chybaSuboru(i, text(e));
          continue;
        }
        jadro.dataSuboru(i, data);
      }
    };
    await Promise.all(Array.from({ length: Math.min(kCitani, citat.length) }, citac));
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
    if (s.typ === 'nahraj') zahrievat = false;
    fronta = fronta.then(async () => {
      const f = obsluha[s.typ];
      try {
        if (!jadro) throw new Error('not started');
        if (!f) throw new Error('unknown message: ' + s.typ);
        await f(s);
      } catch (e) {
        posli({ id: s.id, chyba: text(e) });
      }
    });
  };
})();
