#!/usr/bin/env bash
# The command line's exit codes and outputs, run against the built binary.
set -u
kvadrel="$1"
fixtures="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chyby=0
ocakavaj() {  # expected-exit-code description command...
  local ocak=$1 popis=$2
  shift 2
  "$@" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  if [ "$rc" -ne "$ocak" ]; then
    echo "FAIL: $popis: exit $rc, expected $ocak"; cat "$tmp/err"; chyby=$((chyby + 1))
  fi
}
ocakavaj 0 "sample checks clean" "$kvadrel" check --lang sk
grep -q "Peppol BIS Billing 3.0 (UBL Invoice)" "$tmp/out" || { echo "FAIL: format label missing"; chyby=$((chyby + 1)); }
ocakavaj 2 "unknown command" "$kvadrel" bogus
ocakavaj 2 "unknown option" "$kvadrel" check --nope
ocakavaj 2 "option without value" "$kvadrel" render -o
ocakavaj 1 "no files found" "$kvadrel" check "$tmp/none"
printf '<a>' > "$tmp/broken.xml"
ocakavaj 1 "broken file" "$kvadrel" check "$tmp/broken.xml"
ocakavaj 3 "verify without index" "$kvadrel" verify "$fixtures/nusk"
ocakavaj 0 "qr of the sample" "$kvadrel" qr -o "$tmp/q.svg"
grep -q '<svg' "$tmp/q.svg" || { echo "FAIL: no SVG written"; chyby=$((chyby + 1)); }
ocakavaj 1 "qr of a delivery note" "$kvadrel" qr "$fixtures/nusk/dodaci-list.xml" -o "$tmp/d.svg"
ocakavaj 0 "list with filters" "$kvadrel" list "$fixtures/pohoda" --filter druh=dobropis --sort cislo --json
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert len(d['zobrazene'])==1 and 'EUR' in d['sucty'], d['sucty']" "$tmp/out" \
  || { echo "FAIL: list --json"; chyby=$((chyby + 1)); }
ocakavaj 2 "list with a bad filter" "$kvadrel" list "$fixtures/pohoda" --filter farba=modra
ocakavaj 0 "overview" "$kvadrel" overview "$fixtures/pohoda" --by mesiac --json
ocakavaj 2 "overview without --by" "$kvadrel" overview "$fixtures/pohoda"
ocakavaj 0 "directory" "$kvadrel" directory "$fixtures/pohoda" --suppliers --json
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert len(d[0])==25 and isinstance(d[0]['PocetFaktur'], int)" "$tmp/out" \
  || { echo "FAIL: directory --json"; chyby=$((chyby + 1)); }
