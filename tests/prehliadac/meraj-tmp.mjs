import { pathToFileURL } from 'node:url';
import { spustiPrehliadac } from '/work/main/tests/prehliadac/spolocne.mjs';
const browser = await spustiPrehliadac();
for (let k = 0; k < 3; k++) {
  const kontext = await browser.newContext({ viewport: { width: 1280, height: 900 }, locale: 'sk-SK' });
  const page = await kontext.newPage();
  const t0 = performance.now();
  const casy = {};
  page.on('domcontentloaded', () => { casy.dcl = performance.now() - t0; });
  page.on('worker', () => { casy.worker = performance.now() - t0; });
  await page.goto(pathToFileURL(process.argv[2]).href);
  await page.waitForSelector('#drop', { timeout: 60000 });
  casy.drop = performance.now() - t0;
  console.log(JSON.stringify(Object.fromEntries(Object.entries(casy).map(([a, b]) => [a, Math.round(b)]))));
  await kontext.close();
}
await browser.close();
