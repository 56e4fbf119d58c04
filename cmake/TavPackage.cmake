# The library as a CMake package, installed by `cmake --install <build>
# --prefix <folder>`: the headers below include/KELCommon (included by folder,
# "lib/clsRegistry.h"), the static libraries, the compiled artwork of the
# forms and the package configuration. A program of the maker's writes
#
#   find_package(KELCommon REQUIRED)
#   target_link_libraries(program PRIVATE KEL::Common)
#
# and KEL::Common brings the run-time layer, the Windows headers' settings,
# C++20, the system libraries, static linking and the artwork with it.
# examples/ is such a program.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TAV_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/KELCommon)
set_target_properties(tav_options PROPERTIES EXPORT_NAME Options)
set_target_properties(tav_rt PROPERTIES EXPORT_NAME Runtime)
set_target_properties(tav_core PROPERTIES EXPORT_NAME Core)
set_target_properties(tav_forms PROPERTIES EXPORT_NAME Forms)
set_target_properties(tav_utils PROPERTIES EXPORT_NAME Utilities)
set_target_properties(tav_ui PROPERTIES EXPORT_NAME Interface)
set_target_properties(tav_lib PROPERTIES EXPORT_NAME Common)

# The pictures and the hand cursor are resources, which a static library
# cannot hand to the programs linking it; they are installed compiled, once,
# and every program linking KEL::Common links that object.
add_library(tav_art_object OBJECT ${TAV_ART_RC})
add_dependencies(tav_art_object tav_art)
set(TAV_ART_OBJECT ${CMAKE_INSTALL_LIBDIR}/KELCommon_art.res.obj)
install(FILES $<TARGET_OBJECTS:tav_art_object> DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RENAME KELCommon_art.res.obj)
target_link_libraries(tav_lib INTERFACE $<INSTALL_INTERFACE:$<INSTALL_PREFIX>/${TAV_ART_OBJECT}>)

install(TARGETS tav_options tav_rt tav_core tav_forms tav_utils tav_ui tav_lib EXPORT KELCommonTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(folder rt lib forms ui)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${folder}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/KELCommon/${folder}
          FILES_MATCHING PATTERN "*.h" PATTERN "art" EXCLUDE)
endforeach()
install(EXPORT KELCommonTargets NAMESPACE KEL:: DESTINATION ${TAV_PACKAGE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KELCommonConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/KELCommonConfig.cmake INSTALL_DESTINATION ${TAV_PACKAGE_DIR})
# The version file also refuses a package of the other word size (a 64-bit
# package to a 32-bit program and the reverse).
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KELCommonConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KELCommonConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/KELCommonConfigVersion.cmake
        DESTINATION ${TAV_PACKAGE_DIR})
