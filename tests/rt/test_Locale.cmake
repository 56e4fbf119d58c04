set_tests_properties(rt.Locale PROPERTIES LABELS "rt;locale")
