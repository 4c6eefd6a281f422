// Renders pages with the kvadrel CLI and checks them in Debian's Chromium: no console messages, no
// external requests, nothing wider than a 360 px screen, and printed to PDF one A4 page holding the
// totals and the IBAN. Usage: node stranka.mjs KVADREL_BINARY OUT_DIR
import { chromium } from 'playwright-core';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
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
  // Document values are text, never markup.
  const zly = join(out, 'zly.xml');
  writeFileSync(zly, '<Invoice xmlns="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2" ' +
    'xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2" ' +
    'xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"><cbc:ID>&lt;img src=x onerror=alert(1)&gt;</cbc:ID>' +
    '<cac:AccountingSupplierParty><cac:Party><cac:PartyName><cbc:Name>&lt;script&gt;alert(1)&lt;/script&gt;</cbc:Name>' +
    '</cac:PartyName></cac:Party></cac:AccountingSupplierParty></Invoice>');
  const zlyHtml = join(out, 'zly.html');
  // The page is written; the exit status is 1 as for `check`, since the document lacks mandatory data.
  const r = spawnSync(kvadrel, ['render', zly, '-o', zlyHtml]);
  if (r.status !== 1) throw new Error(`render of the bad invoice: exit ${r.status}: ${r.stderr}`);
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
