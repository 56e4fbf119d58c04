# TavBeforeInstall.exe on the demonstration installation beside a program
# that does nothing, built alike and run in the same prefix (goal: ratio
# below 1.5), and beside one that only loads the shell library (the floor
# that the special-folder lookup sets); then the catalogue search of 1000
# sections.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/tools/demo-layout.sh"
win() { winepath -w "$1"; }
wine "$TAV_BUILD_DIR/bench/bench_startup.exe" "$(win "$TAV_BUILD_DIR/bench/bench_nothing.exe")" \
  "$(win "$TAV_BUILD_DIR/bench/bench_shellonly.exe")" "$(win "$TAV_BUILD_DIR/main/TavBeforeInstall.exe")"
wine "$TAV_BUILD_DIR/bench/bench_catalogue.exe"
