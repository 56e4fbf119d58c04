#!/usr/bin/env bash
# Builds everything and runs the whole test suite under Wine. Extra
# arguments go to ctest (for example -R lib. to run one area).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
export TAV_BUILD_DIR=${TAV_BUILD_DIR:-$root/build}
"$root/tools/build.sh"
# shellcheck source=wine-env.sh
. "$root/tools/wine-env.sh"
cd "$TAV_BUILD_DIR"
status=0
ctest --output-on-failure "$@" || status=$?
# Tests labelled "locale" run once more under the English (United States)
# regional settings, in a prefix of their own.
locale_tests=$(ctest -N -L locale "$@" | sed -n 's/^Total Tests: //p')
if [ "$status" -eq 0 ] && [ "${locale_tests:-0}" -gt 0 ]; then
  wineserver -k 2>/dev/null || true
  export WINEPREFIX=$TAV_BUILD_DIR/wineprefix-en TAV_LOCALE=en_US.UTF-8
  . "$root/tools/wine-env.sh"
  ctest --output-on-failure -L locale "$@" || status=$?
fi
exit "$status"
