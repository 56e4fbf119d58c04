set_tests_properties(lib.Registry PROPERTIES LABELS "lib;locale")
