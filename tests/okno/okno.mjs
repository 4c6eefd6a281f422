// The real desktop window, driven by WebKitWebDriver: the page under its content security policy,
// host commands through the bridge, a second launch's file arriving as an event, printing to PDF.
// Usage: node okno.mjs KVADREL OUTDIR   (inside xvfb-run and a D-Bus session)
import { spawnSync, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { over, pockaj, krok, relacia, koniec } from './spolocne.mjs';

const [kvadrel, vystup, snimka, tahaj, pis] = process.argv.slice(2);
fs.rmSync(vystup, { recursive: true, force: true });
fs.mkdirSync(vystup, { recursive: true });
const pdf = path.join(vystup, 'tlac.pdf');
const data = path.join(vystup, 'data');
fs.mkdirSync(path.join(data, 'Faktury', '2024'), { recursive: true });
fs.writeFileSync(path.join(data, 'Faktury', 'b.xml'), '<b/>');
fs.writeFileSync(path.join(data, 'Faktury', '2024', 'a.xml'), '<a/>');
fs.writeFileSync(path.join(data, 'Faktury', '.skryty.xml'), '<s/>');
const prvy = path.join(data, 'pri-starte.xml');
const prvy2 = path.join(data, 'aj-pri-starte.xml');
const druhy = path.join(data, 'druhe-spustenie.xml');
// The first file handed over at launch is the built-in sample invoice, so that the page has a document to show and print.
fs.copyFileSync(new URL('../../assets/ukazka-peppol-bis3.xml', import.meta.url), prvy);
fs.writeFileSync(prvy2, '<p2/>');
fs.writeFileSync(druhy, '<d/>');

// Without a display the start-up stops with its fatal error text.
{
  const bez = { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' };
  delete bez.DISPLAY;
  delete bez.WAYLAND_DISPLAY;
  const r = spawnSync(kvadrel, ['--lang', 'sk'], { env: bez, timeout: 30000 });
  over(r.status === 1 && r.stderr.toString().startsWith('chyba pri spúšťaní appky: '), 'fatal start-up error', r.stderr.toString());
}
// The largest top-level X window whose UTF-8 title is `titul`: {id, sirka, vyska}.
const najdiOkno = (titul) => {
  let najdene = null;
  // A window closing while the tree is read makes xwininfo fail: read it again.
  let strom = '';
  for (let pokus = 0; pokus < 5 && !strom; pokus++) {
    try { strom = execFileSync('xwininfo', ['-root', '-tree'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString(); } catch { /* again */ }
  }
  for (const riadok of strom.split('\n')) {
    const m = riadok.match(/^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)/);
    if (!m) continue;
    let meno = '';
    try { meno = execFileSync('xprop', ['-id', m[1], '_NET_WM_NAME'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString(); } catch { continue; }
    if (!meno.includes(`= "${titul}"`)) continue;
    const o = { id: m[1], sirka: +m[2], vyska: +m[3], x: +m[4], y: +m[5] };
    if (!najdene || o.sirka * o.vyska > najdene.sirka * najdene.vyska) najdene = o;
  }
  return najdene;
};

// A stand-in xdg-open records what the window asks the system to open.
const xdg = path.join(vystup, 'xdg-open.log');
fs.mkdirSync(path.join(vystup, 'bin'));
fs.writeFileSync(path.join(vystup, 'bin', 'xdg-open'), `#!/bin/sh\necho "$@" >> '${xdg}'\n`, { mode: 0o755 });
const env = { ...process.env, KVADREL_TLAC_DO_SUBORU: pdf, ASAN_OPTIONS: 'detect_leaks=0',
              PATH: `${path.join(vystup, 'bin')}:${process.env.PATH}` };
const { driver, vPrehliadaci } = await relacia(kvadrel, [prvy, prvy2, prvy], env);

try {
  krok('await driver.get(');
  await driver.get('kvadrel://app/index.html');
  // The page takes the files handed over at launch (once, in order) and loads them into its list.
  let nacitane = '';
  for (let i = 0; i < 100 && !nacitane.includes('aj-pri-starte.xml'); i++) {
    await pockaj(100);
    nacitane = await driver.executeScript(() => document.body.innerText);
  }
  over(nacitane.includes('2026045') && nacitane.includes('aj-pri-starte.xml'), 'the launch files are loaded into the list at start', nacitane.slice(0, 300));
  const stranka = await driver.executeScript(() => ({
    titul: document.title,
    text: document.body.innerText,
    riadkov: document.querySelectorAll('[data-akcia="detail"]').length,
    bezpecne: window.isSecureContext,
    ulozisko: (() => { try { localStorage.setItem('kvd.test', '1'); return localStorage.getItem('kvd.test'); } catch (e) { return String(e); } })(),
  }));
  over(stranka.riadkov === 2, 'the list holds the two launch files once each', stranka.riadkov);
  over(stranka.bezpecne === true, 'the page is a secure context');
  over(stranka.ulozisko === '1', 'local storage works', stranka.ulozisko);

  // The X window: title, size and minimum size.
  const hlavne = najdiOkno('Kvadrel');
  over(hlavne && hlavne.sirka === 1280 && hlavne.vyska === 840, 'window "Kvadrel" of 1280 × 840', hlavne);
  if (hlavne)
    over(execFileSync('xprop', ['-id', hlavne.id, 'WM_NORMAL_HINTS']).toString().includes('program specified minimum size: 800 by 560'),
      'minimum size 800 × 560');

  // The content security policy: an injected inline script and an outside image are refused.
  krok('const csp = ');
  const csp = await vPrehliadaci(`
    const porusenia = [];
    document.addEventListener('securitypolicyviolation', (e) => porusenia.push(e.violatedDirective));
    const s = document.createElement('script');
    s.textContent = 'window.__vlozene = 1';
    document.body.appendChild(s);
    const img = new Image();
    img.src = 'https://example.com/x.png';
    document.body.appendChild(img);
    await new Promise((r) => setTimeout(r, 500));
    return { vlozene: window.__vlozene === 1, porusenia };`);
  over(csp.ok && !csp.ok.vlozene, 'an inline script without its hash does not run', csp);
  over(csp.ok && csp.ok.porusenia.some((d) => d.startsWith('script-src')) && csp.ok.porusenia.some((d) => d.startsWith('img-src')),
    'the policy reports script-src and img-src violations', csp);

  // A missing path is a 404 response.
  krok('const chyba404');
  const chyba404 = await vPrehliadaci(`const s = []; for (const u of ['/index.html', '/nic.js']) { try { s.push((await fetch(u)).status); } catch (e) { s.push(String(e)); } } return s;`);
  over(JSON.stringify(chyba404.ok) === '[200,404]', 'a missing asset answers 404', chyba404);
  // The standalone page, when the build carries it, is served whole under its own policy.
  if (process.env.KVADREL_SAMOSTATNA) {
    krok('kvadrel.html');
    const s = await vPrehliadaci(`const r = await fetch('/kvadrel.html'); const t = await r.text();
      return { stav: r.status, dlzka: t.length, politika: r.headers.get('Content-Security-Policy') || '' };`);
    const dlzka = fs.readFileSync(process.env.KVADREL_SAMOSTATNA, 'utf8').length;
    over(s.ok && s.ok.stav === 200 && s.ok.dlzka === dlzka && s.ok.politika.includes("worker-src blob:") && !s.ok.politika.includes('connect-src'),
      'the window serves the standalone page whole, under its own policy', { ...s, dlzka });
  }

  // The bridge: present, read-only, and the host commands round-trip.
  krok('const most = ');
  const most = await vPrehliadaci(`
    try { window.__kvdHostitel = null; } catch (e) {}
    return { typ: typeof window.__kvdHostitel.invoke, zmrazeny: Object.isFrozen(window.__kvdHostitel) };`);
  over(most.ok && most.ok.typ === 'function' && most.ok.zmrazeny, 'the bridge stays in place and is frozen', most);

  krok('const zoznam = ');
  const zoznam = await vPrehliadaci(`return await h.invoke('zoznam_ciest', { cesty: [a[0]], rekurzivne: true });`, path.join(data, 'Faktury'));
  over(JSON.stringify((zoznam.ok || []).map((z) => z.relativna)) === JSON.stringify(['Faktury/2024/a.xml', 'Faktury/b.xml']),
    'zoznam_ciest lists the folder in order', zoznam);
  const citanie = await vPrehliadaci(`return await h.invoke('nacitaj_subory', { cesty: [a[0], '/neexistuje.xml'] });`, path.join(data, 'Faktury', 'b.xml'));
  over(citanie.ok && atob(citanie.ok[0].data_b64) === '<b/>' && citanie.ok[0].chyba === null &&
       citanie.ok[1].chyba.startsWith('súbor sa nedá otvoriť: '), 'nacitaj_subory reads bytes as Base64 and reports errors', citanie);
  const nezname = await vPrehliadaci(`return await h.invoke('zmaz_vsetko', {});`);
  over(nezname.chyba === 'neznámy príkaz: zmaz_vsetko', 'an unknown command is rejected', nezname);
  const zleArgumenty = await vPrehliadaci(`return await h.invoke('zoznam_ciest', { cesty: 'x', rekurzivne: true });`);
  over((zleArgumenty.chyba || '').startsWith('neplatné argumenty príkazu zoznam_ciest: '), 'unusable arguments are rejected', zleArgumenty);
  const chybaPrikazu = await vPrehliadaci(`return await h.invoke('ukaz_v_systeme', { cesta: '/neexistuje' });`);
  over(chybaPrikazu.chyba === '/neexistuje: neexistuje', "a command's own error text rejects the promise", chybaPrikazu);
  // Folders and web pages open through xdg-open; without a file manager service a file shows its folder.
  for (const [prikaz, argumenty] of [['ukaz_v_systeme', { cesta: path.join(data, 'Faktury') }],
                                     ['ukaz_v_systeme', { cesta: path.join(data, 'Faktury', 'b.xml') }],
                                     ['otvor_web', { jazyk: 'en' }], ['otvor_web', { jazyk: '' }]]) {
    const r = await vPrehliadaci(`return await h.invoke(a[0], a[1]);`, prikaz, argumenty);
    over(r.ok === null, `${prikaz} answers null`, r);
  }
  await pockaj(500);
  const otvorene = fs.existsSync(xdg) ? fs.readFileSync(xdg, 'utf8').trim().split('\n') : [];
  const faktury = 'file://' + path.join(data, 'Faktury');
  over(JSON.stringify(otvorene) === JSON.stringify([faktury, faktury, 'https://kvadrel.sk/en/', 'https://kvadrel.sk/']),
    'xdg-open gets the folder, the file\'s folder and the two web pages', otvorene);

  const aplikacny = await vPrehliadaci(`return await window.webkit.messageHandlers.kvadrel.postMessage({ prikaz: 'stav', argumenty: {} });`);
  over(aplikacny.chyba !== undefined || aplikacny.ok !== undefined, 'the application channel answers', aplikacny);

  // Opened files: the launch's file waits in the queue; a second launch's file arrives as an event.
  krok('const start = ');
  const start = await vPrehliadaci(`
    window.__prijate = [];
    await h.listen('otvorit-subory', (e) => window.__prijate.push(e.payload));
    return [await h.invoke('cakajuce_subory')];`);
  over(JSON.stringify(start.ok) === JSON.stringify([[]]), 'the page took the launch files: nothing is pending any more', start);
  krok('execFileSync(kvadrel');
  execFileSync(kvadrel, ['open', 'https://example.com/faktura.xml'], { env, timeout: 30000 });  // not a file: dropped
  execFileSync(kvadrel, ['open', druhy], { env, timeout: 30000 });
  let prijate = [];
  for (let i = 0; i < 50 && prijate.length === 0; i++) {
    await pockaj(100);
    prijate = await driver.executeScript(() => window.__prijate);
  }
  over(JSON.stringify(prijate) === JSON.stringify([[druhy]]), "a second launch's file arrives as otvorit-subory", prijate);
  let sDruhym = '';
  for (let i = 0; i < 200 && !sDruhym.includes('druhe-spustenie.xml'); i++) {
    await pockaj(100);
    sDruhym = await driver.executeScript(() => document.body.innerText);
  }
  over(sDruhym.includes('druhe-spustenie.xml'), "the page loads a second launch's file into its list", sDruhym.slice(0, 300));

  // Files dropped onto the window: one event with the paths in order and the drop point; the page stays.
  if (tahaj && fs.existsSync(tahaj) && hlavne) {
    krok('tahaj');
    await vPrehliadaci(`window.__pustene = []; await h.listen('pretiahnutie-suborov', (e) => window.__pustene.push(e.payload));`);
    const ciel = [hlavne.x + 400, hlavne.y + 300];
    execFileSync(tahaj, [String(ciel[0]), String(ciel[1]), path.join(data, 'Faktury'), prvy], { env, timeout: 30000 });
    let pustene = [];
    for (let i = 0; i < 30 && pustene.length === 0; i++) {
      await pockaj(100);
      pustene = await driver.executeScript(() => window.__pustene);
    }
    over(pustene.length === 1 && JSON.stringify(pustene[0].paths) === JSON.stringify([path.join(data, 'Faktury'), prvy]),
      'a drop delivers its paths in order', pustene);
    over(pustene.length === 1 && pustene[0].position.x === 400 && pustene[0].position.y === 300, 'the drop point', pustene);
    over((await driver.getCurrentUrl()) === 'kvadrel://app/index.html', 'a drop does not navigate the window away');

  }

  await driver.manage().window().setRect({ width: 1280, height: 840 });
  fs.writeFileSync(path.join(vystup, 'okno.png'), Buffer.from(await driver.takeScreenshot(), 'base64'));

  // Printing into a PDF file: the sample invoice's detail, opened from its list row.
  await driver.executeScript(() => {
    for (const r of document.querySelectorAll('[data-akcia="detail"]')) if (r.textContent.includes('2026045')) { r.click(); break; }
  });
  for (let i = 0; i < 50 && !(await driver.executeScript(() => !!document.querySelector('.papier'))); i++) await pockaj(100);
  krok('const tlac = ');
  const tlac = await vPrehliadaci(`return await h.invoke('tlacit');`);
  over(tlac.ok === null, 'tlacit answers null at once', tlac);
  let pdfText = '';
  for (let i = 0; i < 100; i++) {
    await pockaj(200);
    if (fs.existsSync(pdf) && fs.readFileSync(pdf).includes('%%EOF')) {
      try { pdfText = execFileSync('pdftotext', [pdf, '-']).toString(); break; } catch { /* still being written */ }
    }
  }
  over(pdfText.includes('2026045'), 'the printed PDF holds the invoice', pdfText.slice(0, 200));
  try { execFileSync('qpdf', ['--check', pdf], { stdio: 'ignore' }); } catch (e) { over(e.code === 'ENOENT', 'qpdf --check of the printed PDF'); }

  // An attachment's preview in the window: the page gets the prepared bytes from the shell and shows
  // them through a blob address (the policy allows blob: pictures and frames).
  {
    const png = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
    const sPrilohou = path.join(data, 's-prilohou.xml');
    fs.writeFileSync(sPrilohou, fs.readFileSync(prvy, 'utf8').replace('<cac:AccountingSupplierParty>',
      `<cac:AdditionalDocumentReference><cbc:ID>P1</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode="image/png" filename="obrazok.png">${png}</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference>` +
      `<cac:AdditionalDocumentReference><cbc:ID>P2</cbc:ID><cac:Attachment><cbc:EmbeddedDocumentBinaryObject mimeCode="application/pdf" filename="vytlacene.pdf">${fs.existsSync(pdf) ? fs.readFileSync(pdf).toString('base64') : ''}</cbc:EmbeddedDocumentBinaryObject></cac:Attachment></cac:AdditionalDocumentReference><cac:AccountingSupplierParty>`));
    krok('priloha');
    await vPrehliadaci(`await window.webkit.messageHandlers.kvadrel.postMessage({ prikaz: 'pridaj_cesty', argumenty: { cesty: [a[0]], rekurzivne: false } });`, sPrilohou);
    let tlacidlo = false;
    for (let i = 0; i < 100 && !tlacidlo; i++) {
      await pockaj(100);
      tlacidlo = await driver.executeScript(() => !!document.querySelector('[data-akcia="priloha-otvor"]'));
    }
    over(tlacidlo, 'the loaded invoice shows its attachment');
    await driver.executeScript(() => document.querySelector('[data-akcia="priloha-otvor"]').click());
    let obrazok = null;
    for (let i = 0; i < 100 && !(obrazok && obrazok.sirka > 0); i++) {
      await pockaj(100);
      obrazok = await driver.executeScript(() => {
        const img = document.querySelector('#modal img[data-subor]');
        return img ? { src: img.src.slice(0, 5), sirka: img.complete ? img.naturalWidth : 0 } : null;
      });
    }
    over(obrazok && obrazok.src === 'blob:' && obrazok.sirka === 1, 'the attachment preview shows the picture from a blob address', obrazok);
    fs.writeFileSync(path.join(vystup, 'priloha.png'), Buffer.from(await driver.takeScreenshot(), 'base64'));
    await driver.executeScript(() => document.querySelector('#modal .modal-zavri').click());
    await pockaj(300);
    await driver.executeScript(() => document.querySelectorAll('[data-akcia="priloha-otvor"]')[1].click());
    let ramec = null;
    for (let i = 0; i < 100 && !(ramec && ramec.startsWith('blob:')); i++) {
      await pockaj(100);
      ramec = await driver.executeScript(() => { const f = document.querySelector('#modal iframe[data-subor]'); return f ? f.src : null; });
    }
    over(ramec && ramec.startsWith('blob:'), 'the PDF preview frame points at a blob address', ramec);
    await pockaj(1500);
    fs.writeFileSync(path.join(vystup, 'priloha-pdf.png'), Buffer.from(await driver.takeScreenshot(), 'base64'));
    await driver.executeScript(() => document.querySelector('#modal .modal-zavri').click());
  }

  // The panels: modal dialogs of the main window with their titles; cancelling gives [] or null, typing a
  // path and Return gives that path. The panel for the screenshot stays open; the session ends it.
  const panel = async (prikaz, titul, klavesy, argumenty = {}) => {
    krok(prikaz);
    await driver.executeScript((p, a) => { window.__panel = undefined; window.__kvdHostitel.invoke(p, a).then((v) => { window.__panel = { ok: v }; }, (e) => { window.__panel = { chyba: e.message }; }); }, prikaz, argumenty);
    let okno = null;
    for (let i = 0; i < 50 && !okno; i++) { await pockaj(100); okno = najdiOkno(titul); }
    over(okno, `the panel "${titul}" appears`);
    if (okno && hlavne) {
      const p = execFileSync('xprop', ['-id', okno.id, 'WM_TRANSIENT_FOR', '_NET_WM_STATE']).toString();
      over(p.includes(`window id # ${hlavne.id}`) && p.includes('_NET_WM_STATE_MODAL'), `"${titul}" is modal for the main window`, p);
    }
    if (!okno || !klavesy || !pis || !fs.existsSync(pis)) return undefined;
    execFileSync(pis, ['!' + okno.id, ...klavesy]);
    let r;
    for (let i = 0; i < 150 && (r === undefined || r === null); i++) { await pockaj(100); r = await driver.executeScript(() => window.__panel); }
    return r;
  };
  over(JSON.stringify(await panel('vyber_subory', 'Otvoriť eFaktúry', ['{Escape}'])) === '{"ok":[]}', 'a cancelled open panel gives []');
  over(JSON.stringify(await panel('vyber_priecinok', 'Vybrať priečinok s eFaktúrami', ['{Escape}'])) === '{"ok":null}',
    'a cancelled folder panel gives null');
  const vybrany = await panel('vyber_subory', 'Otvoriť eFaktúry', [prvy, '{Return}', '{Return}']);
  over(JSON.stringify(vybrany) === JSON.stringify({ ok: [prvy] }), 'a typed path is chosen', vybrany);
  // The save panel proposes "faktura.pdf" with its stem selected: typing a folder and a stem keeps ".pdf".
  const ulozene = path.join(data, 'ulozene.pdf');
  const ulozit = await panel('uloz_subor', 'Uložiť', [path.join(data, 'ulozene'), '{Return}', '{Return}'],
                             { navrhNazvu: '2024/faktura.pdf', dataB64: Buffer.from('%PDF-1.4 test').toString('base64') });
  over(JSON.stringify(ulozit) === JSON.stringify({ ok: ulozene }) && fs.readFileSync(ulozene, 'utf8') === '%PDF-1.4 test',
    'uloz_subor writes the chosen file and answers its path', ulozit);
  // The sorted copy from the page: the folder panel, the host copies the launch files on disk and shows
  // the folder; the same copy again finds every file there and skips it.
  if (pis && fs.existsSync(pis)) {
    const ciel = path.join(vystup, 'roztriedene');
    fs.mkdirSync(ciel);
    const triedenie = async () => {
      await driver.executeScript(() => document.querySelector('.lista [data-akcia="pohlad"][data-hodnota="zoznam"]').click());
      for (let i = 0; i < 50 && !(await driver.executeScript(() => !!document.querySelector('.akcie-lista [data-akcia="triedenie-dialog"]'))); i++) await pockaj(100);
      await driver.executeScript(() => document.querySelector('.akcie-lista [data-akcia="triedenie-dialog"]').click());
      let tlacidlo = null;
      for (let i = 0; i < 50 && !tlacidlo; i++) {
        await pockaj(100);
        tlacidlo = await driver.executeScript(() => { const b = document.querySelector('#modal button.hlavne'); return b ? b.textContent : null; });
      }
      // The done message is recorded as it appears: the panel's last Return may reach the page and close it.
      await driver.executeScript(() => {
        window.__sprava = null;
        const pozor = new MutationObserver(() => {
          const p = document.querySelector('#modal .sprava');
          if (p) { window.__sprava = p.innerText; pozor.disconnect(); }
        });
        pozor.observe(document.body, { childList: true, subtree: true });
        document.querySelector('#modal button.hlavne').click();
      });
      let okno = null;
      for (let i = 0; i < 50 && !okno; i++) { await pockaj(100); okno = najdiOkno('Vybrať priečinok s eFaktúrami'); }
      over(okno, 'the sorted copy asks for the target folder');
      execFileSync(pis, [...(okno ? ['!' + okno.id] : []), ciel + '/', '{Return}', '{Return}']);
      let sprava = null;
      for (let i = 0; i < 200 && !sprava; i++) {
        await pockaj(100);
        sprava = await driver.executeScript(() => window.__sprava);
      }
      await driver.executeScript(() => { const z = document.querySelector('#modal .modal-zavri'); if (z) z.click(); });
      return { tlacidlo, sprava };
    };
    krok('triedenie');
    const prva = await triedenie();
    const skopirovane = fs.readdirSync(ciel, { recursive: true }).filter((f) => fs.statSync(path.join(ciel, f)).isFile()).sort();
    // The list holds seven entries from disk; the launch file given twice is one file, copied once.
    over(JSON.stringify(skopirovane) === JSON.stringify(['2026/2026-10/pri-starte.xml', '2026/2026-10/s-prilohou.xml', 'bez-datumu/bez-datumu/a.xml',
                                                         'bez-datumu/bez-datumu/aj-pri-starte.xml', 'bez-datumu/bez-datumu/b.xml', 'bez-datumu/bez-datumu/druhe-spustenie.xml']),
      'the sorted copy holds the files from disk in their year and month', skopirovane);
    over(prva.tlacidlo === 'Choose target folder' && prva.sprava === 'Copied: 6\nSkipped (already exist): 1', 'the first sorted copy copies each file once', prva);
    over(fs.readFileSync(path.join(ciel, '2026/2026-10/pri-starte.xml')).equals(fs.readFileSync(prvy)), 'a copy has the source bytes');
    const otvorene = fs.existsSync(xdg) ? fs.readFileSync(xdg, 'utf8') : '';
    over(otvorene.includes(ciel), 'the target folder is shown in the file manager', otvorene);
    const druha = await triedenie();
    over(druha.sprava === 'Copied: 0\nSkipped (already exist): 7', 'the same sorted copy again skips every file', druha);
  }
  // A drag of paths carried over the window and back is cancelled: a later drop of plain text
  // delivers nothing, least of all those paths.
  if (tahaj && fs.existsSync(tahaj) && hlavne) {
    krok('zruseny tah');
    const ciel = [hlavne.x + 400, hlavne.y + 300];
    await vPrehliadaci(`window.__pustene = []; await h.listen('pretiahnutie-suborov', (e) => window.__pustene.push(e.payload));`);
    execFileSync(tahaj, ['--zrus', String(ciel[0]), String(ciel[1]), druhy], { env, timeout: 30000 });
    execFileSync(tahaj, ['--text', String(ciel[0]), String(ciel[1]), 'obyčajný text'], { env, timeout: 30000 });
    await pockaj(1000);
    const poZruseni = await driver.executeScript(() => window.__pustene);
    over(poZruseni.length === 0, 'a cancelled drag of paths is not delivered by a later drop of text', poZruseni);
    if (pis && fs.existsSync(pis)) execFileSync(pis, [`@${ciel[0]},${ciel[1]}`]);
  }
  await panel('vyber_subory', 'Otvoriť eFaktúry');
  if (snimka && fs.existsSync(snimka)) {
    await pockaj(500);
    execFileSync(snimka, [path.join(vystup, 'obrazovka.png')]);
  }
} finally {
  await driver.quit().catch(() => {});
}

// The window's shortcuts, on a window of its own (Ctrl+W ends it), and its size kept for the next run.
if (pis && fs.existsSync(pis)) {
  const pdf2 = path.join(vystup, 'tlac-skratkou.pdf');
  const env2 = { ...env, KVADREL_TLAC_DO_SUBORU: pdf2 };
  const s = await relacia(kvadrel, [prvy], env2);
  const stlac = (...k) => execFileSync(pis, ['@400,300', ...k]);
  const cakajNa = async (f, n = 50) => { for (let i = 0; i < n; i++) { const v = await f(); if (v) return v; await pockaj(100); } return null; };
  try {
    await s.driver.get('kvadrel://app/index.html');
    over(await cakajNa(() => s.driver.executeScript(() => !!document.querySelector('.papier'))), 'the launch file opens its detail');
    const okno = najdiOkno('Kvadrel');
    over(okno && okno.sirka === 1280 && okno.vyska === 840, 'a first run opens the default size', okno);
    krok('Ctrl+P');
    stlac('{Control+p}');
    over(await cakajNa(() => fs.existsSync(pdf2) && fs.readFileSync(pdf2).includes('%%EOF'), 100), 'Ctrl+P prints the shown document');
    krok('Ctrl+F');
    stlac('{Control+f}');
    over(await cakajNa(() => s.driver.executeScript(() => document.activeElement && document.activeElement.id === 'f-text')),
      'Ctrl+F puts the focus into the search box');
    for (const [klavesy, titul] of [['{Control+o}', 'Otvoriť eFaktúry'], ['{Control+Shift+o}', 'Vybrať priečinok s eFaktúrami']]) {
      krok(klavesy);
      stlac(klavesy);
      over(await cakajNa(() => najdiOkno(titul)), `${klavesy} opens the panel "${titul}"`);
      stlac('{Escape}');
      await cakajNa(() => !najdiOkno(titul));
    }
    // Full screen is the window manager's to grant: checked only where one runs.
    let spravca = '';
    try { spravca = execFileSync('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString(); } catch { /* none */ }
    if (spravca.includes('window id')) {
      krok('F11');
      stlac('{F11}');
      const cela = await cakajNa(() => { const o = najdiOkno('Kvadrel'); return o && o.sirka === 1400 && o.vyska === 1000 ? o : null; });
      over(cela, 'F11 fills the screen', najdiOkno('Kvadrel'));
      stlac('{F11}');
      over(await cakajNa(() => { const o = najdiOkno('Kvadrel'); return o && o.sirka === 1280; }), 'F11 again leaves full screen', najdiOkno('Kvadrel'));
    } else {
      krok('F11 not checked: no window manager');
    }
    await s.driver.manage().window().setRect({ width: 1100, height: 760 });
    await pockaj(300);
    krok('Ctrl+W');
    stlac('{Control+w}');
    over(await cakajNa(() => !najdiOkno('Kvadrel')), 'Ctrl+W closes the window');
  } finally {
    await s.driver.quit().catch(() => {});
  }
  const ini = path.join(process.env.XDG_CONFIG_HOME || path.join(process.env.HOME, '.config'), 'kvadrel', 'okno.ini');
  const ulozene = fs.existsSync(ini) ? fs.readFileSync(ini, 'utf8') : '';
  over(ulozene.includes('sirka=1100') && ulozene.includes('vyska=760'), 'the closed window keeps its size', ulozene);
  const t = await relacia(kvadrel, [], env2);
  try {
    await t.driver.get('kvadrel://app/index.html');
    const okno = await cakajNa(() => najdiOkno('Kvadrel'));
    over(okno && okno.sirka === 1100 && okno.vyska === 760, 'the next run opens at the kept size', okno);
    krok('Ctrl+Q');
    stlac('{Control+q}');
    over(await cakajNa(() => !najdiOkno('Kvadrel')), 'Ctrl+Q closes the window');
  } finally {
    await t.driver.quit().catch(() => {});
  }
}
koniec('window tests');
