#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine. Extra
# arguments go to ctest (for example -R lib. to run one area).
#
# The whole suite (no arguments) also builds the tree for 32-bit Windows in
# $TAV_BUILD_DIR-i686 (build-i686/), the build that ships: the program, the
# library, the test programs and the example against its installed package
# are compiled there, not run, since these machines cannot run 32-bit code.
# TAV_I686=0 leaves that out, TAV_I686=1 asks for it with arguments too.
# Under CI=true warnings are errors (TAV_WERROR=ON, tools/build.sh).
#
# One progress line per step; every step's full output is kept in a log
# under $TAV_BUILD_DIR/logs/ (the builds': logs/build.log in their folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=progress.sh
. "$root/tools/progress.sh"
export TAV_BUILD_DIR=${TAV_BUILD_DIR:-$root/build}
logs=$TAV_BUILD_DIR/logs
if [ "${CI:-}" = true ]; then export TAV_WERROR=${TAV_WERROR:-ON}; fi
i686=${TAV_I686:-$([ $# -eq 0 ] && echo 1 || echo 0)}

tav_new_log "$logs/setup.log"
tav_step "set-up (log $logs/setup.log)" "$logs/setup.log" "$root/tools/setup.sh"
"$root/tools/build.sh"

# ctest_step <title> <log> <ctest arguments...>: the tests' own lines on the
# terminal and in the log.
ctest_step() {
  local title=$1 log=$2 status=0
  shift 2
  echo "$title (log $log):"
  tav_new_log "$log"
  ctest --output-on-failure "$@" 2>&1 | tee -a "$log" || status=${PIPESTATUS[0]}
  return "$status"
}

status=0
(
  cd "$TAV_BUILD_DIR"
  tav_new_log "$logs/prefix.log"
  # shellcheck source=wine-env.sh
  tav_step "Wine prefix ${WINEPREFIX:-$TAV_BUILD_DIR/wineprefix} (log $logs/prefix.log)" "$logs/prefix.log" \
    . "$root/tools/wine-env.sh"
  status=0
  ctest_step "tests" "$logs/tests.log" "$@" || status=$?
  # Tests labelled "locale" run once more under the English (United States)
  # regional settings, in a prefix of their own.
  locale_tests=$(ctest -N -L locale "$@" | sed -n 's/^Total Tests: //p')
  if [ "$status" -eq 0 ] && [ "${locale_tests:-0}" -gt 0 ]; then
    wineserver -k 2>/dev/null || true
    export WINEPREFIX=$TAV_BUILD_DIR/wineprefix-en TAV_LOCALE=en_US.UTF-8
    tav_new_log "$logs/prefix-en.log"
    tav_step "Wine prefix $WINEPREFIX (log $logs/prefix-en.log)" "$logs/prefix-en.log" \
      . "$root/tools/wine-env.sh"
    ctest_step "tests under the English regional settings" "$logs/tests-en.log" -L locale "$@" || status=$?
  fi
  exit "$status"
) || status=$?

if [ "$i686" = 1 ]; then
  build32=$TAV_BUILD_DIR-i686
  if TAV_ARCH=i686 TAV_BUILD_DIR=$build32 "$root/tools/build.sh"; then
    tav_new_log "$build32/logs/package.log"
    tav_step "example against the 32-bit package (log $build32/logs/package.log)" "$build32/logs/package.log" \
      ctest --test-dir "$build32" --output-on-failure -R '^package\.BuildExample$' || status=$?
  else
    status=$?
  fi
fi
exit "$status"
