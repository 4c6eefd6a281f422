// Batches that leave the page, in Debian's Chromium over the transport KVADREL_PRENOS names
// (spolocne.mjs): the PDF dialog with each scheme written into a folder tree in memory (standing in
// for the folder picker) and read back, the combined PDF, the ZIP when no picker exists, the sorted copy,
// a failing file, a cancelled choice, and the host's path with a stand-in host (batches of 100).
// Screenshots of the dialogs and done messages land in OUT_DIR. Usage: node davky.mjs KVADREL OUT_DIR
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { cakajNaStav, novaStranka, spustiAplikaciu, spustiPrehliadac } from './spolocne.mjs';

const [kvadrel, out = mkdtempSync(join(tmpdir(), 'kvadrel-davky-'))] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const chyby = [];
const over = (ok, sprava) => { if (!ok) chyby.push(sprava); };
const dnes = new Date().toISOString().slice(0, 10);

// ---- invoices: numbers, dates and buyers that exercise the schemes; F1 twice for a name collision ----
function faktura(cislo, datum, firma) {
  const strana = (rola, meno) => `<cac:${rola}><cac:Party><cac:PartyName><cbc:Name>${meno}</cbc:Name></cac:PartyName>` +
    `<cac:PostalAddress><cbc:CityName>Nitra</cbc:CityName><cac:Country><cbc:IdentificationCode>SK</cbc:IdentificationCode></cac:Country></cac:PostalAddress></cac:Party></cac:${rola}>`;
  return `<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
<cbc:ID>${cislo}</cbc:ID><cbc:IssueDate>${datum}</cbc:IssueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode><cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
${strana('AccountingSupplierParty', 'Dodávateľ s.r.o.')}${strana('AccountingCustomerParty', firma)}
<cac:LegalMonetaryTotal><cbc:TaxExclusiveAmount currencyID="EUR">100.00</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">123.00</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID="EUR">123.00</cbc:PayableAmount></cac:LegalMonetaryTotal>
</Invoice>`;
}
const koren = mkdtempSync(join(tmpdir(), 'kvadrel-davky-vstup-'));
const sada = join(koren, 'sada');
mkdirSync(join(sada, 'marec'), { recursive: true });
const SADA = [
  ['a.xml', 'F1', '2024-03-15', 'ACME s.r.o.'],
  ['marec/a.xml', 'F1', '2024-03-16', 'ACME s.r.o.'],
  ['b.xml', 'F2', '2024-04-01', 'Beta a.s.'],
  ['c.xml', 'F3', '2025-01-20', 'Beta a.s.'],
];
for (const [cesta, ...x] of SADA) writeFileSync(join(sada, cesta), faktura(...x));
// Many files for the host's batches and the progress line.
const vela = join(koren, 'vela');
mkdirSync(vela);
for (let i = 0; i < 250; i++) writeFileSync(join(vela, `v${i}.xml`), faktura(`V${i}`, `2025-${String(1 + (i % 12)).padStart(2, '0')}-05`, `Firma ${i % 7}`));

// ---- the server and the browser ----
const server = await spustiAplikaciu(kvadrel);
const adresa = server.adresa;
const browser = await spustiPrehliadac();

