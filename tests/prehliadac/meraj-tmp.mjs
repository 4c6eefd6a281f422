import { pathToFileURL } from 'node:url';
import { spustiPrehliadac } from './spolocne.mjs';
const browser = await spustiPrehliadac();
for (let k = 0; k < 2; k++) {
  const kontext = await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'sk-SK' });
  const page = await kontext.newPage();
  const r = [];
  page.on('console', (m) => { if (m.text().startsWith('T ')) r.push(m.text()); });
  await page.goto(pathToFileURL(process.argv[2]).href);
  await page.waitForSelector('#drop', { timeout: 60000 });
  const t0 = await page.evaluate(() => performance.now());
  const p0 = performance.now();
  await page.setInputFiles('#vstup-priecinok', process.argv[3]);
  const p1 = performance.now();
  await page.waitForSelector('#zoz-telo .riadok', { timeout: 60000 });
  const t1 = await page.evaluate(() => performance.now());
  console.log('start', t0.toFixed(0), 'setInputFiles took', (p1 - p0).toFixed(0), 'rows', t1.toFixed(0), '\n ', r.filter((x) => !x.includes('priebeh')).join(' | '), '| priebeh×', r.filter((x) => x.includes('priebeh')).length);
  await kontext.close();
}
await browser.close();
