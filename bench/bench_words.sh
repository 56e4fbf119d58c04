#!/usr/bin/env bash
# Amounts in words: AmountToWords beside the npm package number-to-words-ru
# under Node (the anchor), on the same million amounts. Goal: 10x the peer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$TAV_BUILD_DIR/bench-words
peer=$work/peer
mkdir -p "$peer"
amounts=$work/amounts.txt

# Output goes through a file, not a pipe: Wine's services, when this is the
# first program of the session, would hold a pipe open after it ends. Wine's
# drive Z: is the root of the file system.
wine "$TAV_BUILD_DIR/bench/bench_words.exe" "Z:${amounts//\//\\}" 5 >"$work/ours.txt"
ours=$(tr -d '\r' <"$work/ours.txt")
echo "$ours"

if [ ! -f "$peer/node_modules/number-to-words-ru/package.json" ] &&
  ! npm install --prefix "$peer" --no-save --no-audit --no-fund --silent number-to-words-ru@2.4.1 >/dev/null 2>&1; then
  echo "peer: the npm package number-to-words-ru could not be installed; no ratio"
  exit 0
fi
theirs=$(node "$root/bench/words_peer.js" "$peer/node_modules/number-to-words-ru" "$amounts" 3)
echo "$theirs"

median() { sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$1"; }
awk -v ours="$(median "$ours")" -v theirs="$(median "$theirs")" \
  'BEGIN { printf "AmountToWords per amount %.3f us, number-to-words-ru %.3f us: %.1fx the peer (goal 10x)\n",
           ours / 1000, theirs / 1000, theirs / ours }'
