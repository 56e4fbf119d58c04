# cmake "-DRUN=<runner>;<emulator>;<harness_faults.exe>" -P expect_faults.cmake
# Runs each test of harness_faults alone, exactly as CTest runs a test
# program, and checks the run: whether it passed, that its output tells the
# fault (the runner's word for a missing end or a failure), and that it
# ended within seconds, not after a time-out. Wine's own report of a crash
# is not required: on a busy machine, or for a stack overflow in a frame
# that probes the stack, Wine may end the program with code 1 and no report.
set(limit 20)
# <test>|<0: must pass, 1: must fail>|<what the output must hold>
set(cases
    "Passes|0|tav-test-end-[0-9-]+ result 0"
    "FailsAnExpectation|1|test program failed: failed tests"
    "OverflowsTheStack|1|did not reach its end: it crashed or was ended \\(exit code [1-9]"
    "WritesThroughANullPointer|1|did not reach its end: it crashed or was ended \\(exit code [1-9]"
    "EndsTheProgramEarly|1|did not reach its end: it crashed or was ended \\(exit code 0\\)"
    "CrashesAfterTheLastTest|1|result 0.*test program failed: "
    "CrashesAfterAChildPassed|1|\\[  PASSED  \\] 1 test.*did not reach its end")
set(wrong "")
foreach(case ${cases})
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 test)
  list(GET case 1 fails)
  list(GET case 2 holds)
  string(TIMESTAMP start "%s")
  execute_process(COMMAND ${RUN} --gtest_filter=Faults.${test} TIMEOUT ${limit}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(TIMESTAMP end "%s")
  string(REPLACE "\r" "" output "${output}")
  math(EXPR seconds "${end} - ${start}")
  string(REGEX MATCH "test program failed: [^\n]*" verdict "${output}")
  message("Faults.${test}: ${seconds} s, result ${result}; ${verdict}")
  if(NOT result MATCHES "^[0-9]+$")
    string(APPEND wrong "Faults.${test} did not end within ${limit} s (${result})\n")
  elseif((fails AND result EQUAL 0) OR (NOT fails AND NOT result EQUAL 0))
    string(APPEND wrong "Faults.${test} ended with ${result}\n")
  endif()
  if(NOT output MATCHES "${holds}")
    string(APPEND wrong "Faults.${test}: the output does not hold \"${holds}\":\n${output}\n")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "${wrong}")
endif()
