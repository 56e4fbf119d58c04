set_tests_properties(lib.RegistryFiles PROPERTIES LABELS "lib;locale")
