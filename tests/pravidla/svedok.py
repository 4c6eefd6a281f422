#!/usr/bin/env python3
"""Witness for the second level of checks: the official EN 16931 XSLT (UBL or CII), run by Saxon-HE
in one JVM over a whole folder of the public corpus, against `kvadrel check --rules en16931 --json`
on the same files; per file the sets of fatal rule ids must be equal. Only files whose document
element is the stylesheet's syntax are compared (the CII folder also holds ZUGFeRD 1.0, which
predates the rules and which neither side judges).

Usage: svedok.py KVADREL CORPUS_DIR XSLT|SCHEMA.sch [--report] [--warnings] [--mutations N] [--rules peppol]
A Schematron file is first turned into a stylesheet by sch_xslt.py (no compiled stylesheet of the
Peppol rules is published); with --rules peppol only the findings of the Peppol set are compared.
With --warnings the warnings are compared too. With --mutations N each file also yields N altered
copies (seeded, so every run makes the same): elements dropped, doubled or moved, attributes added,
numbers garbled; they reach many rules the valid files never break. A file on which the stylesheet stops with
a dynamic error has no official verdict and is left out.
Exit 0 when every file agrees (or, with --report, always); 77 (skipped) without java or Saxon."""
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SAXON = '/usr/share/java/Saxon-HE.jar'
SVRL = '{http://purl.oclc.org/dsdl/svrl}'
KORENE = {
    'ubl': {'{urn:oasis:names:specification:ubl:schema:xsd:Invoice-2}Invoice',
            '{urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2}CreditNote'},
    'cii': {'{urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100}CrossIndustryInvoice'},
}


def koren(cesta):
    """The document element's name, None when the file is not well-formed."""
    try:
        for _, e in ET.iterparse(cesta, events=('start',)):
            return e.tag
    except ET.ParseError:
        return None


def zmen(text, nahoda):
    """One altered copy of an invoice: a few elements of the `ram` namespace dropped, doubled, given
    attributes or moved below another element, or some numbers garbled."""
    for _ in range(nahoda.randint(1, 6)):
        znacky = [m for m in re.finditer(r'<ram:([A-Za-z]+)>', text)]
        if not znacky:
            break
        m = nahoda.choice(znacky)
        koniec = text.find(f'</ram:{m.group(1)}>', m.start())
        if koniec < 0:
            continue
        koniec += len(f'</ram:{m.group(1)}>')
        cast = text[m.start():koniec]
        druh = nahoda.randint(0, 4)
        if druh == 0:
            text = text[:m.start()] + text[koniec:]
        elif druh == 1:
            text = text[:m.start()] + cast + cast + text[koniec:]
        elif druh == 2:
            text = text[:m.start()] + cast.replace('>', ' schemeID="X" format="102">', 1) + text[koniec:]
        elif druh == 3:  # moved below another element
            ciel = nahoda.choice(znacky)
            if m.start() <= ciel.start() < koniec:
                continue
            bez = text[:m.start()] + text[koniec:]
            kam = ciel.end() if ciel.start() < m.start() else ciel.end() - len(cast)
            text = bez[:kam] + cast + bez[kam:]
        else:
            text = re.sub(r'>(-?[0-9.]+)<', lambda _: '>' + nahoda.choice(['', 'abc', '-0.005', '1e3', ' 7 ']) + '<',
                          text, count=3)
    return text


