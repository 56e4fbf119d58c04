set_tests_properties(lib.DateUtils PROPERTIES LABELS "lib;locale")
