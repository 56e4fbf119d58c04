add_dependencies(test_SystemInfo tav_test_child)
set_tests_properties(lib.SystemInfo PROPERTIES LABELS "lib;locale")
# The time-zone biases once more in three zones: Wine takes the zone from TZ
# of the process it starts.
foreach(zone Europe/Moscow America/New_York Australia/Sydney)
  string(REGEX REPLACE ".*/" "" city ${zone})
  add_test(NAME lib.SystemInfo.TimeZone.${city}
           COMMAND test_SystemInfo --gtest_filter=TimeZone.*)
  set_tests_properties(lib.SystemInfo.TimeZone.${city} PROPERTIES
                       ENVIRONMENT "TZ=${zone}" LABELS lib TIMEOUT 120)
endforeach()
