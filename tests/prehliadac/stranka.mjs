// Renders pages with the kvadrel CLI and checks them in Debian's Chromium: no console messages, no
// external requests, nothing wider than a 360 px screen, and printed to PDF one A4 page holding the
// totals and the IBAN; printed invoices of 2 to 60 lines keep headings with what follows and never
// split the totals or the payment block, and up to 15 lines fit one sheet.
// Usage: node stranka.mjs KVADREL_BINARY OUT_DIR
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';

const [kvadrel, out = mkdtempSync(join(tmpdir(), 'kvadrel-prehliadac-'))] = process.argv.slice(2);
mkdirSync(out, { recursive: true });
const chyby = [];
const over = (ok, sprava) => { if (!ok) chyby.push(sprava); };

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});
try {
  for (const jazyk of ['sk', 'en']) {
    for (const tema of ['light', 'dark']) {
      const html = join(out, `ukazka-${jazyk}-${tema}.html`);
      execFileSync(kvadrel, ['render', '--lang', jazyk, '--theme', tema, '-o', html]);
      for (const sirka of [1100, 360]) {
        const page = await browser.newPage({ viewport: { width: sirka, height: 900 } });
        const spravy = [];
        page.on('console', (m) => spravy.push(`${m.type()}: ${m.text()}`));
        page.on('pageerror', (e) => spravy.push(`error: ${e.message}`));
        page.on('request', (r) => { if (!r.url().startsWith('file:')) spravy.push(`request: ${r.url()}`); });
        await page.goto('file://' + html);
        over(spravy.length === 0, `${jazyk}/${tema}/${sirka}: ${spravy.join('; ')}`);
        const sirokeElementy = await page.evaluate(() => {
          const w = document.documentElement.clientWidth;
          return [...document.querySelectorAll('body *')]
            .filter((e) => !e.closest('.tab-obal') && e.getBoundingClientRect().right > w + 0.5)
            .map((e) => e.tagName + '.' + e.className);
        });
        over(sirokeElementy.length === 0, `${jazyk}/${tema}/${sirka}: wider than the window: ${sirokeElementy.slice(0, 5)}`);
        // A short value of the data grid keeps its width; a long label wraps instead.
        const zalomene = await page.evaluate(() => [...document.querySelectorAll('.udaje .kv .v')]
          .filter((v) => v.textContent.length <= 20 &&
                         v.getBoundingClientRect().height > 1.5 * parseFloat(getComputedStyle(v).lineHeight))
          .map((v) => v.textContent));
        over(zalomene.length === 0, `${jazyk}/${tema}/${sirka}: values wrapped: ${zalomene}`);
        const scrollW = await page.evaluate(() => document.documentElement.scrollWidth);
        over(scrollW <= sirka, `${jazyk}/${tema}/${sirka}: page scrolls sideways (${scrollW})`);
        const tmave = await page.evaluate(() => getComputedStyle(document.querySelector('.papier')).backgroundColor);
        over((tema === 'dark') === (tmave === 'rgb(25, 33, 43)'), `${jazyk}/${tema}: paper colour ${tmave}`);
        await page.screenshot({ path: join(out, `ukazka-${jazyk}-${tema}-${sirka}.png`), fullPage: true });
        if (sirka === 1100) {
          const pdf = join(out, `ukazka-${jazyk}-${tema}.pdf`);
          await page.pdf({ path: pdf, format: 'A4', preferCSSPageSize: true, printBackground: true });
          const info = execFileSync('pdfinfo', [pdf]).toString();
          over(/Pages:\s+1\b/.test(info), `${jazyk}/${tema}: printed to more than one page`);
          over(/Page size:\s+59[45]\.\d+ x 841\.\d+/.test(info), `${jazyk}/${tema}: not A4: ${info.match(/Page size:.*/)}`);
          const text = execFileSync('pdftotext', ['-layout', pdf, '-']).toString().replace(/\u00a0/g, ' ');
          const ocakavane = jazyk === 'sk'
            ? ['1 702,29 €', '1 389,80 €', '312,49 €', 'SK31 1200 0000 1987 4263 7541']
            : ['€1,702.29', '€1,389.80', '€312.49', 'SK31 1200 0000 1987 4263 7541'];
          for (const t of ocakavane) over(text.includes(t), `${jazyk}/${tema}: PDF text lacks ${t}`);
          over(!text.includes(jazyk === 'sk' ? 'KONTROLA' : 'CHECKS'), `${jazyk}/${tema}: findings card printed`);
        }
        await page.close();
      }
    }
  }
  // Printing: the sample invoice with n lines (its second line repeated), printed by Chromium.
  const vzor = readFileSync(new URL('../../assets/ukazka-peppol-bis3.xml', import.meta.url), 'utf8');
  const riadky = [...vzor.matchAll(/<cac:InvoiceLine>[\s\S]*?<\/cac:InvoiceLine>/g)].map((m) => m[0]);
  const tlac = await browser.newPage({ viewport: { width: 1100, height: 900 } });
  for (const n of [2, 15, 20, 25, 30, 35, 40, 50, 60]) {
    const polozky = [riadky[0]];
    for (let i = 2; i <= n; i++) polozky.push(riadky[1].replace(/<cbc:ID>2<\/cbc:ID>/, `<cbc:ID>${i}</cbc:ID>`));
    const xml = join(out, `tlac-${n}.xml`), html = join(out, `tlac-${n}.html`), pdf = join(out, `tlac-${n}.pdf`);
    writeFileSync(xml, vzor.replace(/<cac:InvoiceLine>[\s\S]*<\/cac:InvoiceLine>/, polozky.join('\n')));
    execFileSync(kvadrel, ['render', '--lang', 'sk', xml, '-o', html]);
    await tlac.goto('file://' + html);
    await tlac.pdf({ path: pdf, format: 'A4', preferCSSPageSize: true, printBackground: true });
    const strany = execFileSync('pdfinfo', [pdf]).toString().match(/Pages:\s+(\d+)/)[1];
    if (n <= 15) over(strany === '1', `${n} lines printed on ${strany} sheets`);
    const text = execFileSync('pdftotext', [pdf, '-']).toString();
    const strana = (i) => text.slice(0, i).split('\f').length;
    // Each pair must print on one page: a heading and what follows it, the ends of the totals box and of
    // the payment block (b is the first occurrence after the last occurrence of a).
    for (const [a, b] of [[`POLOŽKY (${n})`, 'Tvorba webovej stránky'], ['REKAPITULÁCIA DPH', 'Kategória'],
                          ['Spolu bez DPH', 'K úhrade'], ['PLATOBNÉ ÚDAJE', 'Dátum splatnosti'], ['PLATOBNÉ ÚDAJE', 'PAY'],
                          ['POZNÁMKY', 'Ďakujeme']]) {
      const i = text.lastIndexOf(a), j = text.indexOf(b, i);
      over(i >= 0 && j >= 0 && strana(i) === strana(j), `${n} lines: "${a}" on page ${strana(i)}, "${b}" on ${strana(j)}`);
    }
  }
  await tlac.close();

  // Document values are text, never markup.
  const zly = join(out, 'zly.xml');
  writeFileSync(zly, '<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" ' +
    'xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" ' +
    'xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"><cbc:ID>&lt;img src=x onerror=alert(1)&gt;</cbc:ID>' +
    '<cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>&lt;script&gt;alert(1)&lt;/script&gt;</cbc:Name>' +
    '</cac:PartyName></cac:Party></cac:AccountingSupplierParty></Invoice>');
  const zlyHtml = join(out, 'zly.html');
  execFileSync(kvadrel, ['render', zly, '-o', zlyHtml]);
  const page = await browser.newPage();
  const spravy = [];
  page.on('dialog', (d) => { spravy.push('dialog'); d.dismiss(); });
  page.on('console', (m) => spravy.push(m.text()));
  await page.goto('file://' + zlyHtml);
  const nazov = await page.textContent('.strana.dod .strana-nazov');
  over(nazov === '<script>alert(1)</script>', `supplier name not shown as text: ${nazov}`);
  over(await page.locator('.papier script, .papier img').count() === 0, 'document values became markup');
  over(spravy.length === 0, `script ran: ${spravy}`);
} finally {
  await browser.close();
}
if (chyby.length) {
  console.error(chyby.join('\n'));
  process.exit(1);
}
console.log(`browser checks passed; screenshots and PDFs in ${out}`);
