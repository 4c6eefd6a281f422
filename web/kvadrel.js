// Kvadrel's page: a thin client. Every text, number and document rule comes from the application
// shell as HTML; this script owns only what a browser must: events, the virtual list window, the
// search pause, keys, dialogs, pickers, drops, uploads, downloads, printing and local storage.
'use strict';
(() => {
  const $ = (id) => document.getElementById(id);
  // The desktop bridge is asked afresh each time: it may be injected after this script started.
  const hostitel = () => window.__kvdHostitel || null;
  const most = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kvadrel;
  const token = new URLSearchParams(location.search).get('t') || '';

  const PAUZA_HLADANIA = 120;  // ms after the last keystroke
  const OKRAJ_RIADKOV = 10;    // rows drawn beyond the visible ones, above and below
  const PLATKA_RIADKOV = 200;  // rows kept ready come in slices of this many
  const CELY_ZOZNAM = 5000;    // a list up to this long is kept ready whole, a longer one around the window

  // ---- transport ---------------------------------------------------------------------------------
  // The one place that knows how the application shell is reached. The page picks a channel at start:
  // the desktop window (host bridge present), `kvadrel serve` (the token in the address), else the
  // shell compiled to WebAssembly in a worker (the standalone file). Every channel offers the same
  // small object; nothing else in the script tells them apart:
  //   prikaz(meno, argumenty) → answer object          nahraj(subory [{file, relativna}]) → answer object
  //   stiahni(id, nazov) → a prepared file downloaded    zdroj(id) → {adresa, uvolni} for a preview
  //   odoberaj(f) → events go to f (held until then)

  // A Blob address that is released 30 s after a download took it.
  function stiahniBlob(blob, nazov) {
    const adresa = URL.createObjectURL(blob);
    stiahniAdresu(adresa, nazov);
    setTimeout(() => URL.revokeObjectURL(adresa), 30000);
  }
  function zBase64(b64) {
    const b = atob(b64);
    const bajty = new Uint8Array(b.length);
    for (let i = 0; i < b.length; i++) bajty[i] = b.charCodeAt(i);
    return bajty;
  }
  const zdrojZBlobu = (blob) => {
    const adresa = URL.createObjectURL(blob);
    return { adresa, uvolni: () => URL.revokeObjectURL(adresa) };
  };

  // Desktop window: commands through the script message handler, events delivered by the host.
  function kanalOkna() {
    const prikaz = async (meno, argumenty) => {
      const odpoved = await most.postMessage({ prikaz: meno, argumenty });
      return typeof odpoved === 'string' ? JSON.parse(odpoved) : odpoved;
    };
    const subor = async (id) => {
      const f = data(await prikaz('subor', { id }));
      return f ? new Blob([zBase64(f.dataB64)], { type: f.typMedia }) : null;
    };
    return {
      prikaz,
      nahraj: () => Promise.reject(new Error('the window reads files from disk')),
      stiahni: async (id, nazov) => { const b = await subor(id); if (b) stiahniBlob(b, nazov); },
      zdroj: async (id) => { const b = await subor(id); return b ? zdrojZBlobu(b) : null; },
      // The host delivers events to __kvdJadro.udalost(obj) and holds them until this object is
      // assigned: a plain assignment, which the bridge's setter sees (a new definition would bypass it).
      odoberaj: (f) => { window.__kvdJadro = Object.freeze({ udalost: f }); },
    };
  }

  // `kvadrel serve`: one session per page load, commands and uploads by POST, events as a stream.
  function kanalServera() {
    const NAHRAVKA_BAJTOV = 16 << 20;  // one upload request carries about this much …
    const NAHRAVKA_SUBOROV = 400;      // … or this many files
    let relaciaId = '';
    const hlavicky = () => ({ 'X-Kvadrel-Token': token, 'X-Kvadrel-Relacia': relaciaId });
    const adresaApi = (cesta, parametre = {}) =>
      cesta + '?' + new URLSearchParams({ t: token, r: relaciaId, ...parametre }).toString();
    const relacia = fetch('/api/relacia', { method: 'POST', headers: { 'X-Kvadrel-Token': token } })
      .then((r) => { if (!r.ok) throw new Error('session refused: ' + r.status); return r.json(); })
      .then((j) => { relaciaId = j.relacia; });

    // Sends the chosen files in requests of bounded size; the shell loads them as one opening.
    async function nahraj(subory) {
      await relacia;
      const davka = Math.random().toString(36).slice(2) + Date.now().toString(36);
      let i = 0, posledna = null;
      while (i < subory.length) {
        const formular = new FormData();
        let bajtov = 0, n = 0;
        while (i < subory.length && (n === 0 || (bajtov + subory[i].file.size <= NAHRAVKA_BAJTOV && n < NAHRAVKA_SUBOROV))) {
          formular.append('relativna', subory[i].relativna || '');
          formular.append('subor', subory[i].file, subory[i].file.name);
          bajtov += subory[i].file.size;
          n++;
          i++;
        }
        const r = await fetch(adresaApi('/api/nahraj', { davka, koniec: i >= subory.length ? '1' : '0' }), {
          method: 'POST', headers: hlavicky(), body: formular,
        });
        if (!r.ok) throw new Error('upload: ' + r.status);
        posledna = await r.json();
      }
      return posledna;
    }

    return {
      prikaz: async (meno, argumenty) => {
        await relacia;
        const r = await fetch('/api/prikaz/' + encodeURIComponent(meno), {
          method: 'POST', headers: { ...hlavicky(), 'Content-Type': 'application/json' }, body: JSON.stringify(argumenty),
        });
        if (!r.ok) throw new Error(meno + ': ' + r.status);
        return r.json();
      },
      nahraj,
      stiahni: async (id, nazov) => { await relacia; stiahniAdresu(adresaApi('/api/subor/' + encodeURIComponent(id)), nazov); },
      zdroj: async (id) => { await relacia; return { adresa: adresaApi('/api/subor/' + encodeURIComponent(id), { zobraz: '1' }), uvolni: () => {} }; },
      odoberaj: (f) => {
        relacia.then(() => {
          const zdroj = new EventSource(adresaApi('/api/udalosti'));
          zdroj.onmessage = (e) => { try { f(JSON.parse(e.data)); } catch (chyba) { console.error(chyba); } };
        }).catch((e) => console.error(e));
      },
    };
  }

  // The standalone page: the shell's WebAssembly module in a worker, both carried by the page itself
  // gzipped in Base64 (element #kvd-pracovnik-js, and the module in parts #kvd-pracovnik-wasm-0, -1, …
  // after it), inflated by the browser.
  function kanalPracovnika() {
    const cakajuce = new Map();  // request id → {ok, zle}
    let dalsieId = 0;
    let naUdalost = null;
    const odlozene = [];

    const zlyhaj = (chyba) => {
      for (const c of cakajuce.values()) c.zle(chyba);
      cakajuce.clear();
    };
    function prijmi(m) {
      if (!m) return;
      if (m.typ === 'udalost') {
        if (naUdalost) naUdalost(m.udalost); else odlozene.push(m.udalost);
      } else if (m.id !== undefined && cakajuce.has(m.id)) {
        const c = cakajuce.get(m.id);
        cakajuce.delete(m.id);
        if (typeof m.chyba === 'string') c.zle(new Error(m.chyba)); else c.ok(m);
      } else if (m.typ === 'chyba') {
        zlyhaj(new Error(m.text));
      }
    }

    // Resolves once `podmienka` holds, checked as the parser adds elements and at the document's end.
    const pockajNa = (podmienka) => new Promise((ok) => {
      if (podmienka()) return ok();
      const hotovo = () => {
        if (!podmienka()) return;
        pozor.disconnect();
        document.removeEventListener('DOMContentLoaded', hotovo);
        ok();
      };
      const pozor = new MutationObserver(hotovo);
      pozor.observe(document.documentElement, { childList: true, subtree: true });
      document.addEventListener('DOMContentLoaded', hotovo);
    });
    const koniecDokumentu = () => document.readyState !== 'loading';
    const cast = (n) => document.getElementById('kvd-pracovnik-wasm-' + n);
    // A part's text is whole once the element after it is there (or the document has ended).
    const hotovaCast = (n) => !!cast(n + 1) || koniecDokumentu();
    const bajtyPrvku = (prvok) => {
      const bajty = zBase64(prvok.textContent);
      prvok.remove();  // the text is needed once
      return bajty;
    };
    // The module's gzipped bytes as a stream, each part as soon as the parser has finished it.
    function castiModulu() {
      let n = 0;
      return new ReadableStream({
        async pull(ovladac) {
          await pockajNa(() => hotovaCast(n));
          const prvok = cast(n);
          if (!prvok) { ovladac.close(); return; }
          ovladac.enqueue(bajtyPrvku(prvok));
          n++;
        },
      });
    }
    // The module compiles while it is inflated, and that while the page is still parsed (where the
    // browser compiles streams); the worker gets it compiled.
    async function modul() {
      const prud = castiModulu().pipeThrough(new DecompressionStream('gzip'));
      if (WebAssembly.compileStreaming)
        return WebAssembly.compileStreaming(new Response(prud, { headers: { 'Content-Type': 'application/wasm' } }));
      return WebAssembly.compile(await new Response(prud).arrayBuffer());
    }

    const pracovnik = (async () => {
      const wasm = modul();
      wasm.catch(() => {});  // awaited below; a failure is not also an unhandled rejection
      // The worker's script is whole once the module's first part follows it.
      await pockajNa(() => !!cast(0) || koniecDokumentu());
      const prvok = document.getElementById('kvd-pracovnik-js');
      if (!prvok) throw new Error('the page carries no kvd-pracovnik-js');
      const zdroj = await new Response(new Response(bajtyPrvku(prvok)).body.pipeThrough(new DecompressionStream('gzip'))).text();
      const adresa = URL.createObjectURL(new Blob([zdroj], { type: 'text/javascript' }));
      const w = new Worker(adresa);
      const skompilovany = await wasm;
      await new Promise((ok, zle) => {
        w.onmessage = (e) => {
          const m = e.data || {};
          if (m.typ === 'pripraveny') ok();
          else if (m.typ === 'chyba' && !cakajuce.size) zle(new Error(m.text));
          else prijmi(m);
        };
        w.onerror = (e) => { const chyba = new Error(e.message || 'worker error'); zle(chyba); zlyhaj(chyba); };
        w.postMessage({ typ: 'start', wasm: skompilovany, nastavenia: window.__kvdNastavenia || {} });
      });
      URL.revokeObjectURL(adresa);
      return w;
    })();

    async function posli(sprava, prenos = []) {
      const w = await pracovnik;
      const id = ++dalsieId;
      return new Promise((ok, zle) => {
        cakajuce.set(id, { ok, zle });
        w.postMessage({ id, ...sprava }, prenos);
      });
    }
    const subor = async (id) => {
      const f = (await posli({ typ: 'subor', subor: id })).subor;
      return f && f.data ? f : null;
    };

    return {
      prikaz: async (meno, argumenty) => JSON.parse((await posli({ typ: 'prikaz', prikaz: meno, argumenty: argumenty || {} })).odpoved),
      // The files go to the worker as they are (File objects), which reads the bytes it wants; a file
      // the browser cannot read becomes an entry saying why.
      nahraj: async (subory) => {
        const zoznam = subory.map((s) => ({ nazov: s.file.name, relativna: s.relativna || null, subor: s.file }));
        return JSON.parse((await posli({ typ: 'nahraj', subory: zoznam })).odpoved);
      },
      stiahni: async (id, nazov) => { const f = await subor(id); if (f) stiahniBlob(f.data, nazov || f.nazov); },
      zdroj: async (id) => { const f = await subor(id); return f ? zdrojZBlobu(f.data) : null; },
      odoberaj: (f) => {
        naUdalost = f;
        for (const u of odlozene.splice(0)) f(u);
      },
    };
  }

  const kanal = most ? kanalOkna() : token ? kanalServera() : kanalPracovnika();
  const prikaz = (meno, argumenty = {}) => kanal.prikaz(meno, argumenty);

  // Runs a command and applies its answer; a failed call is logged, never thrown at the user.
  const posli = (meno, argumenty) => prikaz(meno, argumenty).then(aplikuj).catch((e) => console.error(e));

  // Sends the chosen files to the shell, which loads them as one opening.
  async function nahraj(subory) {
    if (!subory.length) return;
    aplikuj(await kanal.nahraj(subory));
  }

  // ---- events -------------------------------------------------------------------------------------

  function udalost(u) {
    if (!u) return;
    if (u.udalost === 'priebeh') {
      if (zastarane(u)) return;
      if (u.html) nahradFragment(u.ciel || 'priebeh', u.html);
    } else {
      aplikuj(u);
    }
  }

  // ---- answers ------------------------------------------------------------------------------------

  let stav = {};
  let generacia = 0;  // grows with every whole-page render; row answers of an older page are dropped

  // Answers and events are numbered by the shell in the order it read its state. One older than the
  // newest whole-page render applied (a command's answer overtaken by a load's event) changes nothing.
  let poradieCele = 0;
  const zastarane = (o) => typeof o.poradie === 'number' && o.poradie < poradieCele;
  // The newest answer applied that changed the page (a whole page, fragments or rows).
  let poradieZmeny = 0;

  function aplikuj(o) {
    if (!o) return;
    if (o.chyba) console.error('kvadrel:', o.chyba);
    if (zastarane(o)) {
      vykonajEfekty(o.efekty || []);
      return;
    }
    const cela = !!(o.html && typeof o.html.app === 'string');
    if (typeof o.poradie === 'number') {
      if (cela && o.poradie < poradieZmeny) {
        // A whole page read before a newer partial answer already shown (a view switch overtaken by
        // the search typed after it): drawing it would undo that answer, so the current page is asked for.
        vykonajEfekty(o.efekty || []);
        posli('render');
        return;
      }
      if (cela) poradieCele = o.poradie;
      if (o.html || o.riadky) poradieZmeny = Math.max(poradieZmeny, o.poradie);
    }
    const predosly = stav;
    if (o.stav) {
      stav = o.stav;
      // Set only when changed: a write restyles the page even with the same value.
      const jazyk = stav.jazyk || 'sk';
      if (document.documentElement.lang !== jazyk) document.documentElement.lang = jazyk;
      if (stav.titul && document.title !== stav.titul) document.title = stav.titul;
    }
    const html = o.html || {};
    // A partial answer: the window scrolls to the top (a search) and its geometry is read while the
    // page is still laid out, so that the new rows are laid out once, in the frame that draws them.
    const oknoPred = cela ? null : $('zoz-okno');
    if (oknoPred) {
      if (stav.hore && oknoPred.scrollTop) oknoPred.scrollTop = 0;
      oknoPredZmenou = { okno: oknoPred, hore: oknoPred.scrollTop, vyska: oknoPred.clientHeight };
    }
    try {
      aplikujZmeny(o, html, predosly);
    } finally {
      oknoPredZmenou = null;
    }
    vykonajEfekty(o.efekty || []);
  }

  function aplikujZmeny(o, html, predosly) {
    // Rows kept ready hold while the list stays: a whole page or new rows drop them, a selection
    // click's row the slice that holds it.
    if (typeof html.app === 'string' || o.riadky || (o.stav && stav.pocet !== predosly.pocet)) zahodPripravene();
    else for (const id of Object.keys(html)) if (id.startsWith('r-')) zahodPlatkuRiadku(id);
    let prekreslit = false;
    if (typeof html.app === 'string') {
      const fokus = popisFokusu(document.activeElement);
      vykresliApp(html.app);
      obnovFokus(fokus);
      prekreslit = true;
    } else {
      for (const [id, h] of Object.entries(html)) nahradFragment(id, h);
    }
    const okno = $('zoz-okno');
    if (okno && stav.hore && !oknoPredZmenou) okno.scrollTop = 0;
    if (o.riadky) {
      vlozRiadky(o.riadky, generacia);
      prekreslit = true;
    } else if (stav.pocet !== predosly.pocet) {
      prekreslit = true;
    }
    if (prekreslit) vykresliZoznam(false);
  }

  // Replaces #app, keeping the search box's focus (caret at the end) and the list's scroll offset.
  function vykresliApp(html) {
    const aktivny = document.activeElement && document.activeElement.id;
    const predoslaOkno = $('zoz-okno');
    const posun = predoslaOkno ? predoslaOkno.scrollTop : 0;
    generacia++;
    zoznam.od = zoznam.do = -1;
    $('app').innerHTML = html;
    const okno = $('zoz-okno');
    if (okno) okno.scrollTop = posun;
    pripravTabulky();
    if (aktivny === 'f-text') {
      const pole = $('f-text');
      if (pole) { pole.focus(); pole.setSelectionRange(pole.value.length, pole.value.length); }
    }
  }

  // ---- focus ------------------------------------------------------------------------------------

  // What the focused element is, so that its replacement can be found after a redraw: its id, else its
  // action and value, else its field name.
  function popisFokusu(el) {
    if (!el || el === document.body || !el.isConnected) return null;
    const riadok = el.closest && el.closest('.riadok');
    return {
      id: el.id || '', akcia: el.getAttribute('data-akcia'), hodnota: el.getAttribute('data-hodnota'),
      meno: el.getAttribute('name'), riadok: riadok && riadok !== el ? riadok.id : '', vModali: !!el.closest('#modal'),
    };
  }

  function najdiPodlaPopisu(p, koren = document) {
    if (!p) return null;
    const css = (x) => (window.CSS && CSS.escape ? CSS.escape(x) : x.replace(/["\\]/g, '\\$&'));
    if (p.id && document.getElementById(p.id)) return document.getElementById(p.id);
    if (p.akcia) {
      const h = p.hodnota === null ? '' : `[data-hodnota="${css(p.hodnota)}"]`;
      const kde = p.riadok ? document.getElementById(p.riadok) : koren;
      const el = kde && kde.querySelector(`[data-akcia="${css(p.akcia)}"]${h}`);
      if (el) return el;
    }
    if (p.meno) return koren.querySelector(`[name="${css(p.meno)}"]`);
    return null;
  }

  // A row that had the focus comes back with the rows; until then the focus is kept waiting.
  let cakajucaFokus = null;
  function obnovFokus(p) {
    cakajucaFokus = null;
    if (!p || p.vModali) return;
    const el = najdiPodlaPopisu(p);
    if (el) {
      if (document.activeElement !== el) el.focus({ preventScroll: true });
    } else if ((p.id && p.id.startsWith('r-')) || p.riadok) {
      cakajucaFokus = p;
    }
  }

  function nahradFragment(id, html) {
    const stary = $(id);
    if (!stary) return;
    const sablona = document.createElement('template');
    sablona.innerHTML = html;
    const novy = sablona.content.firstElementChild;
    if (!novy) return;
    // The progress block keeps its nodes: only its text and bar change.
    if (id === 'priebeh' && novy.id === id && stary.children.length === novy.children.length) {
      for (let i = 0; i < stary.children.length; i++) {
        const s = stary.children[i], n = novy.children[i];
        if (s.innerHTML !== n.innerHTML) s.innerHTML = n.innerHTML;
      }
      return;
    }
    const fokus = stary.contains(document.activeElement) ? popisFokusu(document.activeElement) : null;
    stary.replaceWith(sablona.content);
    if (fokus) obnovFokus(fokus);
  }

  // ---- virtual list -------------------------------------------------------------------------------

  // `platky`: slices of rows kept ready (slice k: rows [k·PLATKA_RIADKOV, …) as the shell's HTML, parsed
  // when first drawn), valid for the list of `verzia`.
  const zoznam = { od: -1, do: -1, h: 40, ziadost: null, cakajuca: false, fokusIndex: null, verzia: 0,
                   platky: new Map(), casovac: 0 };
  const vyskaRiadku = () => (matchMedia('(max-width: 720px)').matches ? 74 : 40);

  // The list window's offset and height read before an answer changes the page, used while it is
  // applied: read after the change they would lay the page out an extra time, with the old rows.
  let oknoPredZmenou = null;
  function oknoRiadkov() {
    const okno = $('zoz-okno');
    if (!okno) return null;
    const g = oknoPredZmenou && oknoPredZmenou.okno === okno ? oknoPredZmenou
      : { hore: okno.scrollTop, vyska: okno.clientHeight };
    const h = vyskaRiadku();
    const spolu = stav.pocet || 0;
    const od = Math.max(0, Math.floor(g.hore / h) - OKRAJ_RIADKOV);
    const po = Math.min(spolu, Math.ceil((g.hore + g.vyska) / h) + OKRAJ_RIADKOV);
    return { okno, h, spolu, od, do: Math.max(od, po) };
  }

  function zahodPripravene() {
    zoznam.verzia++;
    zoznam.platky = new Map();
  }

  // A row the shell redrew (its selection): the slice holding it is asked for again.
  function zahodPlatkuRiadku(id) {
    const r = $(id), blok = r && r.parentElement;
    if (!blok || !blok.classList.contains('zoz-blok')) return;
    zoznam.platky.delete(Math.floor((zoznam.od + [...blok.children].indexOf(r)) / PLATKA_RIADKOV));
  }

  // Rows [od, do) from the slices kept ready, or null when one of them is missing.
  function pripraveneRiadky(od, po) {
    const uzly = [];
    for (let k = Math.floor(od / PLATKA_RIADKOV); k * PLATKA_RIADKOV < po; k++) {
      const p = zoznam.platky.get(k);
      if (!p) return null;
      if (!p.uzly) {
        const sablona = document.createElement('template');
        sablona.innerHTML = p.html;
        p.uzly = [...sablona.content.children];
        p.html = null;
      }
      const zac = k * PLATKA_RIADKOV;
      uzly.push(...p.uzly.slice(Math.max(od, zac) - zac, Math.min(po, zac + p.uzly.length) - zac));
    }
    return uzly.length === po - od ? uzly : null;
  }

  // Draws the rows of the visible window: at once from the rows kept ready (in the frame of the
  // scroll), else asked for alone (the fastest answer). Slices are asked for in the background.
  function vykresliZoznam(vynut) {
    const w = oknoRiadkov();
    if (!w) return;
    const telo = $('zoz-telo');
    telo.style.height = w.spolu * w.h + 'px';
    if (!vynut && w.od === zoznam.od && w.do === zoznam.do && w.h === zoznam.h) {
      posunBlok(w.h);
      return;
    }
    const uzly = vynut ? null : pripraveneRiadky(w.od, w.do);
    if (uzly) {
      kresliRiadky(w.od, w.do, w.h, uzly);
      naplanujPripravu();
    } else {
      ziadajRiadky(w.od, w.do, false);
    }
  }

  // The next slice is asked for once the list has been still for a moment: those near the window
  // first, then (a list not too long) all of them.
  function naplanujPripravu(ms = 150) {
    clearTimeout(zoznam.casovac);
    zoznam.casovac = setTimeout(pripravDalsiu, ms);
  }

  function pripravDalsiu() {
    const w = oknoRiadkov();
    if (!w || zoznam.ziadost || !w.spolu) return;
    const pocet = Math.ceil(w.spolu / PLATKA_RIADKOV);
    const stred = Math.floor(w.od / PLATKA_RIADKOV);
    const dosah = w.spolu <= CELY_ZOZNAM ? pocet : 2;
    for (let d = 0; d <= dosah; d++) {
      for (const k of [stred + d, stred - d]) {
        if (k >= 0 && k < pocet && !zoznam.platky.has(k)) {
          ziadajRiadky(k * PLATKA_RIADKOV, Math.min(w.spolu, (k + 1) * PLATKA_RIADKOV), true);
          return;
        }
      }
    }
  }

  // One request at a time: the window's rows (drawn when they return) or a slice to keep ready. A
  // window that moved meanwhile is drawn when the request returns.
  function ziadajRiadky(od, po, platka) {
    if (zoznam.ziadost) { zoznam.cakajuca = true; return; }
    const g = generacia, verzia = zoznam.verzia;
    zoznam.ziadost = prikaz('riadky', { od, do: po })
      .then((o) => {
        if (!o.riadky) return;
        // Rows asked for before an answer changed the list belong to the old one.
        if (verzia !== zoznam.verzia) return;
        if (!platka) vlozRiadky(o.riadky, g);
        else if (g === generacia && o.riadky.od === od && o.riadky.do === po)
          zoznam.platky.set(od / PLATKA_RIADKOV, { html: o.riadky.html, uzly: null });
      })
      .catch((e) => console.error(e))
      .finally(() => {
        zoznam.ziadost = null;
        if (zoznam.cakajuca) {
          zoznam.cakajuca = false;
          vykresliZoznam(false);
        }
        if (g === generacia) naplanujPripravu(platka ? 0 : 150);
      });
  }

  function vlozRiadky(r, g) {
    if (g !== generacia) return;
    const telo = $('zoz-telo');
    if (!telo) return;
    const h = vyskaRiadku();
    if (typeof r.spolu === 'number') stav.pocet = r.spolu;
    telo.style.height = (stav.pocet || 0) * h + 'px';
    // Only the rows of the window stay in the page, also when the shell sent more.
    const w = oknoRiadkov();
    const od = w ? Math.max(r.od, Math.min(w.od, r.do)) : r.od;
    const po = w ? Math.max(od, Math.min(r.do, w.do)) : r.do;
    const sablona = document.createElement('template');
    sablona.innerHTML = r.html;
    kresliRiadky(od, po, h, [...sablona.content.children].slice(od - r.od, po - r.od));
    naplanujPripravu();
    // The window may have moved while the rows were on their way.
    if (w && (w.od !== od || w.do !== po)) vykresliZoznam(false);
  }

  // Puts rows [od, do) into the list's block.
  function kresliRiadky(od, po, h, uzly) {
    const telo = $('zoz-telo');
    let blok = telo.firstElementChild;
    if (!blok || !blok.classList.contains('zoz-blok')) {
      blok = document.createElement('div');
      blok.className = 'zoz-blok';
      telo.replaceChildren(blok);
    }
    // A focused row that stays in the window keeps the focus (taking it out of the page drops it).
    const fokus = blok.contains(document.activeElement) ? popisFokusu(document.activeElement) : null;
    blok.replaceChildren(...uzly);
    if (fokus && !blok.contains(document.activeElement)) {
      const el = najdiPodlaPopisu(fokus);
      if (el && blok.contains(el)) el.focus({ preventScroll: true });
    }
    zoznam.od = od;
    zoznam.do = po;
    zoznam.h = h;
    posunBlok(h);
    pripravRiadky(blok);
  }

  // Rows take the focus (the arrows move it, Enter opens the detail); one of them is in the Tab order:
  // the focused one, else the first.
  function pripravRiadky(blok) {
    const riadky = [...blok.children];
    for (const r of riadky) r.tabIndex = -1;
    if (cakajucaFokus) {
      const el = najdiPodlaPopisu(cakajucaFokus);
      if (el) { cakajucaFokus = null; el.focus({ preventScroll: true }); }
    }
    if (zoznam.fokusIndex !== null) {
      const r = riadky[zoznam.fokusIndex - zoznam.od];
      if (r) { zoznam.fokusIndex = null; r.focus({ preventScroll: true }); }
    }
    const aktivny = riadky.find((r) => r === document.activeElement || r.contains(document.activeElement));
    (aktivny || riadky[0] || { }).tabIndex = 0;
  }

  // Moves the focus to the row at `index` of the shown list, scrolling the window to it; a row not yet
  // drawn takes the focus when it arrives.
  function fokusNaRiadok(index) {
    const okno = $('zoz-okno');
    if (!okno || !stav.pocet) return;
    const i = Math.max(0, Math.min(stav.pocet - 1, index));
    const h = vyskaRiadku();
    if (i * h < okno.scrollTop) okno.scrollTop = i * h;
    else if ((i + 1) * h > okno.scrollTop + okno.clientHeight) okno.scrollTop = (i + 1) * h - okno.clientHeight;
    const blok = $('zoz-telo').firstElementChild;
    const r = blok && i >= zoznam.od && i < zoznam.do ? blok.children[i - zoznam.od] : null;
    if (r) {
      for (const x of blok.children) x.tabIndex = -1;
      r.tabIndex = 0;
      r.focus({ preventScroll: true });
    } else {
      zoznam.fokusIndex = i;
      vykresliZoznam(false);
    }
  }

  function klavesyRiadku(e, riadok) {
    const blok = riadok.parentElement;
    const index = zoznam.od + [...blok.children].indexOf(riadok);
    const naRiadku = e.target === riadok;
    const strana = Math.max(1, Math.floor(($('zoz-okno').clientHeight || 0) / vyskaRiadku()) - 1);
    const posun = { ArrowDown: 1, ArrowUp: -1, PageDown: strana, PageUp: -strana }[e.key];
    if (posun !== undefined) {
      e.preventDefault();
      fokusNaRiadok(index + posun);
    } else if (naRiadku && (e.key === 'Home' || e.key === 'End')) {
      e.preventDefault();
      fokusNaRiadok(e.key === 'Home' ? 0 : (stav.pocet || 1) - 1);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      posli('akcia', { akcia: 'detail', hodnota: riadok.dataset.hodnota, tmavySystem: tmavySystem() });
    } else if (e.key === ' ' && naRiadku) {
      e.preventDefault();
      const pole = riadok.querySelector('input[type="checkbox"]');
      if (pole) pole.click();
    } else {
      return false;
    }
    return true;
  }

  function posunBlok(h) {
    const blok = $('zoz-telo') && $('zoz-telo').firstElementChild;
    if (blok && zoznam.od >= 0) blok.style.transform = 'translateY(' + zoznam.od * h + 'px)';
  }

  // ---- tables whose rows come in parts: the directory, the overview's cards ------------------------

  // Such a table (`tbody[data-spolu]`) holds the rows near the screen only; they differ in height and
  // scroll with the page. A spacer row above and one below stand for the others, by their measured
  // heights (those never drawn by the average of the measured ones). Rows already received are kept
  // for the page. The directory's rows come by `riadky_adresara`, a card's by `riadky_prehladu`.
  const TABULKA_DAVKA = 40;  // rows asked for beyond those needed, above and below
  let tabulky = [];

  function medzeraTabulky() {
    const tr = document.createElement('tr');
    tr.className = 'tab-medzera';
    tr.setAttribute('aria-hidden', 'true');
    return tr;
  }

  // A new whole page: each table's first rows came with it.
  function pripravTabulky() {
    tabulky = [...document.querySelectorAll('#app tbody[data-spolu]')].map((telo) => {
      const riadky = [...telo.children];
      const t = { telo, spolu: Number(telo.dataset.spolu) || 0, od: 0, do: riadky.length, vysky: [], uzly: new Map(),
                  hore: medzeraTabulky(), dole: medzeraTabulky(), ziadost: null, g: generacia,
                  prikaz: telo.dataset.podla ? 'riadky_prehladu' : 'riadky_adresara',
                  argumenty: telo.dataset.podla ? { podla: telo.dataset.podla } : {} };
      riadky.forEach((r, i) => t.uzly.set(i, r));
      telo.prepend(t.hore);
      telo.append(t.dole);
      return t;
    });
    if (!tabulky.length) return;
    obnovTabulky();
    // Measured again once the first frame has laid out the rows on the screen.
    requestAnimationFrame(() => setTimeout(obnovTabulky, 0));
  }

  function obnovTabulky() {
    for (const t of tabulky) obnovTabulku(t);
  }

  // Measures the drawn rows, then draws the rows of the screen and one screen around it when the
  // screen (with half a screen) reaches past those drawn.
  function obnovTabulku(a) {
    if (!a.telo.isConnected || a.g !== generacia) return;
    const drawn = [...a.telo.children].slice(1, -1);
    const hranice = [...drawn, a.dole].map((r) => r.getBoundingClientRect().top);
    for (let i = 0; i < drawn.length; i++) {
      // A card far from the screen is not laid out yet (it stands at its placeholder height).
      const bunka = drawn[i].firstElementChild;
      if (bunka && bunka.checkVisibility && !bunka.checkVisibility({ contentVisibilityAuto: true })) continue;
      a.vysky[a.od + i] = hranice[i + 1] - hranice[i];
    }
    const zname = a.vysky.filter((v) => v > 0);
    // Before any card was laid out, the drawn ones at their placeholder height are the guess.
    const priemer = zname.length ? zname.reduce((x, y) => x + y, 0) / zname.length
      : drawn.length ? (hranice[drawn.length] - hranice[0]) / drawn.length : 0;
    const vyska = (i) => (a.vysky[i] > 0 ? a.vysky[i] : priemer);
    const hore = -a.telo.getBoundingClientRect().top;  // px of the table's body above the screen
    // The rows at [zac, kon) px of the body, by the heights known or guessed.
    const riadkyMedzi = (zac, kon) => {
      let y = 0, od = 0;
      while (od < a.spolu && y + vyska(od) <= zac) y += vyska(od++);
      let po = od;
      while (po < a.spolu && y < kon) y += vyska(po++);
      return [od, Math.max(po, od)];
    };
    const obrazovka = window.innerHeight;
    const [vOd, vDo] = riadkyMedzi(hore - obrazovka / 2, hore + obrazovka * 1.5);
    if (priemer > 0 && a.od <= vOd && vDo <= a.do) { nastavMedzery(a, vyska); return; }
    const [od, po] = priemer > 0 ? riadkyMedzi(hore - obrazovka, hore + obrazovka * 2) : [a.od, a.do];
    let chyba = -1;
    for (let i = od; i < po; i++) if (!a.uzly.has(i)) { chyba = i; break; }
    if (chyba < 0) {
      kresliTabulku(a, od, po);
      nastavMedzery(a, vyska);
    } else {
      ziadajTabulku(a, Math.max(0, chyba - TABULKA_DAVKA), Math.min(a.spolu, po + TABULKA_DAVKA), chyba);
    }
  }

  function kresliTabulku(a, od, po) {
    const riadky = [];
    for (let i = od; i < po; i++) riadky.push(a.uzly.get(i));
    a.telo.replaceChildren(a.hore, ...riadky, a.dole);
    a.od = od;
    a.do = po;
  }

  function nastavMedzery(a, vyska) {
    let hore = 0, dole = 0;
    for (let i = 0; i < a.od; i++) hore += vyska(i);
    for (let i = a.do; i < a.spolu; i++) dole += vyska(i);
    a.hore.style.height = hore + 'px';
    a.dole.style.height = dole + 'px';
  }

  // One request at a time per table; when it brought the row that was missing, the screen is looked
  // at again (it may have moved meanwhile). A table the shell no longer has that row of ends there.
  function ziadajTabulku(a, od, po, chyba) {
    if (a.ziadost) return;
    const g = generacia;
    a.ziadost = prikaz(a.prikaz, { ...a.argumenty, od, do: po })
      .then((o) => {
        if (!o.riadky || g !== generacia || a.g !== g) return;
        const sablona = document.createElement('template');
        sablona.innerHTML = o.riadky.html;
        [...sablona.content.children].forEach((r, i) => a.uzly.set(o.riadky.od + i, r));
      })
      .catch((e) => console.error(e))
      .finally(() => {
        a.ziadost = null;
        if (g === generacia && a.uzly.has(chyba)) obnovTabulku(a);
      });
  }

  // ---- effects ------------------------------------------------------------------------------------

  async function vykonajEfekty(efekty) {
    for (const e of efekty) {
      try {
        await efekt(e);
      } catch (chyba) {
        console.error('effect', e.typ, chyba);
      }
    }
  }

  const vysledok = (efekt, v) => posli('vysledok', { efekt, vysledok: v });

  function ulozNastavenie(kluc, hodnota) {
    try {
      if (hodnota === null || hodnota === undefined) localStorage.removeItem(kluc);
      else localStorage.setItem(kluc, hodnota);
    } catch (_) { /* a failing storage is treated as empty */ }
  }

  function citajNastavenie(kluc) {
    try { return localStorage.getItem(kluc); } catch (_) { return null; }
  }

  function stiahniAdresu(adresa, nazov) {
    const a = document.createElement('a');
    a.href = adresa;
    a.download = nazov || '';
    a.rel = 'noopener';
    document.body.appendChild(a);
    a.click();
    a.remove();
  }

  async function efekt(e) {
    const h = hostitel();
    switch (e.typ) {
      case 'vyber':
        if (h) {
          if (e.co === 'priecinok') {
            const cesta = await h.invoke('vyber_priecinok', {});
            if (cesta) await posli('pridaj_cesty', { cesty: [cesta], rekurzivne: true });
          } else {
            const cesty = await h.invoke('vyber_subory', {});
            if (cesty && cesty.length) await posli('pridaj_cesty', { cesty, rekurzivne: false });
          }
        } else {
          $(e.co === 'priecinok' ? 'vstup-priecinok' : 'vstup-subory').click();
        }
        break;
      case 'dialog': {
        const pred = $('modal') ? predDialogom : popisFokusu(document.activeElement);
        zavriDialog();
        predDialogom = pred;
        document.body.insertAdjacentHTML('beforeend', e.html);
        {
          const panel = document.querySelector('#modal [role="dialog"]');
          const zavri = panel && panel.querySelector('.modal-zavri');
          if (zavri) zavri.focus();
          if (panel) for (const el of panel.querySelectorAll('[data-subor]')) nastavZdroj(el);
          // The dialog is named by its title for assistive technology.
          const titul = panel && panel.querySelector('h2');
          if (titul && !panel.hasAttribute('aria-labelledby')) {
            titul.id = titul.id || 'modal-titul';
            panel.setAttribute('aria-labelledby', titul.id);
          }
          // A frame (the PDF viewer) keeps the keys it gets, Escape among them: the focus comes back.
          if (panel) for (const f of panel.querySelectorAll('iframe')) f.tabIndex = -1;
        }
        break;
      }
      case 'zavriDialog':
        zavriDialog();
        break;
      case 'vstupy':
        nastavVstupy(e.pripony, e.index);
        break;
      case 'nastavenie':
        ulozNastavenie(e.kluc, e.hodnota);
        break;
      case 'tema':
        if (e.hodnota === 'dark' || e.hodnota === 'light') document.documentElement.setAttribute('data-theme', e.hodnota);
        else document.documentElement.removeAttribute('data-theme');
        break;
      case 'web':
        if (h) await h.invoke('otvor_web', { jazyk: e.jazyk }).catch(() => {});
        else window.open(e.adresa, '_blank', 'noopener');
        break;
      case 'ponukniSubor': {
        // A save that fails is reported to the shell, which shows it in the done message.
        let v;
        try {
          if (h) {
            // The host's save dialog takes the bytes as Base64; the shell hands them over by id.
            const f = await prikaz('subor', { id: e.id });
            if (!f || !f.data) throw new Error(e.nazov);
            const cesta = await h.invoke('uloz_subor', { navrhNazvu: e.nazov, dataB64: f.data.dataB64 });
            v = { ulozene: !!cesta };
          } else {
            await kanal.stiahni(e.id, e.nazov);
            v = { ulozene: true };
          }
        } catch (chyba) {
          v = { ulozene: false, chyba: textChyby(chyba) };
        }
        await vysledok(e.id, v);
        break;
      }
      case 'zapisDoPriecinka':
      case 'kopirujDoPriecinka': {
        // A failure outside any one file (the folder panel, the shell) is reported as the batch's error.
        let v;
        try {
          v = e.typ === 'zapisDoPriecinka' ? await zapisDoPriecinka(e) : await kopirujDoPriecinka(e.polozky);
        } catch (chyba) {
          v = { zapisane: 0, chyby: [textChyby(chyba)] };
        }
        await vysledok(e.id, v);
        break;
      }
      case 'tlac':
        await vytlac();
        break;
      case 'tlacDavku':
        await tlacDavku(e.html);
        break;
      case 'hore':
        window.scrollTo(0, 0);
        break;
      default:
        console.error('unknown effect', e.typ);
    }
  }

  // ---- batches written into a folder ---------------------------------------------------------------

  const DAVKA_SUBOROV = 100;  // files per host write and per slice fetched from the shell
  const textChyby = (chyba) => (chyba && chyba.message) || String(chyba);

  // The browser's folder picker with write access; automation may put its own in its place.
  function vyberPriecinka() {
    if (typeof window.__kvdVyberPriecinka === 'function') return window.__kvdVyberPriecinka;
    if (typeof window.showDirectoryPicker === 'function') return () => window.showDirectoryPicker({ mode: 'readwrite' });
    return null;
  }

  // Hands each slice of a prepared batch to `zapis`; the shell keeps the bytes until the outcome.
  async function poCastiach(id, zapis) {
    for (let od = 0, spolu = 1; od < spolu;) {
      const cast = data(await prikaz('davka', { id, od, do: od + DAVKA_SUBOROV }));
      if (!cast || !cast.subory.length) break;
      spolu = cast.spolu;
      await zapis(cast.subory);
      od += cast.subory.length;
    }
  }

  // Writes a prepared batch: into the folder the host asks for, into a folder the browser lets the page
  // write (more than one file), else as one ZIP download. The result {zapisane, chyby, zip}; null when
  // the user cancelled.
  async function zapisDoPriecinka(e) {
    const h = hostitel();
    if (h) {
      const ciel = await h.invoke('vyber_priecinok', {});
      if (!ciel) return null;
      const v = { zapisane: 0, chyby: [] };
      await poCastiach(e.id, async (subory) => {
        try {
          const r = await h.invoke('zapis_subory', { ciel, subory });
          v.zapisane += (r && r.zapisane) || 0;
          v.chyby.push(...((r && r.chyby) || []));
        } catch (chyba) {  // the whole call failed: every file of it is named
          for (const f of subory) v.chyby.push(f.relativna + ': ' + textChyby(chyba));
        }
      });
      await h.invoke('ukaz_v_systeme', { cesta: ciel }).catch(() => {});
      return v;
    }
    const vyber = vyberPriecinka();
    if (vyber && e.pocet > 1) {
      let koren = null;
      try { koren = await vyber(); } catch (_) { return null; }  // refused or cancelled
      if (!koren) return null;
      const v = { zapisane: 0, chyby: [] };
      await poCastiach(e.id, async (subory) => {
        for (const f of subory) {
          try {
            await zapisDoKorena(koren, f.relativna, zBase64(f.data_b64));
            v.zapisane++;
          } catch (chyba) {
            v.chyby.push(f.relativna + ': ' + textChyby(chyba));
          }
        }
      });
      return v;
    }
    // One file, or no folder to write: the shell packs the batch into one ZIP.
    const z = data(await prikaz('davka_zip', { id: e.id }));
    if (!z) return null;
    if (z.id) await kanal.stiahni(z.id, z.nazov);
    return z.vysledok;
  }

  // One file under its relative path: folders made per part (empty parts dropped), never overwriting.
  async function zapisDoKorena(koren, relativna, bajty) {
    const casti = relativna.split('/').filter((c) => c !== '');
    const meno = casti.pop();
    if (meno === undefined) throw new Error('empty path');
    let priecinok = koren;
    for (const c of casti) priecinok = await priecinok.getDirectoryHandle(c, { create: true });
    const subor = await priecinok.getFileHandle(await volneMeno(priecinok, meno), { create: true });
    const zapis = await subor.createWritable();
    try {
      await zapis.write(bajty);
    } catch (chyba) {
      await zapis.abort().catch(() => {});
      throw chyba;
    }
    await zapis.close();
  }

  // A name not yet taken in the folder: the name, else "stem (k).ext" for k = 2..999, else the stem
  // with the time in ms. A leading dot alone (".hidden") is no extension.
  async function volneMeno(priecinok, meno) {
    const obsadene = (m) => priecinok.getFileHandle(m).then(() => true, (chyba) => {
      if (chyba && chyba.name === 'NotFoundError') return false;
      if (chyba && chyba.name === 'TypeMismatchError') return true;  // a folder of that name
      throw chyba;
    });
    if (!(await obsadene(meno))) return meno;
    const bodka = meno.lastIndexOf('.');
    const kmen = bodka > 0 ? meno.slice(0, bodka) : meno;
    const pripona = bodka > 0 ? meno.slice(bodka) : '';
    for (let k = 2; k <= 999; k++) {
      const m = kmen + ' (' + k + ')' + pripona;
      if (!(await obsadene(m))) return m;
    }
    return kmen + ' (' + Date.now() + ')' + pripona;
  }

  // Inside the host, the sorted copy: the host copies the files on disk (an identical copy already
  // there is skipped). The result {skopirovane, preskocene, chyby}; null when cancelled.
  async function kopirujDoPriecinka(polozky) {
    const h = hostitel();
    if (!h) return null;
    const ciel = await h.invoke('vyber_priecinok', {});
    if (!ciel) return null;
    let r;
    try {
      r = await h.invoke('kopiruj_subory', { ciel, polozky: polozky || [] });
    } catch (chyba) {
      r = { skopirovane: 0, preskocene: 0, chyby: [textChyby(chyba)] };
    }
    await h.invoke('ukaz_v_systeme', { cesta: ciel }).catch(() => {});
    return r;
  }

  // A preview's frame or picture shows a prepared file; its address is released with the dialog.
  async function nastavZdroj(el) {
    const z = await kanal.zdroj(el.getAttribute('data-subor'));
    if (!z) return;
    if (!el.isConnected) { z.uvolni(); return; }
    el.src = z.adresa;
    const uvolni = new MutationObserver(() => {
      if (!el.isConnected) { z.uvolni(); uvolni.disconnect(); }
    });
    uvolni.observe(document.body, { childList: true });
  }

  // The element that had the focus before a dialog opened gets it back when the dialog closes.
  let predDialogom = null;
  function zavriDialog() {
    const m = $('modal');
    if (!m) return;
    const mal = m.contains(document.activeElement) || document.activeElement === document.body;
    m.remove();
    const p = predDialogom;
    predDialogom = null;
    if (mal && p) obnovFokus(p);
  }

  const FOKUSOVATELNE = 'button:not([disabled]), [href], input:not([disabled]):not([type="hidden"]), select:not([disabled]), ' +
    'textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

  // Tab and Shift+Tab go round the dialog's own controls.
  function drzFokusVDialogu(e) {
    const panel = document.querySelector('#modal [role="dialog"]');
    if (!panel) return;
    const prvky = [...panel.querySelectorAll(FOKUSOVATELNE)].filter((x) => x.offsetParent !== null || x === document.activeElement);
    if (!prvky.length) { e.preventDefault(); return; }
    const prvy = prvky[0], posledny = prvky[prvky.length - 1];
    const a = document.activeElement;
    if (!panel.contains(a)) { e.preventDefault(); (e.shiftKey ? posledny : prvy).focus(); }
    else if (e.shiftKey && a === prvy) { e.preventDefault(); posledny.focus(); }
    else if (!e.shiftKey && a === posledny) { e.preventDefault(); prvy.focus(); }
  }

  // The focus moved into a frame of the dialog (a PDF viewer, which keeps every key): back to the
  // dialog, so that Escape still closes it.
  function fokusMimoStranky() {
    setTimeout(() => {
      const m = $('modal');
      const a = document.activeElement;
      if (m && a && a.tagName === 'IFRAME' && m.contains(a)) {
        const zavri = m.querySelector('.modal-zavri');
        if (zavri) zavri.focus();
      }
    }, 0);
  }

  // The host's print, or the page's own when there is no host or it fails.
  async function vytlac() {
    const h = hostitel();
    if (h) {
      try { await h.invoke('tlacit', {}); return; } catch (_) { /* falls back to the page's print */ }
    }
    window.print();
  }

  // Prints the document pages of a batch: only the container prints while the body has the class;
  // both go 1500 ms after printing returns.
  async function tlacDavku(html) {
    const stara = $('tlac-davka');
    if (stara) stara.remove();
    const davka = document.createElement('div');
    davka.id = 'tlac-davka';
    davka.innerHTML = html;
    document.body.appendChild(davka);
    document.body.classList.add('tlac-davky');
    await vytlac();
    setTimeout(() => {
      davka.remove();
      if (!$('tlac-davka')) document.body.classList.remove('tlac-davky');
    }, 1500);
  }

  // ---- files: pickers, drops, upload --------------------------------------------------------------

  // The endings (and the index name) come from the shell, which lists folders by the same rule.
  const vstupy = { pripony: [], index: '' };
  function nastavVstupy(pripony, index) {
    vstupy.pripony = (pripony || []).map((p) => '.' + String(p).toLowerCase());
    vstupy.index = String(index || '').toLowerCase();
    const vyber = $('vstup-subory');
    if (vyber) vyber.accept = vstupy.pripony.join(',');
  }
  const kandidat = (meno) => {
    const m = meno.toLowerCase();
    return !m.startsWith('.') && (m === vstupy.index || vstupy.pripony.some((p) => m.endsWith(p)));
  };
  // A file of a picked folder: a candidate by name, and nothing under a hidden folder.
  const kandidatPriecinka = (file) => kandidat(file.name) && !(file.webkitRelativePath || '').split('/').some((c) => c.startsWith('.'));

  function zPickera(input, priecinok) {
    const subory = [];
    for (const file of input.files) {
      if (priecinok && !kandidatPriecinka(file)) continue;
      subory.push({ file, relativna: priecinok ? file.webkitRelativePath || file.name : file.name });
    }
    input.value = '';
    nahraj(subory).catch((e) => console.error(e));
  }

  // A folder's entries arrive in portions; read them all.
  function citajPriecinok(polozka) {
    return new Promise((hotovo, chyba) => {
      const citac = polozka.createReader();
      const vsetky = [];
      const dalsie = () => citac.readEntries((cast) => {
        if (!cast.length) return hotovo(vsetky);
        vsetky.push(...cast);
        dalsie();
      }, chyba);
      dalsie();
    });
  }

  const suborZPolozky = (polozka) => new Promise((hotovo, chyba) => polozka.file(hotovo, chyba));

  // Dropped data: top-level files whatever their name; inside folders only invoice candidates;
  // hidden names skipped with everything under them; depth first in the order delivered.
  async function zPretiahnutia(data) {
    const polozky = [...(data.items || [])].map((x) => (x.webkitGetAsEntry ? x.webkitGetAsEntry() : null)).filter(Boolean);
    if (!polozky.length) return [...(data.files || [])].map((file) => ({ file, relativna: file.name }));
    const subory = [];
    const prejdi = async (polozka, priecinok) => {
      if (polozka.name.startsWith('.')) return;
      if (polozka.isFile) {
        if (priecinok !== null && !kandidat(polozka.name)) return;
        const file = await suborZPolozky(polozka);
        subory.push({ file, relativna: priecinok === null ? polozka.name : priecinok + '/' + polozka.name });
      } else if (polozka.isDirectory) {
        const cesta = priecinok === null ? polozka.name : priecinok + '/' + polozka.name;
        for (const p of await citajPriecinok(polozka)) await prejdi(p, cesta);
      }
    };
    for (const p of polozky) await prejdi(p, null);
    return subory;
  }

  // ---- page-wide listeners ------------------------------------------------------------------------

  const tmavySystem = () => matchMedia('(prefers-color-scheme: dark)').matches;

  function klik(e) {
    const m = $('modal');
    if (m && e.target === m) {  // the backdrop outside the panel
      posli('akcia', { akcia: 'modal-zavri' });
      return;
    }
    const prvok = e.target.closest('[data-akcia]');
    if (!prvok || prvok.disabled) return;
    const tag = prvok.tagName;
    if ((tag === 'INPUT' && prvok.type !== 'checkbox' && prvok.type !== 'radio') || tag === 'SELECT' || tag === 'TEXTAREA') return;
    if (tag === 'A') e.preventDefault();
    const akcia = prvok.dataset.akcia;
    if (akcia === 'filtre-prepni') {  // folds the panel without asking the shell to render
      const panel = prvok.closest('.filtre');
      if (panel) {
        panel.classList.toggle('otvorene');
        prvok.setAttribute('aria-expanded', panel.classList.contains('otvorene') ? 'true' : 'false');
      }
    }
    const argumenty = { akcia, tmavySystem: tmavySystem() };
    if (prvok.dataset.hodnota !== undefined) argumenty.hodnota = prvok.dataset.hodnota;
    posli('akcia', argumenty);
  }

  let casovacHladania = 0;
  function pisanie(e) {
    if (e.target.id !== 'f-text') return;
    clearTimeout(casovacHladania);
    const text = e.target.value;
    casovacHladania = setTimeout(() => posli('hladaj', { text }), PAUZA_HLADANIA);
  }

  function zmena(e) {
    const t = e.target;
    if (t.id === 'vstup-subory') return zPickera(t, false);
    if (t.id === 'vstup-priecinok') return zPickera(t, true);
    if (t.id === 'f-text' || !t.name || !t.closest('.filtre')) return;
    posli('filter', { pole: t.name, hodnota: t.value });
  }

  function klavesy(e) {
    if (e.key === 'Tab' && $('modal')) return drzFokusVDialogu(e);
    const riadok = !$('modal') && e.target.closest && e.target.closest('#zoz-telo .riadok');
    if (riadok && !e.altKey && !e.ctrlKey && !e.metaKey && klavesyRiadku(e, riadok)) return;
    if (e.key === 'Escape') {
      if ($('modal')) zavriDialog();  // at once; the shell confirms
      posli('kluc', { kluc: 'Escape' });
    } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
      if ($('modal')) return;
      const a = document.activeElement;
      if (a && (a.tagName === 'INPUT' || a.tagName === 'SELECT' || a.tagName === 'TEXTAREA')) return;
      posli('kluc', { kluc: e.key });
    }
  }

  let hlbkaTahania = 0;
  function tahanie(e) {
    const suSubory = e.dataTransfer && [...e.dataTransfer.types].includes('Files');
    if (e.type === 'dragenter' && suSubory) { hlbkaTahania++; document.body.classList.add('tahanie'); }
    if (e.type === 'dragleave' && --hlbkaTahania <= 0) { hlbkaTahania = 0; document.body.classList.remove('tahanie'); }
    if (e.type === 'dragover' || e.type === 'drop') e.preventDefault();  // a drop never navigates
    if (e.type === 'drop') {
      hlbkaTahania = 0;
      document.body.classList.remove('tahanie');
      if (hostitel()) return;  // the host delivers dropped paths itself
      zPretiahnutia(e.dataTransfer).then(nahraj).catch((chyba) => console.error(chyba));
    }
  }

  let ramec = 0;
  const naSnimku = () => {
    if (ramec) return;
    ramec = requestAnimationFrame(() => { ramec = 0; vykresliZoznam(false); });
  };

  // ---- start --------------------------------------------------------------------------------------

  function start() {
    const tema = citajNastavenie('kvd.tema');
    if (tema === 'dark' || tema === 'light') document.documentElement.setAttribute('data-theme', tema);
    document.addEventListener('click', klik);
    document.addEventListener('input', pisanie);
    document.addEventListener('change', zmena);
    document.addEventListener('keydown', klavesy);
    // A scroll asks for the rows it uncovers at once: the browser sends scroll events at most once a
    // frame, and waiting for the next one would cost the jump a frame before its request leaves.
    document.addEventListener('scroll', (e) => {
      if (e.target && e.target.id === 'zoz-okno') vykresliZoznam(false);
      else if (e.target === document) obnovTabulky();
    }, true);
    window.addEventListener('resize', naSnimku);
    // Heights measured at another width no longer hold.
    window.addEventListener('resize', () => { for (const t of tabulky) t.vysky = []; obnovTabulky(); });
    window.addEventListener('blur', fokusMimoStranky);
    for (const t of ['dragenter', 'dragover', 'dragleave', 'drop']) window.addEventListener(t, tahanie);
    kanal.odoberaj(udalost);
    posli('zaciatok', {
      jazyk: citajNastavenie('kvd.jazyk'),
      jazykPrehliadaca: navigator.language || '',
      tema: citajNastavenie('kvd.tema'),
      tmavySystem: tmavySystem(),
      jeHostitel: !!hostitel(),
      vyberPriecinka: !!vyberPriecinka(),
    });
    odoberajHostitela();
  }

  // Inside the host: files handed over by the system and files dropped on the window are listed
  // recursively and loaded. The pending list is taken only once both subscriptions are active, so
  // that a file handed over at any moment arrives exactly once.
  function odoberajHostitela() {
    const h = hostitel();
    if (!h) return;
    const nacitajCesty = (cesty) => {
      if (Array.isArray(cesty) && cesty.length) return posli('pridaj_cesty', { cesty, rekurzivne: true });
      return undefined;
    };
    h.listen('skratka', (e) => skratka(e.payload && e.payload.akcia)).catch((e) => console.error(e));
    Promise.all([
      h.listen('otvorit-subory', (e) => nacitajCesty(e.payload)),
      h.listen('pretiahnutie-suborov', (e) => nacitajCesty(e.payload && e.payload.paths)),
    ]).then(() => h.invoke('cakajuce_subory', {}))
      .then(nacitajCesty)
      .catch((e) => console.error(e));
  }

  // A keyboard shortcut of the desktop window does what the page's own button does.
  async function skratka(akcia) {
    if ($('modal')) return;
    if (akcia === 'otvor-subory' || akcia === 'otvor-priecinok') {
      posli('akcia', { akcia, tmavySystem: tmavySystem() });
    } else if (akcia === 'tlac') {
      const tlacidlo = document.querySelector('#app [data-akcia="tlac"], #app [data-akcia="tlac-vybrane"]');
      if (tlacidlo) tlacidlo.click();
    } else if (akcia === 'hladat') {
      if (!$('f-text') && stav.polozky) await posli('akcia', { akcia: 'pohlad', hodnota: 'zoznam', tmavySystem: tmavySystem() });
      const pole = $('f-text');
      if (!pole) return;
      const panel = pole.closest('.filtre');
      if (panel && !panel.classList.contains('otvorene') && pole.offsetParent === null) {
        panel.classList.add('otvorene');
        const prepni = panel.querySelector('.filtre-prepni');
        if (prepni) prepni.setAttribute('aria-expanded', 'true');
      }
      pole.focus();
      pole.select();
    }
  }

  // The automation handle.
  const data = (o) => (o && 'data' in o ? o.data : o);
  window.__kvd = Object.freeze({
    pridajVstupy: (subory) => nahraj([...subory].map((file) => ({ file, relativna: file.webkitRelativePath || file.name }))),
    stav: () => prikaz('stav').then(data),
    render: () => posli('render'),
    klucOdberatela: (id) => prikaz('kluc_odberatela', { id }).then(data),
  });

  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
