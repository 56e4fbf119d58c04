# Sourced by the scripts: a Wine prefix of the project's own under the real
# Russian locale (code page 1251, Cyrillic file names), no Mono and Gecko
# downloads, a virtual display when none is set, and
# clean-up of everything it started when the calling script ends.
#   TAV_BUILD_DIR   the build folder (required)
#   WINEPREFIX      a prefix to use instead of $TAV_BUILD_DIR/wineprefix

export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=${TAV_LOCALE:-ru_RU.UTF-8}
export WINEPREFIX=${WINEPREFIX:-$TAV_BUILD_DIR/wineprefix}
export WINEDEBUG

tav_started_xvfb=${tav_started_xvfb:-}
tav_cleanup() {
  wineserver -k 2>/dev/null || true
  if [ -n "$tav_started_xvfb" ]; then kill "$tav_started_xvfb" 2>/dev/null || true; fi
}
trap tav_cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  # A display number of our own: the first one without a lock file.
  for n in $(seq 90 140); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    tav_started_xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "wine: preparing the prefix $WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  wineboot -i >/dev/null 2>&1
  # Windows without a window manager of Wine's own: under a bare X server
  # Wine would otherwise wait two seconds for every window that closes.
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # The first service a new prefix starts waits for the prefix's service
  # desktop to come up, longer than the service manager's default answer
  # time of 10 s: give the tests' own services a minute.
  wine reg add 'HKLM\System\CurrentControlSet\Control' /v ServicesPipeTimeout /t REG_DWORD /d 60000 /f >/dev/null 2>&1
  wineserver -k 2>/dev/null || true  # the service manager reads it at its start
fi
# A program that crashes ends at once, with Wine's report of the crash
# (its debugger prints it), in new and existing prefixes alike: never the
# crash dialog, which would hold a test until its time-out.
if ! grep -qs '^"ShowCrashDialog"=dword:00000000' "$WINEPREFIX/user.reg"; then
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
fi
# The Windows fonts Wine ships (Debian's fonts-wine: Tahoma, MS Sans Serif,
# Marlett): this Wine does not look in their folder, so they are linked into
# the prefix's Fonts folder, where it does.
if [ -d /usr/share/wine/fonts ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
  for font in /usr/share/wine/fonts/*; do
    [ -e "$WINEPREFIX/drive_c/windows/Fonts/${font##*/}" ] || ln -s "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
  done
fi
# One server for the whole run, so that each program starts quickly; and
# Wine's own services started now, with no pipe of ours to inherit, so that
# they never hold a test runner's output open.
wineserver -p 2>/dev/null || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
