#!/usr/bin/env bash
# Start-up of the command as a user feels it: whole processes of `--version`, `help` and `check` of
# one small invoice, each run RUNS times (after one warm-up); prints the median wall time, the median
# peak memory and the shared libraries the process loads. Compare two builds by running it on each.
#   bench/start.sh KVADREL [RUNS] [INVOICE]
set -u
[ $# -ge 1 ] || { echo "usage: $0 KVADREL [RUNS] [INVOICE]" >&2; exit 2; }
kvadrel=$(realpath "$1")
runs=${2:-21}
faktura=${3:-$(dirname "$0")/../assets/ukazka-peppol-bis3.xml}
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
meraj() {  # label, command words
  popis=$1
  shift
  "$@" >/dev/null 2>&1
  : >"$tmp"
  casy=()
  for ((i = 0; i < runs; i++)); do
    zaciatok=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    casy+=("$(echo "$zaciatok $EPOCHREALTIME" | awk '{ printf "%.1f", ($2 - $1) * 1000 }')")
    /usr/bin/time -a -o "$tmp" -f '%M' "$@" >/dev/null 2>&1
  done
  cas=$(printf '%s\n' "${casy[@]}" | median)
  pamat=$(awk '{ print $1 / 1024 }' "$tmp" | median)
  kniznice=$(LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -c 'calling init:')
  printf '%-28s %8s ms %8.1f MiB %5s libraries\n' "$popis" "$cas" "$pamat" "$kniznice"
}
meraj "--version" "$kvadrel" --version
meraj "help" "$kvadrel" help
meraj "check (one small invoice)" "$kvadrel" check "$faktura"
