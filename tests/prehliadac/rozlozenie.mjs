// Layout and keyboard in Debian's Chromium against a real `kvadrel serve --port 0`: every view at
// 360, 720, 1024, 1280 and 1600 px in both themes with documents that stretch it (credit notes, large
// foreign amounts, long names, backup tags, many findings): nothing scrolls sideways, neither the
// page nor a card, and amounts, status and tags are never cut. Then the keys: rows reached and opened
// from the keyboard, focus kept over whole redraws, dialogs holding the focus and giving it back,
// Escape in a PDF preview, a failed save shown to the user, and a picked folder's .isdocx.
// Screenshots land in OUT_DIR. Usage: node rozlozenie.mjs KVADREL OUT_DIR
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { novaStranka as stranka, spustiPrehliadac, spustiServer } from './spolocne.mjs';

const [kvadrel, out = mkdtempSync(join(tmpdir(), 'kvadrel-rozlozenie-'))] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const chyby = [];
const over = (ok, sprava) => { if (!ok) chyby.push(sprava); };

// ---- documents that stretch the layout ----
const DLHA = 'Veľmi dlhý názov odberateľa so všetkými prevádzkami a ešte dlhším dodatkom, spoločnosť s ručením obmedzeným';
function faktura(i, { druh = '380', mena = 'EUR', suma = 100 + i, odberatel = 'Alfa s.r.o.', cislo = `F${String(i).padStart(5, '0')}`,
  prilohy = '', zlaSuma = false } = {}) {
  const dph = Math.round(suma * 23) / 100;
  const strana = (rola, meno, ico) => `<cac:${rola}><cac:Party><cac:PartyName><cbc:Name>${meno}</cbc:Name></cac:PartyName>` +
    `<cac:PostalAddress><cbc:StreetName>Hlavná ulica s veľmi dlhým názvom 1234/56</cbc:StreetName><cbc:CityName>Bratislava - Staré Mesto</cbc:CityName><cbc:PostalZone>81101</cbc:PostalZone><cac:Country><cbc:IdentificationCode>SK</cbc:IdentificationCode></cac:Country></cac:PostalAddress>` +
    `<cac:PartyTaxScheme><cbc:CompanyID>SK2020${ico}</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>` +
    `<cac:PartyLegalEntity><cbc:RegistrationName>${meno}</cbc:RegistrationName><cbc:CompanyID>${ico}</cbc:CompanyID></cac:PartyLegalEntity>` +
    `<cac:Contact><cbc:Telephone>+421 900 123 456</cbc:Telephone><cbc:ElectronicMail>fakturacia.oddelenie@${ico}.example.sk</cbc:ElectronicMail></cac:Contact></cac:Party></cac:${rola}>`;
  const kat = (sadzba, zaklad) => `<cac:TaxSubtotal><cbc:TaxableAmount currencyID="${mena}">${zaklad.toFixed(2)}</cbc:TaxableAmount><cbc:TaxAmount currencyID="${mena}">${(zaklad * sadzba / 100).toFixed(2)}</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>${sadzba}</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>`;
  return `<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2">
<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:fdc:peppol.eu:2017:poacc:billing:3.0</cbc:CustomizationID>
<cbc:ID>${cislo}</cbc:ID><cbc:IssueDate>2026-0${1 + (i % 9)}-15</cbc:IssueDate><cbc:DueDate>2026-0${1 + (i % 9)}-29</cbc:DueDate>
<cbc:InvoiceTypeCode>${druh}</cbc:InvoiceTypeCode><cbc:DocumentCurrencyCode>${mena}</cbc:DocumentCurrencyCode>${prilohy}
${strana('AccountingSupplierParty', 'Dodávateľ s.r.o.', '12345679')}${strana('AccountingCustomerParty', odberatel, String(30000000 + (i % 7)))}
<cac:TaxTotal><cbc:TaxAmount currencyID="${mena}">${dph.toFixed(2)}</cbc:TaxAmount>${kat(23, suma)}</cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="${mena}">${suma.toFixed(2)}</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID="${mena}">${suma.toFixed(2)}</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="${mena}">${(suma + dph + (zlaSuma ? 1 : 0)).toFixed(2)}</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID="${mena}">${(suma + dph + (zlaSuma ? 7 : 0)).toFixed(2)}</cbc:PayableAmount></cac:LegalMonetaryTotal>
<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode="C62">1</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID="${mena}">${suma.toFixed(2)}</cbc:LineExtensionAmount><cac:Item><cbc:Name>Položka s dlhým popisom služby</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>23</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount currencyID="${mena}">${suma.toFixed(2)}</cbc:PriceAmount></cac:Price></cac:InvoiceLine>
</Invoice>`;
}

