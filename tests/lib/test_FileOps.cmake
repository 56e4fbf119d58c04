# Folder links made on the Unix side, which Wine shows as folders with a
# reparse point (its CreateSymbolicLinkA makes none): C:\tavlinks\ holds
# elsewhere\keep.txt and links to it in deltree\ and clear\, and a link
# copy\Src\Sub\up back to copy\Src.
add_test(NAME lib.FileOps.links
         COMMAND sh -c "r=\"$WINEPREFIX/drive_c/tavlinks\" && rm -rf \"$r\" && \
mkdir -p \"$r/elsewhere\" \"$r/deltree\" \"$r/clear\" \"$r/copy/Src/Sub\" \"$r/copy/Dst\" && \
echo keep > \"$r/elsewhere/keep.txt\" && echo a > \"$r/deltree/a.txt\" && echo a > \"$r/copy/Src/a.txt\" && \
ln -s \"$r/elsewhere\" \"$r/deltree/link\" && ln -s \"$r/elsewhere\" \"$r/clear/link\" && \
ln -s \"$r/copy/Src\" \"$r/copy/Src/Sub/up\"")
set_tests_properties(lib.FileOps.links PROPERTIES FIXTURES_SETUP folderlinks LABELS lib)
# Copies and writes onto the small drive T: that fills up (set up in
# tests/rt/test_FileSystem.cmake).
set_tests_properties(lib.FileOps PROPERTIES FIXTURES_REQUIRED "smalldrive;folderlinks" RESOURCE_LOCK smalldrive)
# Wine cannot remove a Unix link to a folder; the Unix side does.
add_test(NAME lib.FileOps.links.cleanup COMMAND sh -c "rm -rf \"$WINEPREFIX/drive_c/tavlinks\"")
set_tests_properties(lib.FileOps.links.cleanup PROPERTIES FIXTURES_CLEANUP folderlinks LABELS lib)
