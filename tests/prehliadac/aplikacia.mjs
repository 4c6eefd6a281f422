// The whole application in Debian's Chromium, over the transport KVADREL_PRENOS names (spolocne.mjs):
// start screen, sample, detail tabs, a generated folder of 2,000 invoices in the virtual list, search,
// filters, sort, overview, directory, theme and language across a reload, dialogs, narrow layouts,
// and, against `kvadrel serve`, the API's refusals. Screenshots of each view land in OUT_DIR.
// Usage: node aplikacia.mjs KVADREL OUT_DIR
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tmpdir } from 'node:os';
import { cakajNaStav, novaStranka as stranka, spustiAplikaciu, spustiPrehliadac, zoSuboru } from './spolocne.mjs';

const [kvadrel, out = mkdtempSync(join(tmpdir(), 'kvadrel-aplikacia-'))] = process.argv.slice(2);
const koren = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
mkdirSync(out, { recursive: true });
const chyby = [];
const over = (ok, sprava) => { if (!ok) chyby.push(sprava); };

// ---- a folder of generated invoices: 2,000 at the top, two nested, hidden and non-invoice files ----
const FIRMY = ['Alfa s.r.o.', 'Beta a.s.', 'Gama Trade s.r.o.', 'Delta Stav s.r.o.', 'Epsilon IT s.r.o.', 'Zeta Logistik a.s.'];
function faktura(i) {
  const rok = 2025 + (i % 2), mesiac = String(1 + (i % 12)).padStart(2, '0');
  const zaklad = 100 + (i * 37) % 900, dph = Math.round(zaklad * 23) / 100;
  const strana = (rola, meno, ico) => `<cac:${rola}><cac:Party><cac:PartyName><cbc:Name>${meno}</cbc:Name></cac:PartyName>` +
    `<cac:PostalAddress><cbc:CityName>Bratislava</cbc:CityName><cac:Country><cbc:IdentificationCode>SK</cbc:IdentificationCode></cac:Country></cac:PostalAddress>` +
    `<cac:PartyLegalEntity><cbc:RegistrationName>${meno}</cbc:RegistrationName><cbc:CompanyID>${ico}</cbc:CompanyID></cac:PartyLegalEntity></cac:Party></cac:${rola}>`;
  return `<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
<cbc:ID>F${String(i).padStart(5, '0')}</cbc:ID><cbc:IssueDate>${rok}-${mesiac}-10</cbc:IssueDate><cbc:DueDate>${rok}-${mesiac}-24</cbc:DueDate>
<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
${strana('AccountingSupplierParty', 'Dodávateľ s.r.o.', '12345679')}${strana('AccountingCustomerParty', FIRMY[i % FIRMY.length], String(30000000 + i % FIRMY.length))}
<cac:TaxTotal><cbc:TaxAmount currencyID="EUR">${dph.toFixed(2)}</cbc:TaxAmount></cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="EUR">${zaklad.toFixed(2)}</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID="EUR">${zaklad.toFixed(2)}</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">${(zaklad + dph).toFixed(2)}</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID="EUR">${(zaklad + dph).toFixed(2)}</cbc:PayableAmount></cac:LegalMonetaryTotal>
</Invoice>`;
}
const priecinok = mkdtempSync(join(tmpdir(), 'kvadrel-faktury-'));
const faktury = join(priecinok, 'faktury');
mkdirSync(join(faktury, 'vnorene', 'hlbsie'), { recursive: true });
mkdirSync(join(faktury, '.skryty'));
for (let i = 0; i < 2000; i++) writeFileSync(join(faktury, `f${i}.xml`), faktura(i));
writeFileSync(join(faktury, 'vnorene', 'n1.xml'), faktura(5000));
writeFileSync(join(faktury, 'vnorene', 'hlbsie', 'n2.xml'), faktura(5001));
writeFileSync(join(faktury, '.skryta.xml'), faktura(6000));
writeFileSync(join(faktury, '.skryty', 'x.xml'), faktura(6001));
writeFileSync(join(faktury, 'poznamka.txt'), 'nie faktúra');

// ---- the application ----
const server = await spustiAplikaciu(kvadrel);
const { adresa, url } = server;
if (!zoSuboru) over(url.hostname === '127.0.0.1' && /^[0-9a-f]{64}$/.test(url.searchParams.get('t') || ''), `address ${adresa}`);

