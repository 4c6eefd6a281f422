// Every one-file output of the page, checked in Debian's Chromium over the transport KVADREL_PRENOS
// names (spolocne.mjs), with the public samples and a few fixtures (preloaded by `kvadrel serve`,
// uploaded through the folder picker into the standalone page): each export button's download equals the
// command line's export of the same list byte for byte (the list, a selection, another language,
// a sort, the directory with and without suppliers); a saved XML equals its file (windows-1250
// included); a saved PDF passes `qpdf --check` under the command line's name and text; printing a
// selection gives one page per document; attachments open in a preview served with a safe media
// type, while an HTML attachment is only downloaded. Screenshots of the attachment dialogs in both
// themes and languages, and the printed selection, land in OUT_DIR. Usage: node vystupy.mjs KVADREL OUT_DIR
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tmpdir } from 'node:os';
import { cakajNaStav, novaStranka, spustiAplikaciu, spustiPrehliadac, zoSuboru } from './spolocne.mjs';

const [kvadrel, out = mkdtempSync(join(tmpdir(), 'kvadrel-vystupy-'))] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const chyby = [];
const over = (ok, sprava) => { if (!ok) chyby.push(sprava); };
const koren = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const korpus = join(koren, '..', 'shared', 'corpus');
const docasny = mkdtempSync(join(tmpdir(), 'kvadrel-vystupy-'));
const cli = (argumenty) => execFileSync(kvadrel, argumenty, { maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'pipe'] });

// ---- fixtures: a windows-1250 invoice and pack, three short invoices, one with attachments ----
const fixtury = join(docasny, 'vystupy');
mkdirSync(fixtury);
const cp1250 = join(fixtury, 'faktura-cp1250.xml');
const balik = join(fixtury, 'balik-3-faktury-cp1250.xml');
copyFileSync(join(koren, 'tests', 'fixtures', 'ubl', 'faktura-cp1250.xml'), cp1250);
copyFileSync(join(koren, 'tests', 'fixtures', 'pohoda', 'balik-3-faktury-cp1250.xml'), balik);

function faktura(cislo, odberatel, prilohy = '') {
  const strana = (rola, meno, ico) => `<cac:${rola}><cac:Party><cac:PartyName><cbc:Name>${meno}</cbc:Name></cac:PartyName>` +
    `<cac:PostalAddress><cbc:CityName>Nitra</cbc:CityName><cac:Country><cbc:IdentificationCode>SK</cbc:IdentificationCode></cac:Country></cac:PostalAddress>` +
    `<cac:PartyLegalEntity><cbc:RegistrationName>${meno}</cbc:RegistrationName><cbc:CompanyID>${ico}</cbc:CompanyID></cac:PartyLegalEntity></cac:Party></cac:${rola}>`;
  return `<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
<cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID><cbc:ID>${cislo}</cbc:ID><cbc:IssueDate>2025-06-10</cbc:IssueDate><cbc:DueDate>2025-06-24</cbc:DueDate>
<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>${prilohy}
${strana('AccountingSupplierParty', 'Dodávateľ s.r.o.', '12345679')}${strana('AccountingCustomerParty', odberatel, '31400001')}
<cac:TaxTotal><cbc:TaxAmount currencyID="EUR">23.00</cbc:TaxAmount></cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="EUR">100.00</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID="EUR">100.00</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">123.00</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID="EUR">123.00</cbc:PayableAmount></cac:LegalMonetaryTotal>
</Invoice>`;
}
for (const i of [1, 2, 3]) writeFileSync(join(fixtury, `tlac-${i}.xml`), faktura(`VYTLAC-${i}`, `Odberateľ ${i} s.r.o.`));

const browser = await spustiPrehliadac();
// The attachments: a PDF of our own, a picture drawn by the browser, and an HTML page whose script
// must never run in the application's origin.
const priloha = {
  pdf: cli(['pdf', cp1250, '-o', '-', '--lang', 'sk', '-q']),
  png: await (async () => {
    const p = await browser.newPage({ viewport: { width: 480, height: 300 } });
    await p.setContent('<body style="margin:0;background:linear-gradient(135deg,#1d4f9c,#f3b33d)"><h1 style="font:48px sans-serif;color:#fff;padding:40px">Príloha</h1>');
    const b = await p.screenshot();
    await p.close();
    return b;
  })(),
  html: Buffer.from('<!doctype html><meta charset="utf-8"><title>zlá</title><script>try { parent.__kvdZle = 1; } catch (e) {} window.__kvdZle = 1;</script><p>Zlá príloha</p>'),
};
const dokument = (id, typ, nazov, data) =>
  `<cac:AdditionalDocumentReference><cbc:ID>${id}</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode="${typ}" filename="${nazov}">` +
  `${data.toString('base64')}</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>`;
