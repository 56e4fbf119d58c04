include(${PROJECT_SOURCE_DIR}/tests/fixtures/version/version_fixtures.cmake)
add_dependencies(test_clsVersionInfo version_fixtures)
