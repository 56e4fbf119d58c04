#!/usr/bin/env bash
# Cold builds of this checkout's 64-bit tree, without ccache, side by side in
# one run: the build as the tree once built (TAV_FAST_BUILD=OFF: every source
# on its own, the test programs at -O3 without a precompiled header, and the
# program's build compiling the whole library, which it needed then) against
# today's. For the program alone (goal: 3x) and for the whole tree (goal:
# 2.5x). Each build starts from an empty build folder; the two
# configurations take turns, so that a change in the machine's load falls on
# both. BENCH_BUILD_ROUNDS rounds (default 1); the medians are printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${BENCH_BUILD_ROUNDS:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1

# cold_build <fast ON|OFF> <targets...>: seconds for configuring and building.
cold_build() {
  local fast=$1 dir=$work/build targets=()
  shift
  for target in "$@"; do targets+=(--target "$target"); done
  rm -rf "$dir"
  local start end
  start=$(date +%s.%N)
  cmake -S "$root" -B "$dir" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DTAV_FAST_BUILD="$fast" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/x86_64-w64-mingw32.cmake" >"$work/log" 2>&1
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}" >>"$work/log" 2>&1 ||
    { tail -20 "$work/log" >&2; exit 1; }
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", b - a }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A times
for _ in $(seq "$rounds"); do
  times[program_old]+="$(cold_build OFF TavBeforeInstall tav_ui tav_art) "
  times[program_new]+="$(cold_build ON TavBeforeInstall) "
  times[tree_old]+="$(cold_build OFF all) "
  times[tree_new]+="$(cold_build ON all) "
done

printf '%-22s %10s %10s %8s %6s\n' "cold build, $(nproc) cores" "before, s" "today, s" "speed-up" "goal"
for what in program tree; do
  old=$(echo "${times[${what}_old]}" | tr ' ' '\n' | grep . | median)
  new=$(echo "${times[${what}_new]}" | tr ' ' '\n' | grep . | median)
  goal=$([ "$what" = program ] && echo 3 || echo 2.5)
  printf '%-22s %10.1f %10.1f %7.2fx %5sx\n' \
    "$([ "$what" = program ] && echo "program alone" || echo "whole tree")" "$old" "$new" \
    "$(awk -v a="$old" -v b="$new" 'BEGIN { print a / b }')" "$goal"
done