const priecinok = mkdtempSync(join(tmpdir(), 'kvadrel-rozlozenie-data-'));
if (process.env.KVADREL_NECHAJ) console.log(priecinok);
const doklady = join(priecinok, 'doklady');
mkdirSync(doklady);
const subory = [];
const zapis = (meno, text) => { writeFileSync(join(doklady, meno), text); subory.push(meno); };
for (let i = 0; i < 40; i++) zapis(`f${i}.xml`, faktura(i, { suma: 1000 + i * 9871.37, odberatel: i % 3 ? 'Beta a.s.' : DLHA }));
zapis('dobropis.xml', faktura(100, { druh: '381', cislo: 'D-17/2026/000123456', odberatel: DLHA, suma: 9876543.21 }));
zapis('forinty.xml', faktura(101, { mena: 'HUF', suma: 87859000, cislo: 'HU-2026-0000099', odberatel: 'Magyar Kereskedelmi Kft.' }));
zapis('chyby.xml', faktura(102, { zlaSuma: true, cislo: 'ZLE-1' }));
// A PDF attachment (the system's own PDF of one invoice) for the preview.
execFileSync(kvadrel, ['pdf', join(doklady, 'f1.xml'), '-o', join(priecinok, 'priloha.pdf'), '-q']);
const pdf = readFileSync(join(priecinok, 'priloha.pdf')).toString('base64');
zapis('s-pdf.xml', faktura(103, { cislo: 'PDF-1', prilohy: `<cac:AdditionalDocumentReference><cbc:ID>P1</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="priloha.pdf">${pdf}</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>` }));
// A backup index: directions on some entries, a changed file among them (its SHA tag in the list).
const sha = (meno) => createHash('sha256').update(readFileSync(join(doklady, meno))).digest('hex');
writeFileSync(join(doklady, 'index.json'), JSON.stringify({
  format: 'tesmer-efaktura-zaloha/1', firma: 'Dodávateľ s.r.o.',
  doklady: [
    { smer: 'odoslane', subory: [{ cesta: 'dobropis.xml', sha256: sha('dobropis.xml'), typ: 'xml' }] },
    { smer: 'prijate', subory: [{ cesta: 'forinty.xml', sha256: '0'.repeat(64), typ: 'xml' }] },
    { smer: 'prijate', subory: [{ cesta: 'f3.xml', sha256: sha('f3.xml'), typ: 'xml' }] },
  ],
}));
// An ISDOCX container in the folder: the picked folder keeps it.
execFileSync('python3', ['-c', `import sys, zipfile
z = zipfile.ZipFile(sys.argv[1], 'w')
z.writestr('manifest.xml', '<manifest/>')
z.writestr('faktura.isdoc', open(sys.argv[2], encoding='utf-8').read())
z.close()`, join(doklady, 'balik.isdocx'), join(doklady, 'f5.xml')]);

const SIRKY = [360, 720, 1024, 1280, 1600];
const server = await spustiServer(kvadrel);
const browser = await spustiPrehliadac();
const stav = (page) => page.evaluate(() => window.__kvd.stav());
const cakaj = async (page, podmienka, arg, meno) => {
  try { await page.waitForFunction(podmienka, arg, { timeout: 15000 }); return true; } catch { chyby.push('timed out: ' + meno); return false; }
};

