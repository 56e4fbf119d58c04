#!/usr/bin/env bash
# Configures and builds the tree; configuring each time picks up new sources.
#   TAV_ARCH       x86_64 (default): the 64-bit build the tests run under Wine;
#                  i686: the 32-bit build that ships
#   TAV_BUILD_DIR  the build folder (default build/, or build-i686/ for i686)
#   TAV_TARGET     only these targets (separated by spaces)
#   TAV_WERROR     ON: any compiler or linker warning is an error (tools/test.sh
#                  in CI): CMake's CMAKE_COMPILE_WARNING_AS_ERROR, as the
#                  preset ci sets it. Off (the default) they are warnings.
# Prints one line per step; the compiler's full output goes to
# logs/build.log in the build folder. A failure shows the log's tail; a
# build that passes with warnings repeats them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=progress.sh
. "$root/tools/progress.sh"
arch=${TAV_ARCH:-x86_64}
case $arch in
  x86_64) build=${TAV_BUILD_DIR:-$root/build} ;;
  i686) build=${TAV_BUILD_DIR:-$root/build-i686} ;;
  *) echo "build: unknown TAV_ARCH \"$arch\" (x86_64 or i686)" >&2; exit 2 ;;
esac
log=$build/logs/build.log
# ccache, when present, keeps rebuilds of unchanged sources cheap, across
# clones too (paths below the clone's parent are taken as relative).
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")}
  # The test programs' precompiled header: ccache serves its users only
  # with these (the header is made anew, with new times, in a new folder).
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
targets=()
for target in ${TAV_TARGET:-}; do targets+=(--target "$target"); done

tav_new_log "$log"
echo "build $arch in $build (${TAV_TARGET:-all targets}), log $log"
tav_step "  configure" "$log" cmake -S "$root" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release \
  "${launcher[@]}" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$arch-w64-mingw32.cmake" \
  -DCMAKE_COMPILE_WARNING_AS_ERROR="${TAV_WERROR:-OFF}"
tav_step "  compile and link" "$log" cmake --build "$build" -j "$(nproc)" "${targets[@]}"
warnings=$(grep ': warning: ' "$log" | sort -u || true)
if [ -n "$warnings" ]; then
  echo "  $(echo "$warnings" | wc -l) warnings:"
  echo "$warnings"
fi
