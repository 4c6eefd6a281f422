// Three ways to talk to the application shell with the same calls (prikaz, nahraj, subor, events):
// the page's worker (kvadrel-pracovnik.js run in a node worker thread as a browser runs it in a Web
// Worker, over the worker's messages), `kvadrel serve` over HTTP, and the module's bindings directly
// (for the ICU data check, which gives the module the full data before the session starts).
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { Worker } from 'node:worker_threads';

// Events arrive in order; `cakaj` takes the first not yet taken that matches.
class Udalosti {
  constructor() { this.prijate = []; this.cakatelia = []; }
  pridaj(u) {
    u.prijata = performance.now();
    const i = this.cakatelia.findIndex((c) => c.podmienka(u));
    if (i >= 0) this.cakatelia.splice(i, 1)[0].hotovo(u);
    else this.prijate.push(u);
  }
  cakaj(podmienka, ms = 300000) {
    const i = this.prijate.findIndex(podmienka);
    if (i >= 0) return Promise.resolve(this.prijate.splice(i, 1)[0]);
    return new Promise((hotovo, zle) => {
      const c = { podmienka, hotovo };
      this.cakatelia.push(c);
      setTimeout(() => zle(new Error('no event in time')), ms).unref();
    });
  }
  vsetky(podmienka) { return this.prijate.filter(podmienka); }
}

export class KlientPracovnika {
  constructor(js) {
    const kod = `
      const { parentPort } = require('node:worker_threads');
      globalThis.self = globalThis;
      globalThis.postMessage = (m) => parentPort.postMessage(m);
      require(${JSON.stringify(resolve(js))});
      parentPort.on('message', (data) => self.onmessage({ data }));`;
    this.w = new Worker(kod, { eval: true });
    this.udalosti = new Udalosti();
    this.cakajuce = new Map();
    this.id = 0;
    this.w.on('message', (m) => {
      if (m.typ === 'udalost') return this.udalosti.pridaj(m.udalost);
      if (m.typ === 'pripraveny' || (m.typ === 'chyba' && m.id === undefined)) return this.start_(m);
      const c = this.cakajuce.get(m.id);
      this.cakajuce.delete(m.id);
      if (!c) return;
      if (m.chyba !== undefined) c.zle(new Error(m.chyba));
      else c.hotovo(m);
    });
  }
  start(wasm, nastavenia = {}) {
    const kopia = wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength);
    return new Promise((hotovo, zle) => {
      this.start_ = (m) => (m.typ === 'pripraveny' ? hotovo() : zle(new Error(m.text)));
      this.w.postMessage({ typ: 'start', wasm: kopia, nastavenia }, [kopia]);
    });
  }
  posli_(sprava, prenos = []) {
    const id = ++this.id;
    return new Promise((hotovo, zle) => {
      this.cakajuce.set(id, { hotovo, zle });
      this.w.postMessage({ id, ...sprava }, prenos);
    });
  }
  async prikaz(prikaz, argumenty = {}) { return (await this.posli_({ typ: 'prikaz', prikaz, argumenty })).odpoved; }
  async nahraj(subory) {
    const s = subory.map((f) => ({ nazov: f.nazov, relativna: f.relativna, data: f.data.buffer.slice(f.data.byteOffset, f.data.byteOffset + f.data.byteLength) }));
    return (await this.posli_({ typ: 'nahraj', subory: s }, s.map((f) => f.data))).odpoved;
  }
  async subor(id) {
    const s = (await this.posli_({ typ: 'subor', subor: id })).subor;
    return s && { nazov: s.nazov, typMedia: s.typMedia, data: Buffer.from(await s.data.arrayBuffer()) };
  }
  koniec() { return this.w.terminate(); }
}

