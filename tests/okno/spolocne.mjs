// What the window tests share: checks, waiting, and a WebDriver session on a window binary.
import { spawn } from 'node:child_process';
import net from 'node:net';
import { Builder } from 'selenium-webdriver';

let chyby = 0;
export const over = (podmienka, popis, detail) => {
  if (!podmienka) {
    chyby++;
    console.log(`FAIL: ${popis}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
  }
};
export const pockaj = (ms) => new Promise((r) => setTimeout(r, ms));
export const krok = (t) => process.stderr.write(t + '\n');

// Starts WebKitWebDriver with `env` and a session on `binary` (given `args`); stops the driver at exit.
// `prehliadac` names the browser: our window (default) or WebKitGTK's own MiniBrowser.
export async function relacia(binary, args, env, prehliadac = 'kvadrel') {
  const port = await new Promise((r) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => { const p = s.address().port; s.close(() => r(p)); });
  });
  const ovladac = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'inherit'] });
  process.on('exit', () => ovladac.kill());
  for (let i = 0; i < 50; i++) {
    const ok = await new Promise((r) => net.connect(port, '127.0.0.1').on('connect', function () { this.end(); r(true); }).on('error', () => r(false)));
    if (ok) break;
    await pockaj(100);
  }
  const driver = await new Builder()
    .usingServer(`http://127.0.0.1:${port}`)
    .withCapabilities({ browserName: prehliadac, 'webkitgtk:browserOptions': { binary, args: ['--automation', ...args] } })
    .build();
  // Runs `telo` (the body of an async function with `h` = window.__kvdHostitel and `a` = the arguments).
  const vPrehliadaci = (telo, ...argumenty) => driver.executeAsyncScript(`
    const hotovo = arguments[arguments.length - 1];
    const h = window.__kvdHostitel;
    (async (...a) => { ${telo} })(...Array.from(arguments).slice(0, -1))
      .then((v) => hotovo({ ok: v }), (e) => hotovo({ chyba: String(e && e.message !== undefined ? e.message : e) }));`, ...argumenty);
  return { driver, vPrehliadaci };
}

export function koniec(popis) {
  console.log(chyby === 0 ? `${popis} passed` : `${chyby} ${popis} failed`);
  process.exit(chyby === 0 ? 0 : 1);
}
