// The seam between the window and the application shell: inline scripts run under the policy by their
// hash, application commands get the shell's answer, and shell events reach window.__kvdJadro (held
// until the page registers it).  Usage: node spojenie.mjs WINDOW-BINARY
import { over, relacia, koniec } from './spolocne.mjs';

const [binarka] = process.argv.slice(2);
const { driver, vPrehliadaci } = await relacia(binarka, [], { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' });
try {
  await driver.get('kvadrel://app/index.html');
  over(await driver.executeScript(() => window.__skript) === 1, "the page's inline script runs by its hash");
  const r = await vPrehliadaci(`
    const kanal = window.webkit.messageHandlers.kvadrel;
    const odpoved = await kanal.postMessage({ prikaz: 'akcia', argumenty: { akcia: 'ukazka', n: 2 } });
    await kanal.postMessage({ prikaz: 'udalost', argumenty: { udalost: 'priebeh', n: 1 } });
    await new Promise((r) => setTimeout(r, 300));
    const prijate = [];
    window.__kvdJadro = { udalost: (u) => prijate.push(u) };
    await kanal.postMessage({ prikaz: 'udalost', argumenty: { udalost: 'nacitane', n: 2 } });
    await new Promise((r) => setTimeout(r, 300));
    let chyba = null;
    try { await kanal.postMessage('bez objektu'); } catch (e) { chyba = e.message; }
    return { odpoved, prijate, chyba };`);
  over(JSON.stringify(r.ok && r.ok.odpoved) === JSON.stringify({ argumenty: { akcia: 'ukazka', n: 2 }, prikaz: 'akcia' }),
    'an application command gets the shell answer', r);
  over(JSON.stringify(r.ok && r.ok.prijate.map((u) => [u.udalost, u.n])) === JSON.stringify([['priebeh', 1], ['nacitane', 2]]),
    'shell events reach __kvdJadro in order, the early one held', r);
  over(r.ok && (r.ok.chyba || '').startsWith('neplatná správa'), 'a malformed message is rejected', r);
} finally {
  await driver.quit().catch(() => {});
}
koniec('shell seam tests');