ocakavaj 0 "export xlsx" "$kvadrel" export "$fixtures/pohoda" -o "$tmp/d.xlsx"
python3 - "$tmp/d.xlsx" <<'PY' || { echo "FAIL: xlsx"; chyby=$((chyby + 1)); }
import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
ns = {"s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
rows = ET.fromstring(z.read("xl/worksheets/sheet1.xml")).findall(".//s:row", ns)
assert len(rows) == 5, len(rows)  # header, three invoices and the pack without invoices
first = [t.text for t in rows[0].iter("{%s}t" % ns["s"])]
assert first[0] == "Subor" and first[-1] == "Neporusenost" and len(first) == 29, first
PY
ocakavaj 0 "export csv windows-1250" "$kvadrel" export "$fixtures/pohoda" -o "$tmp/d.csv" --win1250 --lang sk
python3 -c "import sys; t=open(sys.argv[1],'rb').read().decode('cp1250'); assert t.startswith('Subor;Typ;') and 'Faktúra' in t and t.endswith('\r\n')" "$tmp/d.csv" \
  || { echo "FAIL: csv"; chyby=$((chyby + 1)); }
ocakavaj 0 "export csv with an upper-case ending" "$kvadrel" export "$fixtures/pohoda" -o "$tmp/D.CSV"
grep -q "4 entries written" "$tmp/err" || { echo "FAIL: csv count"; cat "$tmp/err"; chyby=$((chyby + 1)); }
ocakavaj 0 "export MK Soft" "$kvadrel" export "$fixtures/pohoda" -o "$tmp/m.xml"
grep -q "3 documents written" "$tmp/err" || { echo "FAIL: MK Soft count"; cat "$tmp/err"; chyby=$((chyby + 1)); }
ocakavaj 0 "export MK Soft directory" "$kvadrel" export "$fixtures/pohoda" -o "$tmp/a.xml" --directory --suppliers
grep -Eq "^kvadrel export: [0-9]+ companies written" "$tmp/err" || { echo "FAIL: directory count"; cat "$tmp/err"; chyby=$((chyby + 1)); }
python3 -c "import sys, xml.etree.ElementTree as ET; r=ET.parse(sys.argv[1]).getroot(); assert len(r.findall('faktura'))==3; a=ET.parse(sys.argv[2]).getroot(); assert len(a.find('firmy'))>=2" "$tmp/m.xml" "$tmp/a.xml" \
  || { echo "FAIL: MK Soft"; chyby=$((chyby + 1)); }
ocakavaj 2 "export without a known ending" "$kvadrel" export "$fixtures/pohoda" -o "$tmp/x.txt"
ocakavaj 0 "sorted copy" "$kvadrel" sort "$fixtures/nusk" --to "$tmp/triedene" --scheme typRokMesiac --lang en
[ -f "$tmp/triedene/faktury/2026/2026-10/faktura.xml" ] && [ -f "$tmp/triedene/dodacie-listy/2026/2026-02/dodaci-list.xml" ] \
  || { echo "FAIL: sorted paths"; find "$tmp/triedene"; chyby=$((chyby + 1)); }
ocakavaj 0 "sorted copy again" "$kvadrel" sort "$fixtures/nusk" --to "$tmp/triedene" --scheme typRokMesiac --lang en
grep -q "Skipped (already exist): 2" "$tmp/out" || { echo "FAIL: second run not skipped"; cat "$tmp/out"; chyby=$((chyby + 1)); }
ocakavaj 0 "sorted copy as ZIP" "$kvadrel" sort "$fixtures/nusk" --zip "$tmp/t.zip"
python3 -c "import sys, zipfile; n=sorted(zipfile.ZipFile(sys.argv[1]).namelist()); assert n==['2026/2026-02/dodaci-list.xml','2026/2026-10/faktura.xml'], n" "$tmp/t.zip" \
  || { echo "FAIL: sorted ZIP"; chyby=$((chyby + 1)); }
# A pack of three invoices is one file: stored once with its own bytes; a different file with the same
# name and date takes the next free name.
mkdir -p "$tmp/dva/a" "$tmp/dva/b"
cp "$fixtures/nusk/faktura.xml" "$tmp/dva/a/"
sed 's/<\/FORM>/<!-- ina kopia --><\/FORM>/' "$fixtures/nusk/faktura.xml" > "$tmp/dva/b/faktura.xml"
ocakavaj 0 "sorted ZIP of a pack" "$kvadrel" sort "$fixtures/pohoda" "$tmp/dva" --zip "$tmp/p.zip" --lang en
grep -q "^Copied: 4$" "$tmp/out" && grep -q "^Skipped (already exist): 2$" "$tmp/out" \
  || { echo "FAIL: sorted ZIP counts"; cat "$tmp/out"; chyby=$((chyby + 1)); }
python3 - "$tmp/p.zip" "$fixtures/pohoda/balik-3-faktury-cp1250.xml" <<'PY' || { echo "FAIL: sorted ZIP of a pack"; chyby=$((chyby + 1)); }
import os, sys, time, zipfile
z = zipfile.ZipFile(sys.argv[1])
n = sorted(z.namelist())
assert n == ['2026/2026-03/balik-3-faktury-cp1250.xml', '2026/2026-10/faktura (2).xml', '2026/2026-10/faktura.xml',
             'bez-datumu/bez-datumu/balik-bez-faktur.xml'], n
i = z.getinfo('2026/2026-03/balik-3-faktury-cp1250.xml')
assert z.read(i) == open(sys.argv[2], 'rb').read()
assert abs(time.mktime(i.date_time + (0, 0, -1)) - os.path.getmtime(sys.argv[2])) <= 2, i.date_time
PY
ocakavaj 2 "sort without a target" "$kvadrel" sort "$fixtures/nusk"
ocakavaj 0 "pdf of the sample" "$kvadrel" pdf -o "$tmp/u.pdf"
head -c 5 "$tmp/u.pdf" | grep -q '%PDF-' || { echo "FAIL: not a PDF"; chyby=$((chyby + 1)); }
ocakavaj 0 "pdfs into folders" "$kvadrel" pdf "$fixtures/pohoda" --to "$tmp/pdf" --scheme rokMesiac
[ "$(find "$tmp/pdf" -name '*.pdf' | wc -l)" -eq 3 ] || { echo "FAIL: three PDFs expected"; find "$tmp/pdf"; chyby=$((chyby + 1)); }
ocakavaj 2 "pdf without a target" "$kvadrel" pdf
# Our PDF opens again as the invoice, the PDF itself among the attachments of the detail view.
ocakavaj 0 "check of our own pdf" "$kvadrel" check --json "$tmp/u.pdf"
grep -q '"vlozeny": *"ukazka' "$tmp/out" || { echo "FAIL: PDF not read as its XML"; cat "$tmp/out"; chyby=$((chyby + 1)); }
ocakavaj 0 "render of our own pdf" "$kvadrel" render "$tmp/u.pdf" -o "$tmp/u.html"
grep -q 'u.pdf</span>.*data-akcia="priloha-otvor"' "$tmp/u.html" || { echo "FAIL: PDF not among the attachments"; chyby=$((chyby + 1)); }
printf 'not a pdf' > "$tmp/zly.pdf"
ocakavaj 1 "broken pdf" "$kvadrel" check "$tmp/zly.pdf" --lang en
grep -q "The PDF is damaged" "$tmp/out" || { echo "FAIL: broken PDF not reported"; cat "$tmp/out"; chyby=$((chyby + 1)); }
[ "$chyby" -eq 0 ] && echo "cli: all checks passed"
exit "$chyby"
