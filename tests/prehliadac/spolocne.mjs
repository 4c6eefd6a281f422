// What the browser checks share: the transport under test, Debian's Chromium, and a page that reports
// console errors, page errors and requests leaving the page's origin.
//
// Every suite runs against one of the page's two plain-browser transports, named by KVADREL_PRENOS:
// `serve` (default: a real `kvadrel serve --port 0`) or `subor` (the standalone kvadrel.html named by
// KVADREL_SAMOSTATNA, opened from disk; its shell runs in a worker in the page).
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { pathToFileURL } from 'node:url';

export const PRENOS = process.env.KVADREL_PRENOS === 'subor' ? 'subor' : 'serve';
export const zoSuboru = PRENOS === 'subor';

// The application under test: `adresa` to open, `zastav()` resolving with the exit code. From disk
// there is no server, so nothing can be preloaded: `argumenty` must be empty there (suites upload).
export async function spustiAplikaciu(kvadrel, argumenty = []) {
  if (!zoSuboru) return spustiServer(kvadrel, argumenty);
  if (argumenty.length) throw new Error('the standalone page preloads nothing');
  const subor = process.env.KVADREL_SAMOSTATNA;
  if (!subor) throw new Error('KVADREL_SAMOSTATNA names no kvadrel.html');
  const adresa = pathToFileURL(subor).href;
  return { adresa, url: new URL(adresa), zastav: async () => 0 };
}

// Starts `kvadrel serve --port 0 ARGS...` and waits for the address on its first line.
// `zastav()` sends SIGINT once and resolves with the exit code (or signal).
export async function spustiServer(kvadrel, argumenty = []) {
  const proces = spawn(kvadrel, ['serve', '--port', '0', ...argumenty], { stdio: ['ignore', 'pipe', 'inherit'] });
  const koniec = new Promise((ok) => proces.on('exit', (k, s) => ok(k ?? s)));
  const adresa = await new Promise((ok, zle) => {
    let b = '';
    proces.stdout.on('data', (d) => { b += d; if (b.includes('\n')) ok(b.split('\n')[0].trim()); });
    proces.on('exit', (k) => zle(new Error('serve ended with ' + k)));
  });
  let zastavene = false;
  const zastav = () => {
    if (!zastavene) proces.kill('SIGINT');
    zastavene = true;
    return koniec;
  };
  return { adresa, url: new URL(adresa), zastav };
}

export const spustiPrehliadac = () => chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run'],
});

// A new page on the application's address, its faults collected into `chyby` under `meno`.
export async function novaStranka(kontext, meno, adresa, chyby) {
  // Opened from disk, the page itself is the only file it may ask for; Blob addresses are its own.
  const povod = adresa.startsWith('file:') ? adresa : new URL(adresa).origin;
  const page = await kontext.newPage();
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') chyby.push(`${meno}: console ${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => chyby.push(`${meno}: ${e.message}`));
  // The browser's own PDF viewer loads its parts from chrome:// and chrome-extension://; nothing else may
  // be asked for outside the served origin.
  const vnutorna = (u) => u.startsWith('data:') || u.startsWith('blob:') || u.startsWith('chrome://') || u.startsWith('chrome-extension://');
  page.on('request', (r) => { if (!r.url().startsWith(povod) && !vnutorna(r.url())) chyby.push(`${meno}: request to ${r.url()}`); });
  await page.goto(adresa);
  await page.waitForSelector('#app > *');
  return page;
}

// Waits until `podmienka(stav)` holds for the shell's state (the automation handle's `stav`), polled
// from here: a page function that returns a promise counts as true at once for waitForFunction.
export async function cakajNaStav(page, podmienka, { timeout = 60000 } = {}) {
  const koniec = Date.now() + timeout;
  for (;;) {
    const s = await page.evaluate(() => window.__kvd.stav()).catch(() => null);
    if (s && podmienka(s)) return s;
    if (Date.now() > koniec) throw new Error('timed out waiting for the state');
    await new Promise((r) => setTimeout(r, 100));
  }
}
