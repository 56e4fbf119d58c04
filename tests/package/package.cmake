# The library as an installed package, and the example program of examples/
# built against it with the same toolchain: package.BuildExample installs the
# package into package/ and builds the example in example/ below the build
# folder; package.Example runs it and checks what it printed.
set(TAV_EXAMPLE_DIR ${CMAKE_BINARY_DIR}/example)
add_test(NAME package.BuildExample
         COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/package
                 -DEXAMPLE_SOURCE_DIR=${PROJECT_SOURCE_DIR}/examples -DEXAMPLE_BINARY_DIR=${TAV_EXAMPLE_DIR}
                 -DGENERATOR=${CMAKE_GENERATOR} -DTOOLCHAIN=${CMAKE_TOOLCHAIN_FILE}
                 -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
                 -P ${CMAKE_CURRENT_LIST_DIR}/build_example.cmake)
set_tests_properties(package.BuildExample PROPERTIES FIXTURES_SETUP kel_example LABELS package)

add_test(NAME package.Example
         COMMAND ${CMAKE_COMMAND} "-DEXAMPLE=${CMAKE_CROSSCOMPILING_EMULATOR};${TAV_EXAMPLE_DIR}/kel_example.exe"
                 -P ${CMAKE_CURRENT_LIST_DIR}/run_example.cmake)
set_tests_properties(package.Example PROPERTIES FIXTURES_REQUIRED kel_example LABELS package TIMEOUT 120)