// A page with the given script run before the page's own (a picker or a host in place).
async function stranka(meno, { jazyk = 'sk', init = null } = {}) {
  const kontext = await browser.newContext({ viewport: { width: 1100, height: 800 }, locale: jazyk === 'sk' ? 'sk-SK' : 'en-GB' });
  if (init) await kontext.addInitScript(init);
  const page = await novaStranka(kontext, meno, adresa, chyby);
  return { page, kontext };
}
async function nahraj(page, priecinok, pocet) {
  await page.setInputFiles('#vstup-priecinok', priecinok);
  await cakajNaStav(page, (s) => s.polozky.length === pocet && !s.nacitavanie).catch(() => chyby.push(`load of ${pocet} files did not finish`));
  await page.waitForSelector('.akcie-lista [data-akcia="pdf-dialog"]');
}
const snimka = async (page, meno) => {
  for (const tema of ['light', 'dark']) {
    await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
    await page.screenshot({ path: join(out, `${meno}-${tema}.png`) });
  }
  await page.evaluate(() => document.documentElement.removeAttribute('data-theme'));
};
// Opens a dialog, picks a scheme, runs it; the done message's text (null when none came). A batch
// prepared in a browser waits for a click (the folder picker opens only on one): `pripravena` clicks
// it, and `tlacidlo` keeps the label it had.
let tlacidlo = null;
async function spusti(page, dialog, schema, { snimat = null, ocakavaj = true, pripravena = true } = {}) {
  await page.click(`.akcie-lista [data-akcia="${dialog}"]`);
  await page.waitForSelector('#modal [role="dialog"] input[type="radio"]');
  if (snimat) await snimka(page, snimat);
  if (schema) await page.click(`#modal input[value="${schema}"]`);
  await page.click('#modal button.hlavne');
  if (pripravena) {
    try {
      await page.waitForSelector('#modal [data-akcia="davka-zapis"]', { timeout: 120000 });
    } catch {
      chyby.push(`${dialog} ${schema}: the batch never got ready`);
      return null;
    }
    tlacidlo = await page.locator('#modal [data-akcia="davka-zapis"]').innerText();
    if (snimat) await snimka(page, snimat + '-pripravena');
    await page.click('#modal [data-akcia="davka-zapis"]');
  }
  if (!ocakavaj) return null;
  try {
    await page.waitForSelector('#modal .sprava', { timeout: 120000 });
  } catch {
    chyby.push(`${dialog} ${schema}: no done message`);
    return null;
  }
  return page.locator('#modal .sprava').innerText();
}
const zavri = (page) => page.click('#modal .modal-zavri');

// A folder tree in memory as the picked folder, a fresh one per name (`__kvdCiel`); a page opened
// from disk has no origin file system to stand in. It refuses to create files whose name starts with
// `__kvdZly`, to stand for a file that cannot be written.
const vyberOpfs = () => {
  window.__kvdStromy = {};
  const chyba = (druh, sprava) => new DOMException(sprava, druh);
  const priecinok = (name) => {
    const polozky = new Map();
    return {
      kind: 'directory', name, polozky,
      async getDirectoryHandle(n, o = {}) {
        const x = polozky.get(n);
        if (x) { if (x.kind !== 'directory') throw chyba('TypeMismatchError', n); return x; }
        if (!o.create) throw chyba('NotFoundError', n);
        const novy = priecinok(n);
        polozky.set(n, novy);
        return novy;
      },
      async getFileHandle(n, o = {}) {
        const x = polozky.get(n);
        if (x) { if (x.kind !== 'file') throw chyba('TypeMismatchError', n); return x; }
        if (!o.create) throw chyba('NotFoundError', n);
        if (window.__kvdZly && n.startsWith(window.__kvdZly)) throw chyba('NoModificationAllowedError', 'zápis odmietnutý');
        const f = {
          kind: 'file', name: n, bajty: new Uint8Array(0),
          async createWritable() {
            const casti = [];
            return {
              async write(b) { casti.push(new Uint8Array(b instanceof ArrayBuffer ? b : b.buffer.slice(b.byteOffset, b.byteOffset + b.byteLength))); },
              async close() { f.bajty = new Uint8Array(await new Blob(casti).arrayBuffer()); },
              async abort() {},
            };
          },
        };
        polozky.set(n, f);
        return f;
      },
    };
  };
  window.__kvdVyberPriecinka = async () => {
    const meno = window.__kvdCiel || 'ciel';
    return (window.__kvdStromy[meno] = priecinok(meno));
  };
};
// The tree written into the folder: path → {size, b64 of the one file asked for}.
const citajStrom = (page, meno, plny = '') => page.evaluate(([meno, plny]) => {
  const r = {};
  const prejdi = (h, pred) => {
    for (const [n, x] of h.polozky) {
      if (x.kind === 'directory') { prejdi(x, pred + n + '/'); continue; }
      let b64 = '';
      if (pred + n === plny) {
        let t = '';
        for (let i = 0; i < x.bajty.length; i += 8192) t += String.fromCharCode(...x.bajty.subarray(i, i + 8192));
        b64 = btoa(t);
      }
      r[pred + n] = { velkost: x.bajty.length, b64 };
    }
  };
  prejdi(window.__kvdStromy[meno], '');
  return r;
}, [meno, plny]);
const qpdfOk = (bajty) => {
  const f = join(koren, 'kontrola.pdf');
  writeFileSync(f, bajty);
  try { execFileSync('qpdf', ['--check', f], { stdio: 'pipe' }); return true; } catch { return false; }
};
const stranyPdf = (subor) => Number((/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [subor]).toString()) || [])[1]);
const menaZipu = (subor) => execFileSync('unzip', ['-Z1', subor]).toString().split('\n').filter(Boolean).sort();

