// What a user waits for in the real page: Debian's Chromium against `kvadrel serve FOLDER`, each time
// from the user's act to the frame in which its result stands in the page (rows drawn, view shown).
// A keystroke is timed past the page's own 120 ms search pause. Prints milliseconds per action
// (median and worst of the runs).
//   node bench/prehliadac.mjs KVADREL FOLDER
// (playwright-core from tests/prehliadac: run `tests/prehliadac/stranka.sh --instalacia` once.)
import { spustiServer, spustiPrehliadac, novaStranka } from '../tests/prehliadac/spolocne.mjs';

const [kvadrel, priecinok] = process.argv.slice(2);
if (!kvadrel || !priecinok) {
  console.error('usage: node bench/prehliadac.mjs KVADREL FOLDER');
  process.exit(2);
}
const PAUZA_HLADANIA = 120;

const server = await spustiServer(kvadrel, [priecinok]);
const prehliadac = await spustiPrehliadac();
const chyby = [];
try {
  const kontext = await prehliadac.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await novaStranka(kontext, 'bench', server.adresa, chyby);
  page.on('console', (m) => { if (m.text().startsWith('breakdown')) console.log(m.text()); });
  const zaciatok = Date.now();
  await page.waitForSelector('#zoz-telo .riadok', { timeout: 900000 });
  const spolu = await page.evaluate(() => document.getElementById('pocet')?.textContent);
  console.log(`loaded: ${spolu} in ${Date.now() - zaciatok} ms`);

  // Runs one act in the page and returns the milliseconds until the first animation frame in which
  // its result is there. Acts and results by name (the page's policy allows no code from here).
  const zmeraj = (co, hodnota) => page.evaluate(async ([co, hodnota]) => {
    const $ = (s) => document.querySelector(s);
    const riadky = () => [...document.querySelectorAll('#zoz-telo .riadok')];
    const oznac = (el) => { if (el) el.__stary = true; };
    let hotovo;
    if (co === 'snimok') {
      hotovo = () => true;
      var t0 = performance.now();
    } else if (co === 'spojenie') {
      // A request the server answers at once from memory (the page's style sheet, never from the
      // browser's cache): the transport alone. (A command naming no session would do as well, but
      // its 410 is logged as a console error.)
      var t0 = performance.now();
      await (await fetch('/kvadrel.css', { cache: 'no-store' })).text();
      return performance.now() - t0;
    } else if (co === 'pis') {
      // Done when the answer's count (replaced by every search answer, also when the number stays, as
      // with no match before and after) and its first row stand in the page.
      oznac(riadky()[0]);
      oznac($('#pocet'));
      const pole = $('#f-text');
      pole.focus();
      hotovo = () => { const r = riadky()[0], p = $('#pocet'); return p && !p.__stary && (!r || !r.__stary); };
      pole.value = hodnota;
      var t0 = performance.now();
      // Where the time goes: the request leaving after the pause, its answer back.
      if (!window.__kvdFetch) {
        window.__kvdFetch = window.fetch;
        window.fetch = async (...a) => {
          const z = performance.now();
          const r = await window.__kvdFetch(...a);
          const text = await r.text();
          window.__kvdCasy = { odoslane: z, prijate: performance.now() };
          return new Response(text, { status: r.status, headers: r.headers });
        };
      }
      pole.dispatchEvent(new Event('input', { bubbles: true }));
    } else if (co === 'klik') {
      const [selektor, hotovyZnak] = hodnota;
      oznac($('#app > *'));
      oznac(riadky()[0]);
      hotovo = () => {
        const el = $(hotovyZnak);
        if (!el || el.__stary) return false;
        if (hotovyZnak.includes('riadok')) return !riadky()[0].__stary;
        return ![...document.querySelectorAll('#app > *')].some((x) => x.__stary);
      };
      var t0 = performance.now();
      $(selektor).click();
    } else if (co === 'krok') {
      document.activeElement?.blur();
      const pred = $('.detail-hlavna')?.innerHTML;
      hotovo = () => $('.detail-hlavna') && $('.detail-hlavna').innerHTML !== pred;
      var t0 = performance.now();
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight', bubbles: true }));
    } else if (co === 'skok') {
      const okno = $('#zoz-okno');
      // Done when rows fill the window from its top edge to its bottom edge.
      hotovo = () => {
        const o = okno.getBoundingClientRect();
        const boxy = riadky().map((r) => r.getBoundingClientRect());
        const kryje = (y) => boxy.some((b) => b.top <= y && b.bottom >= y);
        return kryje(o.top + 1) && kryje(o.bottom - 1);
      };
      var t0 = performance.now();
      // A fraction of the list, or `+N`: N pixels down from where it is (a wheel or Page Down).
      okno.scrollTop = typeof hodnota === 'string' ? okno.scrollTop + Number(hodnota) : hodnota * okno.scrollHeight;
      okno.dispatchEvent(new Event('scroll'));
    }
    return await new Promise((ok) => {
      const krok = () => {
        if (hotovo() && co === 'pis' && window.__kvdCasy) {
          const c = window.__kvdCasy;
          console.log(`breakdown: request sent after ${(c.odoslane - t0).toFixed(0)} ms, answer in ${(c.prijate - c.odoslane).toFixed(0)} ms, drawn ${(performance.now() - c.prijate).toFixed(0)}`);
        }
        if (hotovo()) ok(performance.now() - t0);
        else if (performance.now() - t0 > 20000) ok(-1);
        else requestAnimationFrame(krok);
      };
      requestAnimationFrame(krok);
    });
  }, [co, hodnota]);

  const vysledky = {};
  const zapis = (nazov, ms) => (vysledky[nazov] ||= []).push(ms);
  const pockaj = (ms) => new Promise((ok) => setTimeout(ok, ms));

  for (let i = 0; i < 5; i++) {
    zapis('(one animation frame)', await zmeraj('snimok'));
    zapis('(one HTTP round trip of the page)', await zmeraj('spojenie'));
  }
  for (let kolo = 0; kolo < 2; kolo++) {
    let text = '';
    for (const c of 'alfa 1') {
      text += c;
      zapis(text.length === 1 ? 'keystroke, first letter (past the pause)' : 'keystroke, typing (past the pause)',
            (await zmeraj('pis', text)) - PAUZA_HLADANIA);
      await pockaj(200);
    }
    while (text.length) {
      text = text.slice(0, -1);
      zapis('keystroke, deleting (past the pause)', (await zmeraj('pis', text)) - PAUZA_HLADANIA);
      await pockaj(200);
    }
    for (const stlpec of ['odberatel', 'odberatel', 'sDph', 'datum'])
      zapis('sort click', await zmeraj('klik', [`button[data-akcia="zorad"][data-hodnota="${stlpec}"]`, '#zoz-telo .riadok']));
    zapis('view switch: overview', await zmeraj('klik', ['[data-akcia="pohlad"][data-hodnota="prehlad"]', '.prehlad']));
    zapis('view switch: directory', await zmeraj('klik', ['[data-akcia="pohlad"][data-hodnota="adresar"]', '.adresar']));
    zapis('view switch: list', await zmeraj('klik', ['[data-akcia="pohlad"][data-hodnota="zoznam"]', '#zoz-telo .riadok']));
    await pockaj(1000);  // a look at the list before dragging its scroll bar
    for (const kde of [0.5, 0.1, 0.9]) {
      zapis('scroll jump, window filled', await zmeraj('skok', kde));
      await pockaj(300);
    }
    for (let i = 0; i < 3; i++) {
      zapis('scroll by a screen, window filled', await zmeraj('skok', '800'));
      await pockaj(300);
    }
    await zmeraj('skok', 0);
    await pockaj(300);
    zapis('open a detail', await zmeraj('klik', ['#zoz-telo .riadok:nth-child(3)', '.detail-hlavna']));
    for (let i = 0; i < 3; i++) zapis('step in the detail', await zmeraj('krok'));
    zapis('back to the list', await zmeraj('klik', ['[data-akcia="spat"]', '#zoz-telo .riadok']));
  }
  for (const [nazov, casy] of Object.entries(vysledky)) {
    const s = [...casy].sort((a, b) => a - b);
    console.log(`${nazov}: median ${s[Math.floor(s.length / 2)].toFixed(0)} ms, worst ${s[s.length - 1].toFixed(0)} ms` +
                ` (each: ${casy.map((x) => x.toFixed(0)).join(' ')})`);
  }
  if (chyby.length) console.log('page faults:', chyby.join('\n'));
} finally {
  await prehliadac.close();
  await server.zastav();
}
