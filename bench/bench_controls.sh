#!/usr/bin/env bash
# Ticking all items of a list view and a tree (1 000 and 10 000 items) beside
# a bare loop of the state message, and FindWindows beside a bare EnumWindows
# loop over a few hundred top-level windows.
set -euo pipefail
# Output goes through a file, not a pipe (see bench_layout.sh).
out=$TAV_BUILD_DIR/bench-controls.txt
wine "$TAV_BUILD_DIR/bench/bench_controls.exe" >"$out"
tr -d '\r' <"$out"
