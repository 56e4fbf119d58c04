# A hang in the import shows as a time-out long before the default one.
set_tests_properties(lib.RegistryFuzz PROPERTIES TIMEOUT 120)
