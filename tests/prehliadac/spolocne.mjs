// What the browser checks against a real `kvadrel serve` share: the server, Debian's Chromium, and a
// page that reports console errors, page errors and requests leaving the served origin.
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';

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

// A new page on the served address, its faults collected into `chyby` under `meno`.
export async function novaStranka(kontext, meno, adresa, chyby) {
  const povod = new URL(adresa).origin;
  const page = await kontext.newPage();
  page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warning') chyby.push(`${meno}: console ${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => chyby.push(`${meno}: ${e.message}`));
  // The browser's own PDF viewer loads its parts from chrome:// and chrome-extension://; nothing else may
  // be asked for outside the served origin.
  const vnutorna = (u) => u.startsWith('data:') || u.startsWith('chrome://') || u.startsWith('chrome-extension://');
  page.on('request', (r) => { if (!r.url().startsWith(povod) && !vnutorna(r.url())) chyby.push(`${meno}: request to ${r.url()}`); });
  await page.goto(adresa);
  await page.waitForSelector('#app > *');
  return page;
}
