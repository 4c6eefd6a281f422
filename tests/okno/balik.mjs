// The installed package's window, opened the way a file manager opens an invoice: `gio open FILE`
// under XDG_DATA_DIRS of the unpacked package runs the launcher's command, whose file reaches the
// window (here one already driven by WebDriver, so that its page can be read) and is loaded.
// Usage: node balik.mjs KVADREL FILE EXPECTED-TEXT   (inside xvfb-run and a D-Bus session, with the
// package's environment)
import { spawnSync } from 'node:child_process';
import { over, pockaj, relacia, koniec } from './spolocne.mjs';

const [kvadrel, subor, ocakavane] = process.argv.slice(2);
const env = { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' };
const { driver } = await relacia(kvadrel, [], env);
try {
  await driver.get('kvadrel://app/index.html');
  const gio = spawnSync('gio', ['open', subor], { env, timeout: 30000 });
  over(gio.status === 0, 'gio open runs the launcher', gio.stderr.toString());
  let text = '';
  for (let i = 0; i < 150 && !text.includes(ocakavane); i++) {
    await pockaj(100);
    text = await driver.executeScript(() => document.body.innerText);
  }
  over(text.includes(ocakavane), 'the window shows the opened invoice', text.slice(0, 300));
} finally {
  await driver.quit().catch(() => {});
}
koniec('package window');