writeFileSync(join(fixtury, 'prilohy.xml'), faktura('VYPRILOHY-1', 'Príjemca príloh a.s.',
  dokument('P1', 'application/pdf', 'dodaci-list.pdf', priloha.pdf) + dokument('P2', 'image/png', 'fotka tovaru – pohľad.png', priloha.png) +
  dokument('P3', 'text/html', 'zla.html', priloha.html)));

// The session and the command line read the same paths, so the file column agrees too.
const vstupy = [fixtury, ...(existsSync(korpus) ? [korpus] : [])];
if (vstupy.length === 1) console.log('public samples missing: the exports run on the fixtures only');
const dnes = new Date().toISOString().slice(0, 10);  // the session's reference date is UTC today

// A folder's files as the command line lists them: hidden names skipped, candidates by their ending,
// relative paths from the folder's name, sorted by the lower-cased path's bytes.
function suboryAkoCli(priecinok) {
  const vysledok = [];
  const prejdi = (cesta, pred) => {
    for (const e of readdirSync(cesta, { withFileTypes: true })) {
      if (e.name.startsWith('.') || e.name === '__MACOSX' || e.name.toLowerCase() === 'thumbs.db') continue;
      if (e.isDirectory()) prejdi(join(cesta, e.name), pred + e.name + '/');
      else if (/\.(xml|isdoc|isdocx|pdf|zip)$/i.test(e.name) || e.name.toLowerCase() === 'index.json')
        vysledok.push({ cesta: join(cesta, e.name), relativna: pred + e.name });
    }
  };
  prejdi(priecinok, priecinok.split('/').pop() + '/');
  const kluc = (x) => Buffer.from(x.toLowerCase());
  return vysledok.sort((a, b) => Buffer.compare(kluc(a.relativna), kluc(b.relativna)) || Buffer.compare(Buffer.from(a.relativna), Buffer.from(b.relativna)));
}

// Byte comparison with the first differing offset. A ZIP (XLSX) carries its writing time in each
// entry header, so both sides lose those four bytes first; everything else must be equal.
function bezCasovZip(b) {
  const z = Buffer.from(b);
  const eocd = z.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  if (eocd < 0) return z;
  let c = z.readUInt32LE(eocd + 16);
  for (let n = z.readUInt16LE(eocd + 10); n > 0 && z.readUInt32LE(c) === 0x02014b50; n--) {
    z.fill(0, c + 12, c + 16);
    const lokalna = z.readUInt32LE(c + 42);
    if (z.readUInt32LE(lokalna) === 0x04034b50) z.fill(0, lokalna + 10, lokalna + 14);
    c += 46 + z.readUInt16LE(c + 28) + z.readUInt16LE(c + 30) + z.readUInt16LE(c + 32);
  }
  return z;
}
function porovnaj(meno, ziskane, ocakavane, zip = false) {
  const a = zip ? bezCasovZip(ziskane) : ziskane, b = zip ? bezCasovZip(ocakavane) : ocakavane;
  if (a.equals(b)) return true;
  let i = 0;
  while (i < a.length && i < b.length && a[i] === b[i]) i++;
  chyby.push(`${meno}: ${a.length} bytes vs ${b.length} expected, first difference at ${i}: ` +
    `${JSON.stringify(a.subarray(i, i + 40).toString('latin1'))} vs ${JSON.stringify(b.subarray(i, i + 40).toString('latin1'))}`);
  return false;
}

