#!/usr/bin/env python3
"""Builds core/checks/pravidla/data.cpp from the official validation artefacts: every rule of the
EN 16931 (UBL and CII) and Peppol BIS 3.0 (UBL and CII) rule sets with its flag, short English message
and the syntaxes it is bound to (a rule is judged on CII when bound to it, `Pravidlo::naCii`), the
code lists of the code-list rules, the paths of the UBL elements that shall not be used and the CII
syntax rules that test only whether (or how often) a path occurs.

Usage: scripts/generuj_pravidla.py VALIDATION_DIR > core/checks/pravidla/data.cpp
The test `pravidla_data` runs it again and compares its output with the committed file."""
import re
import sys
import xml.etree.ElementTree as ET

S = '{http://purl.oclc.org/dsdl/schematron}'


def asserts(path):
    root = ET.parse(path).getroot()
    for rule in root.iter(S + 'rule'):
        for a in rule.iter(S + 'assert'):
            yield rule.get('context', ''), a


def sprava(a):
    t = ' '.join(''.join(a.itertext()).split())
    t = re.sub(r'^\[[^\]]*\]\s*-\s*', '', t)
    return t


def kontext_cii(k):
    """A CII rule context in the compact form syntax_cii.cpp reads: '/A/B' from the document root,
    '//A/B' anywhere, '//*Suffix' any element whose name ends so ('-Name' excludes one), alternatives
    joined by '|'. Unknown shapes stop the generator, so a new artefact cannot be misread."""
    alt = []
    for a in k.split('|'):
        a = ' '.join(a.split())
        m = re.fullmatch(r"//(?:ram:)?\*\[ends-with\(name\(\), '(\w+)'\)(?: and not \(self::ram:(\w+)\))?\]", a)
        if m:
            alt.append('//*' + m.group(1) + ('-' + m.group(2) if m.group(2) else ''))
            continue
        a = a.replace("[@format = '102']", '')
        a = re.sub(r'\b[a-z]+:', '', a)
        if not re.fullmatch(r'/{1,2}[A-Za-z]+(/[A-Za-z]+)*', a):
            raise SystemExit('unknown CII context: ' + k)
        alt.append(a)
    return '|'.join(alt)


