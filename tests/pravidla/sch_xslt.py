#!/usr/bin/env python3
"""Turns an ISO Schematron file (query binding xslt2) into an XSLT 2.0 stylesheet that writes the
SVRL failed asserts (id and flag) of a document, for the witness when no compiled stylesheet of the
rules is published. Each pattern is a mode over every element; a node is judged by the first rule of
the pattern whose context matches it (the rules' priorities fall in their order), as Schematron says.
Lets of the schema and of the patterns become global variables (their context is the document node),
lets of a rule local ones; the XSLT functions the schema declares are copied as they are.

Usage: sch_xslt.py SCHEMA.sch > SCHEMA.xslt"""
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import quoteattr

S = '{http://purl.oclc.org/dsdl/schematron}'


def main():
    cesta = sys.argv[1]
    text = open(cesta, encoding='utf-8').read()
    koren = ET.fromstring(text)
    menne = {n.get('prefix'): n.get('uri') for n in koren.iter(S + 'ns')}
    menne.setdefault('xs', 'http://www.w3.org/2001/XMLSchema')
    o = ['<?xml version="1.0" encoding="UTF-8"?>',
         '<xsl:stylesheet version="2.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"'
         ' xmlns:svrl="http://purl.oclc.org/dsdl/svrl"'
         + ''.join(f' xmlns:{p}={quoteattr(u)}' for p, u in menne.items())
         + f' exclude-result-prefixes="{" ".join(menne)}">',
         '<xsl:output method="xml" indent="yes"/>']
    for f in re.findall(r'<function\b.*?</function>', text, re.S):
        o.append(f)
    for let in koren.findall(S + 'let'):
        o.append(f'<xsl:variable name="{let.get("name")}" select={quoteattr(let.get("value"))}/>')
    vzory = koren.findall(S + 'pattern')
    for vzor in vzory:
        for let in vzor.findall(S + 'let'):
            o.append(f'<xsl:variable name="{let.get("name")}" select={quoteattr(let.get("value"))}/>')
    o.append('<xsl:template match="/"><svrl:schematron-output>')
    for i in range(len(vzory)):
        o.append(f'<xsl:apply-templates select="/" mode="M{i}"/>')
    o.append('</svrl:schematron-output></xsl:template>')
    for i, vzor in enumerate(vzory):
        pravidla = vzor.findall(S + 'rule')
        for k, pravidlo in enumerate(pravidla):
            o.append(f'<xsl:template match={quoteattr(pravidlo.get("context"))} priority="{1000 - k}" mode="M{i}">')
            for let in pravidlo.findall(S + 'let'):
                o.append(f'<xsl:variable name="{let.get("name")}" select={quoteattr(let.get("value"))}/>')
            for a in pravidlo.findall(S + 'assert'):
                o.append(f'<xsl:if test={quoteattr("not(" + a.get("test") + ")")}>'
                         f'<svrl:failed-assert id="{a.get("id")}" flag="{a.get("flag", "fatal")}"/></xsl:if>')
            o.append(f'<xsl:apply-templates select="*" mode="M{i}"/></xsl:template>')
        o.append(f'<xsl:template match="text()" priority="-1" mode="M{i}"/>')
        o.append(f'<xsl:template match="/|*" priority="-2" mode="M{i}"><xsl:apply-templates select="*" mode="M{i}"/></xsl:template>')
    o.append('</xsl:stylesheet>')
    print('\n'.join(o))


main()
