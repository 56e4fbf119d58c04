# Cross compiling for 32-bit Windows with Debian's MinGW-w64 (posix thread
# model): the build that ships, as the program it replaces is a 32-bit one.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TOOLCHAIN_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
