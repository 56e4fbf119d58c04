# Screenshots of the box as PNG files.
set_tests_properties(ui.MsgBox PROPERTIES FIXTURES_SETUP msgbox_screenshots)
# The test writes BMP files into screenshots/ beside itself; they become PNG.
add_test(NAME ui.MsgBoxScreenshots
         COMMAND sh -c "cd '${CMAKE_CURRENT_BINARY_DIR}/screenshots' && for f in *.bmp; do convert \"$f\" \"${CMAKE_BINARY_DIR}/screenshots/\${f%.bmp}.png\" || exit 1; done"
         )
set_tests_properties(ui.MsgBoxScreenshots PROPERTIES FIXTURES_REQUIRED msgbox_screenshots LABELS ui)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
add_dependencies(test_MsgBox TavBeforeInstall)
