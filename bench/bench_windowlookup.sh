#!/usr/bin/env bash
# Finding a window's object: a table of the process, the window's user data
# and a window property, beside one sent message, per look-up.
set -euo pipefail
# Output goes through a file, not a pipe (see bench_layout.sh).
out=$TAV_BUILD_DIR/bench-windowlookup.txt
wine "$TAV_BUILD_DIR/bench/bench_windowlookup.exe" >"$out"
tr -d '\r' <"$out"