def main():
    kvadrel, korpus, xslt = sys.argv[1:4]
    len_report = '--report' in sys.argv
    varovania = '--warnings' in sys.argv
    zmien = int(sys.argv[sys.argv.index('--mutations') + 1]) if '--mutations' in sys.argv else 0
    sada = sys.argv[sys.argv.index('--rules') + 1] if '--rules' in sys.argv else 'en16931'
    if not shutil.which('java') or not os.path.exists(SAXON) or not os.path.isdir(korpus) or not os.path.exists(xslt):
        print('skipped: no java, Saxon-HE, corpus or XSLT')
        return 77
    syntax = 'cii' if 'CII' in os.path.basename(xslt) else 'ubl'
    subory, mimo = [], 0
    for priecinok, _, mena in os.walk(korpus):
        for m in sorted(mena):
            if m.lower().endswith('.xml'):
                cesta = os.path.join(priecinok, m)
                if koren(cesta) in KORENE[syntax]:
                    subory.append(cesta)
                else:
                    mimo += 1
    subory.sort()
    with tempfile.TemporaryDirectory() as tmp:
        vstup, vystup = os.path.join(tmp, 'in'), os.path.join(tmp, 'out')
        os.makedirs(vstup)
        os.makedirs(vystup)
        mapa = {}
        if xslt.endswith('.sch'):
            skompilovane = os.path.join(tmp, 'pravidla.xslt')
            with open(skompilovane, 'w', encoding='utf-8') as f:
                subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'sch_xslt.py'), xslt],
                               check=True, stdout=f)
            xslt = skompilovane
        nahoda = random.Random(16931)
        for i, s in enumerate(subory):
            meno = f'{i:04d}.xml'
            shutil.copyfile(s, os.path.join(vstup, meno))
            mapa[meno] = os.path.relpath(s, korpus)
            if zmien:
                with open(s, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                for k in range(zmien):
                    meno = f'{i:04d}-{k:02d}.xml'
                    with open(os.path.join(vstup, meno), 'w', encoding='utf-8') as f:
                        f.write(zmen(text, nahoda))
                    mapa[meno] = f'{os.path.relpath(s, korpus)} (altered copy {k + 1})'
        subprocess.run(['java', '-cp', SAXON, 'net.sf.saxon.Transform', f'-s:{vstup}', f'-xsl:{xslt}', f'-o:{vystup}'],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        oficialne, zlyhane = {}, 0
        for meno in mapa:
            cesta = os.path.join(vystup, meno)
            if not os.path.exists(cesta) or os.path.getsize(cesta) == 0:
                # The file is not well-formed, or the stylesheet stopped on it with a dynamic error
                # (XPath 2.0 refuses, say, two values where the rule reads one): no official verdict.
                zlyhane += 1
                continue
            try:
                svrl = ET.parse(cesta).getroot()
            except ET.ParseError:  # cut off where the stylesheet stopped
                zlyhane += 1
                continue
            oficialne[meno] = {f.get('id') for f in svrl.iter(SVRL + 'failed-assert')
                               if f.get('flag', 'fatal') == 'fatal' or varovania}
        out = subprocess.run([kvadrel, 'check', '--rules', sada, '--json', '--no-attachment-data', vstup],
                             capture_output=True, text=True)
        nase = {}
        for z in json.loads(out.stdout):
            meno = z['zdroj']['nazov']
            if 'pravidla' not in z:
                continue
            nase[meno] = {u['kod'] for u in z.get('upozornenia', [])
                          if u.get('sada') and (sada != 'peppol' or u['sada'] == 'peppol')
                          and (u['uroven'] == 'chyba' or varovania)}
    rovnake, spolu, rozdiely = 0, 0, []
    for meno in sorted(oficialne):
        spolu += 1
        o, n = oficialne[meno], nase.get(meno)
        if n is not None and o == n:
            rovnake += 1
        else:
            rozdiely.append((mapa[meno], sorted(o), None if n is None else sorted(n)))
    print(f'{korpus}: {"all" if varovania else "fatal"} verdicts equal to the official ones: {rovnake} of {spolu} files'
          f' ({mimo} files of another kind left out, {zlyhane} without an official verdict)')
    for cesta, o, n in rozdiely:
        if n is None:
            print(f'  {cesta}: official {o}, ours: not judged')
        else:
            print(f'  {cesta}: only official {sorted(set(o) - set(n))}, only ours {sorted(set(n) - set(o))}')
    return 0 if len_report or not rozdiely else 1


sys.exit(main())
