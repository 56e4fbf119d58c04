# The database questions show the system's own message box, which lives in
# the forms' layer above the library.
target_link_libraries(test_ErrorDialogs PRIVATE tav_ui)
