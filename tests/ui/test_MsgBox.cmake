# Common controls 6, as in the program; screenshots of the box as PNG files.
target_sources(test_MsgBox PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommonControls6.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/CommonControls6.rc APPEND PROPERTY OBJECT_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/CommonControls6.manifest)
set_tests_properties(ui.MsgBox PROPERTIES FIXTURES_SETUP msgbox_screenshots)
# The test writes BMP files into screenshots/ beside itself; they become PNG.
add_test(NAME ui.MsgBoxScreenshots
         COMMAND sh -c "cd '${CMAKE_CURRENT_BINARY_DIR}/screenshots' && for f in *.bmp; do convert \"$f\" \"${CMAKE_BINARY_DIR}/screenshots/\${f%.bmp}.png\" || exit 1; done"
         )
set_tests_properties(ui.MsgBoxScreenshots PROPERTIES FIXTURES_REQUIRED msgbox_screenshots LABELS ui)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/screenshots)
