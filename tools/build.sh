#!/usr/bin/env bash
# Configures and builds the tree in TAV_BUILD_DIR (default: build); with
# TAV_TARGET only that target. Configuring each time picks up new sources.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TAV_BUILD_DIR:-$root/build}
# ccache, when present, keeps rebuilds of unchanged sources cheap, across
# clones too (paths below the clone's parent are taken as relative).
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" ${TAV_TARGET:+--target "$TAV_TARGET"}
