#!/usr/bin/env bash
# Registry export and import with clsRegistry beside Wine's regedit on the
# same tree in the same prefix, and beside a bare loop that only enumerates
# the tree: medians and ratios. Then the platform calls per value of each,
# counted on a small tree through Wine's "reg" trace channel (the calls that
# reach ntdll, each one a round trip to the registry server), with the
# calls of each program's own start (and of exporting an empty key)
# subtracted.
set -euo pipefail
# shellcheck source=regtrace.sh
. "$(dirname "$0")/regtrace.sh" bench_registry
# Output goes through files, not pipes: Wine's services, when this is the
# first program of the session, would hold a pipe open after it ends.
wine "$exe" run "${TAV_BENCH_REPETITIONS:-5}" >"$work/run.txt"
tr -d '\r' <"$work/run.txt"

temp='C:\windows\temp'
printf 'REGEDIT4\r\n' > "$WINEPREFIX/drive_c/windows/temp/tav_bench_empty.reg"
wine "$exe" prepare "$temp\\tav_bench_small.reg"
traced "$exe" import "$temp\\tav_bench_empty.reg" > "$work/ours.start"
traced regedit.exe /S "$temp\\tav_bench_empty.reg" > "$work/theirs.start"
traced "$exe" export "$temp\\tav_bench_out.reg" empty > "$work/export.ours.start"
traced regedit.exe /E "$temp\\tav_bench_out.reg" 'HKEY_CURRENT_USER\Software\TavBenchRegistry\empty' > "$work/export.theirs.start"
traced "$exe" export "$temp\\tav_bench_out.reg" > "$work/export.ours"
traced regedit.exe /E "$temp\\tav_bench_out.reg" 'HKEY_CURRENT_USER\Software\TavBenchRegistry\src' > "$work/export.theirs"
wine "$exe" clear
traced "$exe" import "$temp\\tav_bench_small.reg" > "$work/import.ours"
traced "$exe" import "$temp\\tav_bench_small.reg" > "$work/again.ours"
wine "$exe" clear
traced regedit.exe /S "$temp\\tav_bench_small.reg" > "$work/import.theirs"
traced regedit.exe /S "$temp\\tav_bench_small.reg" > "$work/again.theirs"
rm -f "$WINEPREFIX"/drive_c/windows/temp/tav_bench_{empty,small,out}.reg

echo "platform calls per value (200 values in 20 keys; process start and fixed costs subtracted):"
printf '%-22s %10s %10s %10s %10s %10s\n' "" EnumValue QueryValue SetValue CreateKey OpenKey
row() {  # label, counts, start counts
  LC_ALL=C awk -v label="$1" '
    FNR == NR { start[$2] = $1; next }
    { n[$2] = $1 }
    END {
      split("NtEnumerateValueKey NtQueryValueKey NtSetValueKey NtCreateKey NtOpenKeyEx", f, " ")
      printf "%-22s", label
      for (i = 1; i <= 5; i++) printf " %10.2f", (n["trace:reg:" f[i]] - start["trace:reg:" f[i]]) / 200
      printf "\n"
    }' "$3" "$2"
}
row "ExportKey" "$work/export.ours" "$work/export.ours.start"
row "regedit /E" "$work/export.theirs" "$work/export.theirs.start"
row "import, fresh tree" "$work/import.ours" "$work/ours.start"
row "regedit /S, fresh" "$work/import.theirs" "$work/theirs.start"
row "import, existing tree" "$work/again.ours" "$work/ours.start"
row "regedit /S, existing" "$work/again.theirs" "$work/theirs.start"
