#!/usr/bin/env python3
"""Witness for the second level of checks: the official EN 16931 XSLT, run by Saxon-HE in one JVM
over a whole folder of the public corpus, against `kvadrel check --rules en16931 --json` on the same
files; per file the sets of fatal rule ids must be equal.

Usage: svedok.py KVADREL CORPUS_DIR XSLT [--report]
Exit 0 when every file agrees (or, with --report, always); 77 (skipped) without java or Saxon."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SAXON = '/usr/share/java/Saxon-HE.jar'
SVRL = '{http://purl.oclc.org/dsdl/svrl}'


def main():
    kvadrel, korpus, xslt = sys.argv[1:4]
    len_report = '--report' in sys.argv
    if not shutil.which('java') or not os.path.exists(SAXON) or not os.path.isdir(korpus) or not os.path.exists(xslt):
        print('skipped: no java, Saxon-HE, corpus or XSLT')
        return 77
    subory = []
    for koren, _, mena in os.walk(korpus):
        for m in sorted(mena):
            if m.lower().endswith('.xml'):
                subory.append(os.path.join(koren, m))
    subory.sort()
    with tempfile.TemporaryDirectory() as tmp:
        vstup, vystup = os.path.join(tmp, 'in'), os.path.join(tmp, 'out')
        os.makedirs(vstup)
        os.makedirs(vystup)
        mapa = {}
        for i, s in enumerate(subory):
            meno = f'{i:04d}.xml'
            shutil.copyfile(s, os.path.join(vstup, meno))
            mapa[meno] = os.path.relpath(s, korpus)
        subprocess.run(['java', '-cp', SAXON, 'net.sf.saxon.Transform', f'-s:{vstup}', f'-xsl:{xslt}', f'-o:{vystup}'],
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        oficialne = {}
        for meno in mapa:
            cesta = os.path.join(vystup, meno)
            if not os.path.exists(cesta):
                continue  # the stylesheet does not apply (not this syntax) or the file is not well-formed
            ids = set()
            for f in ET.parse(cesta).getroot().iter(SVRL + 'failed-assert'):
                if f.get('flag', 'fatal') == 'fatal':
                    ids.add(f.get('id'))
            oficialne[meno] = ids
        out = subprocess.run([kvadrel, 'check', '--rules', 'en16931', '--json', '--no-attachment-data', vstup],
                             capture_output=True, text=True)
        nase = {}
        for z in json.loads(out.stdout):
            meno = z['zdroj']['nazov']
            if 'pravidla' not in z:
                continue
            nase[meno] = {u['kod'] for u in z.get('upozornenia', []) if u.get('sada') and u['uroven'] == 'chyba'}
    rovnake, spolu, rozdiely = 0, 0, []
    for meno in sorted(oficialne):
        spolu += 1
        o, n = oficialne[meno], nase.get(meno)
        if n is not None and o == n:
            rovnake += 1
        else:
            rozdiely.append((mapa[meno], sorted(o), None if n is None else sorted(n)))
    print(f'{korpus}: fatal verdicts equal to the official ones: {rovnake} of {spolu} files')
    for cesta, o, n in rozdiely:
        if n is None:
            print(f'  {cesta}: official {o}, ours: not judged')
        else:
            print(f'  {cesta}: only official {sorted(set(o) - set(n))}, only ours {sorted(set(n) - set(o))}')
    return 0 if len_report or not rozdiely else 1


sys.exit(main())
