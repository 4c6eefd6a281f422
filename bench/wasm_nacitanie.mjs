// Loading time per invoice: the page's worker (WebAssembly, one thread, under node) against
// `kvadrel serve` held to one core (taskset), the same files through each one's own transport (the
// worker's messages, HTTP upload), from the upload until the loaded page arrives. Rounds alternate
// between the two; the medians are printed. Usage:
//   node bench/wasm_nacitanie.mjs KVADREL WASM_DIR FOLDER [ROUNDS=5]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { spawnSync } from 'node:child_process';
import { KlientPracovnika, KlientServera } from '../tests/wasm/klienti.mjs';

const [kvadrel, wasmDir, priecinok, kol = '5'] = process.argv.slice(2);
const wasm = readFileSync(join(wasmDir, 'kvadrel-pracovnik.wasm'));
const subory = [];
(function prejdi(d) {
  for (const m of readdirSync(d).sort()) {
    const c = join(d, m);
    if (m.startsWith('.')) continue;
    if (statSync(c).isDirectory()) prejdi(c);
    else if (/\.(xml|isdoc|isdocx|pdf|zip)$/i.test(m)) subory.push({ nazov: m, relativna: relative(priecinok, c), data: readFileSync(c) });
  }
})(priecinok);

const jednoJadro = spawnSync('taskset', ['--version']).status === 0;
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

async function kolo(k) {
  await k.prikaz('zaciatok', { jazyk: 'sk', jazykPrehliadaca: 'sk', tema: null, tmavySystem: false, vyberPriecinka: false });
  const t0 = performance.now();
  await k.nahraj(subory);
  await k.udalosti.cakaj((u) => u.udalost === 'nacitane');
  return performance.now() - t0;
}

const casy = { serve: [], pracovnik: [] };
for (let i = 0; i < Number(kol); i++) {
  const s = await KlientServera.spusti(jednoJadro ? 'taskset' : kvadrel, jednoJadro ? ['-c', '0', kvadrel] : []);
  casy.serve.push(await kolo(s));
  s.koniec();
  const p = new KlientPracovnika(join(wasmDir, 'kvadrel-pracovnik.js'));
  await p.start(wasm);
  casy.pracovnik.push(await kolo(p));
  await p.koniec();
}
const ms = (x) => (x / subory.length).toFixed(2) + ' ms';
console.log(`${subory.length} files, ${kol} rounds each, alternating; median per file:`);
console.log(`  serve${jednoJadro ? ' (one core)' : ''}: ${ms(median(casy.serve))}`);
console.log(`  worker (WebAssembly, node ${process.version}): ${ms(median(casy.pracovnik))}`);
console.log(`  ratio: ${(median(casy.pracovnik) / median(casy.serve)).toFixed(2)}`);