export class KlientServera {
  // `pred`: a program and its arguments that run the command (taskset in the benchmark).
  static async spusti(kvadrel, pred = []) {
    const k = new KlientServera();
    const [program, ...argumenty] = pred.length ? [kvadrel, ...pred] : [kvadrel];
    k.proces = spawn(program, [...argumenty, 'serve', '--port', '0', '-q'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const riadok = await new Promise((hotovo, zle) => {
      let b = '';
      k.proces.stdout.on('data', (d) => { b += d; if (b.includes('\n')) hotovo(b.split('\n')[0]); });
      k.proces.on('exit', () => zle(new Error('serve ended')));
    });
    const u = new URL(riadok);
    k.zaklad = u.origin;
    k.token = u.searchParams.get('t');
    k.udalosti = new Udalosti();
    const r = await fetch(k.zaklad + '/api/relacia', { method: 'POST', headers: { 'X-Kvadrel-Token': k.token } });
    k.relacia = (await r.json()).relacia;
    k.prud_ = new AbortController();
    const prud = await fetch(`${k.zaklad}/api/udalosti?t=${k.token}&r=${k.relacia}`, { signal: k.prud_.signal });
    (async () => {
      const dekoder = new TextDecoder();
      let b = '';
      try {
        for await (const kus of prud.body) {
          b += dekoder.decode(kus, { stream: true });
          let i;
          while ((i = b.indexOf('\n\n')) >= 0) {
            const blok = b.slice(0, i);
            b = b.slice(i + 2);
            const data = blok.split('\n').filter((r) => r.startsWith('data: ')).map((r) => r.slice(6)).join('\n');
            if (data) k.udalosti.pridaj(JSON.parse(data));
          }
        }
      } catch { /* the stream ends with the test */ }
    })();
    return k;
  }
  hlavicky_() { return { 'X-Kvadrel-Token': this.token, 'X-Kvadrel-Relacia': this.relacia }; }
  async prikaz(prikaz, argumenty = {}) {
    const r = await fetch(`${this.zaklad}/api/prikaz/${prikaz}`, { method: 'POST', headers: { ...this.hlavicky_(), 'Content-Type': 'application/json' }, body: JSON.stringify(argumenty) });
    return r.text();
  }
  async nahraj(subory) {
    const f = new FormData();
    for (const s of subory) {
      f.append('relativna', s.relativna || '');
      f.append('subor', new Blob([s.data]), s.nazov);
    }
    const r = await fetch(`${this.zaklad}/api/nahraj?davka=test${Date.now()}&koniec=1`, { method: 'POST', headers: this.hlavicky_(), body: f });
    return r.text();
  }
  async subor(id) {
    const r = await fetch(`${this.zaklad}/api/subor/${id}?t=${this.token}&r=${this.relacia}`);
    if (!r.ok) return null;
    return { typMedia: r.headers.get('content-type'), data: Buffer.from(await r.arrayBuffer()) };
  }
  koniec() { this.prud_.abort(); this.proces.kill('SIGTERM'); }
}

// The bindings of the module in this thread; `icuData` (the bytes of a full ICU data file) replaces the
// linked data subset before the session starts.
export class KlientVazieb {
  static async spusti(js, wasm, { icuData } = {}) {
    const k = new KlientVazieb();
    const KvadrelModul = createRequire(import.meta.url)(resolve(js));
    k.m = await KvadrelModul({ wasmBinary: wasm });
    if (icuData) {
      const p = k.m._malloc(icuData.length);
      k.m.HEAPU8.set(icuData, p);
      const chyba = k.m._malloc(4);
      k.m.HEAP32[chyba >> 2] = 0;
      k.m._udata_setCommonData_72(p, chyba);
      if (k.m.HEAP32[chyba >> 2] > 0) throw new Error('udata_setCommonData: ' + k.m.HEAP32[chyba >> 2]);
    }
    k.jadro = new k.m.Jadro('{}');
    k.udalosti = new Udalosti();
    k.jadro.nastavOdber((u) => k.udalosti.pridaj(JSON.parse(u)));
    return k;
  }
  async prikaz(prikaz, argumenty = {}) {
    const o = this.jadro.vykonaj(prikaz, JSON.stringify(argumenty));
    setTimeout(() => this.jadro.pockaj(), 0);
    return o;
  }
  async nahraj(subory) {
    subory.forEach((s, i) => { if (this.jadro.pridajSubor(s.nazov, s.relativna, s.data.length, null)) this.jadro.dataSuboru(i, s.data); });
    const o = this.jadro.nahraj();
    setTimeout(() => this.jadro.pockaj(), 0);
    return o;
  }
  async subor(id) {
    const s = this.jadro.subor(id);
    return s && { nazov: s.nazov, typMedia: s.typMedia, data: Buffer.from(s.data) };
  }
  koniec() {}
}

export const citaj = (cesta) => readFileSync(cesta);
