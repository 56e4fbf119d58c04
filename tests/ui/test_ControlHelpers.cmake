# The screenshot of the filled controls as a PNG file, beside the others.
add_test(NAME ui.ControlHelpersScreenshots
         COMMAND sh -c "cd '${CMAKE_CURRENT_BINARY_DIR}/screenshots' && for f in controls_*.bmp; do convert \"$f\" \"${CMAKE_BINARY_DIR}/screenshots/\${f%.bmp}.png\" || exit 1; done"
         )
set_tests_properties(ui.ControlHelpers PROPERTIES FIXTURES_SETUP controls_screenshots)
set_tests_properties(ui.ControlHelpersScreenshots PROPERTIES FIXTURES_REQUIRED controls_screenshots LABELS ui)