try {
  // ---- PDF into a picked folder, each folder scheme; read back from the private file system ----
  {
    const { page, kontext } = await stranka('pdf', { init: vyberOpfs });
    await nahraj(page, sada, 4);
    const ocakavane = {
      plocho: ['F1 ACME s.r.o (2).pdf', 'F1 ACME s.r.o.pdf', 'F2 Beta a.s.pdf', 'F3 Beta a.s.pdf'],
      rokMesiac: ['2024/2024-03/F1 ACME s.r.o (2).pdf', '2024/2024-03/F1 ACME s.r.o.pdf', '2024/2024-04/F2 Beta a.s.pdf', '2025/2025-01/F3 Beta a.s.pdf'],
      firma: ['ACME s.r.o/F1 ACME s.r.o (2).pdf', 'ACME s.r.o/F1 ACME s.r.o.pdf', 'Beta a.s/F2 Beta a.s.pdf', 'Beta a.s/F3 Beta a.s.pdf'],
    };
    for (const [schema, cesty] of Object.entries(ocakavane)) {
      await page.evaluate((x) => { window.__kvdCiel = x; }, 'pdf-' + schema);
      const sprava = await spusti(page, 'pdf-dialog', schema, { snimat: schema === 'plocho' ? 'pdf-dialog-sk' : null });
      over(sprava === 'PDF vytvorené: 4', `pdf ${schema}: done message ${JSON.stringify(sprava)}`);
      over(tlacidlo === 'Vybrať cieľový priečinok', `pdf ${schema}: ready button ${tlacidlo}`);
      if (schema === 'plocho') await snimka(page, 'pdf-hotovo-sk');
      await zavri(page);
      const strom = await citajStrom(page, 'pdf-' + schema, cesty[2]);
      over(JSON.stringify(Object.keys(strom).sort()) === JSON.stringify(cesty), `pdf ${schema}: wrote ${JSON.stringify(Object.keys(strom).sort())}`);
      const jeden = strom[cesty[2]];
      over(jeden && jeden.b64 && qpdfOk(Buffer.from(jeden.b64, 'base64')), `pdf ${schema}: ${cesty[2]} fails qpdf --check`);
    }
    // A file that cannot be written is listed; the others are written.
    await page.evaluate(() => { window.__kvdCiel = 'pdf-chyba'; window.__kvdZly = 'F2'; });
    const sprava = await spusti(page, 'pdf-dialog', 'plocho');
    over(/^PDF vytvorené: 3\nChyby: 1\nF2 Beta a\.s\.pdf: .*zápis odmietnutý/.test(sprava || ''), `pdf with a failing file: ${JSON.stringify(sprava)}`);
    await snimka(page, 'pdf-chyba-sk');
    await zavri(page);
    over(Object.keys(await citajStrom(page, 'pdf-chyba')).length === 3, 'pdf with a failing file: the others not written');
    await page.evaluate(() => { window.__kvdZly = null; });

    // Cancelled choice: no message, nothing written.
    await page.evaluate(() => { window.__kvdVyberPriecinka = async () => { throw new DOMException('zrušené', 'AbortError'); }; });
    await spusti(page, 'pdf-dialog', 'rokMesiac', { ocakavaj: false });
    await page.waitForFunction(() => !document.getElementById('modal'), null, { timeout: 60000 }).catch(() => chyby.push('cancel: dialog stayed'));
    await page.waitForTimeout(500);
    over(await page.locator('#modal').count() === 0, 'cancel: a message appeared');

    // One combined PDF: a download with one page per document.
    const [stiahnute] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), spusti(page, 'pdf-dialog', 'jedno', { ocakavaj: false, pripravena: false })]);
    over(stiahnute.suggestedFilename() === `faktury-${dnes}.pdf`, `combined name ${stiahnute.suggestedFilename()}`);
    const spolu = await stiahnute.path();
    over(stranyPdf(spolu) === 4, `combined PDF pages: ${stranyPdf(spolu)}`);
    over(qpdfOk(readFileSync(spolu)), 'combined PDF fails qpdf --check');
    await kontext.close();
  }

  // ---- no folder picker: one ZIP download; a single file arrives in a ZIP too ----
  {
    const { page, kontext } = await stranka('zip', { jazyk: 'en', init: () => { window.showDirectoryPicker = undefined; } });
    await nahraj(page, sada, 4);
    const [zip] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), spusti(page, 'pdf-dialog', 'firma', { snimat: 'pdf-dialog-en' })]);
    over(zip.suggestedFilename() === `faktury-pdf-${dnes}.zip`, `pdf zip name ${zip.suggestedFilename()}`);
    over(JSON.stringify(menaZipu(await zip.path())) ===
         JSON.stringify(['ACME s.r.o/F1 ACME s.r.o (2).pdf', 'ACME s.r.o/F1 ACME s.r.o.pdf', 'Beta a.s/F2 Beta a.s.pdf', 'Beta a.s/F3 Beta a.s.pdf']),
         `pdf zip entries ${menaZipu(await zip.path())}`);
    over(await page.locator('#modal .sprava').innerText() === 'PDFs created: 4', 'pdf zip: done message');
    over(tlacidlo === 'Download as ZIP', `pdf zip: ready button ${tlacidlo}`);
    await snimka(page, 'pdf-hotovo-en');
    await zavri(page);

    const [kopia] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), spusti(page, 'triedenie-dialog', 'rokMesiacFirma', { snimat: 'triedenie-dialog-en' })]);
    over(kopia.suggestedFilename() === `roztriedene-${dnes}.zip`, `sort zip name ${kopia.suggestedFilename()}`);
    const mena = menaZipu(await kopia.path());
    over(JSON.stringify(mena) === JSON.stringify(['2024/2024-03/ACME s.r.o/a (2).xml', '2024/2024-03/ACME s.r.o/a.xml', '2024/2024-04/Beta a.s/b.xml', '2025/2025-01/Beta a.s/c.xml'].sort()),
         `sort zip entries ${mena}`);
    const rozbalene = join(koren, 'rozbalene');
    execFileSync('unzip', ['-q', '-o', await kopia.path(), '-d', rozbalene]);
    over(readFileSync(join(rozbalene, '2024/2024-04/Beta a.s/b.xml')).equals(readFileSync(join(sada, 'b.xml'))), 'sort zip: bytes differ from the source file');
    await snimka(page, 'triedenie-hotovo-en');
    await zavri(page);

    // One selected entry: its copy still comes as a ZIP, never through a picker.
    await page.click('#zoz-telo .riadok [data-akcia="vyber"]');
    const [jeden] = await Promise.all([page.waitForEvent('download', { timeout: 120000 }), spusti(page, 'triedenie-dialog', null)]);
    over(jeden.suggestedFilename().endsWith('.zip') && menaZipu(await jeden.path()).length === 1, 'single file not in a ZIP');
    await zavri(page);
    await kontext.close();
  }

  // ---- sorted copy into a picked folder, with progress and the page answering meanwhile ----
  {
    const { page, kontext } = await stranka('triedenie', { init: vyberOpfs });
    await nahraj(page, sada, 4);
    await page.evaluate(() => { window.__kvdCiel = 'triedene'; });
    const sprava = await spusti(page, 'triedenie-dialog', 'firmaRok', { snimat: 'triedenie-dialog-sk' });
    over(sprava === 'Skopírované: 4', `sort: done message ${JSON.stringify(sprava)}`);
    await snimka(page, 'triedenie-hotovo-sk');
    await zavri(page);
    const strom = await citajStrom(page, 'triedene', 'ACME s.r.o/2024/a (2).xml');
    over(JSON.stringify(Object.keys(strom).sort()) ===
         JSON.stringify(['ACME s.r.o/2024/a (2).xml', 'ACME s.r.o/2024/a.xml', 'Beta a.s/2024/b.xml', 'Beta a.s/2025/c.xml']),
         `sort: wrote ${JSON.stringify(Object.keys(strom).sort())}`);
    const kopia = Buffer.from(strom['ACME s.r.o/2024/a (2).xml'].b64, 'base64');
    over(kopia.equals(readFileSync(join(sada, 'a.xml'))) || kopia.equals(readFileSync(join(sada, 'marec/a.xml'))), 'sort: copied bytes differ');
    await kontext.close();
  }

  // ---- a stand-in host: folder choice, writes in calls of 100, reveal; and a cancelled choice ----
  {
    const hostitel = () => {
      const volania = [];
      window.__kvdVolania = volania;
      window.__kvdHostitel = Object.freeze({
        invoke: async (prikaz, a) => {
          volania.push({ prikaz, pocet: a && a.subory ? a.subory.length : undefined, prva: a && a.subory ? a.subory[0].relativna : undefined });
          if (prikaz === 'vyber_priecinok') return window.__kvdZrus ? null : '/tmp/ciel';
          if (prikaz === 'zapis_subory') return { zapisane: a.subory.length - (a.subory.some((s) => s.relativna.endsWith('/v7.xml')) ? 1 : 0),
                                                  chyby: a.subory.filter((s) => s.relativna.endsWith('/v7.xml')).map((s) => s.relativna + ': disk je plný') };
          if (prikaz === 'ukaz_v_systeme') throw new Error('no file manager');
          if (prikaz === 'cakajuce_subory') return [];
          return null;
        },
        listen: async () => () => {},
      });
    };
    const { page, kontext } = await stranka('hostitel', { init: hostitel });
    await nahraj(page, vela, 250);
    // The progress line moves while the page still answers.
    await page.evaluate(() => {
      window.__kvdPriebeh = [];
      new MutationObserver(() => {
        const p = document.getElementById('triedenie-priebeh');
        if (p && p.textContent) window.__kvdPriebeh.push(p.textContent);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    const sprava = await spusti(page, 'triedenie-dialog', 'rokMesiac');
    over(/^Skopírované: 249\nChyby: 1\n.*v7\.xml: disk je plný$/.test(sprava || ''), `host: done message ${JSON.stringify(sprava)}`);
    const volania = await page.evaluate(() => window.__kvdVolania.filter((v) => v.prikaz !== 'cakajuce_subory'));
    const zapisy = volania.filter((v) => v.prikaz === 'zapis_subory').map((v) => v.pocet);
    over(JSON.stringify(zapisy) === '[100,100,50]', `host: write calls of ${JSON.stringify(zapisy)}`);
    over(volania[0].prikaz === 'vyber_priecinok' && volania[volania.length - 1].prikaz === 'ukaz_v_systeme', `host: calls ${JSON.stringify(volania.map((v) => v.prikaz))}`);
    const priebeh = await page.evaluate(() => window.__kvdPriebeh);
    over(priebeh.some((t) => /Pripravujem súbor \d+ z 250/.test(t)), `host: no progress line ${JSON.stringify(priebeh.slice(0, 3))}`);
    await zavri(page);
    // Cancelled folder choice: nothing written, no message.
    await page.evaluate(() => { window.__kvdZrus = true; window.__kvdVolania.length = 0; });
    await spusti(page, 'triedenie-dialog', null, { ocakavaj: false });
    await page.waitForFunction(() => window.__kvdVolania.some((v) => v.prikaz === 'vyber_priecinok'), null, { timeout: 60000 }).catch(() => {});
    await page.waitForTimeout(500);
    over(await page.locator('#modal').count() === 0, 'host cancel: a message appeared');
    over(!(await page.evaluate(() => window.__kvdVolania.some((v) => v.prikaz === 'zapis_subory'))), 'host cancel: files written');

    // A long PDF batch: progress in place, and the page answers a command before it ends.
    await page.evaluate(() => { window.__kvdZrus = false; window.__kvdPriebeh = []; window.__kvdVolania.length = 0; });
    await page.evaluate(() => {
      new MutationObserver(() => {
        const p = document.getElementById('pdf-priebeh');
        if (p && p.textContent && window.__kvdPriebeh.at(-1) !== p.textContent) window.__kvdPriebeh.push(p.textContent);
      }).observe(document.body, { subtree: true, childList: true, characterData: true });
    });
    await page.click('.akcie-lista [data-akcia="pdf-dialog"]');
    await page.waitForSelector('#modal button.hlavne');
    await page.click('#modal button.hlavne');
    await page.waitForFunction(() => /Vytváram PDF \d+ z 250/.test((document.getElementById('pdf-priebeh') || {}).textContent || ''), null, { timeout: 60000 })
      .catch(() => chyby.push('pdf progress line never showed'));
    const pocasBehu = await page.evaluate(() => window.__kvd.stav().then((s) => s.polozky.length));
    over(pocasBehu === 250, 'page did not answer during the PDF batch');
    over(await page.locator('#modal .sprava').count() === 0, 'PDF batch ended before the page was asked (too short to show it stays usable)');
    await snimka(page, 'pdf-priebeh-sk');
    await page.waitForSelector('#modal [data-akcia="davka-zapis"]', { timeout: 300000 }).catch(() => chyby.push('long PDF batch never got ready'));
    await page.click('#modal [data-akcia="davka-zapis"]');
    await page.waitForSelector('#modal .sprava', { timeout: 300000 }).catch(() => chyby.push('long PDF batch: no done message'));
    const texty = await page.evaluate(() => window.__kvdPriebeh);
    over(texty.length >= 3, `pdf progress changed ${texty.length} times`);
    over(/PDF vytvorené: 250/.test(await page.locator('#modal .sprava').innerText()), 'long PDF batch: done message');
    const zapisyPdf = await page.evaluate(() => window.__kvdVolania.filter((v) => v.prikaz === 'zapis_subory').map((v) => v.pocet));
    over(JSON.stringify(zapisyPdf) === '[100,100,50]', `host: PDF write calls of ${JSON.stringify(zapisyPdf)}`);
    await kontext.close();
  }
} finally {
  await browser.close();
  rmSync(koren, { recursive: true, force: true });
}
const koniec = await server.zastav();
over(koniec === 0, `serve did not end cleanly on SIGINT: ${koniec}`);
if (chyby.length) {
  console.error(chyby.join('\n'));
  process.exit(1);
}
console.log(`batch checks passed; screenshots in ${out}`);
