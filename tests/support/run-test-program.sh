#!/usr/bin/env bash
# run-test-program.sh EMULATOR... PROGRAM [ARGUMENTS...]
# How CTest runs every test program (the programs' emulator, set in
# tests/CMakeLists.txt). A run passes only when the program reached the end of
# its main with no failed test and ended with exit code 0. A program that
# crashes, is killed or ends early fails, whatever exit code it leaves.
#
# The test main prints the end line "<mark> result <N>" after the last test,
# where <mark> is TAV_TEST_END_MARK, made afresh here for each run. The main
# takes the mark out of its environment before any test runs, so a program
# that a test starts (a test program running itself again, for one) never
# prints it.
set -u
mark="tav-test-end-$$-$RANDOM$RANDOM"
export TAV_TEST_END_MARK=$mark

# The program's output passes through unchanged. awk's exit code tells what
# it held: 1 = no end line, 2 = an end line with failed tests, 4 = Wine's
# report of a crash ("wine: Unhandled ..."), added together. A crash in the
# program's exit, after its end line, leaves exit code 0 under Wine: only
# the report shows it.
"$@" 2>&1 | awk -v mark="$mark result " '
  { print; fflush() }
  index($0, mark) == 1 { result = substr($0, length(mark) + 1) + 0; ended = 1 }
  /^wine: Unhandled / { crashed = 1 }
  END { exit (ended ? (result == 0 ? 0 : 2) : 1) + (crashed ? 4 : 0) }'
statuses=("${PIPESTATUS[@]}")
code=${statuses[0]} seen=${statuses[1]}

fail() {
  echo "test program failed: $1"
  [ "$code" -ne 0 ] && exit "$code"
  exit 1
}
if (( seen & 1 )); then fail "it did not reach its end: it crashed or was ended (exit code $code)"; fi
if (( seen & 4 )); then fail "Wine reported a crash (above), though the program reached its end (exit code $code)"; fi
if (( seen & 2 )); then fail "failed tests (exit code $code)"; fi
if [ "$code" -ne 0 ]; then fail "exit code $code after its last test passed"; fi
