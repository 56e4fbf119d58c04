# Copies and writes onto the small drive T: that fills up (set up in
# tests/rt/test_FileSystem.cmake).
set_tests_properties(lib.FileContents PROPERTIES FIXTURES_REQUIRED smalldrive RESOURCE_LOCK smalldrive)
