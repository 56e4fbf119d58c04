# Sourced by the registry benchmarks with the name of their program: $exe,
# the folder $work (removed at the end, after the program's own cleanup), and
# traced, which runs a command with Wine's "reg" trace channel and counts by
# name the calls that reach ntdll, each one a round trip to the registry
# server (the lines that show a result are left out).
bench=$TAV_BUILD_DIR/bench
exe=$bench/$1.exe
cd "$bench"
work=$(mktemp -d)
trap 'rm -rf "$work"; wine "$exe" cleanup >/dev/null 2>&1 || true' EXIT
traced() {
  WINEDEBUG=trace+reg wine "$@" >/dev/null 2>"$work/trace.txt"
  grep -o 'trace:reg:Nt[A-Za-z]* (' "$work/trace.txt" | tr -d ' (' | sort | uniq -c
}
