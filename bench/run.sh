#!/usr/bin/env bash
# Builds the tree and runs every benchmark script bench/bench_*.sh in one
# Wine session; each prints its medians and ratios. An argument runs only the
# scripts whose name contains it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
export TAV_BUILD_DIR=${TAV_BUILD_DIR:-$root/build}
"$root/tools/build.sh" >/dev/null
# shellcheck source=../tools/wine-env.sh
. "$root/tools/wine-env.sh"
for script in "$root"/bench/bench_*.sh; do
  case "$(basename "$script")" in *"${1:-}"*) ;; *) continue ;; esac
  echo "== $(basename "$script" .sh)"
  bash "$script"
done
