target_sources(test_KELSetup PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_KELSetup.rc)
add_dependencies(test_KELSetup tav_kelsetup tav_test_service)
