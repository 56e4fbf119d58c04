# Build conventions shared by every target of the tree.

# Build speed (bench/build.sh measures it against the build with it off,
# as the tree once built): the libraries' sources compiled in batches of
# several files, and the test programs compiled as tav_compile_as_test says.
# Off, every source is compiled on its own, which also shows a source that
# does not include what it uses.
option(TAV_FAST_BUILD "Unity builds of the libraries; the tests unoptimised, with a precompiled header" ON)
set(TAV_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of the libraries' unity builds")

# What every program built with the library needs as well, and travels with
# the installed package (KEL::Options): the Windows headers' settings and
# C++20.
add_library(tav_options INTERFACE)
target_compile_definitions(tav_options INTERFACE
  NOMINMAX STRICT _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800)
target_compile_features(tav_options INTERFACE cxx_std_20)
if(MSVC)
  target_compile_options(tav_options INTERFACE /utf-8)
endif()

# The tree's own conventions, for the targets built here and never installed
# (the libraries take them as $<BUILD_INTERFACE:tav_conventions>): its
# warnings, and its executables linked statically, one self-contained
# executable that needs no MinGW run-time DLL. A program built against the
# package chooses its own. Warnings are errors with CMake's
# COMPILE_WARNING_AS_ERROR (-DCMAKE_COMPILE_WARNING_AS_ERROR=ON: the preset
# ci, tools/build.sh under TAV_WERROR=ON), the linker's as well.
add_library(tav_conventions INTERFACE)
if(MSVC)
  target_compile_options(tav_conventions INTERFACE /W4 /permissive-)
else()
  target_compile_options(tav_conventions INTERFACE -Wall -Wextra -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # libstdc++'s known false positives, silenced inside its headers only;
    # a target with a precompiled header includes it there instead.
    set(own_header $<NOT:$<BOOL:$<TARGET_PROPERTY:TAV_PRECOMPILED>>>)
    target_compile_options(tav_conventions INTERFACE $<$<AND:$<COMPILE_LANGUAGE:CXX>,${own_header}>:
      -include${CMAKE_CURRENT_LIST_DIR}/libstdcxx_warnings.h>)
  endif()
  target_link_options(tav_conventions INTERFACE -static -static-libgcc -static-libstdc++
    $<$<BOOL:$<TARGET_PROPERTY:COMPILE_WARNING_AS_ERROR>>:-Wl,--fatal-warnings>)
endif()

set(TAV_SYSTEM_LIBS advapi32 user32 gdi32 shell32 comdlg32 comctl32 version
                    psapi ole32 oleaut32 msimg32 uxtheme shlwapi)

# tav_add_library(name SOURCES files... [FOLDERS folders...] [EXCLUDE
# files...] [DEPENDS deps...]): a static library of the files named and of
# the folders' .cpp files but those excluded (paths from the tree's root);
# its headers are included by folder ("lib/clsRegistry.h") from the tree, or
# from include/KELCommon of an installed package. Its sources are compiled
# in batches (TAV_FAST_BUILD).
function(tav_add_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;FOLDERS;EXCLUDE;DEPENDS")
  set(sources)
  foreach(file ${arg_SOURCES})
    list(APPEND sources ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  foreach(folder ${arg_FOLDERS})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(file ${arg_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}> $<INSTALL_INTERFACE:include/KELCommon>)
  target_link_libraries(${name} PUBLIC tav_options $<BUILD_INTERFACE:tav_conventions> ${arg_DEPENDS}
                        ${TAV_SYSTEM_LIBS})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${TAV_FAST_BUILD}
                        UNITY_BUILD_BATCH_SIZE ${TAV_UNITY_BATCH_SIZE})
endfunction()

# tav_compile_as_test(target [WITHOUT_PRECOMPILED_HEADER]): how the tests'
# own code (test programs, the programs they start) is compiled under
# TAV_FAST_BUILD; the library they test, and GoogleTest, are compiled as the
# program is (GoogleTest without optimisation is five times the size, which
# every test program's link then pays for).
# Without optimisation, which takes a test program a third of the time of
# -O3; and, for the test programs, with the tests' precompiled header
# (tests/support/Precompiled.h and GoogleTest's header), compiled once for
# the tests' support library and shared by every test program. Such a
# target takes libstdcxx_warnings.h through that header, not on the command
# line, where it would come before the precompiled header and spoil it.
# (GCC 12 does not keep that header's pragmas in a precompiled header; the
# warnings they silence come only from optimisation, which these sources
# are compiled without.)
function(tav_compile_as_test target)
  if(NOT TAV_FAST_BUILD)
    return()
  endif()
  if(NOT MSVC)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(WITHOUT_PRECOMPILED_HEADER IN_LIST ARGN)
    return()
  endif()
  set_target_properties(${target} PROPERTIES TAV_PRECOMPILED ON)
  if(target STREQUAL tav_testsupport)
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/Precompiled.h
                              <gtest/gtest.h>)
  else()
    target_precompile_headers(${target} REUSE_FROM tav_testsupport)
  endif()
endfunction()

# tav_link_with_lld(): the executables of the calling folder (the test
# programs, the programs they start and the benchmark programs; never the
# product program or what is compared with it) linked by LLVM's lld under
# TAV_FAST_BUILD, where clang++ and ld.lld are at hand: a tenth of the GNU
# linker's time for a static program. Debian's MinGW GCC always runs the
# GNU linker (-fuse-ld is ignored), so clang++ drives lld here, for the same
# target, with GCC's own run-time libraries. The 64-bit build only, whose
# programs run here; the 32-bit build's are linked as the program is.
macro(tav_link_with_lld)
  if(TAV_FAST_BUILD AND MINGW AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SIZEOF_VOID_P EQUAL 8)
    find_program(TAV_CLANGXX clang++)
    find_program(TAV_LD_LLD ld.lld)
    if(TAV_CLANGXX AND TAV_LD_LLD)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE tav_triple
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE tav_libgcc
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      get_filename_component(tav_gcc_libdir ${tav_libgcc} DIRECTORY)
      # GCC's rule with clang++ in its place; GCC's posix thread model adds
      # -lpthread by itself, clang++ does not.
      set(CMAKE_CXX_LINK_EXECUTABLE "${TAV_CLANGXX} --target=${tav_triple} -fuse-ld=lld -L${tav_gcc_libdir} \
<FLAGS> <CMAKE_CXX_LINK_FLAGS> <LINK_FLAGS> <OBJECTS> -o <TARGET> -Wl,--out-implib,<TARGET_IMPLIB> \
${CMAKE_GNULD_IMAGE_VERSION} <LINK_LIBRARIES> -lpthread")
    endif()
  endif()
endmacro()

# tav_add_resource_dll(name [.rc files...]): a DLL that carries nothing but
# resources, without the C run time: its entry point is the DllMain of
# cmake/resource_only_dll.c, whose symbol on 32-bit Windows carries the
# stdcall decoration.
function(tav_add_resource_dll name)
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/resource_only_dll.c ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(NOT MSVC)
    if(CMAKE_SIZEOF_VOID_P EQUAL 4)
      set(entry _DllMain@12)
    else()
      set(entry DllMain)
    endif()
    target_link_options(${name} PRIVATE -nostdlib -Wl,--entry=${entry} -static-libgcc)
  endif()
endfunction()
