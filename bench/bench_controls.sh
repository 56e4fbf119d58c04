#!/usr/bin/env bash
# Ticking all items of a list view and a tree (1 000 and 10 000 items) beside
# bare loops of the state messages, and FindWindows by caption and by class
# beside bare EnumWindows loops over a few hundred top-level windows.
set -euo pipefail
# Output goes through a file, not a pipe (see bench_layout.sh).
out=$TAV_BUILD_DIR/bench-controls.txt
wine "$TAV_BUILD_DIR/bench/bench_controls.exe" >"$out"
tr -d '\r' <"$out"
