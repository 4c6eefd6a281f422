// The standalone kvadrel.html opened from disk in WebKitGTK (a second engine beside Chromium), driven
// by WebKitWebDriver through WebKitGTK's own MiniBrowser: no host bridge there, so the page runs its
// shell in the worker. It starts, loads the built-in sample into its detail view.
// Usage: node samostatna.mjs KVADREL.html OUTDIR   (inside xvfb-run and a D-Bus session; okno.sh runs it)
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { By, until } from 'selenium-webdriver';
import { over, pockaj, koniec, relacia } from './spolocne.mjs';

const [html, vystup] = process.argv.slice(2);
fs.mkdirSync(vystup, { recursive: true });
const MINIBROWSER = ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/libexec/webkit2gtk-4.1/MiniBrowser']
  .find((p) => fs.existsSync(p));
if (!MINIBROWSER) {
  console.log('SKIP: WebKitGTK MiniBrowser missing');
  process.exit(77);
}

const { driver } = await relacia(MINIBROWSER, [], process.env, 'MiniBrowser');
const snimka = async (meno) => fs.writeFileSync(path.join(vystup, meno + '.png'), await driver.takeScreenshot(), 'base64');
try {
  await driver.manage().window().setRect({ width: 1200, height: 860 });
  await driver.get(pathToFileURL(html).href);
  const cas = 60000;
  await driver.wait(until.elementLocated(By.css('#drop [data-akcia="ukazka"]')), cas);
  over(!(await driver.executeScript('return !!window.__kvdHostitel')), 'a host bridge in a plain browser');
  await snimka('samostatna-start');
  // A single document opens in the detail view, drawn by the shell in the worker.
  await driver.findElement(By.css('[data-akcia="ukazka"]')).click();
  await driver.wait(async () => (await driver.executeAsyncScript('const h = arguments[0]; window.__kvd.stav().then((s) => h(s.polozky.length))')) === 1, cas);
  await driver.wait(async () => (await driver.executeScript('return document.body.innerText')).includes('2026045'), cas);
  over(await driver.executeScript('return !!document.querySelector(".detail-lista")'), 'the sample opens in the detail view');
  await snimka('samostatna-detail');
} catch (e) {
  over(false, 'the standalone page in WebKitGTK', String(e && e.stack || e));
  await snimka('samostatna-chyba').catch(() => {});
} finally {
  await driver.quit().catch(() => {});
}
koniec('standalone page checks in WebKitGTK');
