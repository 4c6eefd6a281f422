// The standalone page as a user feels it, in Debian's Chromium (playwright-core of tests/prehliadac):
//  1. start screen after opening kvadrel.html from disk: navigation start → the start screen drawn,
//     timed inside the page, median of 5;
//  2. loading a folder (the public samples) in the page vs `kvadrel list` of it on one core
//     (taskset -c 0), interleaved, 3 rounds each: picker → every entry loaded and rows drawn;
//  3. a search keystroke over a large collection (10,000 generated invoices): from the moment the page
//     sends the search (after its 120 ms pause) to the rows drawn, median over a series of keystrokes.
// Usage: node bench/stranka.mjs KVADREL.html KVADREL CORPUS_DIR [LARGE_DIR]
//   (tests/prehliadac must have its node_modules: run tests/prehliadac/stranka.sh --instalacia once)
import { execFileSync } from 'node:child_process';
import { pathToFileURL } from 'node:url';
import { spustiPrehliadac } from '../tests/prehliadac/spolocne.mjs';

const [html, kvadrel, korpus, velky] = process.argv.slice(2);
if (!html || !kvadrel || !korpus) {
  console.error('usage: node bench/stranka.mjs KVADREL.html KVADREL CORPUS_DIR [LARGE_DIR]');
  process.exit(2);
}
const adresa = pathToFileURL(html).href;
const median = (a) => { const b = [...a].sort((x, y) => x - y); return b[b.length >> 1]; };
const ms = (x) => x.toFixed(0) + ' ms';
const browser = await spustiPrehliadac();

// The moment a selector first matches, timed inside the page (performance.now(), from the page's
// navigation start) by an observer: Playwright's waitForSelector polls at growing intervals (up to
// 500 ms apart), which would add its own delay to what a user sees.
function hlidac({ selektor, kluc }) {
  const pozri = () => {
    if (window[kluc] === undefined && document.querySelector(selektor)) window[kluc] = performance.now();
  };
  new MutationObserver(pozri).observe(document, { childList: true, subtree: true });
  pozri();
}

async function otvor() {
  const kontext = await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'sk-SK' });
  const page = await kontext.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  // From the navigation's start (the moment the user opens the file) to the start screen drawn.
  await page.addInitScript(hlidac, { selektor: '#drop', kluc: '__kvdStart' });
  await page.goto(adresa);
  await page.waitForSelector('#drop', { timeout: 60000 });
  return { kontext, page, start: await page.evaluate(() => window.__kvdStart) };
}

// Picks the folder and times, inside the page, from the pick to the list's first row drawn (once the
// whole opening is loaded); then checks that the collection holds `n` entries (the state is not
// polled meanwhile: it costs the worker).
async function nacitaj(page, priecinok, n) {
  await page.evaluate(() => {
    window.__kvdRiadky = undefined;
    document.getElementById('vstup-priecinok').addEventListener('change', () => { window.__kvdVyber = performance.now(); }, { once: true, capture: true });
    const pozri = () => {
      if (window.__kvdRiadky === undefined && document.querySelector('#zoz-telo .riadok')) window.__kvdRiadky = performance.now();
    };
    new MutationObserver(pozri).observe(document, { childList: true, subtree: true });
  });
  await page.setInputFiles('#vstup-priecinok', priecinok);
  await page.waitForSelector('#zoz-telo .riadok', { timeout: 1800000 });
  const t = await page.evaluate(() => window.__kvdRiadky - window.__kvdVyber);
  const s = await page.evaluate(() => window.__kvd.stav());
  if (s.polozky.length !== n) throw new Error(`loaded ${s.polozky.length} entries, expected ${n}`);
  return t;
}

try {
  // 1. start screen
  const starty = [];
  for (let i = 0; i < 5; i++) {
    const { kontext, start } = await otvor();
    starty.push(start);
    await kontext.close();
  }
  console.log(`start screen from disk: median ${ms(median(starty))} (${starty.map(ms).join(', ')}; goal ≤ 1000 ms)`);

  // 2. the corpus: page vs one native core, interleaved
  const pocet = JSON.parse(execFileSync(kvadrel, ['list', korpus, '--json', '--no-attachment-data'], { maxBuffer: 1 << 28 })).zobrazene.length;
  const stranka = [], natívne = [];
  for (let i = 0; i < 3; i++) {
    const t0 = performance.now();
    execFileSync('taskset', ['-c', '0', kvadrel, 'list', korpus], { stdio: ['ignore', 'ignore', 'ignore'] });
    natívne.push(performance.now() - t0);
    const { kontext, page } = await otvor();
    stranka.push(await nacitaj(page, korpus, pocet));
    await kontext.close();
  }
  const pomer = median(stranka) / median(natívne);
  console.log(`loading ${pocet} entries: page median ${ms(median(stranka))} (${stranka.map(ms).join(', ')}), ` +
              `native one core median ${ms(median(natívne))} (${natívne.map(ms).join(', ')}); ratio ${pomer.toFixed(2)} (goal ≤ 3)`);

  // 3. a search keystroke over the large collection
  if (velky) {
    const n = JSON.parse(execFileSync(kvadrel, ['list', velky, '--json', '--no-attachment-data'], { maxBuffer: 1 << 30 })).zobrazene.length;
    const { kontext, page } = await otvor();
    const nacitanie = await nacitaj(page, velky, n);
    console.log(`loaded ${n} entries in the page: ${ms(nacitanie)}`);
    // The moment the search leaves the page (the end of the pause), and the next change of the rows.
    await page.evaluate(() => {
      window.__odoslane = 0;
      window.__casy = [];
      const povodna = Worker.prototype.postMessage;
      Worker.prototype.postMessage = function (sprava, ...ine) {
        if (sprava && sprava.prikaz === 'hladaj') window.__odoslane = performance.now();
        return povodna.call(this, sprava, ...ine);
      };
      // The rows are in the page once the answer is applied; they are on screen at the next frame.
      new MutationObserver(() => {
        const odoslane = window.__odoslane;
        if (!odoslane) return;
        window.__odoslane = 0;
        requestAnimationFrame(() => window.__casy.push(performance.now() - odoslane));
      }).observe(document.getElementById('app'), { subtree: true, childList: true });
    });
    await page.click('#f-text');
    const slova = ['Alfa', 'Beta', 'Gama', 'Delta', 'Epsilon', 'Zeta', 'Kappa', 'Lambda', 'Konz', 'Tone'];
    for (const slovo of slova) {
      for (const znak of slovo) {
        const pred = await page.evaluate(() => window.__casy.length);
        await page.keyboard.type(znak);
        await page.waitForFunction((p) => window.__casy.length > p, pred, { timeout: 60000 });
      }
      await page.fill('#f-text', '');
      await page.waitForTimeout(400);
      await page.evaluate(() => { window.__casy.pop(); });  // the clearing is not a keystroke of the series
    }
    const casy = await page.evaluate(() => window.__casy);
    console.log(`search keystroke over ${n} entries, pause end → rows drawn: median ${ms(median(casy))}, ` +
                `max ${ms(Math.max(...casy))} over ${casy.length} keystrokes (goal ≤ 50 ms)`);
    await kontext.close();
  }
} finally {
  await browser.close();
}
