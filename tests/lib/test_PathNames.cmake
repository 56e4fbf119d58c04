# A: is the write-protected floppy of the write check: a drive letter of the
# prefix mapped onto a folder that refuses writes (sysfs refuses them even to
# root, which the tests may run as).
add_test(NAME lib.PathNames.floppy
         COMMAND sh -c "ln -sfn /sys \"$WINEPREFIX/dosdevices/a:\"")
set_tests_properties(lib.PathNames.floppy PROPERTIES FIXTURES_SETUP floppy LABELS lib)
set_tests_properties(lib.PathNames PROPERTIES FIXTURES_REQUIRED floppy)
