# Screenshots of the dialog as PNG files, beside the message box's.
add_test(NAME ui.OptionsDialogScreenshots
         COMMAND sh -c "cd '${CMAKE_CURRENT_BINARY_DIR}/screenshots' && for f in optionsdialog_*.bmp; do convert \"$f\" \"${CMAKE_BINARY_DIR}/screenshots/\${f%.bmp}.png\" || exit 1; done"
         )
set_tests_properties(ui.OptionsDialog PROPERTIES FIXTURES_SETUP optionsdialog_screenshots)
set_tests_properties(ui.OptionsDialogScreenshots PROPERTIES FIXTURES_REQUIRED optionsdialog_screenshots LABELS ui)
