# cmake -DBUILD_DIR= -DPREFIX= -DEXAMPLE_SOURCE_DIR= -DEXAMPLE_BINARY_DIR=
#       -DGENERATOR= [-DTOOLCHAIN=] -DCXX_COMPILER= -P build_example.cmake
# Installs the library of BUILD_DIR into PREFIX afresh, checks what its
# package exports, then configures and builds the example there as a program
# of the maker's would be: a project of its own that finds the package
# through CMAKE_PREFIX_PATH.
file(REMOVE_RECURSE ${PREFIX} ${EXAMPLE_BINARY_DIR})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                COMMAND_ERROR_IS_FATAL ANY)
# The package carries what a program needs to build with the library, not
# the tree's own choices: no warning settings and no link options (whether
# a program links statically is the program's to decide).
file(GLOB_RECURSE exports ${PREFIX}/KELCommonTargets.cmake)
file(READ "${exports}" interface)
foreach(own INTERFACE_LINK_OPTIONS -static -Wall -Werror libstdcxx_warnings)
  string(FIND "${interface}" "${own}" found)
  if(NOT found EQUAL -1)
    message(FATAL_ERROR "the package exports the tree's own ${own}: ${exports}")
  endif()
endforeach()
if(TOOLCHAIN)
  set(compiler -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
else()
  set(compiler -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${EXAMPLE_SOURCE_DIR} -B ${EXAMPLE_BINARY_DIR} -G ${GENERATOR}
                        ${compiler} -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_BUILD_TYPE=Release
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${EXAMPLE_BINARY_DIR} COMMAND_ERROR_IS_FATAL ANY)
