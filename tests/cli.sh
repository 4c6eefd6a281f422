#!/usr/bin/env bash
# The command line as a user meets it: every row runs one command and states its exit status and a
# fragment of its standard output and of its standard error ("" = not checked, "-" = must be empty).
set -u
kvadrel="$1"
fixtures="$2"
korpus="${3:-}"
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
export LC_ALL=C.UTF-8 LANG=C.UTF-8
unset LC_MESSAGES
chyby=0
zle() { echo "FAIL: $*"; chyby=$((chyby + 1)); }
obsahuje() {  # file fragment: "-" asks for an empty file
  if [ "$2" = "-" ]; then [ ! -s "$1" ]; else grep -qF -- "$2" "$1"; fi
}
# row EXIT STDOUT STDERR command... (standard input from $vstup when set)
row() {
  local ocak=$1 out=$2 err=$3
  shift 3
  "$@" <"${vstup:-/dev/null}" >"$tmp/out" 2>"$tmp/err"
  local rc=$?
  [ "$rc" -eq "$ocak" ] || { zle "$*: exit $rc, expected $ocak"; head -5 "$tmp/err"; }
  [ -z "$out" ] || obsahuje "$tmp/out" "$out" || zle "$*: stdout lacks '$out'"
  [ -z "$err" ] || obsahuje "$tmp/err" "$err" || { zle "$*: stderr lacks '$err'"; head -3 "$tmp/err"; }
}
# Runs a command with standard output ("out") or standard error ("err") on a terminal; the terminal's
# bytes go to $tmp/pty, the other stream to $tmp/ine.
na_terminali() {
  python3 - "$tmp" "$@" <<'PY'
import os, pty, subprocess, sys
tmp, kam, prikaz = sys.argv[1], sys.argv[2], sys.argv[3:]
m, s = pty.openpty()
ine = open(os.path.join(tmp, "ine"), "wb")
p = subprocess.Popen(prikaz, stdin=subprocess.DEVNULL, stdout=s if kam == "out" else ine, stderr=s if kam == "err" else ine)
os.close(s)
data = b""
while True:
    try:
        d = os.read(m, 65536)
    except OSError:
        break
    if not d:
        break
    data += d
open(os.path.join(tmp, "pty"), "wb").write(data)
sys.exit(p.wait())
PY
}
pohoda="$fixtures/pohoda"
nusk="$fixtures/nusk"

# Version and help: standard output, exit 0, in the chosen language.
row 0 "kvadrel 0.2.0" - "$kvadrel" --version
row 0 "kvadrel 0.2.0" - "$kvadrel" -V
row 0 "Commands:" - "$kvadrel" --help
row 0 "Príkazy:" - "$kvadrel" help --lang sk
row 0 "Usage: kvadrel list" - "$kvadrel" help list
row 0 "dobropis (Credit note)" - "$kvadrel" list --help --lang en
row 0 "dobropis (Dobropis)" - "$kvadrel" list -h --lang sk
row 0 "typRokMesiac" - "$kvadrel" sort --help
row 0 "values: plocho, rokMesiac, firma" - "$kvadrel" pdf --help
row 0 "values: cislo, datum, odberatel" - "$kvadrel" export --help
row 0 "Example:" - "$kvadrel" overview --help
row 0 "Možnosti:" - env LC_ALL=sk_SK.UTF-8 "$kvadrel" check --help
for prikaz in check verify list overview directory export sort pdf qr render anonymize completion help; do
  for jazyk in sk en; do
    "$kvadrel" "$prikaz" --help --lang "$jazyk" >"$tmp/pomoc" 2>&1 || zle "$prikaz --help --lang $jazyk failed"
    ! grep -q '??' "$tmp/pomoc" || zle "$prikaz --help --lang $jazyk: a text is missing: $(grep -o '??[^?]*??' "$tmp/pomoc")"
  done
done

