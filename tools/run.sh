#!/usr/bin/env bash
# Builds TavBeforeInstall.exe and runs it under Wine. Without WINEPREFIX it
# prepares a demonstration prefix from demo/: a KEL.CFG with two TAV
# installations of different versions, their SETUP.INI, TavNet\Kel.Ved.Cmn.dll
# beside them and an empty distribution folder. With WINEPREFIX it runs
# against the installations catalogued in that prefix. Either way it prints
# the distribution folders before and after the run.
# One progress line per step; the steps' full output is kept in logs under
# $TAV_BUILD_DIR/logs/ (the compiler's in logs/build.log).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=progress.sh
. "$root/tools/progress.sh"
export TAV_BUILD_DIR=${TAV_BUILD_DIR:-$root/build}
logs=$TAV_BUILD_DIR/logs
tav_new_log "$logs/setup.log"
tav_step "set-up (log $logs/setup.log)" "$logs/setup.log" "$root/tools/setup.sh"
TAV_TARGET="TavBeforeInstall demo_assembly" "$root/tools/build.sh"

demo=""
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX=$TAV_BUILD_DIR/demo-prefix
  demo=yes
fi
tav_new_log "$logs/prefix.log"
# shellcheck source=wine-env.sh
tav_step "Wine prefix $WINEPREFIX (log $logs/prefix.log)" "$logs/prefix.log" . "$root/tools/wine-env.sh"

unix() { winepath -u "$1" 2>/dev/null; }
common=$(unix 'C:\Program Files (x86)\Common Files')
windows=$(unix 'C:\windows')

if [ -n "$demo" ]; then
  # shellcheck source=demo-layout.sh
  tav_step "demonstration installations (log $logs/prefix.log)" "$logs/prefix.log" . "$root/tools/demo-layout.sh"
  echo "Demonstration prefix: $WINEPREFIX"
  echo "Catalogue C:\\Program Files (x86)\\Common Files\\KEL\\KEL.CFG:"
  sed 's/\r$//; s/^/    /' "$root/demo/KEL.CFG"
fi

# The distribution folders of every installation the catalogues name.
folders() {
  for catalogue in "$common/KEL/KEL.CFG" "$windows/KEL.INI"; do
    [ -f "$catalogue" ] || continue
    # The catalogues are in code page 1251.
    iconv -f CP1251 -t UTF-8 "$catalogue" | sed -n 's/\r$//; s/^InstallPath=//Ip' | while read -r path; do
      echo "${path%\\}\\DISTR\\##\\TAVNet\\"
    done
  done
}
show() {
  echo "$1"
  folders | while read -r folder; do
    dir=$(unix "$folder")
    if [ -n "$dir" ] && [ -d "$dir" ]; then
      files=$(cd "$dir" && ls -A | tr '\n' ' ')
      echo "  $folder  ${files:-(empty)}"
    else
      echo "  $folder  (no such folder)"
    fi
  done
}

show "Distribution folders before the run:"
echo "run TavBeforeInstall.exe (Wine's messages in $logs/run.log)"
tav_new_log "$logs/run.log"
status=0
wine "$TAV_BUILD_DIR/main/TavBeforeInstall.exe" 2>>"$logs/run.log" || status=$?
echo "TavBeforeInstall.exe ended with exit code $status"
show "Distribution folders after the run:"
