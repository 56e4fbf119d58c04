# The anchor runs as a window-subsystem program, like TavBeforeInstall.exe.
set_target_properties(bench_nothing PROPERTIES WIN32_EXECUTABLE ON)