# Usage errors: exit 2, the message on standard error names the option and what it accepts.
# Without a subcommand the window opens; with no display that fails with the start-up error, in the
# chosen language (--lang, else the locale), naming what works without a window.
row 1 - "error starting the application: cannot open the display" env -u DISPLAY -u WAYLAND_DISPLAY "$kvadrel"
row 1 - "“kvadrel --help” lists the commands and “kvadrel serve”" env -u DISPLAY -u WAYLAND_DISPLAY "$kvadrel" open "$nusk/faktura.xml"
row 1 - "chyba pri spúšťaní appky: nedá sa otvoriť displej" env -u DISPLAY -u WAYLAND_DISPLAY "$kvadrel" --lang sk
row 1 - "„kvadrel serve“ otvorí aplikáciu v prehliadači" env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL LANG=sk_SK.UTF-8 "$kvadrel" "$nusk/faktura.xml"
row 1 - "cannot open the display" env -u DISPLAY -u WAYLAND_DISPLAY LC_ALL=sk_SK.UTF-8 "$kvadrel" --lang en "$nusk/faktura.xml"
row 2 - "--lang: unknown value 'de'" env -u DISPLAY -u WAYLAND_DISPLAY "$kvadrel" --lang de
row 0 "kvadrel [open]" - "$kvadrel" --help
row 2 - "unknown command 'bogus'" "$kvadrel" bogus
row 2 - "neznámy príkaz „bogus“" "$kvadrel" bogus --lang sk
row 2 - "neznáma možnosť „--nope“" env LC_ALL=sk_SK.UTF-8 "$kvadrel" check --nope
row 2 - "unknown option '--nope'" "$kvadrel" check --nope
row 2 - "option --output needs a value" "$kvadrel" render -o
row 2 - "option --json takes no value" "$kvadrel" check --json=yes
row 2 - "--lang: unknown value 'de'; accepted values: sk, en" "$kvadrel" check --lang de
row 2 - "--theme: unknown value 'pink'; accepted values: light, dark" "$kvadrel" render --theme pink
row 2 - "--scheme: unknown value 'podlaNalady'" "$kvadrel" sort "$nusk" --to "$tmp/x" --scheme podlaNalady
row 2 - "--sort: unknown value 'farba'; accepted values: cislo, datum" "$kvadrel" list "$pohoda" --sort=farba
row 2 - "--by: unknown value 'den'; accepted values: rok, mesiac, firma" "$kvadrel" overview "$pohoda" --by den
row 2 - "--by rok|mesiac|firma is required" "$kvadrel" overview "$pohoda"
row 2 - "--filter: unknown field 'farba'; fields: text, rok" "$kvadrel" list "$pohoda" --filter farba=modra
row 2 - "--filter takes FIELD=VALUE, not 'druh'" "$kvadrel" list "$pohoda" --filter druh
row 2 - "--filter rok: the value 'abc' is not accepted; accepted: issue year: YYYY" "$kvadrel" list "$pohoda" --filter rok=abc
row 2 - "--filter druh: the value 'paragon' is not accepted; accepted: faktura, dobropis" "$kvadrel" list "$pohoda" --filter druh=paragon
row 2 - "--filter sumaOd: the value 'veľa'" "$kvadrel" list "$pohoda" --filter sumaOd=veľa
row 2 - "--filter mesiac" "$kvadrel" list "$pohoda" --filter mesiac=2026-13
for datum in 2021-02-30 32.1.2021 2021/01/01 1.1.21 29.2.2023 "" 2021-1-1; do
  row 2 - "--filter od: the value '$datum'" "$kvadrel" list "$pohoda" --filter "od=$datum"
done
row 2 - "hodnota „abc“ nie je prijatá" "$kvadrel" list "$pohoda" --filter rok=abc --lang sk
row 2 - "--scheme applies to --to only" "$kvadrel" pdf "$pohoda" -o "$tmp/x.pdf" --scheme firma
row 2 - "cannot tell the format from '-'" "$kvadrel" export "$pohoda" -o -

# Accepted forms: --option=value, -o value, -ovalue, a value in any letter case, "--" ending the options.
row 0 "2026001" "" "$kvadrel" list "$pohoda" --lang=EN --sort=SDPH --asc --filter=od=1.3.2026 --filter do=2026-03-02
[ "$(cut -f1 "$tmp/out" | tr '\n' ' ')" = "Number 2026002 2026001 " ] || zle "date filters in both forms: $(cut -f1 "$tmp/out" | tr '\n' ' ')"
row 0 "2026003" "" "$kvadrel" list "$pohoda" -f druh=Dobropis
[ "$(wc -l <"$tmp/out")" -eq 2 ] || zle "druh by its shown form"
# A PDF named on the command line that carries no invoice says so on standard error; one found in a
# folder is counted.
if command -v qpdf >/dev/null; then
  mkdir -p "$tmp/skeny"
  qpdf --empty "$tmp/skeny/prazdny.pdf"
  qpdf --empty --add-attachment "$fixtures/../../README.md" -- --add-attachment "$fixtures/pohoda-export/odpoved-sklad.xml" -- "$tmp/skeny/prilohy.pdf"
  row 0 "2026001" "prazdny.pdf: No e-invoice inside: no embedded files." "$kvadrel" list "$tmp/skeny/prazdny.pdf" "$pohoda" --lang en
  row 0 "2026001" "prilohy.pdf: V PDF nie je e-faktúra: vložené súbory 2, žiadny nie je faktúra." "$kvadrel" list "$tmp/skeny/prilohy.pdf" "$pohoda" --lang sk
  row 0 "2026001" "PDF files without an e-invoice skipped: 2" "$kvadrel" list "$tmp/skeny" "$pohoda" --lang en
  row 0 "2026001" "Preskočené PDF súbory bez e-faktúry: 2" "$kvadrel" list "$tmp/skeny" "$pohoda" --lang sk