const snimka = (page, meno) => page.screenshot({ path: join(out, meno + '.png') });
const cakaj = async (page, podmienka, arg, meno) => {
  try { await page.waitForFunction(podmienka, arg, { timeout: 60000, polling: 100 }); return true; } catch { chyby.push('timed out: ' + meno); return false; }
};
// Clicks and waits for the download it starts: its suggested name, bytes and address.
async function stiahni(page, selektor) {
  const [d] = await Promise.all([page.waitForEvent('download', { timeout: 60000 }), page.click(selektor)]);
  return { nazov: d.suggestedFilename(), bajty: readFileSync(await d.path()), adresa: d.url() };
}
// The list body is 40 px high per shown entry at this width; waiting on it spares the state's JSON.
const zobrazenych = (page, n, meno) => cakaj(page, (x) => document.getElementById('zoz-telo')?.style.height === x * 40 + 'px', n, meno);
// Searches and waits for `pocet` rows, each showing `vRiadku` (the searched text unless told).
async function hladaj(page, text, pocet, vRiadku = text) {
  await page.fill('#f-text', text);
  await cakaj(page, ([t, n]) => {
    const riadky = [...document.querySelectorAll('#zoz-telo .riadok')];
    return riadky.length === n && riadky.every((r) => r.textContent.includes(t));
  }, [vRiadku, pocet], `search ${text}`);
}
async function otvorDetail(page, text, vRiadku = text) {
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]');
  await page.waitForSelector('#zoz-telo');
  await hladaj(page, text, 1, vRiadku);
  await page.click('#zoz-telo .riadok');
  await page.waitForSelector('.detail-pohlad .papier');
}
const temy = async (page, meno) => {
  for (const tema of ['light', 'dark']) {
    await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
    await snimka(page, `${meno}-${tema}`);
  }
  await page.evaluate(() => document.documentElement.removeAttribute('data-theme'));
};

