target_link_libraries(test_TavBeforeInstall PRIVATE tav_main)
add_dependencies(test_TavBeforeInstall TavBeforeInstall)
# A distribution folder on the small drive T: that fills up (set up in
# tests/rt/test_FileSystem.cmake).
set_tests_properties(e2e.TavBeforeInstall PROPERTIES FIXTURES_REQUIRED smalldrive RESOURCE_LOCK smalldrive)