fi
# ZUGFeRD 1.0 has its own format code in the format filter; a POHODA export reads like a data pack.
row 0 "RE-2017-0815" "" "$kvadrel" list "$fixtures/zugferd1" "$fixtures/pohoda-export" -f format=zugferd1
row 0 "Format: ZUGFeRD 1.0 (EXTENDED)" "" "$kvadrel" check "$fixtures/zugferd1/extended-dobropis.xml" --lang en
[ -z "$korpus" ] || row 1 "holds no invoice" "" "$kvadrel" check "$korpus/pohoda/samples/spec/fixtures/empty_response_pack.xml" --lang en
# A Peppol envelope around a response: what its header says, and that it holds no invoice.
row 1 "holds no invoice or credit note but <ApplicationResponse>" "" "$kvadrel" check "$fixtures/peppol/sbdh-odpoved.xml" --lang en
row 1 "Odosielateľ (Peppol): 0245:2020123456" "" "$kvadrel" check "$fixtures/peppol/sbdh-odpoved.xml" --lang sk
row 1 '"prijemca": "0245:2021987654"' "" "$kvadrel" check "$fixtures/peppol/sbdh-odpoved.xml" --json
row 0 "2026003" "" "$kvadrel" list "$pohoda" -f "druh=credit note"
row 0 "" "" "$kvadrel" overview "$pohoda" -b mesiac --json
row 0 "" "Written: $tmp/q.svg" "$kvadrel" qr -o"$tmp/q.svg"
mkdir -p "$tmp/-divne"
cp "$nusk/faktura.xml" "$tmp/-divne/"
row 0 "FA-2026/17" "" "$kvadrel" list -- "$tmp/-divne"

# Without PATH only check, render and qr take the built-in sample; check says so on standard error.
row 0 "Peppol BIS Billing 3.0 (UBL Invoice)" "no PATH given: checking the built-in sample invoice" "$kvadrel" check
row 0 "" - "$kvadrel" check -q
row 0 "<!DOCTYPE html>" "" "$kvadrel" render
for prikaz in list overview directory verify "export -o $tmp/x.csv" "sort --to $tmp/t" "pdf --to $tmp/p" "pdf -o $tmp/x.pdf"; do
  # shellcheck disable=SC2086
  row 2 - "PATH is missing" "$kvadrel" $prikaz
done

# A path named on the command line that cannot be read: named on standard error, exit 5, the other
# paths still processed; with none left nothing is written.
row 5 - "/nonexistent.xml: cannot be read (No such file or directory)" "$kvadrel" list /nonexistent.xml
row 5 "FA-2026/17" "/nonexistent.xml: cannot be read" "$kvadrel" check "$nusk/faktura.xml" /nonexistent.xml
row 5 "FA-2026/17" "cannot be read" "$kvadrel" list "$nusk/faktura.xml" /nonexistent.xml
row 5 - "/nonexistent.xml: nedá sa čítať" "$kvadrel" export -o "$tmp/ne.csv" /nonexistent.xml --lang sk
[ ! -e "$tmp/ne.csv" ] || zle "export of an unreadable path wrote a file"
row 5 "" "Rows written: 1" "$kvadrel" export -o "$tmp/ano.csv" "$nusk/faktura.xml" /nonexistent.xml
row 5 "" "not a file or folder" "$kvadrel" check /dev/null
if [ "$(id -u)" != 0 ]; then
  cp "$nusk/faktura.xml" "$tmp/zamknuta.xml" && chmod 000 "$tmp/zamknuta.xml"
  row 5 - "zamknuta.xml: cannot be read (Permission denied)" "$kvadrel" list "$tmp/zamknuta.xml"
fi
# Findings give way to the unreadable path; a write failure does not.
row 5 "" "cannot be read" "$kvadrel" check "$pohoda" /nonexistent.xml --errors-only
row 4 "" "cannot be read" "$kvadrel" export -o /nonexistent-dir/x.csv "$nusk/faktura.xml" /nonexistent.xml

# Standard input as a document, a ZIP container or a broken file.
vstup="$nusk/faktura.xml" row 0 "stdin.xml" "" "$kvadrel" check -
vstup="$nusk/faktura.xml" row 0 "FA-2026/17" "" "$kvadrel" list -
python3 -c "import sys, zipfile; z=zipfile.ZipFile(sys.argv[1], 'w'); [z.write(f, f.split('/')[-1]) for f in sys.argv[2:]]" \
  "$tmp/v.zip" "$nusk/faktura.xml" "$nusk/dodaci-list.xml"
