#!/usr/bin/env bash
# Files and texts: CopyDir and DeleteDirTree against xcopy and rd on 10 000
# small files, CopyFileChecked against CopyFileA on 200 MB, whole-file reads
# of 50 MB against ReadFile, replace and split from 100 KB to 3 MB beside a
# bare copy.
set -euo pipefail
out=$TAV_BUILD_DIR/bench-files.txt
wine "$TAV_BUILD_DIR/bench/bench_files.exe" >"$out"
tr -d '\r' <"$out"
