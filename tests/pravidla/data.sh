#!/usr/bin/env bash
# The committed rule tables are what scripts/generuj_pravidla.py makes of the official artefacts.
# Skipped (77) when the artefacts are not beside the repository.
set -euo pipefail
koren=$1 validacia=$2
[ -d "$validacia" ] || { echo "skipped: no validation artefacts"; exit 77; }
python3 "$koren/scripts/generuj_pravidla.py" "$validacia" | diff -u "$koren/core/checks/pravidla/data.cpp" - >/dev/null \
  || { echo "core/checks/pravidla/data.cpp differs from the generator's output"; exit 1; }
