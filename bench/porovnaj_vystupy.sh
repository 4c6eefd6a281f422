#!/bin/sh
# Compares the outputs of two kvadrel builds on the same inputs: check (text, JSON, JSON with
# texts), list (every sort, both directions, a text search), overview, directory (three role sets)
# and the exports (CSV, windows-1250 CSV, XLSX unpacked, MK Soft XML, directory CSV). Prints the
# differing outputs; exits 1 when any differ. POROVNAJ_VOLBY adds options to check, list and export
# (split on spaces), e.g. POROVNAJ_VOLBY="--rules peppol" to compare the second level of checks too.
#   bench/porovnaj_vystupy.sh REFERENCE_BINARY NEW_BINARY PATH...
set -u
[ $# -ge 3 ] || { echo "usage: $0 REFERENCE_BINARY NEW_BINARY PATH..." >&2; exit 2; }
ref=$(realpath "$1") new=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rozdiely=0
volby=${POROVNAJ_VOLBY:-}

run() {  # name, command words (the binary is prepended)
  meno=$1
  shift
  for strana in ref new; do
    eval "bin=\$$strana"
    mkdir -p "$work/$strana"
    prikaz=$1
    case $prikaz in check | list) v=$volby ;; *) v= ;; esac
    (cd "$work/$strana" && shift && "$bin" "$prikaz" $v "$@" >"$meno.out" 2>"$meno.err"; echo "$?" >"$meno.rc")
  done
  for x in out err rc; do
    if ! cmp -s "$work/ref/$meno.$x" "$work/new/$meno.$x"; then
      echo "DIFFERS: $meno.$x ($*)"
      rozdiely=1
    fi
  done
}

export_cmp() {  # name, file ending, extra options
  meno=$1 koncovka=$2
  shift 2
  for strana in ref new; do
    eval "bin=\$$strana"
    mkdir -p "$work/$strana"
    "$bin" export $volby "$@" -o "$work/$strana/$meno.$koncovka" >/dev/null 2>&1
    if [ "$koncovka" = xlsx ]; then
      mkdir -p "$work/$strana/$meno.d" && (cd "$work/$strana/$meno.d" && unzip -q -o "../$meno.xlsx")
    fi
  done
  if [ "$koncovka" = xlsx ]; then
    diff -r "$work/ref/$meno.d" "$work/new/$meno.d" >/dev/null || { echo "DIFFERS: $meno.xlsx"; rozdiely=1; }
  else
    cmp -s "$work/ref/$meno.$koncovka" "$work/new/$meno.$koncovka" || { echo "DIFFERS: $meno.$koncovka"; rozdiely=1; }
  fi
}

for jazyk in sk en; do
  run "check-$jazyk" check --json --lang "$jazyk" "$@"
  run "check-text-$jazyk" check --lang "$jazyk" "$@"
  run "check-texty-$jazyk" check --json --texts --no-attachment-data --lang "$jazyk" "$@"
done
for stlpec in cislo datum odberatel sDph naUhradu bezDph splatnost subor; do
  for smer in --asc --desc; do run "list-$stlpec$smer" list --json --sort "$stlpec" "$smer" "$@"; done
done
run list-hladanie list --json --filter text=s.r.o "$@"
run list-hladanie2 list --json --filter "text=faktura 2" "$@"
for podla in rok mesiac firma; do run "overview-$podla" overview --json --by "$podla" "$@"; done
run directory directory --json --suppliers "$@"
run directory-odberatelia directory --json "$@"
run directory-bez-miest directory --json --suppliers --no-places "$@"
export_cmp export-csv csv "$@"
export_cmp export-1250 csv --win1250 "$@"
export_cmp export-xlsx xlsx "$@"
export_cmp export-mksoft xml "$@"
export_cmp export-adresar csv --directory --suppliers "$@"
[ "$rozdiely" = 0 ] && echo "identical"
exit "$rozdiely"