vstup="$tmp/v.zip" row 0 "DL-1" "" "$kvadrel" list - --sort cislo
printf '<a>' >"$tmp/broken.xml"
vstup="$tmp/broken.xml" row 1 '"chyba"' "" "$kvadrel" check --json -
vstup="$nusk/faktura.xml" row 0 "" - "$kvadrel" export - -o "$tmp/z.csv" -q
# A PDF and an ISDOCX on standard input are read as such, as from files.
"$kvadrel" pdf "$nusk/faktura.xml" -o "$tmp/stdin.pdf" -q
vstup="$tmp/stdin.pdf" row 0 '"vlozeny": "faktura.xml"' "" "$kvadrel" check --json -
python3 -c "import sys, zipfile; z=zipfile.ZipFile(sys.argv[1], 'w'); z.writestr('manifest.xml', '<manifest/>'); z.write(sys.argv[2], 'faktura.isdoc'); z.writestr('priloha.txt', 'x')" \
  "$tmp/v.isdocx" "$nusk/faktura.xml"
vstup="$tmp/v.isdocx" row 0 '"vlozeny": "faktura.isdoc"' "" "$kvadrel" check --json -
grep -q '"nazovSuboru": "priloha.txt"' "$tmp/out" || zle "ISDOCX on standard input: the attachment is missing"

# "-o -" writes to standard output; the same bytes as the file.
row 0 "" "" "$kvadrel" render "$nusk/faktura.xml" -o "$tmp/r.html"
row 0 "" - "$kvadrel" render "$nusk/faktura.xml" -o -
cmp -s "$tmp/out" "$tmp/r.html" || zle "render -o - differs from the file"
row 0 "" "" "$kvadrel" qr "$nusk/faktura.xml" -o "$tmp/q2.svg"
row 0 "<svg" - "$kvadrel" qr "$nusk/faktura.xml" -o -
cmp -s "$tmp/out" "$tmp/q2.svg" || zle "qr -o - differs from the file"
# The anonymised copy: the same document (same findings, exit status of check) without the parties'
# data, in the original's encoding; --amounts multiplies the amounts; -o is required.
row 0 "" "Written: $tmp/anon.xml" "$kvadrel" anonymize "$pohoda/balik-3-faktury-cp1250.xml" -o "$tmp/anon.xml"
head -c 60 "$tmp/anon.xml" | grep -q 'encoding="Windows-1250"' || zle "anonymize: the declaration changed"
! grep -q '12345679\|SK2020123456' "$tmp/anon.xml" || zle "anonymize: an identifier of the original remains"
"$kvadrel" check "$pohoda/balik-3-faktury-cp1250.xml" --json | grep -o '"kluc": "[^"]*"' >"$tmp/k1"
"$kvadrel" check "$tmp/anon.xml" --json | grep -o '"kluc": "[^"]*"' >"$tmp/k2"
cmp -s "$tmp/k1" "$tmp/k2" || zle "anonymize: the copy's findings differ"
row 0 "<CELKEMKUHRADE>369</CELKEMKUHRADE>" "Amounts multiplied by 3" "$kvadrel" anonymize "$nusk/faktura.xml" --amounts -o -
row 0 "<FORM>" - "$kvadrel" anonymize "$nusk/faktura.xml" -o - --quiet
row 2 - "-o FILE.xml is missing" "$kvadrel" anonymize "$nusk/faktura.xml"
row 1 - "no document found" "$kvadrel" anonymize "$pohoda/balik-bez-faktur.xml" -o "$tmp/nic.xml"
[ ! -e "$tmp/nic.xml" ] || zle "anonymize wrote a file for an entry without a document"
row 0 "Subor;Typ;" - "$kvadrel" export "$pohoda" -o - --format csv
row 0 "%PDF-" - "$kvadrel" pdf "$pohoda" --all -o -
[ "$(pdfinfo "$tmp/out" | awk '/^Pages:/ {print $2}')" = 3 ] || zle "pdf --all -o -: three pages expected"
row 0 "" - "$kvadrel" export "$pohoda" -o - --format xlsx
python3 -c "import sys, zipfile; assert zipfile.ZipFile(sys.argv[1]).testzip() is None" "$tmp/out" || zle "xlsx on standard output"
na_terminali out "$kvadrel" pdf "$pohoda" -o -
[ $? -eq 4 ] && grep -q "binary output is not written to a terminal" "$tmp/ine" && [ ! -s "$tmp/pty" ] || zle "pdf -o - on a terminal"

