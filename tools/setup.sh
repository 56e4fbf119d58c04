#!/usr/bin/env bash
# Installs what building and testing need on a Debian machine, only what is
# missing: the MinGW-w64 cross compilers for 64-bit and 32-bit Windows,
# CMake, Wine with the Windows fonts Wine ships (Tahoma, MS Sans Serif,
# Marlett), Xvfb, GoogleTest's sources, clang and lld (which link the
# 64-bit test programs faster than the GNU linker),
# the tools the UI tests and screenshots use, and the two real locales the
# tests run under (ru_RU.UTF-8: code page 1251 and Cyrillic file names;
# en_US.UTF-8).
set -euo pipefail

packages=(
  cmake make python3
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine64 fonts-wine locales
  xvfb xauth x11-utils imagemagick
  googletest
  famfamfam-silk
  ccache clang lld
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The locales: Wine takes the ANSI code page and the regional settings from
# the Unix locale, and names Unix files in its character set.
for loc in ru_RU en_US; do
  if ! locale -a 2>/dev/null | grep -qx "$loc.utf8"; then
    echo "setup: generating the locale $loc.UTF-8"
    localedef -i "$loc" -f UTF-8 "$loc.UTF-8"
  fi
done