const server = await spustiAplikaciu(kvadrel, zoSuboru ? [] : vstupy);
try {
  const kontext = await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'sk-SK', acceptDownloads: true });
  const page = await novaStranka(kontext, 'vystupy', server.adresa, chyby);
  const pocetCli = (cesty) => JSON.parse(cli(['list', ...cesty, '--json', '--no-attachment-data', '--lang', 'sk'])).zobrazene.length;
  const vsetky = pocetCli(vstupy);
  if (zoSuboru) {
    // One opening of the files in the command line's order (a picker gives them in the disk's order,
    // and the order decides ties in sorts and the directory), with the same relative paths.
    const subory = vstupy.flatMap(suboryAkoCli).map((f) => ({ ...f, b64: readFileSync(f.cesta).toString('base64') }));
    await page.evaluate((zoznam) => window.__kvd.pridajVstupy(zoznam.map((f) => {
      const file = new File([Uint8Array.from(atob(f.b64), (c) => c.charCodeAt(0))], f.relativna.split('/').pop());
      Object.defineProperty(file, 'webkitRelativePath', { value: f.relativna });
      return file;
    })), subory);
    await cakajNaStav(page, (s) => s.polozky.length === vsetky && !s.nacitavanie, { timeout: 120000 })
      .catch(() => chyby.push(`upload did not end with ${vsetky} entries`));
  }
  await zobrazenych(page, vsetky, `${vsetky} preloaded entries`);
  await page.waitForSelector('.akcie-lista [data-akcia="export-csv"]');
  over(await page.evaluate(() => document.documentElement.lang) === 'sk', 'page not in Slovak');

  // ---- 1. each export button against `kvadrel export` of the same list ----
  const DOKLADY = [
    ['export-csv', `doklady-${dnes}.csv`, ['--format', 'csv']],
    ['export-xlsx', `doklady-${dnes}.xlsx`, ['--format', 'xlsx']],
    ['export-mksoft', `faktury-mksoft-${dnes}.xml`, ['--format', 'xml']],
  ];
  const ADRESAR = [
    ['adr-csv', `adresar-utf8-${dnes}.csv`, ['--format', 'csv']],
    ['adr-csv1250', `adresar-win1250-${dnes}.csv`, ['--format', 'csv', '--win1250']],
    ['adr-xlsx', `adresar-${dnes}.xlsx`, ['--format', 'xlsx']],
    ['adr-mksoft', `adresar-mksoft-${dnes}.xml`, ['--format', 'xml']],
  ];
  const exportuj = async (pripad, riadky, volby) => {
    for (const [akcia, nazov, format] of riadky) {
      const d = await stiahni(page, `[data-akcia="${akcia}"]`);
      over(d.nazov === nazov, `${pripad} ${akcia}: named ${d.nazov}, expected ${nazov}`);
      const ocakavane = cli(['export', ...vstupy, '-o', '-', ...format, ...volby]);
      over(ocakavane.length > 0, `${pripad} ${akcia}: the command line wrote nothing`);
      const rovnake = porovnaj(`${pripad} ${akcia}`, d.bajty, ocakavane, nazov.endsWith('.xlsx'));
      if (!rovnake) writeFileSync(join(out, 'rozdiel-' + nazov), d.bajty);  // kept for a look
      if (rovnake && nazov.endsWith('.xlsx')) {  // and an independent reader takes the archive
        const f = join(docasny, nazov);
        writeFileSync(f, d.bajty);
        try { execFileSync('unzip', ['-tq', f], { stdio: 'pipe' }); } catch (e) { chyby.push(`${pripad} ${akcia}: unzip -t: ${e.stdout}${e.stderr}`); }
      }
    }
  };
  await exportuj('list', DOKLADY, ['--lang', 'sk']);

  // A sort by a column: the export follows the shown order.
  await page.click('.zoz-hlavicka [data-akcia="zorad"][data-hodnota="sDph"]');
  await page.waitForSelector('.zoz-hlavicka .zoradene[data-hodnota="sDph"]');
  const smer = async () => (await page.getAttribute('.zoz-hlavicka .zoradene', 'aria-sort')) === 'descending' ? '--desc' : '--asc';
  await exportuj('sorted list', DOKLADY.slice(0, 1), ['--lang', 'sk', '--sort', 'sDph', await smer()]);
  await page.click('.zoz-hlavicka [data-akcia="zorad"][data-hodnota="datum"]');
  await page.waitForSelector('.zoz-hlavicka .zoradene[data-hodnota="datum"]');
  const poradie = ['--sort', 'datum', await smer()];

  // A year's entries selected, then the filter cleared: the selection goes out, not the shown list.
  const rok = await page.evaluate(() => [...document.querySelectorAll('select[name="rok"] option')].map((o) => o.value).filter((x) => x).pop());
  await page.selectOption('select[name="rok"]', rok);
  await cakaj(page, (r) => document.querySelector('select[name="rok"] option[selected]')?.value === r, rok, 'year filter');
  const vRoku = await page.evaluate(() => parseInt(document.getElementById('zoz-telo').style.height, 10) / 40);
  await page.click('[data-akcia="vyber-vsetky"]');
  await page.waitForSelector('[data-akcia="vyber-zrus"]');
  await page.click('[data-akcia="filtre-zrus"]');
  await zobrazenych(page, vsetky, 'filter reset');
  const vybranych = await page.evaluate(() => parseInt(document.querySelector('#vyber-info .vybrane').textContent.replace(/\D+/g, ''), 10));
  over(vybranych === vRoku && vRoku < vsetky, `selection of ${vybranych} (year ${rok}: ${vRoku} of ${vsetky})`);
  await exportuj(`selection of ${rok}`, DOKLADY, ['--lang', 'sk', '--filter', `rok=${rok}`, ...poradie]);
  await page.click('[data-akcia="vyber-zrus"]');
  await page.waitForSelector('[data-akcia="vyber-vsetky"]');

  // The other language: the documents' kinds and texts change, the bytes still agree.
  await page.click('.lista [data-akcia="jazyk"]');
  await cakaj(page, () => document.documentElement.lang === 'en', null, 'language switch');
  await exportuj('English list', DOKLADY.slice(0, 2), ['--lang', 'en', ...poradie]);
  await page.click('.lista [data-akcia="jazyk"]');
  await cakaj(page, () => document.documentElement.lang === 'sk', null, 'language back');

  // The company directory of the shown list, customers only and with suppliers.
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="adresar"]');
  await page.waitForSelector('[data-akcia="adr-dodavatelia"]', { timeout: 120000 });
  await exportuj('directory', ADRESAR, ['--directory']);
  await page.click('[data-akcia="adr-dodavatelia"]');
  await cakaj(page, () => document.querySelector('[data-akcia="adr-dodavatelia"]').checked, null, 'suppliers ticked');
  await exportuj('directory with suppliers', ADRESAR, ['--directory', '--suppliers']);
  await page.click('[data-akcia="adr-dodavatelia"]');

  // ---- 2. and 3. saved XML as read, and the document's PDF ----
  const ulozit = [['VY-1250', cp1250], ['2026002', balik]];
  // A public sample with CRLF line ends, found by its file name (its number is shared with another).
  const crlf = join(korpus, 'ubl', 'peppol-bis3', 'national-examples', 'GR', 'GR-base-example-correct.xml');
  if (existsSync(crlf)) ulozit.push(['GR-base-example-correct', crlf, '061828591']);
  for (const [text, subor, vRiadku] of ulozit) {
    await otvorDetail(page, text, vRiadku);
    const d = await stiahni(page, '.detail-lista [data-akcia="uloz-xml"]');
    porovnaj(`saved XML of ${text}`, d.bajty, readFileSync(subor));
    over(d.nazov === subor.split('/').pop(), `saved XML of ${text} named ${d.nazov}`);
    // The anonymised copy: the command line's bytes, under the file's name with "-anonym".
    const a = await stiahni(page, '.detail-lista [data-akcia="uloz-anonym"]');
    porovnaj(`anonymised copy of ${text}`, a.bajty, cli(['anonymize', subor, '-o', '-', '-q']));
    over(a.nazov === subor.split('/').pop().replace(/\.xml$/i, '-anonym.xml'), `anonymised copy of ${text} named ${a.nazov}`);
  }
  await otvorDetail(page, 'VY-1250');
  const pdf = await stiahni(page, '.detail-lista [data-akcia="pdf-jeden"]');
  const pdfSubor = join(docasny, 'jeden.pdf');
  writeFileSync(pdfSubor, pdf.bajty);
  try { execFileSync('qpdf', ['--check', pdfSubor], { stdio: 'pipe' }); } catch (e) { chyby.push(`pdf-jeden: qpdf --check: ${e.stdout}${e.stderr}`); }
  const pdfPriecinok = join(docasny, 'pdf');
  cli(['pdf', fixtury, '--filter', 'text=VY-1250', '--to', pdfPriecinok, '--lang', 'sk', '-q']);
  const menaCli = readdirSync(pdfPriecinok);
  over(menaCli.length === 1 && pdf.nazov === menaCli[0], `pdf-jeden named ${pdf.nazov}, the command line names it ${menaCli}`);
  const text = (f) => execFileSync('pdftotext', ['-layout', f, '-']).toString();
  over(text(pdfSubor) === text(join(pdfPriecinok, menaCli[0])), 'pdf-jeden: its text differs from the command line\'s PDF');
  over(text(pdfSubor).includes('VY-1250/7') && text(pdfSubor).includes('Žilinská údržba'), 'pdf-jeden: number or customer missing');
  // The PDF carries the invoice as it was read, windows-1250 bytes and all.
  try {
    porovnaj('pdf-jeden attached source', execFileSync('qpdf', ['--show-attachment=faktura-cp1250.xml', pdfSubor]), readFileSync(cp1250));
  } catch (e) { chyby.push(`pdf-jeden: no attached source: ${e.stderr}`); }

  // ---- 4. printing a selection: one page per document, in the list's order ----
  await page.click('.detail-lista [data-akcia="spat"]');
  await page.waitForSelector('#f-text');
  await hladaj(page, 'VYTLAC', 3);
  const cisla = [];
  for (let i = 0; i < 3; i++) cisla.push((await page.locator('#zoz-telo .riadok').nth(i).textContent()).match(/VYTLAC-\d/)?.[0]);
  for (const i of [0, 2]) await page.locator('#zoz-telo .riadok').nth(i).locator('input[type="checkbox"]').click();
  await cakaj(page, () => document.querySelectorAll('#zoz-telo .riadok.vybrany').length === 2, null, 'two rows selected');
  // The page removes the batch 1500 ms after printing returns; the stub keeps that removal back
  // until the browser has printed the page as it stood.
  await page.evaluate(() => {
    window.print = () => {
      window.__tlac = (window.__tlac || 0) + 1;
      const povodny = window.setTimeout;
      window.setTimeout = (f) => { window.setTimeout = povodny; window.__poTlaci = f; return 0; };
    };
  });
  await page.click('.akcie-lista [data-akcia="tlac-vybrane"]');
  await cakaj(page, () => window.__poTlaci, null, 'batch printed');
  over(await page.evaluate(() => document.body.classList.contains('tlac-davky') && document.querySelectorAll('#tlac-davka .papier').length) === 2,
    'batch container missing or not holding two pages');
  const tlacSubor = join(out, 'tlac-vybrane.pdf');  // kept beside the screenshots
  writeFileSync(tlacSubor, await page.pdf({ format: 'A4', printBackground: true, preferCSSPageSize: true }));
  const strany = Number(execFileSync('pdfinfo', [tlacSubor]).toString().match(/^Pages:\s+(\d+)/m)?.[1]);
  over(strany === 2, `printed selection has ${strany} pages, expected 2`);
  // Page 1 holds the first selected row's document, page 2 the third's; the unselected one is nowhere.
  const naStrane = (s) => execFileSync('pdftotext', ['-f', String(s), '-l', String(s), tlacSubor, '-']).toString().match(/VYTLAC-\d/g) || [];
  over(JSON.stringify([...new Set(naStrane(1))]) === JSON.stringify([cisla[0]]), `printed page 1 holds ${naStrane(1)}, expected ${cisla[0]}`);
  if (strany >= 2) over(JSON.stringify([...new Set(naStrane(2))]) === JSON.stringify([cisla[2]]), `printed page 2 holds ${naStrane(2)}, expected ${cisla[2]}`);
  over(await page.evaluate(() => window.__tlac) === 1, 'print called other than once');
  await page.evaluate(() => window.__poTlaci());
  over(await page.evaluate(() => !document.getElementById('tlac-davka') && !document.body.classList.contains('tlac-davky')),
    'batch container left behind after printing');
  await page.click('[data-akcia="vyber-zrus"]');

  // ---- 5. attachments: previews with safe media types; HTML only as a download ----
  const hlavicky = async (adresa) => {
    const r = await kontext.request.get(adresa);
    return { status: r.status(), h: r.headers(), telo: await r.body() };
  };
  const skontrolujNahlad = async (meno, selektor, typ, bajty) => {
    const src = await page.evaluate((s) => document.querySelector(s).src, selektor);
    if (zoSuboru) {  // the worker's bytes as a Blob of their media type; the bytes are compared when saved
      over(src && src.startsWith('blob:'), `${meno}: preview src ${src}`);
      return;
    }
    over(src && src.startsWith(server.url.origin + '/api/subor/') && new URL(src).searchParams.get('zobraz') === '1', `${meno}: preview src ${src}`);
    if (!src) return;
    const r = await hlavicky(src);
    over(r.status === 200 && r.h['content-type'] === typ, `${meno}: ${r.status} ${r.h['content-type']}`);
    over(/^inline;/.test(r.h['content-disposition'] || ''), `${meno}: disposition ${r.h['content-disposition']}`);
    over(r.h['x-content-type-options'] === 'nosniff', `${meno}: no nosniff`);
    if (typ !== 'application/pdf') over(/\bsandbox\b/.test(r.h['content-security-policy'] || ''), `${meno}: no sandbox policy`);
    porovnaj(`${meno} served`, r.telo, bajty);
  };
  for (const jazyk of ['sk', 'en']) {
    if (await page.evaluate(() => document.documentElement.lang) !== jazyk) {
      await page.click('.lista [data-akcia="jazyk"]');
      await cakaj(page, (j) => document.documentElement.lang === j, jazyk, 'language ' + jazyk);
    }
    await otvorDetail(page, 'VYPRILOHY');
    await page.click('.papier [data-akcia="priloha-otvor"][data-hodnota="0"]');
    await page.waitForSelector('#modal .priloha-nahlad iframe[src]');
    over(await page.textContent('#modal .priloha-titul') === 'dodaci-list.pdf', `${jazyk}: PDF dialog title`);
    const nazovDialogu = await page.evaluate(() => {
      const d = document.querySelector('#modal [role="dialog"]');
      const t = d && document.getElementById(d.getAttribute('aria-labelledby') || '');
      return t ? t.textContent : null;
    });
    over(nazovDialogu === 'dodaci-list.pdf', `${jazyk}: PDF dialog named ${nazovDialogu}`);
    await skontrolujNahlad(`${jazyk} PDF preview`, '#modal iframe', 'application/pdf', priloha.pdf);
    // The browser's viewer draws the PDF in the frame: a blank frame compresses to a few kB.
    let nakreslene = false;
    for (let i = 0; i < 40 && !nakreslene; i++) {
      nakreslene = (await page.locator('#modal iframe').screenshot()).length > 20000;
      if (!nakreslene) await page.waitForTimeout(250);
    }
    over(nakreslene, `${jazyk}: the PDF preview stayed blank`);
    await temy(page, `priloha-pdf-${jazyk}`);
    if (zoSuboru) porovnaj(`${jazyk} saved PDF attachment`, (await stiahni(page, '#modal [data-akcia="priloha-uloz"]')).bajty, priloha.pdf);
    await page.keyboard.press('Escape');
    await cakaj(page, () => !document.getElementById('modal'), null, 'PDF dialog closing');

    await page.click('.papier [data-akcia="priloha-otvor"][data-hodnota="1"]');
    await page.waitForSelector('#modal .priloha-nahlad img[src]');
    await cakaj(page, () => document.querySelector('#modal img').complete && document.querySelector('#modal img').naturalWidth === 480, null, 'picture loaded');
    await skontrolujNahlad(`${jazyk} picture preview`, '#modal img', 'image/png', priloha.png);
    const obr = await page.evaluate(() => {
      const i = document.querySelector('#modal img').getBoundingClientRect(), p = document.querySelector('#modal [role="dialog"]').getBoundingClientRect();
      return { i: [i.left, i.top, i.right, i.bottom], p: [p.left, p.top, p.right, p.bottom], w: innerWidth, h: innerHeight };
    });
    over(obr.i[0] >= obr.p[0] && obr.i[2] <= obr.p[2] && obr.i[3] <= obr.p[3] && obr.p[2] <= obr.w && obr.p[3] <= obr.h,
      `${jazyk}: picture outside its dialog ${JSON.stringify(obr)}`);
    await temy(page, `priloha-obrazok-${jazyk}`);
    const tlacidlo = await page.textContent('#modal [data-akcia="priloha-uloz"]');
    over(tlacidlo === (jazyk === 'sk' ? 'Uložiť' : 'Save'), `${jazyk}: dialog's save button reads ${tlacidlo}`);
    const ulozene = await stiahni(page, '#modal [data-akcia="priloha-uloz"]');
    over(ulozene.nazov === 'fotka tovaru – pohľad.png', `${jazyk}: saved picture named ${ulozene.nazov}`);
    porovnaj(`${jazyk} saved picture`, ulozene.bajty, priloha.png);
    await page.click('#modal .modal-zavri');
    await cakaj(page, () => !document.getElementById('modal'), null, 'picture dialog closing');

    // HTML: a download, never a dialog, a frame or a tab of ours.
    const stranok = kontext.pages().length;
    const html = await stiahni(page, '.papier [data-akcia="priloha-otvor"][data-hodnota="2"]');
    over(html.nazov === 'zla.html', `${jazyk}: HTML attachment named ${html.nazov}`);
    porovnaj(`${jazyk} HTML attachment`, html.bajty, priloha.html);
    await page.waitForTimeout(300);
    over(await page.locator('#modal').count() === 0, `${jazyk}: HTML attachment opened a dialog`);
    over(kontext.pages().length === stranok && page.frames().length === 1, `${jazyk}: HTML attachment opened a page or frame`);
    over(await page.evaluate(() => window.__kvdZle === undefined), `${jazyk}: the HTML attachment's script ran in the page`);
    if (zoSuboru) {
      over(html.adresa.startsWith('blob:'), `${jazyk}: HTML attachment downloaded from ${html.adresa}`);
    } else {
      const zobrazene = new URL(html.adresa);
      zobrazene.searchParams.set('zobraz', '1');
      const r = await hlavicky(zobrazene.href);
      over(/^attachment;/.test(r.h['content-disposition'] || '') && /\bsandbox\b/.test(r.h['content-security-policy'] || '') &&
        r.h['x-content-type-options'] === 'nosniff', `${jazyk}: HTML attachment asked inline: ${JSON.stringify(r.h)}`);
    }
  }
  await kontext.close();
} catch (e) {
  chyby.push(`stopped: ${e.stack}`);
} finally {
  await browser.close();
  server.zastav();
}
const koniec = await server.zastav();
over(koniec === 0, `serve did not end cleanly on SIGINT: ${koniec}`);
rmSync(docasny, { recursive: true, force: true });
if (chyby.length) {
  console.error(chyby.join('\n'));
  process.exit(1);
}
console.log(`output checks passed; screenshots in ${out}`);