// Raw HTTP, so that Host and Origin can be anything.
const surovy = (cesta, hlavicky, metoda = 'POST') => new Promise((ok, zle) => {
  const r = request({ host: '127.0.0.1', port: url.port, path: cesta, method: metoda, headers: hlavicky }, (res) => {
    res.resume();
    res.on('end', () => ok(res.statusCode));
  });
  r.on('error', zle);
  r.end();
});

const browser = await spustiPrehliadac();
const novaStranka = (kontext, meno) => stranka(kontext, meno, adresa, chyby);
const stav = (page) => page.evaluate(() => window.__kvd.stav());
const snimka = (page, meno) => page.screenshot({ path: join(out, meno + '.png') });
const cakajStav = async (page, podmienka, meno) => {
  try { await cakajNaStav(page, podmienka); return true; } catch { chyby.push('timed out: ' + meno); return false; }
};
const cakaj = async (page, podmienka, arg, meno) => {
  try { await page.waitForFunction(podmienka, arg, { timeout: 60000 }); return true; } catch { chyby.push('timed out: ' + meno); return false; }
};

try {
  // The API refuses a wrong token, another Host and another Origin; the right ones pass.
  if (!zoSuboru) {
    const t = url.searchParams.get('t');
    const host = url.host;
    over(await surovy('/api/relacia', { Host: host, 'X-Kvadrel-Token': 'x'.repeat(64) }) === 403, 'wrong token accepted');
    over(await surovy('/api/relacia', { Host: 'localhost:' + url.port, 'X-Kvadrel-Token': t }) === 403, 'other Host accepted');
    over(await surovy('/api/relacia', { Host: host, Origin: 'http://example.com', 'X-Kvadrel-Token': t }) === 403, 'other Origin accepted');
    over(await surovy('/api/relacia', { Host: host, Origin: url.origin, 'X-Kvadrel-Token': t }) === 200, 'right caller refused');
    over(await surovy('/', { Host: host }, 'GET') === 403, 'page without token served');
  }

  for (const jazyk of ['sk', 'en']) {
    const kontext = await browser.newContext({ viewport: { width: 1200, height: 860 }, locale: jazyk === 'sk' ? 'sk-SK' : 'en-GB' });
    const page = await novaStranka(kontext, 'start-' + jazyk);
    // Start screen, in the browser's language.
    over(await page.locator('#drop').count() === 1, `${jazyk}: no start screen`);
    over(await page.evaluate(() => document.documentElement.lang) === jazyk, `${jazyk}: page language`);
    for (const a of ['otvor-subory', 'otvor-priecinok', 'ukazka'])
      over(await page.locator(`#drop [data-akcia="${a}"]`).count() === 1, `${jazyk}: start screen lacks ${a}`);
    // The footer links the product's web page in the page's language and names its domain.
    const web = await page.locator('a.odkaz-web').first().evaluate((a) => [a.getAttribute('href') || '', a.textContent]);
    over(/^https:\/\/[^/]+\//.test(web[0]) && web[1].includes(new URL(web[0]).host) && (jazyk === 'en') === web[0].includes('/en/'),
         `${jazyk}: footer web link ${JSON.stringify(web)}`);
    for (const tema of ['light', 'dark']) {
      await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
      await snimka(page, `start-${jazyk}-${tema}`);
    }
    await page.evaluate(() => document.documentElement.removeAttribute('data-theme'));
    // The sample opens its detail directly; tabs and the findings button.
    await page.click('#drop [data-akcia="ukazka"]');
    await page.waitForSelector('.papier');
    over((await stav(page)).pohlad === 'detail', `${jazyk}: sample did not open its detail`);
    for (const tab of ['kontrola', 'strom', 'surove', 'doklad']) {
      await page.click(`.karta-tl[data-akcia="detail-tab"][data-hodnota="${tab}"]`);
      await page.waitForSelector(`.karta-tl.aktivna[data-hodnota="${tab}"]`);
      over((await stav(page)).detailTab === tab, `${jazyk}: tab ${tab}`);
      for (const tema of ['light', 'dark']) {
        await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
        await snimka(page, `detail-${tab}-${jazyk}-${tema}`);
      }
    }
    await page.evaluate(() => document.documentElement.removeAttribute('data-theme'));
    const anonym = page.locator('.detail-lista [data-akcia="uloz-anonym"]');
    over((await anonym.count()) === 1, `${jazyk}: the detail offers no anonymised copy`);
    await page.locator('.detail-lista').screenshot({ path: join(out, `detail-anonym-${jazyk}.png`) });
    const nalezy = page.locator('button.tl[data-akcia="detail-tab"][data-hodnota="kontrola"]');
    if (await nalezy.count()) {
      await nalezy.first().click();
      await page.waitForSelector('.karta-tl.aktivna[data-hodnota="kontrola"]');
    }
    await kontext.close();
  }

  // A folder of 2,000 invoices through the folder picker: hidden files and non-invoices stay out,
  // nested folders come in; the progress bar moves; the list keeps few rows in the page.
  const kontext = await browser.newContext({ viewport: { width: 1200, height: 860 }, locale: 'sk-SK' });
  // Records the progress events of the session's stream (or of the worker's messages): the bar is
  // driven by them, but when the load ends before the answer that shows the bar arrives, the page
  // rightly goes straight to the list.
  await kontext.addInitScript(() => {
    window.__udalostiPriebehu = [];
    const zapis = (u) => { if (u && u.udalost === 'priebeh') window.__udalostiPriebehu.push([u.n, u.spolu]); };
    const Povodny = window.EventSource;
    window.EventSource = class extends Povodny {
      constructor(...a) {
        super(...a);
        this.addEventListener('message', (e) => { try { zapis(JSON.parse(e.data)); } catch { /* not ours */ } });
      }
    };
    const PovodnyPracovnik = window.Worker;
    window.Worker = class extends PovodnyPracovnik {
      constructor(...a) {
        super(...a);
        this.addEventListener('message', (e) => { if (e.data && e.data.typ === 'udalost') zapis(e.data.udalost); });
      }
    };
  });
  const page = await novaStranka(kontext, 'zoznam');
  await page.evaluate(() => {
    window.__priebeh = [];
    new MutationObserver(() => {
      const pruh = document.querySelector('#priebeh .pruh span');
      if (pruh) window.__priebeh.push(pruh.style.width);
    }).observe(document.body, { subtree: true, childList: true, attributes: true, characterData: true });
  });
  await page.setInputFiles('#vstup-priecinok', faktury);
  await cakaj(page, () => document.querySelector('#zoz-telo .riadok'), null, 'rows after folder upload');
  const s = await stav(page);
  over(s.polozky.length === 2002, `folder upload: ${s.polozky.length} entries, expected 2002`);
  const relativne = s.polozky.map((z) => z.zdroj.relativna || z.zdroj.nazov);
  over(relativne.includes('faktury/vnorene/hlbsie/n2.xml'), 'nested folder not loaded with its path');
  over(!relativne.some((r) => r.includes('.skryt') || r.endsWith('.txt')), 'hidden or non-invoice file loaded');
  const priebeh = await page.evaluate(() => window.__priebeh);
  const udalostiPriebehu = await page.evaluate(() => window.__udalostiPriebehu);
  over(udalostiPriebehu.some(([n, spolu]) => n === 2002 && spolu === 2002),
       `no progress event reached the page: ${JSON.stringify(udalostiPriebehu.slice(-5))}`);
  const percenta = priebeh.map((w) => parseFloat(w)).filter((w) => !Number.isNaN(w));
  over(percenta.every((w, i) => i === 0 || w >= percenta[i - 1]), `progress bar went back: ${JSON.stringify(priebeh)}`);
  for (const tema of ['light', 'dark']) {
    await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
    await snimka(page, `zoznam-sk-${tema}`);
  }
  await page.evaluate(() => document.documentElement.removeAttribute('data-theme'));
  const riadkovVDom = () => page.locator('#zoz-telo .riadok').count();
  over(await riadkovVDom() <= 45, `list holds ${await riadkovVDom()} rows`);
  over(await page.evaluate(() => document.getElementById('zoz-telo').style.height) === 2002 * 40 + 'px', 'list body height');
  await page.evaluate(() => { const o = document.getElementById('zoz-okno'); o.scrollTop = o.scrollHeight; });
  const poslednyId = s.zobrazene[s.zobrazene.length - 1];
  await cakaj(page, (id) => document.getElementById('r-' + id), poslednyId, 'last row after scrolling to the end');
  over(await riadkovVDom() <= 45, `list at its end holds ${await riadkovVDom()} rows`);

  // Search: focus and caret stay, rows, count and totals change.
  const pocetPred = await page.textContent('#pocet');
  const suctyPred = await page.textContent('#sucty');
  await page.click('#f-text');
  await page.keyboard.type('Alfa', { delay: 30 });
  await cakaj(page, (p) => document.getElementById('pocet').textContent !== p, pocetPred, 'count after search');
  const hladanie = await page.evaluate(() => ({
    fokus: document.activeElement.id, kurzor: document.activeElement.selectionStart, text: document.activeElement.value,
    hore: document.getElementById('zoz-okno').scrollTop,
  }));
  over(hladanie.fokus === 'f-text' && hladanie.kurzor === 4 && hladanie.text === 'Alfa', `search box lost focus or caret: ${JSON.stringify(hladanie)}`);
  over(hladanie.hore === 0, 'list not scrolled to the top after search');
  over(await page.textContent('#sucty') !== suctyPred, 'totals unchanged by search');
  const poHladani = await stav(page);
  over(poHladani.zobrazene.length === 334 || poHladani.zobrazene.length > 0 && poHladani.zobrazene.length < 2002,
    `search shows ${poHladani.zobrazene.length}`);
  over(await page.locator('#zoz-telo .riadok').first().textContent().then((x) => x.includes('Alfa')), 'rows not narrowed');
  await page.fill('#f-text', '');
  await cakajStav(page, (x) => x.zobrazene.length === 2002, 'list after clearing search');
  await cakaj(page, () => document.querySelectorAll('#zoz-telo .riadok').length > 10, null, 'rows after clearing search');

  // A whole page answered late (a view click) must not undo the search typed after it: the page asks
  // for the current page instead of drawing the older one. (Held back at the HTTP layer; the worker
  // answers in order.)
  if (!zoSuboru) {
    let pusti;
    const drzane = new Promise((r) => { pusti = r; });
    let odpovedane;
    const doslo = new Promise((r) => { odpovedane = r; });
    await page.route('**/api/prikaz/akcia*', async (route) => {
      const odpoved = await route.fetch();  // read by the shell now, shown only after the search
      odpovedane();
      await drzane;
      await route.fulfill({ response: odpoved });
    }, { times: 1 });
    await page.click('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]');
    await doslo;
    await page.click('#f-text');
    await page.keyboard.type('Alfa', { delay: 30 });
    await cakaj(page, () => document.querySelectorAll('#zoz-telo .riadok').length > 0 &&
      [...document.querySelectorAll('#zoz-telo .riadok')].every((r) => r.textContent.includes('Alfa')), null, 'search before the late answer');
    const obnova = page.waitForResponse((r) => r.url().includes('/api/prikaz/render'), { timeout: 15000 }).catch(() => null);
    pusti();
    await obnova;
    await page.waitForTimeout(300);
    const poNeskorej = await page.evaluate(() => ({
      text: document.getElementById('f-text').value,
      riadky: [...document.querySelectorAll('#zoz-telo .riadok')].map((r) => r.textContent.includes('Alfa')),
    }));
    over(poNeskorej.text === 'Alfa' && poNeskorej.riadky.length > 0 && poNeskorej.riadky.every(Boolean),
      `a late whole page undid the search: ${JSON.stringify({ text: poNeskorej.text, riadkov: poNeskorej.riadky.length, mimo: poNeskorej.riadky.filter((x) => !x).length })}`);
    await page.fill('#f-text', '');
    await cakajStav(page, (x) => x.zobrazene.length === 2002, 'list after clearing search again');
    await cakaj(page, () => document.querySelectorAll('#zoz-telo .riadok').length > 10, null, 'rows after clearing search again');
  }

  // Filter controls and the sort indicator.
  await page.selectOption('select[name="rok"]', '2025');
  await cakajStav(page, (x) => x.filter.rok === '2025', 'year filter');
  const poFiltri = await stav(page);
  over(poFiltri.zobrazene.length === 1001, `year filter shows ${poFiltri.zobrazene.length}`);
  await page.click('.zoz-hlavicka [data-akcia="zorad"][data-hodnota="sDph"]');
  await page.waitForSelector('.zoz-hlavicka .zoradene[data-hodnota="sDph"]');
  const smer1 = await page.getAttribute('.zoz-hlavicka .zoradene', 'aria-sort');
  await page.click('.zoz-hlavicka [data-akcia="zorad"][data-hodnota="sDph"]');
  await cakaj(page, (x) => document.querySelector('.zoz-hlavicka .zoradene').getAttribute('aria-sort') !== x, smer1, 'sort direction');
  over(await page.locator('.zoz-hlavicka .zoradene .smer').count() === 1, 'sort indicator missing');
  await page.click('[data-akcia="filtre-zrus"]');
  await cakajStav(page, (x) => x.zobrazene.length === 2002, 'filter reset');

  // Selection: a checkbox updates its row and the count only.
  const app = await page.evaluateHandle(() => document.querySelector('.lista'));
  await page.locator('#zoz-telo .riadok input[type="checkbox"]').first().click();
  await page.waitForSelector('#zoz-telo .riadok.vybrany');
  over(await page.evaluate((l) => l.isConnected, app), 'selecting a row rebuilt the page');
  over((await stav(page)).pohlad === 'zoznam', 'checkbox opened the detail');

  // Rows the page keeps ready follow the list: after a moment (time to keep them), jumps show the
  // shell's rows at each place in its order, and the selected row keeps its mark when scrolled back to.
  await page.waitForTimeout(1500);
  const poradie = (await stav(page)).zobrazene.map(String);
  for (const kam of [1500, 700, 1990, 0]) {
    await page.evaluate((i) => { document.getElementById('zoz-okno').scrollTop = i * 40; }, kam);
    await page.waitForTimeout(200);
    const ids = await page.evaluate(() => [...document.querySelectorAll('#zoz-telo .riadok')].map((r) => r.dataset.hodnota));
    const od = poradie.indexOf(ids[0]);
    over(od >= 0 && od <= kam && od + ids.length > Math.min(kam, 2001) && JSON.stringify(ids) === JSON.stringify(poradie.slice(od, od + ids.length)),
         `rows after a jump to ${kam}: from ${od}, ${ids.length} rows`);
  }
  over(await page.locator('#zoz-telo .riadok.vybrany').count() === 1, 'the selected row lost its mark after scrolling away and back');

  // Overview: a row narrows the list.
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="prehlad"]');
  await page.waitForSelector('[data-akcia="prehlad-filter"]');
  for (const tema of ['light', 'dark']) {
    await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
    await snimka(page, `prehlad-sk-${tema}`);
  }
  await page.locator('[data-akcia="prehlad-filter"]').first().click();
  await cakajStav(page, (x) => x.pohlad === 'zoznam' && x.zobrazene.length < 2002, 'overview row narrowing the list');
  await page.click('[data-akcia="filtre-zrus"]');

  // Directory with its checkboxes.
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="adresar"]');
  await page.waitForSelector('[data-akcia="adr-dodavatelia"]', { timeout: 120000 }).catch(async (e) => {
    await snimka(page, 'adresar-chyba');
    throw e;
  });
  const firiem = () => page.evaluate(() => Number(document.getElementById('adr-telo').dataset.spolu));
  const firiemPred = await firiem();
  await page.click('[data-akcia="adr-dodavatelia"]');
  await cakaj(page, (n) => Number(document.getElementById('adr-telo')?.dataset.spolu) > n, firiemPred, 'directory with suppliers');
  over(await page.isChecked('[data-akcia="adr-dodavatelia"]'), 'supplier checkbox not ticked');
  for (const tema of ['light', 'dark']) {
    await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
    await snimka(page, `adresar-sk-${tema}`);
  }
  await page.evaluate(() => document.documentElement.removeAttribute('data-theme'));

  // Dialogs close by Escape, the backdrop and the button; one at a time.
  for (const sposob of ['Escape', 'pozadie', 'tlacidlo']) {
    await page.click('.lista [data-akcia="o-programe"]');
    await page.waitForSelector('#modal [role="dialog"]');
    if (sposob === 'Escape') await page.keyboard.press('Escape');
    if (sposob === 'pozadie') await page.mouse.click(5, 850);
    if (sposob === 'tlacidlo') await page.click('#modal .modal-zavri');
    await cakaj(page, () => !document.getElementById('modal'), null, 'dialog closing by ' + sposob);
    over((await stav(page)).dialog !== true, `shell still has a dialog open after ${sposob}`);
  }
  await page.click('.lista [data-akcia="o-programe"]');
  await page.waitForSelector('#modal');
  await snimka(page, 'dialog-sk');
  await page.click('.lista [data-akcia="o-programe"]', { force: true }).catch(() => {});
  over(await page.locator('#modal').count() <= 1, 'two dialogs open');
  await page.keyboard.press('Escape');

  // An export leaves the page as a download of the shell's bytes under the suggested name.
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]');
  await page.waitForSelector('.akcie-lista [data-akcia="export-csv"]');
  const [stiahnute] = await Promise.all([page.waitForEvent('download'), page.click('.akcie-lista [data-akcia="export-csv"]')]);
  over(/^doklady-\d{4}-\d{2}-\d{2}\.csv$/.test(stiahnute.suggestedFilename()), `export name ${stiahnute.suggestedFilename()}`);
  const csv = readFileSync(await stiahnute.path());
  over(csv.subarray(0, 3).equals(Buffer.from([0xef, 0xbb, 0xbf])), 'export CSV without its byte order mark');
  // The export takes the selection when there is one (an earlier step selected a row), else the shown list.
  const poExporte = await stav(page);
  const pocet = poExporte.vybrane.length || poExporte.zobrazene.length;
  const riadkyCsv = csv.toString('utf8').split('\r\n').filter((r) => r.length).length;
  over(riadkyCsv === pocet + 1, `export CSV has ${riadkyCsv} lines for ${pocet} shown entries`);

  // Layouts: cards of 74 px below 720 px, rows of 40 px above; nothing wider than the screen.
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]');
  await page.waitForSelector('#zoz-telo .riadok');
  for (const [sirka, vyska] of [[360, 74], [720, 74], [1000, 40]]) {
    await page.setViewportSize({ width: sirka, height: 800 });
    await cakaj(page, (h) => document.getElementById('zoz-telo').style.height === 2002 * h + 'px', vyska, `list body at ${sirka}`);
    const h = await page.evaluate(() => document.querySelector('#zoz-telo .riadok').getBoundingClientRect().height);
    over(Math.round(h) === vyska, `${sirka} px: row height ${h}`);
    const sirsie = await page.evaluate(() => document.documentElement.scrollWidth);
    over(sirsie <= sirka, `${sirka} px: page scrolls sideways (${sirsie})`);
    await snimka(page, `zoznam-${sirka}`);
  }
  await page.setViewportSize({ width: 1200, height: 860 });

  // A drop: a folder walked depth first through entries read in portions (hidden names skipped with
  // everything under them, only invoice files inside); a PDF carrying its invoice, a ZIP and an ISDOCX
  // container each give their document.
  {
    const cli = (...a) => execFileSync(kvadrel, a, { stdio: ['ignore', 'pipe', 'pipe'] });
    const ukazka = join(koren, 'assets', 'ukazka-peppol-bis3.xml');
    const isdoc = join(koren, '..', 'shared', 'corpus', 'isdoc', 'samples', 'tests', 'fixtures', 'sample.isdoc');
    const b64 = (b) => Buffer.from(b).toString('base64');
    const zip = join(priecinok, 'b.zip'), isdocx = join(priecinok, 'd.isdocx');
    cli('sort', ukazka, '--zip', zip, '-q');
    const pdfFaktura = join(priecinok, 'pdf-faktura.xml');  // not the ZIP's invoice: a PDF beside its own XML adds nothing
    writeFileSync(pdfFaktura, faktura(7006));
    if (existsSync(isdoc)) cli('sort', isdoc, '--zip', isdocx, '-q');
    const strom = [
      { meno: 'dropnute', deti: [
        { meno: 'a.xml', data: b64(faktura(7001)) },
        { meno: '.skryta.xml', data: b64(faktura(7002)) },
        { meno: '.skryty', deti: [{ meno: 'x.xml', data: b64(faktura(7003)) }] },
        { meno: 'poznamka.txt', data: b64('nie faktúra') },
        { meno: 'vnorene', deti: [{ meno: 'b.xml', data: b64(faktura(7004)) }, { meno: 'c.XML', data: b64(faktura(7005)) }] },
      ] },
      { meno: 'citaj-ma.xml', data: b64(faktura(7007)) },
      { meno: 'faktura.pdf', data: b64(cli('pdf', pdfFaktura, '-o', '-', '-q')) },
      { meno: 'balik.zip', data: b64(readFileSync(zip)) },
      ...(existsSync(isdocx) ? [{ meno: 'doklad.isdocx', data: b64(readFileSync(isdocx)) }] : []),
    ];
    const kontext = await browser.newContext({ viewport: { width: 1200, height: 860 }, locale: 'sk-SK' });
    const page = await novaStranka(kontext, 'pretiahnutie');
    await page.evaluate((strom) => {
      const subor = (u) => new File([Uint8Array.from(atob(u.data), (c) => c.charCodeAt(0))], u.meno);
      const polozka = (u) => u.deti
        ? { name: u.meno, isFile: false, isDirectory: true, createReader: () => {
          let i = 0;  // two entries per portion, then an empty one
          return { readEntries: (ok) => setTimeout(() => { ok(u.deti.slice(i, i + 2).map(polozka)); i += 2; }) };
        } }
        : { name: u.meno, isFile: true, isDirectory: false, file: (ok) => setTimeout(() => ok(subor(u))) };
      const data = { types: ['Files'], files: [], items: strom.map((u) => ({ webkitGetAsEntry: () => polozka(u) })) };
      const udalost = new Event('drop', { cancelable: true });
      Object.defineProperty(udalost, 'dataTransfer', { value: data });
      window.dispatchEvent(udalost);
    }, strom);
    const ocakavane = ['dropnute/a.xml', 'dropnute/vnorene/b.xml', 'dropnute/vnorene/c.XML', 'citaj-ma.xml', 'faktura.pdf', 'balik.zip',
                       ...(existsSync(isdocx) ? ['doklad.isdocx'] : [])];
    await cakajStav(page, (x) => x.polozky.length >= ocakavane.length && !x.nacitavanie, 'drop loaded');
    const s = await stav(page);
    const mena = s.polozky.map((z) => z.zdroj.relativna || z.zdroj.nazov);
    over(s.polozky.length === ocakavane.length, `drop: ${s.polozky.length} entries ${JSON.stringify(mena)}`);
    // A container's entries name it: "doklad.isdocx › sample.isdoc", "balik/2026/…" for a ZIP's files.
    for (const o of ocakavane) over(mena.some((m) => m === o || m.startsWith(o + ' ') || m.startsWith(o.replace(/\.zip$/, '') + '/')), `drop: no entry from ${o} in ${JSON.stringify(mena)}`);
    over(!mena.some((m) => m.includes('.skryt') || m === 'dropnute/poznamka.txt'), `drop: hidden or non-invoice file loaded: ${JSON.stringify(mena)}`);
    over(s.polozky.every((z) => z.doklad), `drop: documents ${JSON.stringify(s.polozky.map((z) => [z.zdroj.nazov, !!z.doklad]))}`);
    await kontext.close();
  }

  // A long directory keeps only the rows near the screen: scrolled through as a table and as cards,
  // every company shows once, in the command line's order, and the screen never shows a gap.
  {
    const adresar = join(priecinok, 'adresar');
    mkdirSync(adresar);
    for (let i = 0; i < 400; i++) {
      const stara = FIRMY[i % FIRMY.length];
      const nazov = i % 9 ? `Firma ${i}` : `Firma ${i} s dlhým názvom, ktorý sa v úzkom stĺpci zalomí na niekoľko riadkov`;
      writeFileSync(join(adresar, `a${i}.xml`), faktura(i).replaceAll(stara, nazov).replace(String(30000000 + i % FIRMY.length), String(50000000 + i)));
    }
    // Scrolls the page by steps from the top to the end and gives the rows of table body `id` seen on
    // the screen (each by the text of its cell `bunka`, or its data-hodnota), in order, once; the most
    // rows in the page at once, and how often a spacer stood on the screen.
    const prehliadniTabulku = async ([id, bunka]) => {
      const telo = document.getElementById(id);
      const pockaj = () => new Promise((ok) => requestAnimationFrame(() => setTimeout(ok, 60)));
      const videne = [];
      let najviac = 0, medzery = 0;
      // By steps from where the page is (rows above measured anew may move it), to the end.
      window.scrollTo(0, 0);
      // A gap on the screen is rows still on their way: they must come (how soon is the
      // benchmark's matter, not this test's), so only a gap that stays is counted.
      const medzeraNaObrazovke = () => [...telo.querySelectorAll('tr.tab-medzera')].some((m) => {
        const b = m.getBoundingClientRect();
        return b.height > 1 && b.bottom > 1 && b.top < innerHeight - 1;
      });
      for (let krok = 0; krok < 2000; krok++) {
        await pockaj();
        await pockaj();
        for (const koniec = Date.now() + 10000; medzeraNaObrazovke() && Date.now() < koniec;) await pockaj();
        const riadky = [...telo.querySelectorAll('tr:not(.tab-medzera)')];
        najviac = Math.max(najviac, riadky.length);
        for (const riadok of riadky) {
          const b = riadok.getBoundingClientRect();
          const meno = bunka ? riadok.querySelector(bunka).textContent : riadok.dataset.hodnota;
          if (b.bottom > 0 && b.top < innerHeight && !videne.includes(meno)) videne.push(meno);
        }
        if (medzeraNaObrazovke()) medzery++;
        if (scrollY >= document.documentElement.scrollHeight - innerHeight - 1) break;
        window.scrollBy(0, 700);
      }
      return { videne, najviac, medzery };
    };
    // The overview's company card shows the first 300 groups in the shell's order.
    const skupiny = JSON.parse(execFileSync(kvadrel, ['overview', adresar, '-b', 'firma', '--json'], { maxBuffer: 1 << 26 }))
      .slice(0, 300).map((g) => 'firma:' + g.kluc);
    // The export's name column holds at most its first 40 characters.
    const poradie = JSON.parse(execFileSync(kvadrel, ['directory', adresar, '--json'], { maxBuffer: 1 << 26 }))
      .map((f) => f.Nazov1).filter((n) => n.startsWith('Firma '));
    const subory = readdirSync(adresar).map((m) => ({ meno: m, data: readFileSync(join(adresar, m), 'utf8') }));
    for (const sirka of [1600, 1200]) {
      const kontext = await browser.newContext({ viewport: { width: sirka, height: 860 }, locale: 'sk-SK' });
      const page = await novaStranka(kontext, 'adresar-' + sirka);
      await page.evaluate((subory) => window.__kvd.pridajVstupy(subory.map((x) => new File([x.data], x.meno))), subory);
      await cakajStav(page, (x) => x.polozky.length === 400 && !x.nacitavanie, 'directory invoices loaded');
      await page.click('.lista [data-akcia="pohlad"][data-hodnota="adresar"]');
      await cakaj(page, () => Number(document.getElementById('adr-telo')?.dataset.spolu) >= 400, null, 'long directory');
      const r = await page.evaluate(prehliadniTabulku, ['adr-telo', 'td b']);
      const mena = r.videne.filter((n) => n.startsWith('Firma '));
      const rozdiel = poradie.findIndex((n, i) => !(mena[i] || '').startsWith(n));
      over(mena.length === poradie.length && rozdiel < 0,
           `directory at ${sirka} px: ${mena.length} of ${poradie.length} companies seen, first difference at ${rozdiel}: ${mena[rozdiel]}`);
      over(r.najviac < 150, `directory at ${sirka} px: ${r.najviac} rows in the page at once`);
      over(r.medzery === 0, `directory at ${sirka} px: a gap on the screen ${r.medzery} times`);
      await page.click('.lista [data-akcia="pohlad"][data-hodnota="prehlad"]');
      await cakaj(page, () => Number(document.getElementById('preh-firma')?.dataset.spolu) === 300, null, 'long overview');
      const p = await page.evaluate(prehliadniTabulku, ['preh-firma', null]);
      const rozdielP = skupiny.findIndex((k, i) => p.videne[i] !== k);
      over(p.videne.length === skupiny.length && rozdielP < 0,
           `overview at ${sirka} px: ${p.videne.length} of ${skupiny.length} companies seen, first difference at ${rozdielP}: ${p.videne[rozdielP]}`);
      over(p.najviac < 150, `overview at ${sirka} px: ${p.najviac} rows in the page at once`);
      over(p.medzery === 0, `overview at ${sirka} px: a gap on the screen ${p.medzery} times`);
      await kontext.close();
    }
  }

  // Theme and language survive a reload.
  const temaPred = await page.evaluate(() => document.documentElement.getAttribute('data-theme'));
  await page.click('.lista [data-akcia="tema"]');
  await cakaj(page, (x) => document.documentElement.getAttribute('data-theme') !== x, temaPred, 'theme switch');
  const tema = await page.evaluate(() => document.documentElement.getAttribute('data-theme'));
  await page.click('.lista [data-akcia="jazyk"]');
  await cakaj(page, () => document.documentElement.lang === 'en', null, 'language switch');
  await page.reload();
  await page.waitForSelector('#drop');
  over(await page.evaluate(() => document.documentElement.getAttribute('data-theme')) === tema, 'theme lost on reload');
  over(await page.evaluate(() => document.documentElement.lang) === 'en', 'language lost on reload');
  await snimka(page, 'start-po-obnoveni');
  await kontext.close();
} finally {
  await browser.close();
  server.zastav();
  rmSync(priecinok, { recursive: true, force: true });
}
const koniec = await server.zastav();
over(koniec === 0, `serve did not end cleanly on SIGINT: ${koniec}`);
if (chyby.length) {
  console.error(chyby.join('\n'));
  process.exit(1);
}
console.log(`application checks passed; screenshots in ${out}`);
