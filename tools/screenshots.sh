#!/usr/bin/env bash
# The pictures of the documentation: the message box, the options dialog
# and the filled controls drawn under Wine, as PNG files in
# $TAV_BUILD_DIR/screenshots/ (build/screenshots/), from which docs/screenshots/
# is refreshed by hand.
#
# Builds the three UI test programs and runs each whole, with the tests named
# Screenshot* that CTest leaves out (they only draw the main variants); the
# tests that measure what a picture shows (144 DPI, the dark schemes, the
# larger font) add theirs. A program with a failed test fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=progress.sh
. "$root/tools/progress.sh"
export TAV_BUILD_DIR=${TAV_BUILD_DIR:-$root/build}
logs=$TAV_BUILD_DIR/logs
programs=(test_MsgBox test_OptionsDialog test_ControlHelpers)

tav_new_log "$logs/setup.log"
tav_step "set-up (log $logs/setup.log)" "$logs/setup.log" "$root/tools/setup.sh"
TAV_TARGET="${programs[*]}" "$root/tools/build.sh"

cd "$TAV_BUILD_DIR"
bitmaps=$TAV_BUILD_DIR/tests/screenshots
pictures=$TAV_BUILD_DIR/screenshots
rm -rf "$bitmaps" "$pictures"
mkdir -p "$pictures"
tav_new_log "$logs/prefix.log"
# shellcheck source=wine-env.sh
tav_step "Wine prefix ${WINEPREFIX:-$TAV_BUILD_DIR/wineprefix} (log $logs/prefix.log)" "$logs/prefix.log" \
  . "$root/tools/wine-env.sh"
for program in "${programs[@]}"; do
  tav_new_log "$logs/screenshots-$program.log"
  tav_step "  $program (log $logs/screenshots-$program.log)" "$logs/screenshots-$program.log" \
    "$root/tests/support/run-test-program.sh" wine "tests/$program.exe"
done
for bitmap in "$bitmaps"/*.bmp; do
  name=${bitmap##*/}
  convert "$bitmap" "$pictures/${name%.bmp}.png"
done
echo "$(find "$pictures" -name '*.png' | wc -l) pictures in $pictures"