# Results on standard output; confirmations on standard error, in the language, counting what was written.
row 0 - "Rows written: 4 → $tmp/d.xlsx" "$kvadrel" export "$pohoda" -o "$tmp/d.xlsx"
python3 - "$tmp/d.xlsx" <<'PY' || zle "xlsx"
import sys, zipfile, xml.etree.ElementTree as ET
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
ns = {"s": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
rows = ET.fromstring(z.read("xl/worksheets/sheet1.xml")).findall(".//s:row", ns)
assert len(rows) == 5, len(rows)  # header, three invoices and the pack without invoices
first = [t.text for t in rows[0].iter("{%s}t" % ns["s"])]
assert first[0] == "Subor" and first[-1] == "Neporusenost" and len(first) == 29, first
PY
row 0 - "Zapísané riadky: 4" "$kvadrel" export "$pohoda" -o "$tmp/d.csv" --win1250 --lang sk
python3 -c "import sys; t=open(sys.argv[1],'rb').read().decode('cp1250'); assert t.startswith('Subor;Typ;') and 'Faktúra' in t and t.endswith('\r\n')" "$tmp/d.csv" \
  || zle "csv"
row 0 - "Rows written: 4" "$kvadrel" export "$pohoda" -o "$tmp/D.CSV" --lang en
row 0 - "Invoices written: 3" "$kvadrel" export "$pohoda" -o "$tmp/m.xml"
row 0 - "Companies written: " "$kvadrel" export "$pohoda" -o "$tmp/a.xml" --directory --suppliers
python3 -c "import sys, xml.etree.ElementTree as ET; r=ET.parse(sys.argv[1]).getroot(); assert len(r.findall('faktura'))==3; a=ET.parse(sys.argv[2]).getroot(); n=len(a.find('firmy')); assert n>=2; assert open(sys.argv[3]).read().count('Companies written: %d ' % n)==1" \
  "$tmp/m.xml" "$tmp/a.xml" "$tmp/err" || zle "MK Soft and the count of companies"
row 0 - - "$kvadrel" export "$pohoda" -o "$tmp/d.csv" --quiet
row 0 - "PDF written, documents: 1" "$kvadrel" pdf "$pohoda" -o "$tmp/u.pdf"
row 0 - "PDF written, documents: 3" "$kvadrel" pdf "$pohoda" -o "$tmp/u.pdf" --all
row 0 - "PDFs created: 3" "$kvadrel" pdf "$pohoda" --to "$tmp/pdf" --scheme rokMesiac
[ "$(find "$tmp/pdf" -name '*.pdf' | wc -l)" -eq 3 ] || zle "three PDFs expected"
row 0 - "Copied: 2" "$kvadrel" sort "$nusk" --to "$tmp/triedene" --scheme typRokMesiac
[ -f "$tmp/triedene/faktury/2026/2026-10/faktura.xml" ] && [ -f "$tmp/triedene/dodacie-listy/2026/2026-02/dodaci-list.xml" ] \
  || { zle "sorted paths"; find "$tmp/triedene"; }
row 0 - "Preskočené (už existujú): 2" "$kvadrel" sort "$nusk" --to "$tmp/triedene" --scheme typRokMesiac --lang sk
row 0 - "Files in the ZIP: 2" "$kvadrel" sort "$nusk" --zip "$tmp/t.zip"
python3 -c "import sys, zipfile; n=sorted(zipfile.ZipFile(sys.argv[1]).namelist()); assert n==['2026/2026-02/dodaci-list.xml','2026/2026-10/faktura.xml'], n" "$tmp/t.zip" \
  || zle "sorted ZIP"
# A pack of three invoices is one file: stored once with its own bytes; a different file with the same
# name and date takes the next free name.
mkdir -p "$tmp/dva/a" "$tmp/dva/b"
cp "$nusk/faktura.xml" "$tmp/dva/a/"
sed 's/<\/FORM>/<!-- ina kopia --><\/FORM>/' "$nusk/faktura.xml" > "$tmp/dva/b/faktura.xml"
row 0 - "Files in the ZIP: 4" "$kvadrel" sort "$pohoda" "$tmp/dva" --zip "$tmp/p.zip" --lang en
obsahuje "$tmp/err" "Skipped (already exist): 2" || zle "sorted ZIP of a pack: skipped count"
python3 - "$tmp/p.zip" "$pohoda/balik-3-faktury-cp1250.xml" <<'PY' || zle "sorted ZIP of a pack"
import os, sys, time, zipfile
z = zipfile.ZipFile(sys.argv[1])
n = sorted(z.namelist())
assert n == ['2026/2026-03/balik-3-faktury-cp1250.xml', '2026/2026-10/faktura (2).xml', '2026/2026-10/faktura.xml',
             'bez-datumu/bez-datumu/balik-bez-faktur.xml'], n
i = z.getinfo('2026/2026-03/balik-3-faktury-cp1250.xml')
assert z.read(i) == open(sys.argv[2], 'rb').read()
assert abs(time.mktime(i.date_time + (0, 0, -1)) - os.path.getmtime(sys.argv[2])) <= 2, i.date_time
PY
# Writing onto an input, into the working folder by an empty --to, or through a link planted in the
# target tree is refused; the input stays as it was.
cp "$nusk/faktura.xml" "$tmp/vstup.xml"
ln -s "$tmp/vstup.xml" "$tmp/odkaz.html"
for ciel in "$tmp/vstup.xml" "$tmp/odkaz.html"; do
  row 4 - "is one of the input files" "$kvadrel" render "$tmp/vstup.xml" -o "$ciel" --lang en
  cmp -s "$nusk/faktura.xml" "$tmp/vstup.xml" || zle "the input was overwritten"
done
mkdir -p "$tmp/prazdny"
(cd "$tmp/prazdny" && ! "$kvadrel" sort "$nusk" --to '' >/dev/null 2>&1) || zle "sort --to '' accepted"
[ -z "$(ls -A "$tmp/prazdny")" ] || zle "sort --to '' wrote into the working folder"
mkdir -p "$tmp/odkaz/ciel" "$tmp/odkaz/inde" && ln -s "$tmp/odkaz/inde" "$tmp/odkaz/ciel/2026"
row 4 - "symbolický odkaz" "$kvadrel" sort "$nusk" --to "$tmp/odkaz/ciel"
[ -z "$(ls -A "$tmp/odkaz/inde")" ] || zle "written through the link"
row 2 - "--to DIR or a file with --zip" "$kvadrel" sort "$nusk"
row 0 "" "" "$kvadrel" qr -o "$tmp/q.svg"
grep -q '<svg' "$tmp/q.svg" || zle "no SVG written"
row 1 - "no PAY by square code" "$kvadrel" qr "$nusk/dodaci-list.xml" -o "$tmp/d.svg"

# check: a summary after many entries; --errors-only; --texts; JSON without attachment data.
row 1 "Entries: 6 · documents: 5" "" "$kvadrel" check "$fixtures/pohoda" "$nusk"
obsahuje "$tmp/out" "Formats: pohoda 3 · nusk 2" && obsahuje "$tmp/out" "with errors: 3" || zle "check summary"
row 1 "nusk/dodaci-list.xml" "" "$kvadrel" check "$nusk" --errors-only
! grep -q "faktura.xml" "$tmp/out" || zle "--errors-only lists a clean entry"
row 1 "" "" "$kvadrel" check "$nusk/dodaci-list.xml" --json --texts --lang en
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); u=d[0]['upozornenia']; assert u and all(x['text'] and '{' not in x['text'] for x in u), u" "$tmp/out" \
  || zle "check --json --texts"
