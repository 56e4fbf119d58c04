target_sources(test_App PRIVATE ${CMAKE_CURRENT_LIST_DIR}/test_App.rc)
