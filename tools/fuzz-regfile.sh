#!/usr/bin/env bash
# The long run of the REGEDIT4 reader's fuzz test: generated and mutated
# registry files, TAV_FUZZ_LINES lines in all (2 000 000 unless set), from
# the seed TAV_FUZZ_SEED (a new one each run unless set; the suite's short
# run always uses the same). Prints the files, lines and records read and
# the time; any record the import would misread fails the run with the file
# that gave it.
#   tools/fuzz-regfile.sh                 two million lines, a fresh seed
#   TAV_FUZZ_LINES=10000000 tools/fuzz-regfile.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export TAV_BUILD_DIR=${TAV_BUILD_DIR:-$root/build}
export TAV_FUZZ_LINES=${TAV_FUZZ_LINES:-2000000}
export TAV_FUZZ_SEED=${TAV_FUZZ_SEED:-$(date +%s)}
TAV_TARGET=test_RegFileReader "$root/tools/build.sh"
# shellcheck source=wine-env.sh
. "$root/tools/wine-env.sh"
exe=$(find "$TAV_BUILD_DIR" -name test_RegFileReader.exe -print -quit)
echo "seed $TAV_FUZZ_SEED, $TAV_FUZZ_LINES lines"
# Output goes through a file, not a pipe (Wine's services may hold a pipe
# open after the program ends).
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
wine "$exe" --gtest_filter='RegFileReader.FuzzedFiles*' >"$out" 2>&1 || status=$?
tr -d '\r' <"$out" | grep -v '^tav-test-end' || true
exit "$status"