def c(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    v = sys.argv[1]
    sady = [
        ('en16931', 'ubl', v + '/en16931/ubl/schematron/preprocessed/EN16931-UBL-validation-preprocessed.sch'),
        ('en16931', 'cii', v + '/en16931/cii/schematron/preprocessed/EN16931-CII-validation-preprocessed.sch'),
        ('peppol', 'ubl', v + '/peppol-bis3/rules/sch/PEPPOL-EN16931-UBL.sch'),
        ('peppol', 'cii', v + '/peppol-bis3/rules/sch/PEPPOL-EN16931-CII.sch'),
    ]
    pravidla = {}  # (sada, id) -> [flag, message, syntaxes]
    poradie = []
    kody = {}
    zakazane = []
    kontexty_cii = []  # every context of the CII syntax pattern, in rule order
    syntax_cii = []    # (id, context index, path, at most once)
    for sada, syntax, subor in sady:
        for kontext, a in asserts(subor):
            if sada == 'en16931' and syntax == 'cii' and a.get('id').startswith('CII-'):
                k = kontext_cii(kontext)
                if not kontexty_cii or kontexty_cii[-1] != k:
                    kontexty_cii.append(k)
                test = ' '.join(a.get('test', '').split())
                m = re.fullmatch(r"not\(\(?([A-Za-z:/@]+)\)?\)", test) or re.fullmatch(r"\(? ?count\(([A-Za-z:/@]+)\) ?<= ?1\)?", test)
                if m:
                    syntax_cii.append((a.get('id'), len(kontexty_cii) - 1, re.sub(r'\b[a-z]+:', '', m.group(1)), 'count(' in test))
            i = a.get('id')
            kluc = (sada, i)
            if kluc not in pravidla:
                pravidla[kluc] = [a.get('flag', 'fatal'), sprava(a), set()]
                poradie.append(kluc)
            pravidla[kluc][2].add(syntax)
            test = a.get('test', '')
            if sada == 'en16931' and syntax == 'cii' and (i.startswith('BR-CL-') or i == 'BR-CO-09') and i != 'BR-CL-24':
                for k, z in enumerate(re.findall(r"'( [^']+ )'", test)):
                    kody['CII/' + i if k == 0 else f'CII/{i}/{k + 1}'] = ' '.join(z.split())
            if sada == 'en16931' and syntax == 'ubl':
                zoznamy = re.findall(r"contains\(\s*'( [^']+ )'\s*,", test)
                if (i.startswith('BR-CL-') or i == 'BR-CO-09') and i not in kody:
                    # A rule with a second list (the credit-note codes of BR-CL-01) keeps it as "ID/2".
                    for k, z in enumerate(zoznamy):
                        kody[i if k == 0 else f'{i}/{k + 1}'] = ' '.join(z.split())
                m = re.fullmatch(r"not\(((?:\(cac:InvoiceLine\|cac:CreditNoteLine\)/)?(?://)?[A-Za-z:/@]+)\)", test.strip())
                if i.startswith('UBL-CR-') and m:
                    p = m.group(1).replace('(cac:InvoiceLine|cac:CreditNoteLine)', 'Line')
                    p = re.sub(r'\b[a-z]+:', '', p)
                    zakazane.append((i, p))
    # Peppol's restricted code lists ("PEPPOL/ISO4217" and the like), which both bindings judge with:
    # a list the CII binding words differently stops the generator.
    for syntax in ('UBL', 'CII'):
        for let in ET.parse(v + f'/peppol-bis3/rules/sch/PEPPOL-EN16931-{syntax}.sch').getroot().iter(S + 'let'):
            m = re.fullmatch(r"\s*tokenize\('([^']*)',\s*'\\s'\)\s*", let.get('value', ''))
            if m:
                kluc, zoznam = 'PEPPOL/' + let.get('name'), ' '.join(m.group(1).split())
                if syntax == 'CII' and kody.get(kluc, zoznam) != zoznam:
                    raise SystemExit('the Peppol bindings differ in the code list ' + let.get('name'))
                kody[kluc] = zoznam
    print('// Generated by scripts/generuj_pravidla.py from the official validation artefacts; do not edit.')
    print('// Every rule of the sets with its flag and short official message, the code lists of the')
    print('// code-list rules and the paths of the UBL elements that shall not be used.')
    print('#include "checks/pravidla/data.h"')
    print()
    print('namespace kvadrel::pravidla {')
    print()
    print('const std::span<const UdajPravidla> udajePravidiel() {')
    print('  static constexpr UdajPravidla k[] = {')
    for kluc in poradie:
        flag, msg, syn = pravidla[kluc]
        s = 3 if len(syn) == 2 else (1 if 'ubl' in syn else 2)
        print(f'    {{{c(kluc[1])}, {c(kluc[0])}, {"true" if flag == "fatal" else "false"}, {s}, {c(msg)}}},')
    print('  };')
    print('  return k;')
    print('}')
    print()
    print('const std::span<const ZoznamKodov> zoznamyKodov() {')
    print('  static constexpr ZoznamKodov k[] = {')
    for i in sorted(kody):
        print(f'    {{{c(i)}, {c(kody[i])}}},')
    print('  };')
    print('  return k;')
    print('}')
    print()
    print('const std::span<const ZakazanyPrvok> zakazanePrvky() {')
    print('  static constexpr ZakazanyPrvok k[] = {')
    for i, p in zakazane:
        print(f'    {{{c(i)}, {c(p)}}},')
    print('  };')
    print('  return k;')
    print('}')
    print()
    print('const std::span<const char* const> kontextyCii() {')
    print('  static constexpr const char* k[] = {')
    for k in kontexty_cii:
        print(f'    {c(k)},')
    print('  };')
    print('  return k;')
    print('}')
    print()
    print('const std::span<const SyntaxCii> cestyCii() {')
    print('  static constexpr SyntaxCii k[] = {')
    for i, k, p, raz in syntax_cii:
        print(f'    {{{c(i)}, {k}, {c(p)}, {"true" if raz else "false"}}},')
    print('  };')
    print('  return k;')
    print('}')
    print()
    print('}  // namespace kvadrel::pravidla')


main()