// Polls the shell's state until `f` holds.
const cakajStav = async (page, f, meno) => {
  for (let i = 0; i < 75; i++) {
    if (f(await stav(page))) return true;
    await page.waitForTimeout(200);
  }
  chyby.push('timed out: ' + meno);
  return false;
};

// Everything that is cut or scrolls sideways in the page as it stands: the page itself, cards and
// scrolling boxes, amounts and status cells, tags sticking out of their cell.
const zlyVRozlozeni = (page) => page.evaluate(() => {
  const r = [];
  const meno = (el) => el.tagName.toLowerCase() + (el.id ? '#' + el.id : '') + (el.className && typeof el.className === 'string' ? '.' + el.className.trim().split(/\s+/).join('.') : '');
  const viditelny = (el) => el.offsetParent !== null && getComputedStyle(el).visibility !== 'hidden';
  if (document.documentElement.scrollWidth > innerWidth) r.push(`page ${document.documentElement.scrollWidth} > ${innerWidth}`);
  for (const el of document.querySelectorAll('#app *')) {
    if (!viditelny(el)) continue;
    const s = getComputedStyle(el);
    const karta = el.matches('.karta, .zoznam, .papier, .filtre, .baner-zalohy, .priebeh, .sumy, .platba');
    const posuva = ['auto', 'scroll'].includes(s.overflowX);
    if ((karta || posuva) && el.scrollWidth > el.clientWidth + 1) r.push(`${meno(el)} scrolls sideways (${el.scrollWidth} > ${el.clientWidth})`);
  }
  // Amounts and status never cut: neither clipped by their cell nor ellipsised.
  for (const el of document.querySelectorAll('.riadok .b-s, .riadok .b-stav, .prehlad-karta td.n, .rekap td.n, .sumy .sum-r > span:last-child, .sucty .sum-r > span:last-child')) {
    if (!viditelny(el)) continue;
    if (el.scrollWidth > el.clientWidth + 1) r.push(`cut: ${meno(el)} "${el.textContent.trim()}" (${el.scrollWidth} > ${el.clientWidth})`);
  }
  // Tags (kind, direction, findings, integrity) lie wholly inside their row cell.
  for (const t of document.querySelectorAll('.riadok .stitok')) {
    if (!viditelny(t)) continue;
    const b = t.getBoundingClientRect(), c = t.parentElement.getBoundingClientRect();
    if (b.right > c.right + 1 || b.bottom > c.bottom + 1 || b.left < c.left - 1 || b.top < c.top - 1)
      r.push(`tag cut: "${t.textContent}" in ${meno(t.parentElement)}`);
  }
  return r;
});

