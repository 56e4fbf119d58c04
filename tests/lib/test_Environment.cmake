include(${PROJECT_SOURCE_DIR}/tests/fixtures/version/version_fixtures.cmake)
add_dependencies(test_Environment version_fixtures)