row 1 "" "" "$kvadrel" check "$nusk/dodaci-list.xml" --json
! grep -q '"text"' "$tmp/out" || zle "texts without --texts"
if [ -n "$korpus" ] && [ -f "$korpus/ubl/peppol-bis3/snippets/Snippet-cn.xml" ]; then
  s="$korpus/ubl/peppol-bis3/snippets/Snippet-cn.xml"
  row 0 '"data"' "" "$kvadrel" list "$s" --json
  row 0 '"mime"' "" "$kvadrel" list "$s" --json --no-attachment-data
  ! grep -q '"data"' "$tmp/out" || zle "list --json --no-attachment-data keeps Base64"
fi

# --rules: the second level of checks, by the official rule ids; JSON carries the set and the verdict,
# the export its column; without --rules the sample's findings are as before.
ukazka_chybna="$tmp/chybna.xml"
python3 - "$fixtures" "$ukazka_chybna" <<'PY'
import sys, glob
# The built-in sample with a wrong gross total (and amount due): breaks BR-CO-15.
src = open(glob.glob(sys.argv[1] + '/../../assets/ukazka-peppol-bis3.xml')[0], encoding='utf-8').read()
open(sys.argv[2], 'w', encoding='utf-8').write(src.replace('>1702.29<', '>10.00<'))
PY
row 1 "(BR-CO-15, EN 16931)" "" "$kvadrel" check "$ukazka_chybna" --rules en16931 --lang en
row 0 "" "" "$kvadrel" check --rules en16931 --json
python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert d[0]['pravidla']=={'sada':'en16931','prechadza':True}, d[0].get('pravidla')" "$tmp/out" \
  || zle "check --rules en16931 --json: verdict"
row 1 "" "" "$kvadrel" check "$ukazka_chybna" --rules PEPPOL --json
python3 -c "import json,sys; u=json.load(open(sys.argv[1]))[0]['upozornenia']; assert any(x.get('sada')=='en16931' and x['kod']=='BR-CO-15' and x['uroven']=='chyba' for x in u), u" "$tmp/out" \
  || zle "check --rules: findings with sada"
row 0 "" "" "$kvadrel" check --json
! grep -q '"sada"' "$tmp/out" || zle "rule findings without --rules"
row 2 "" "accepted values: en16931, peppol" "$kvadrel" check --rules xyz
row 0 "" "" "$kvadrel" export "$ukazka_chybna" -o - --format csv --rules en16931 --lang en
obsahuje "$tmp/out" "Pravidla" && obsahuje "$tmp/out" "EN 16931: does not pass" || zle "export --rules: verdict column"
row 0 "" "" "$kvadrel" list "$ukazka_chybna" --rules en16931 --filter stav=pravidla
! grep -q 2026045 "$tmp/out" || zle "list --filter stav=pravidla keeps a document that does not pass"

