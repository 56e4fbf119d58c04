add_dependencies(test_WindowsTrayMenus TopWindows)
# The screenshot of the notification icon's balloon as a PNG file, when
# Wine showed one.
add_test(NAME ui.WindowsTrayMenusScreenshots
         COMMAND sh -c "cd '${CMAKE_CURRENT_BINARY_DIR}/screenshots' && for f in tray_*.bmp; do [ -e \"$f\" ] || continue; convert \"$f\" \"${CMAKE_BINARY_DIR}/screenshots/\${f%.bmp}.png\" || exit 1; done"
         )
set_tests_properties(ui.WindowsTrayMenus PROPERTIES FIXTURES_SETUP tray_screenshots)
set_tests_properties(ui.WindowsTrayMenusScreenshots PROPERTIES FIXTURES_REQUIRED tray_screenshots LABELS ui)
