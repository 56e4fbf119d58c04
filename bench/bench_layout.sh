#!/usr/bin/env bash
# Text layout: WrapText with no line limit on 100 KB, 300 KB and 1 MB of text;
# the per-KB time of each size against the 100 KB one shows linear growth.
set -euo pipefail
# Output goes through a file, not a pipe: Wine's services, when this is the
# first program of the session, would hold a pipe open after it ends.
out=$TAV_BUILD_DIR/bench-layout.txt
wine "$TAV_BUILD_DIR/bench/bench_layout.exe" >"$out"
tr -d '\r' <"$out"
