# A reader that hangs shows as a time-out long before the default one.
set_tests_properties(lib.RegFileReader PROPERTIES TIMEOUT 120)
