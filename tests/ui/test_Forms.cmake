target_sources(test_Forms PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommonControls6.rc)
