// The page's worker (the application shell compiled to WebAssembly) against `kvadrel serve`: the same
// commands over the whole public corpus, in Slovak and in English, must give the same answers byte for
// byte (their sequence numbers and the random part of file ids aside): the page after loading, the
// state with every entry as the command line's JSON, the views, every entry's detail with its tabs,
// and every export's bytes. Loading in the worker must send progress events as it goes.
// With ICU_DAT (Debian's full ICU data file), the module's own linked data subset is checked too: the
// same commands with the full data given to the module must give the same answers.
// Usage: node porovnanie.mjs KVADREL WASM_DIR CORPUS [ICU_DAT]
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { KlientPracovnika, KlientServera, KlientVazieb } from './klienti.mjs';

const [kvadrel, wasmDir, korpus, icuDat] = process.argv.slice(2);
const js = join(wasmDir, 'kvadrel-pracovnik.js');
const wasm = readFileSync(join(wasmDir, 'kvadrel-pracovnik.wasm'));

function subory(koren) {
  const r = [];
  const prejdi = (d) => {
    for (const m of readdirSync(d).sort()) {
      if (m.startsWith('.')) continue;
      const c = join(d, m);
      if (statSync(c).isDirectory()) prejdi(c);
      else if (/\.(xml|isdoc|isdocx|pdf|zip)$/i.test(m) || m === 'index.json')
        r.push({ nazov: m, relativna: relative(join(koren, '..'), c).split(sep).join('/'), data: readFileSync(c) });
    }
  };
  prejdi(koren);
  return r;
}