# list: a header and tab-separated rows in a pipe; aligned columns and totals on a terminal.
row 0 "" "" "$kvadrel" list "$pohoda" --lang en
[ "$(head -1 "$tmp/out")" = "$(printf 'Number\tIssued\tBuyer\tGross\tDue\tStatus')" ] || zle "list header in a pipe: $(head -1 "$tmp/out")"
! grep -q "Totals" "$tmp/out" || zle "totals in a pipe"
na_terminali out "$kvadrel" list "$pohoda" --lang en || zle "list on a terminal failed"
grep -q "^Number  .*  Issued      Buyer  " "$tmp/pty" && grep -q "Totals" "$tmp/pty" || { zle "list on a terminal"; cat "$tmp/pty"; }

# Progress on a terminal's standard error, erased at the end; never in a pipe or with --json.
na_terminali err "$kvadrel" check "$pohoda" "$nusk" --lang en
grep -q "Loading 4/4" "$tmp/pty" && grep -q $'\033\[K' "$tmp/pty" || zle "no progress on a terminal: $(cat -v "$tmp/pty")"
na_terminali err "$kvadrel" check "$pohoda" "$nusk" --json
! grep -q "Loading" "$tmp/pty" || zle "progress with --json"
row 1 "" - "$kvadrel" check "$pohoda" "$nusk"

# Exit statuses: render follows check; a failed write has its own status.
row 1 "<!DOCTYPE html>" "" "$kvadrel" render "$tmp/broken.xml"
row 0 "" "" "$kvadrel" render "$nusk/faktura.xml"
row 3 "" "no backup index" "$kvadrel" verify "$nusk"
row 5 "" "none: cannot be read" "$kvadrel" check "$tmp/none"
"$kvadrel" check "$pohoda" >/dev/full 2>"$tmp/err"
[ $? -eq 4 ] && grep -q "cannot write to standard output" "$tmp/err" || zle "check into a full disk"
"$kvadrel" render "$nusk/faktura.xml" -o - >/dev/full 2>"$tmp/err"
[ $? -eq 4 ] && grep -q "write failed" "$tmp/err" || zle "render -o - into a full disk"
row 4 - "write failed: $tmp/nie/je/tu.csv" "$kvadrel" export "$pohoda" -o "$tmp/nie/je/tu.csv"

# Atomic outputs: an interrupted write (file size limit) leaves the old file whole and no temporary file.
mkdir "$tmp/atom"
printf 'old' >"$tmp/atom/d.pdf"
( ulimit -f 4; trap '' XFSZ; "$kvadrel" pdf "$pohoda" --all -o "$tmp/atom/d.pdf" ) 2>"$tmp/err"
rc=$?
[ "$rc" -eq 4 ] || zle "interrupted write: exit $rc"
[ "$(cat "$tmp/atom/d.pdf")" = old ] || zle "interrupted write damaged the old file"
[ "$(ls -A "$tmp/atom")" = d.pdf ] || zle "interrupted write left: $(ls -A "$tmp/atom")"
{ ( ulimit -f 4; exec "$kvadrel" pdf "$pohoda" --all -o "$tmp/atom/d.pdf" ); } 2>/dev/null
[ "$(cat "$tmp/atom/d.pdf")" = old ] || zle "a killed write damaged the old file"
row 0 "" "" "$kvadrel" pdf "$pohoda" -o "$tmp/atom/d.pdf"
head -c 5 "$tmp/atom/d.pdf" | grep -q '%PDF-' || zle "overwriting the named output"

# Completion and man page come from the option table.
row 0 "complete -o filenames -F _kvadrel kvadrel" - "$kvadrel" completion bash
cp "$tmp/out" "$tmp/kvadrel.bash"
slova=$(bash -c 'source "$1"; COMP_WORDS=(kvadrel list --sort s); COMP_CWORD=3; _kvadrel; echo "${COMPREPLY[*]}"' _ "$tmp/kvadrel.bash")
[ "$slova" = "sDph splatnost subor" ] || zle "bash completion of --sort: '$slova'"
slova=$(bash -c 'source "$1"; COMP_WORDS=(kvadrel pdf --s); COMP_CWORD=2; _kvadrel; echo "${COMPREPLY[*]}"' _ "$tmp/kvadrel.bash")
[ "$slova" = "--scheme --sort" ] || zle "bash completion of pdf options: '$slova'"
# One row per case: the words as bash splits them (COMP_WORDBREAKS holds "=") and the replies,
# joined by "|", in the current folder $tmp/dopln; "" stands for an empty word.
mkdir -p "$tmp/dopln/moje faktury" "$tmp/dopln/archiv" && touch "$tmp/dopln/faktura a.xml"
while IFS=';' read -r slova ocakavane; do
  dostal=$(cd "$tmp/dopln" && bash -c 'source "$1"; shift; COMP_WORDS=("${@/#\"\"/}"); COMP_CWORD=$(($# - 1)); _kvadrel; IFS="|"; echo "${COMPREPLY[*]}"' _ "$tmp/kvadrel.bash" $slova)
  [ "$dostal" = "$ocakavane" ] || zle "bash completion of '$slova': '$dostal', expected '$ocakavane'"