try {
  const kontext = await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'sk-SK' });
  const page = await stranka(kontext, 'rozlozenie', server.adresa, chyby);
  // The picker offers the endings a folder gives; the picked folder keeps the .isdocx.
  over(await page.getAttribute('#vstup-subory', 'accept') === '.xml,.isdoc,.isdocx,.pdf,.zip', `picker accepts ${await page.getAttribute('#vstup-subory', 'accept')}`);
  await page.setInputFiles('#vstup-priecinok', doklady);
  let s = await stav(page);
  for (let i = 0; i < 150 && s.polozky.length < subory.length + 1; i++) {
    await page.waitForTimeout(200);
    s = await stav(page);
  }
  over(s.polozky.length === subory.length + 1, `folder loaded ${s.polozky.length} entries, expected ${subory.length + 1}`);
  const mena = s.polozky.map((z) => z.zdroj.relativna || z.zdroj.nazov);
  over(mena.some((m) => m.includes('balik.isdocx')), `the picked folder's .isdocx not loaded: ${mena.filter((m) => !/f\d+\.xml$/.test(m)).join(', ')}`);

  const pohlady = [['zoznam', '#zoz-telo .riadok'], ['prehlad', '.prehlad-karta'], ['adresar', '.adresar-tabulka'], ['detail', '.papier .rekap']];
  const podlaCisla = (c) => (s.polozky.find((z) => z.doklad && z.doklad.cislo === c) || {}).id;
  const idDobropisu = podlaCisla('D-17/2026/000123456');
  over(idDobropisu !== undefined, `credit note not loaded: ${JSON.stringify(s.polozky.filter((z) => !z.doklad || !/^F\d/.test(z.doklad.cislo)).map((z) => [z.zdroj.nazov, z.chyba, z.doklad && z.doklad.cislo]))}`);
  for (const sirka of SIRKY) {
    await page.setViewportSize({ width: sirka, height: 900 });
    for (const [pohlad, znak] of pohlady) {
      if (pohlad === 'detail') await page.evaluate(() => window.scrollTo(0, 0));
      if (pohlad === 'detail') {
        // The credit note's detail, opened from its row.
        await page.click('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]');
        if (await cakaj(page, (id) => !!document.getElementById('r-' + id), idDobropisu, 'credit note row')) await page.click('#r-' + idDobropisu);
      } else {
        await page.click(`.lista [data-akcia="pohlad"][data-hodnota="${pohlad}"]`);
      }
      if (pohlad === 'zoznam') {
        // The credit note with its tags, the foreign amount and the changed backup file at the top.
        await page.evaluate(() => { const o = document.getElementById('zoz-okno'); if (o) o.scrollTop = 0; });
      }
      if (!(await cakaj(page, (z) => !!document.querySelector(z), znak, `${pohlad} at ${sirka}`))) continue;
      if (pohlad === 'zoznam') {
        // Sorted by gross amount, descending: the large foreign amount and long rows come first.
        if ((await stav(page)).zoradenie.stlpec !== 'sDph') {
          await page.evaluate(() => document.querySelector('.zoz-hlavicka [data-akcia="zorad"][data-hodnota="sDph"]')?.click());
          await cakajStav(page, (x) => x.zoradenie.stlpec === 'sDph', 'sort by amount');
        }
        await cakaj(page, (id) => !!document.getElementById('r-' + id), idDobropisu, 'credit note row');
      }
      for (const tema of ['light', 'dark']) {
        await page.evaluate((x) => document.documentElement.setAttribute('data-theme', x), tema);
        await page.waitForTimeout(50);
        for (const z of await zlyVRozlozeni(page)) chyby.push(`${pohlad} ${sirka} px ${tema}: ${z}`);
        await page.screenshot({ path: join(out, `${pohlad}-${sirka}-${tema}.png`) });
      }
      if (pohlad === 'prehlad' && sirka >= 1280) {
        // Three cards side by side.
        const hore = await page.evaluate(() => [...document.querySelectorAll('.prehlad-karta')].map((k) => Math.round(k.getBoundingClientRect().top)));
        over(hore.length === 3 && new Set(hore).size === 1, `overview at ${sirka} px: cards not side by side (${hore})`);
      }
      if (pohlad === 'detail') await page.evaluate(() => document.querySelector('[data-akcia="spat"]')?.click());
    }
  }
  await page.evaluate(() => document.documentElement.removeAttribute('data-theme'));
  await page.setViewportSize({ width: 1280, height: 900 });

  // ---- keys ----
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]');
  await page.waitForSelector('#zoz-telo .riadok');
  const zobrazene = (await stav(page)).zobrazene;
  const fokus = () => page.evaluate(() => document.activeElement && (document.activeElement.id || document.activeElement.getAttribute('data-akcia') || document.activeElement.tagName));
  // One row is in the Tab order; the arrows move between rows, End to the last (drawn on demand).
  over(await page.locator('#zoz-telo .riadok[tabindex="0"]').count() === 1, 'no row in the Tab order');
  await page.focus('#zoz-telo .riadok[tabindex="0"]');
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowDown');
  over(await fokus() === 'r-' + zobrazene[3], `ArrowDown ×3: focus on ${await fokus()}, expected r-${zobrazene[3]}`);
  await page.keyboard.press('ArrowUp');
  over(await fokus() === 'r-' + zobrazene[2], `ArrowUp: focus on ${await fokus()}`);
  await page.keyboard.press('End');
  await cakaj(page, (id) => document.activeElement && document.activeElement.id === id, 'r-' + zobrazene[zobrazene.length - 1], 'End reaches the last row');
  await page.keyboard.press('Home');
  await cakaj(page, (id) => document.activeElement && document.activeElement.id === id, 'r-' + zobrazene[0], 'Home reaches the first row');
  // Space selects the row; a whole redraw keeps the focus on it.
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press(' ');
  await cakaj(page, (id) => document.querySelector(`#${id}.vybrany`), 'r-' + zobrazene[1], 'Space selects the row');
  over(await fokus() === 'r-' + zobrazene[1], `focus after selecting: ${await fokus()}`);
  await page.evaluate(() => window.__kvd.render());
  await page.waitForTimeout(500);
  over(await fokus() === 'r-' + zobrazene[1], `focus after a whole redraw: ${await fokus()}`);
  // Enter opens the detail of the focused row.
  await page.keyboard.press('Enter');
  await cakajStav(page, (x) => x.pohlad === 'detail', 'Enter opens the detail');
  over((await stav(page)).detailId === zobrazene[1], 'Enter opened another entry');
  // A button keeps the focus over the whole redraw its action causes (the theme switch).
  await page.focus('.lista [data-akcia="tema"]');
  await page.keyboard.press('Enter');
  await page.waitForTimeout(500);
  over(await fokus() === 'tema', `focus after the theme switch: ${await fokus()}`);
  // A dialog keeps the focus inside while open and gives it back on close.
  await page.focus('.lista [data-akcia="o-programe"]');
  await page.keyboard.press('Enter');
  await page.waitForSelector('#modal [role="dialog"]');
  for (let i = 0; i < 8; i++) {
    await page.keyboard.press(i % 3 === 2 ? 'Shift+Tab' : 'Tab');
    over(await page.evaluate(() => !!document.activeElement.closest('#modal')), `Tab ${i} left the dialog`);
  }
  await page.keyboard.press('Escape');
  await cakaj(page, () => !document.getElementById('modal'), null, 'about dialog closing');
  over(await fokus() === 'o-programe', `focus after the dialog: ${await fokus()}`);

  // The PDF preview: Escape closes it also after a click into the viewer.
  const idPdf = podlaCisla('PDF-1');
  await page.click('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]');
  await page.fill('#f-text', 'PDF-1');
  await cakaj(page, (id) => !!document.getElementById('r-' + id) && document.querySelectorAll('#zoz-telo .riadok').length === 1, idPdf, 'search for the PDF invoice');
  await page.click('#r-' + idPdf);
  await page.waitForSelector('[data-akcia="priloha-otvor"]');
  await page.click('[data-akcia="priloha-otvor"]');
  await page.waitForSelector('#modal iframe');
  await page.waitForTimeout(800);
  await page.click('#modal iframe');
  await page.waitForTimeout(300);
  await page.keyboard.press('Escape');
  await cakaj(page, () => !document.getElementById('modal'), null, 'Escape closing the PDF preview after a click into it');

  // A save that fails is shown, not only logged.
  await page.evaluate(() => { HTMLAnchorElement.prototype.click = function () { throw new Error('disk je plný'); }; });
  await page.click('[data-akcia="uloz-xml"]');
  await cakaj(page, () => /nepodarilo uložiť/.test(document.querySelector('#modal .sprava')?.textContent || ''), null, 'failed save message');
  over(/disk je plný/.test(await page.textContent('#modal .sprava').catch(() => '')), 'the failed save message lacks the reason');
  await page.screenshot({ path: join(out, 'ulozenie-zlyhalo.png') });
  await kontext.close();
} catch (e) {
  chyby.push('stopped: ' + (e && e.stack ? e.stack.split('\n').slice(0, 3).join(' ') : e));
} finally {
  await browser.close();
  server.zastav();
  if (!process.env.KVADREL_NECHAJ) rmSync(priecinok, { recursive: true, force: true });
}
await server.zastav();
if (chyby.length) {
  console.error(chyby.join('\n'));
  process.exit(1);
}
console.log(`layout and keyboard checks passed; screenshots in ${out}`);