// Sequence numbers and the random part of prepared files' ids differ by nature.
const bezPoradia = (t) => t.replace(/"poradie":\d+,?/g, '').replace(/("(?:id|efekt)":"[a-z]+\d+)-\d+"/g, '$1-X"');

// A ZIP (XLSX) carries its writing time in each entry header; both sides lose those bytes first.
function bezCasovZip(b) {
  const z = Buffer.from(b);
  if (z.readUInt32LE(0) !== 0x04034b50) return z;
  for (let i = 0; i + 30 <= z.length; i++) {
    if (z.readUInt32LE(i) === 0x04034b50) z.fill(0, i + 10, i + 14);
    else if (z.readUInt32LE(i) === 0x02014b50 && i + 16 <= z.length) z.fill(0, i + 12, i + 16);
  }
  return z;
}

const dataOdpovede = (t) => JSON.parse(t).data;

// `detaily`: how many entries' details (with their tabs) are compared; every one in Slovak, a sample
// in the other runs, which check the language and the data subset rather than each document again.
async function scenar(k, jazyk, vstupy, vystupy, detaily = Infinity) {
  const zapis = (nazov, t) => vystupy.push([nazov, typeof t === 'string' ? bezPoradia(t) : t]);
  zapis('zaciatok', await k.prikaz('zaciatok', { jazyk, jazykPrehliadaca: jazyk, tema: null, tmavySystem: false, vyberPriecinka: false }));
  const zaciatokNahravania = performance.now();
  zapis('nahraj', await k.nahraj(vstupy));
  const nacitane = await k.udalosti.cakaj((u) => u.udalost === 'nacitane');
  zapis('nacitane', JSON.stringify(nacitane, (kluc, h) => (kluc === 'prijata' ? undefined : h)));
  const priebehy = k.udalosti.vsetky((u) => u.udalost === 'priebeh' && !u.ciel);
  const stav = await k.prikaz('stav');
  zapis('stav', stav);
  zapis('riadky', await k.prikaz('riadky', { od: 0, do: 1000 }));
  for (const p of ['prehlad', 'adresar', 'zoznam']) zapis('pohlad ' + p, await k.prikaz('akcia', { akcia: 'pohlad', hodnota: p }));
  for (const id of dataOdpovede(stav).zobrazene.slice(0, detaily)) {
    zapis('detail ' + id, await k.prikaz('akcia', { akcia: 'detail', hodnota: String(id) }));
    for (const tab of ['kontrola', 'strom', 'surove', 'doklad'])
      zapis(`detail ${id} ${tab}`, await k.prikaz('akcia', { akcia: 'detail-tab', hodnota: tab }));
    await k.prikaz('akcia', { akcia: 'spat' });
  }
  for (const a of ['export-csv', 'export-xlsx', 'export-mksoft', 'adr-csv', 'adr-xlsx', 'adr-mksoft']) {
    const o = await k.prikaz('akcia', { akcia: a });
    zapis(a, o);
    const efekt = (JSON.parse(o).efekty || []).find((e) => e.typ === 'ponukniSubor');
    const s = efekt && (await k.subor(efekt.id));
    zapis(a + ' subor', s ? bezCasovZip(s.data) : Buffer.alloc(0));
  }
  return { priebehy, nacitane, zaciatokNahravania };
}

function porovnaj(nazovA, a, nazovB, b, chyby) {
  if (a.length !== b.length) chyby.push(`${nazovA}: ${a.length} outputs, ${nazovB}: ${b.length}`);
  for (let i = 0; i < Math.min(a.length, b.length); i++) {
    const [na, va] = a[i];
    const [, vb] = b[i];
    const rovnake = Buffer.isBuffer(va) ? va.equals(vb) : va === vb;
    if (!rovnake) {
      const ta = String(va), tb = String(vb);
      let j = 0;
      while (j < ta.length && ta[j] === tb[j]) j++;
      chyby.push(`${na}: ${nazovA} and ${nazovB} differ at ${j}:\n  ${nazovA}: ${ta.slice(Math.max(0, j - 80), j + 120)}\n  ${nazovB}: ${tb.slice(Math.max(0, j - 80), j + 120)}`);
      if (chyby.length > 10) break;
    }
  }
}

const vstupy = subory(korpus);
if (!vstupy.length) {
  console.log('public samples missing: skipped');
  process.exit(0);
}
const chyby = [];
for (const jazyk of ['sk', 'en']) {
  const server = await KlientServera.spusti(kvadrel);
  const pracovnik = new KlientPracovnika(js);
  await pracovnik.start(wasm);
  const vs = [], vp = [];
  const detaily = jazyk === 'sk' ? Infinity : 25;
  await scenar(server, jazyk, vstupy, vs, detaily);
  const p = await scenar(pracovnik, jazyk, vstupy, vp, detaily);
  server.koniec();
  await pracovnik.koniec();
  porovnaj('serve', vs, 'worker', vp, chyby);
  // Progress after every 60 files, each before the loaded page.
  const ocakavane = Math.floor(vstupy.length / 60) + 1;
  if (p.priebehy.length < ocakavane) chyby.push(`${jazyk}: ${p.priebehy.length} progress events from the worker, expected at least ${ocakavane}`);
  if (p.priebehy.some((u) => u.prijata > p.nacitane.prijata)) chyby.push(`${jazyk}: progress event after the loaded page`);
  console.log(`${jazyk}: ${vp.length} outputs over ${vstupy.length} files, ${p.priebehy.length} progress events`);
  if (icuDat && jazyk === 'sk') {
    const plne = await KlientVazieb.spusti(js, wasm, { icuData: readFileSync(icuDat) });
    const vf = [];
    await scenar(plne, jazyk, vstupy, vf, 25);
    const mena = new Set(vf.map(([n]) => n));
    porovnaj('worker', vp.filter(([n]) => mena.has(n)), 'module with the full ICU data', vf, chyby);
  }
}
// A file the page could not read (it sends the browser's message instead of bytes) is an entry saying so.
{
  const pracovnik = new KlientPracovnika(js);
  await pracovnik.start(wasm);
  await pracovnik.posli_({ typ: 'nahraj', subory: [{ nazov: 'necitatelny.xml', relativna: null, data: new ArrayBuffer(0), chyba: 'NotReadableError' }] });
  await pracovnik.udalosti.cakaj((u) => u.udalost === 'nacitane');
  const stav = await pracovnik.prikaz('stav');
  if (dataOdpovede(stav).polozky.length !== 1 || !stav.includes('súbor sa nedá prečítať: NotReadableError'))
    chyby.push('an unreadable file: ' + stav.slice(0, 400));
  await pracovnik.koniec();
}
if (chyby.length) {
  console.error(chyby.join('\n'));
  process.exit(1);
}
console.log('worker = serve' + (icuDat ? ', ICU data subset = full data' : ''));