done <<'RIADKY'
kvadrel check fak;faktura a.xml
kvadrel check moj;moje faktury
kvadrel completion "";bash|zsh
kvadrel help ex;export
kvadrel list --sort = s;sDph|splatnost|subor
kvadrel list --sort = "";cislo|datum|odberatel|sDph|naUhradu|bezDph|splatnost|subor
kvadrel list --filter druh = dob;dobropis
kvadrel list --filter st;stav=
kvadrel list --filter stav = "";chyby|ok|pravidla
kvadrel sort . --to a;archiv
kvadrel pdf . --scheme = r;rokMesiac
RIADKY
row 0 "bashcompinit" - "$kvadrel" completion zsh
row 2 - "bash or zsh" "$kvadrel" completion fish
row 0 ".SH EXIT STATUS" - "$kvadrel" help --man
# The page declares its encoding on its first line; in Slovak it is the Slovak page.
[ "$(head -1 "$tmp/out")" = '.\" -*- coding: UTF-8 -*-' ] || zle "man page: no encoding line: $(head -1 "$tmp/out")"
row 0 ".SH PRÍKAZY" - "$kvadrel" help --man --lang sk
grep -qF 'kvadrel \- prehliadač elektronických faktúr v XML' "$tmp/out" || zle "Slovak man page: no Slovak name line"
[ "$(head -1 "$tmp/out")" = '.\" -*- coding: UTF-8 -*-' ] || zle "Slovak man page: no encoding line"
if command -v man >/dev/null; then
  # man-db reads it as UTF-8 whatever the locale; on an ASCII terminal č is shown as c, not dropped.
  env LC_ALL=C.UTF-8 man -l "$tmp/out" 2>/dev/null | grep -q 'kvadrel - prehliadač elektronických' || zle "man loses č"
  env LC_ALL=C LANG=C man -l "$tmp/out" 2>/dev/null | grep -q 'kvadrel - prehliadac elektronickych' || zle "man under LANG=C loses č"
fi
for prikaz in check verify list overview directory export sort pdf qr render anonymize; do
  grep -q "^\.SS \"kvadrel $prikaz " "$tmp/out" || zle "man page lacks $prikaz"
done
if command -v groff >/dev/null; then
  groff -k -man -Tutf8 -ww "$tmp/out" >/dev/null 2>"$tmp/groff" && [ ! -s "$tmp/groff" ] || zle "man page warnings: $(head -3 "$tmp/groff")"
fi

# Our PDF opens again as the invoice, the PDF itself among the attachments of the detail view.
row 0 - "" "$kvadrel" pdf "$nusk/faktura.xml" -o "$tmp/u.pdf"
row 0 '"vlozeny"' "" "$kvadrel" check --json "$tmp/u.pdf"
grep -q '"vlozeny": *"faktura' "$tmp/out" || { zle "PDF not read as its XML"; head -20 "$tmp/out"; }
row 0 "" "" "$kvadrel" render "$tmp/u.pdf" -o "$tmp/u.html"
grep -q 'u.pdf</span>.*data-akcia="priloha-otvor"' "$tmp/u.html" || zle "PDF not among the attachments"
printf 'not a pdf' > "$tmp/zly.pdf"
row 1 "The PDF is damaged" "" "$kvadrel" check "$tmp/zly.pdf" --lang en

# Names carrying terminal control sequences (a file, a ZIP entry) are shown escaped in every text
# output, never as the bytes; JSON stays valid.
mkdir -p "$tmp/esc"
zly=$(printf 'a\033]2;PWNED\007\302\233b.xml')
cp "$nusk/faktura.xml" "$tmp/esc/$zly"
python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1], "w"); z.writestr(sys.argv[2], open(sys.argv[3], "rb").read())' \
  "$tmp/esc/z.zip" "$zly" "$nusk/faktura.xml"
for prikaz in list check "check --json" directory; do
  "$kvadrel" $prikaz "$tmp/esc" --lang en </dev/null >"$tmp/out" 2>"$tmp/err"
  if LC_ALL=C grep -q $'[\x1b\x07]\|\xc2\x9b' "$tmp/out" "$tmp/err"; then zle "$prikaz: control characters reach the terminal"; fi
done
row 0 'a\u001b]2;PWNED\u0007\u009bb.xml' "" "$kvadrel" check "$tmp/esc"
row 0 "" "" "$kvadrel" check --json "$tmp/esc"
python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$tmp/out" || zle "check --json is not JSON after escaping"

[ "$chyby" -eq 0 ] && echo "cli: all checks passed"
exit "$chyby"
