#!/usr/bin/env bash
# The packer of the standalone page, checked with independent tools: the page's two carried files
# come back byte for byte through base64 and gzip; its policy names the one inline script by the
# SHA-256 that openssl computes and allows no network; styles and script are inline; a script holding
# its own end tag is refused.
# Usage: balic.sh KVADREL_BALIC WEB_DIR
set -euo pipefail
balic=$1
web=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chyby=0
over() { if ! eval "$1"; then echo "FAIL: $2"; chyby=$((chyby + 1)); fi; }

printf 'self.onmessage = () => postMessage({typ: "pripraveny"});\n' > "$tmp/p.js"
head -c 600000 /dev/urandom > "$tmp/p.wasm"
"$balic" "$web/index.html" "$web/kvadrel.css" "$web/kvadrel.js" "$tmp/p.js" "$tmp/p.wasm" "$tmp/k.html" "$tmp/politika.txt"

# The carried files: Base64 of gzip, back to the very bytes.
blok() { sed -n "s/.*<script type=\"application\/octet-stream\" id=\"$1\">\([^<]*\)<\/script>.*/\1/p" "$tmp/k.html"; }
blok kvd-pracovnik-js | base64 -d | gzip -dc > "$tmp/p.js.spat"
# The module comes in numbered parts, in order.
for i in $(seq 0 99); do blok "kvd-pracovnik-wasm-$i"; done | tr -d '\n' | base64 -d | gzip -dc > "$tmp/p.wasm.spat"
over '[ "$(grep -o "id=\"kvd-pracovnik-wasm-[0-9]*\"" "$tmp/k.html" | wc -l)" -gt 1 ]' "the module is not in parts"
over 'cmp -s "$tmp/p.js" "$tmp/p.js.spat"' "the worker script does not come back"
over 'cmp -s "$tmp/p.wasm" "$tmp/p.wasm.spat"' "the module does not come back"

# One inline script, the page's own, named by its hash; the same policy in the page and beside it.
politika=$(cat "$tmp/politika.txt")
over 'grep -qF "<meta http-equiv=\"Content-Security-Policy\" content=\"$politika\">" "$tmp/k.html"' "the page's meta differs from the policy"
hash=$(openssl dgst -sha256 -binary "$web/kvadrel.js" | base64)
over '[[ "$politika" == *"script-src '"'"'sha256-$hash'"'"' '"'"'wasm-unsafe-eval'"'"';"* ]]' "the policy does not name the script's hash: $politika"
over '[ "$(grep -o "<script>" "$tmp/k.html" | wc -l)" = 1 ]' "not exactly one inline script"
over 'cmp -s <(awk "/<script>/{f=1} f" "$tmp/k.html" | head -c $(( $(wc -c < "$web/kvadrel.js") + 8 )) | tail -c +9) "$web/kvadrel.js"' "the inline script is not the page's script"
for zakazane in connect-src "'self'" "'unsafe-eval'" "http:" "https:" "*"; do
  over '[[ "$politika" != *"$zakazane"* ]]' "the policy allows $zakazane"
done
over '[[ "$politika" == "default-src '"'"'none'"'"';"* ]]' "the policy does not start from nothing"
over '! grep -qE "<link [^>]*href=\"[^d]|<script src| src=\"[^d]" "$tmp/k.html"' "the page refers to a file beside it"
over 'grep -qF "$(head -c 200 "$web/kvadrel.css")" "$tmp/k.html"' "the styles are not inline"

# A script that would end its element early is refused, and nothing is written.
{ cat "$web/kvadrel.js"; echo '// </SCRIPT>'; } > "$tmp/zly.js"
over '! "$balic" "$web/index.html" "$web/kvadrel.css" "$tmp/zly.js" "$tmp/p.js" "$tmp/p.wasm" "$tmp/z.html" "$tmp/z.txt" 2>/dev/null' "a script with its end tag was packed"
over '[ ! -e "$tmp/z.html" ]' "a refused page was written"

[ "$chyby" = 0 ] && echo "packer checks passed"
exit $((chyby > 0))
