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
ctest --output-on-failure "$@"
