target_sources(test_Timer PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommonControls6.rc)
