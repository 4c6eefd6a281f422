#!/usr/bin/env python3
"""Witness for the anonymised copy: the official EN 16931 XSLT (UBL and CII), run by Saxon-HE, finds in
every anonymised copy of the public corpus the same broken rules (fatal and warning ids) as in its
original.

Usage: anonym_svedok.py KVADREL CORPUS_DIR VALIDATION_DIR
Exit 0 when every file agrees; 77 (skipped) without java, Saxon-HE, corpus or XSLT."""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SAXON = '/usr/share/java/Saxon-HE.jar'
SVRL = '{http://purl.oclc.org/dsdl/svrl}'


def porusene(priecinok, xslt, tmp, meno):
    """The broken rule ids of every file of the folder, by file name."""
    vystup = os.path.join(tmp, meno)
    os.makedirs(vystup)
    subprocess.run(['java', '-cp', SAXON, 'net.sf.saxon.Transform', f'-s:{priecinok}', f'-xsl:{xslt}', f'-o:{vystup}'],
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    r = {}
    for m in os.listdir(vystup):
        r[m] = sorted({f.get('id') for f in ET.parse(os.path.join(vystup, m)).getroot().iter(SVRL + 'failed-assert')})
    return r


def main():
    kvadrel, korpus, validacia = sys.argv[1:4]
    if not shutil.which('java') or not os.path.exists(SAXON) or not os.path.isdir(korpus):
        print('skipped: no java, Saxon-HE or corpus')
        return 77
    chyby, spolu = [], 0
    for syntax in ('ubl', 'cii'):
        xslt = os.path.join(validacia, 'en16931', syntax, 'xslt', f'EN16931-{syntax.upper()}-validation.xslt')
        if not os.path.exists(xslt):
            print(f'skipped: no {xslt}')
            return 77
        with tempfile.TemporaryDirectory() as tmp:
            povodne, kopie = os.path.join(tmp, 'povodne'), os.path.join(tmp, 'kopie')
            os.makedirs(povodne)
            os.makedirs(kopie)
            mapa = {}
            for koren, _, mena in os.walk(os.path.join(korpus, syntax)):
                for m in mena:
                    if not m.lower().endswith('.xml'):
                        continue
                    meno = f'{len(mapa):04d}.xml'
                    cesta = os.path.join(koren, m)
                    p = subprocess.run([kvadrel, 'anonymize', cesta, '-o', os.path.join(kopie, meno), '-q'],
                                       capture_output=True, text=True)
                    if p.returncode != 0:
                        continue  # no document in it
                    if p.stderr:
                        chyby.append(f'{cesta}: {p.stderr.strip()}')
                    shutil.copyfile(cesta, os.path.join(povodne, meno))
                    mapa[meno] = cesta
            a = porusene(povodne, xslt, tmp, 'a')
            b = porusene(kopie, xslt, tmp, 'b')
            for meno, cesta in sorted(mapa.items()):
                if meno not in a:
                    continue  # the stylesheet does not apply to it
                spolu += 1
                if a[meno] != b.get(meno):
                    chyby.append(f'{cesta}: original {a[meno]}, copy {b.get(meno)}')
    print(f'anonymised copies judged alike by the official EN 16931 XSLT: {spolu - len(chyby)} of {spolu}')
    for c in chyby:
        print('  ' + c)
    return 1 if chyby or spolu < 50 else 0


sys.exit(main())
