# T: is a small drive that fills up: a 2 MB tmpfs mounted below the build
# folder and mapped to a drive letter of the prefix, for the tests of copies
# and writes that fail part-way. Mounting needs root (the tests here run as
# root); elsewhere no T: is made and those tests skip.
set(TAV_SMALL_DRIVE ${CMAKE_BINARY_DIR}/smalldrive)
add_test(NAME rt.FileSystem.smalldrive
         COMMAND sh -c "mkdir -p '${TAV_SMALL_DRIVE}' && rm -f \"$WINEPREFIX/dosdevices/t:\" && \
(mountpoint -q '${TAV_SMALL_DRIVE}' || mount -t tmpfs -o size=2m tmpfs '${TAV_SMALL_DRIVE}' 2>/dev/null) && \
ln -sfn '${TAV_SMALL_DRIVE}' \"$WINEPREFIX/dosdevices/t:\" || true")
add_test(NAME rt.FileSystem.smalldrive.cleanup
         COMMAND sh -c "rm -f \"$WINEPREFIX/dosdevices/t:\"; umount '${TAV_SMALL_DRIVE}' 2>/dev/null; true")
set_tests_properties(rt.FileSystem.smalldrive PROPERTIES FIXTURES_SETUP smalldrive LABELS rt)
set_tests_properties(rt.FileSystem.smalldrive.cleanup PROPERTIES FIXTURES_CLEANUP smalldrive LABELS rt)
set_tests_properties(rt.FileSystem PROPERTIES FIXTURES_REQUIRED smalldrive RESOURCE_LOCK smalldrive)
