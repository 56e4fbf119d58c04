# harness.FaultsFail: every way a test program can go wrong (harness_faults,
# one test each) fails under the runner of every test program, and fails
# within seconds; a program whose tests pass passes.
tav_test_program(harness_faults ${CMAKE_CURRENT_LIST_DIR}/harness_faults.cpp)
target_link_libraries(harness_faults PRIVATE tav_rt)
add_test(NAME harness.FaultsFail
         COMMAND ${CMAKE_COMMAND} "-DRUN=$<TARGET_PROPERTY:harness_faults,CROSSCOMPILING_EMULATOR>;$<TARGET_FILE:harness_faults>"
                 -P ${CMAKE_CURRENT_LIST_DIR}/expect_faults.cmake)
set_tests_properties(harness.FaultsFail PROPERTIES TIMEOUT 240 LABELS harness)
