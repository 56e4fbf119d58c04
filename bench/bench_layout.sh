#!/usr/bin/env bash
# Text layout: WrapText with no line limit on 100 KB, 300 KB and 1 MB of text;
# the per-KB time of each size against the 100 KB one shows linear growth.
set -euo pipefail
wine "$TAV_BUILD_DIR/bench/bench_layout.exe" | tr -d '\r'
