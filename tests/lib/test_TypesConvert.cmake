set_tests_properties(lib.TypesConvert PROPERTIES LABELS "lib;locale")
