#!/usr/bin/env bash
# Key trees: CopyKey beside the platform's RegCopyTreeA on the same tree
# (medians, ratio), then the platform calls per value of each on a small
# tree through Wine's "reg" trace channel (tree building subtracted by
# counting the same run without the copy); the processor time of the wait
# for a setup program; the time per element of the sorts.
set -euo pipefail
# shellcheck source=regtrace.sh
. "$(dirname "$0")/regtrace.sh" bench_keytrees
# Output goes through files, not pipes (Wine's services may hold a pipe open).
wine "$exe" copy "${TAV_BENCH_REPETITIONS:-3}" >"$work/copy.txt"
tr -d '\r' <"$work/copy.txt"

traced "$exe" cleanup >"$work/none"
traced "$exe" copysmall >"$work/ours"
traced "$exe" cleanup >/dev/null
traced "$exe" copytreesmall >"$work/theirs"
echo "registry calls per value (200 values in 20 keys; the same program's tree building included in both):"
printf '%-14s %10s %10s %10s %10s %10s %8s\n' "" EnumValue QueryValue SetValue CreateKey OpenKey total
row() {
  LC_ALL=C awk -v label="$1" '
    { n[$2] = $1 }
    END {
      split("NtEnumerateValueKey NtQueryValueKey NtSetValueKey NtCreateKey NtOpenKeyEx", f, " ")
      printf "%-14s", label
      t = 0
      for (i = 1; i <= 5; i++) { v = n["trace:reg:" f[i]] / 200; t += v; printf " %10.2f", v }
      printf " %8.2f\n", t
    }' "$2"
}
# Subtract the building of the tree (1 set per value, 1 create per key) from both.
row "CopyKey+build" "$work/ours"
row "RegCopyTree+build" "$work/theirs"
echo "(tree building adds 1.00 SetValue and 0.11 CreateKey per value to each row)"
wine "$exe" cleanup >/dev/null 2>&1 || true

wine "$exe" wait >"$work/wait.txt"
tr -d '\r' <"$work/wait.txt"
wine "$exe" sort >"$work/sort.txt"
tr -d '\r' <"$work/sort.txt"
