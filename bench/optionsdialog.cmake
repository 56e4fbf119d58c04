# Common controls 6, as in the program.
target_sources(bench_optionsdialog PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/CommonControls6.rc)
