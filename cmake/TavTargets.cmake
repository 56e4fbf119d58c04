# Build conventions shared by every target of the tree.

add_library(tav_options INTERFACE)
target_compile_definitions(tav_options INTERFACE
  NOMINMAX STRICT _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800)
if(MSVC)
  target_compile_options(tav_options INTERFACE /utf-8 /W4 /permissive-)
else()
  target_compile_options(tav_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
  # One self-contained executable: no MinGW run-time DLL has to be found.
  target_link_options(tav_options INTERFACE -static -static-libgcc -static-libstdc++)
endif()

set(TAV_SYSTEM_LIBS advapi32 user32 gdi32 shell32 comdlg32 comctl32 version
                    psapi ole32 oleaut32 msimg32 uxtheme shlwapi)

# tav_add_library(name "folder;..." [deps...]): a static library of the
# folders' .cpp files.
function(tav_add_library name folders)
  set(sources)
  foreach(folder ${folders})
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC tav_options ${ARGN} ${TAV_SYSTEM_LIBS})
endfunction()
