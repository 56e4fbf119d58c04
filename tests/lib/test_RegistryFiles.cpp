// REGEDIT4 files: what the export writes, what the import reads, round
// trips through both, and Wine's own regedit as the peer on either side.
#include <gtest/gtest.h>
#include <windows.h>

#include "RegistryTestSupport.h"
#include "lib/clsRegistry.h"
#include "rt/Error.h"
#include "rt/MousePointer.h"
#include "rt/Process.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace regtest;
using tavtest::Utf8;

namespace {

// Each line gets CR LF after it, the last one too, so Lines({"a", ""}) is "a\r\n\r\n"; the
// expected exports below end in CR LF the same way.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The search resumes just past the inserted text, so a replacement that contains the searched text
// is not replaced again: Replace("aa", "a", "ab") gives "aba" after the match at 0, then "abab"
// after the match at 2, and stops.
std::string Replace(std::string text, const std::string& what, const std::string& by) {
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += by.size())
    text.replace(at, what.size(), by);
  return text;
}

// Concatenates count copies of unit; a count of 0 gives an empty string.
std::string Repeat(const std::string& unit, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += unit;
  return text;
}

// Exports src into file with the class, the file then naming dst instead.
void ExportRetargeted(clsRegistry& reg, const std::wstring& src, const std::wstring& dst,
                      const std::wstring& file) {
  // A failing ASSERT here only returns from this helper, so the caller still runs on. Every
  // occurrence of the source path's text in the written file becomes the destination's, so an
  // import of that file fills dst and leaves src alone.
  ASSERT_TRUE(reg.ExportKey(HKCU, src, file));
  tavtest::WriteBytes(file, Replace(tavtest::ReadBytes(file), A(src), A(dst)));
}

// Wine's regedit, run from the prefix's Windows folder.
int RegEdit(const std::string& arguments) {
  // Blocks until regedit ends; the peer tests require a result of 0 before they look at the
  // registry.
  return rt::RunAndWait(rt::FromAnsi("regedit.exe " + arguments), 60000);
}

// regedit's own export (version 5, UTF-16 with a byte-order mark) as the
// ANSI REGEDIT4 text the import reads: the same lines, the older header.
std::string RegEditExportAsRegedit4(const std::wstring& file) {
  std::string bytes = tavtest::ReadBytes(file);
  // EXPECT, not ASSERT, so a short or unmarked file is reported and the conversion still runs.
  EXPECT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  // The bytes after the mark are taken as UTF-16 code units in place, which relies on wchar_t
  // being two bytes as on Windows; an odd last byte is dropped by the division.
  std::wstring wide(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
  // The header swap is needed because the import refuses Unicode files, as the test of such files
  // below expects; every other line stays as regedit wrote it.
  return Replace(rt::ToAnsi(wide), "Windows Registry Editor Version 5.00", "REGEDIT4");
}

// The tree used by the round trips: every kind of value both sides keep.
void FillTree(const std::wstring& root) {
  // Backslashes, a doubled one included, check that escaping on export and unescaping on import
  // pair up.
  SetRaw(root, "path", Sz("C:\\Data\\x\\\\y"));
  SetRaw(root, "empty", Sz(""));
  // Bytes above 0x7F, so this text only comes back intact if both sides use the same ANSI code
  // page.
  SetRaw(root, "cyrillic", Sz("\xCF\xF0\xE8\xE2\xE5\xF2"));
  // Three DWORD edges: low half set, all bits set, and zero, each to be written and read as eight
  // unsigned hex digits.
  SetRaw(root, "ffff", Dword(0x0000FFFF));
  SetRaw(root, "minus one", Dword(0xFFFFFFFF));
  SetRaw(root, "zero", Dword(0));
  SetRaw(root, "short", Bin("\x01\xAB\xFF"));
  std::string big(20000, '\0');
  // i * 7 is truncated to a char; since 7 is odd, each run of 256 consecutive bytes holds every
  // byte value, zero included, and 20000 bytes make a list far longer than one line.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  // The value sits two levels below the root, with sub also holding a value of its own.
  SetRaw(root + L"\\sub\\deeper", "big", Bin(big));
  SetRaw(root + L"\\sub", "n", Dword(42));
  // A key with no values and a space in its name must still be carried as a key line.
  MakeKey(root + L"\\sub\\empty key");
}

}  // namespace

TEST(RegistryExport, WritesTheFormatLineByLine) {
  ScratchKey scratch("ExportFormat");
  const std::wstring key = scratch / L"e";
  SetRaw(key, "", Sz("dflt"));
  SetRaw(key, "Path", Sz("C:\\Data\\x"));
  SetRaw(key, "Quote", Sz("say \"hi\""));
  // An expand string with its terminating zero; the expected file shows it written as a plain
  // quoted text with the backslash doubled, so its type is not kept.
  SetRaw(key, "Exp", {REG_EXPAND_SZ, std::string("%TEMP%\\a\0", 9)});
  SetRaw(key, "Count", Dword(42));
  SetRaw(key, "All", Dword(0xFFFFFFFF));
  // The big-endian bytes 01 02 03 04 appear as dword:04030201, the four bytes read in
  // little-endian order.
  SetRaw(key, "Big", {REG_DWORD_BIG_ENDIAN, std::string("\x01\x02\x03\x04", 4)});
  SetRaw(key, "Mask", Bin("\x01\xAB\xFF"));
  SetRaw(key, "None", Bin(""));
  // The multi-string here and the QWORD below have no form in the file: both appear as name= with
  // nothing after the sign, as does the empty binary None.
  SetRaw(key, "List", {REG_MULTI_SZ, std::string("a\0b\0\0", 5)});
  SetRaw(key, "Q", {REG_QWORD, std::string("\x2a\0\0\0\0\0\0\x01", 8)});
  SetRaw(key + L"\\sub", "n", Dword(1));
  tavtest::TempDir dir;
  const std::wstring file = dir / L"e.reg";
  // The file already exists; the expected bytes start with the header, so a non-appending export
  // replaces its content.
  tavtest::WriteTextFile(file, L"old contents");
  clsRegistry reg;
  // Wine lists values by name. The export's result is its own.
  rt::RaiseError(rt::err::PermissionDenied);
  ASSERT_TRUE(reg.ExportKey(HKCU, key, file));
  EXPECT_EQ(rt::ErrorState().Number, 0);
  const std::string path = "HKEY_CURRENT_USER\\" + A(key);
  // Values come sorted by name, "" first; backslashes are doubled but a quotation mark inside a
  // text is written unescaped; the subkey follows after a blank line.
  EXPECT_EQ(tavtest::ReadBytes(file),
            Lines({"REGEDIT4", "", "[" + path + "]", "\"\"=\"dflt\"", "\"All\"=dword:ffffffff",
                   "\"Big\"=dword:04030201",
                   "\"Count\"=dword:0000002a", "\"Exp\"=\"%TEMP%\\\\a\"", "\"List\"=",
                   "\"Mask\"=hex:01,ab,ff", "\"None\"=", "\"Path\"=\"C:\\\\Data\\\\x\"",
                   "\"Q\"=", "\"Quote\"=\"say \"hi\"\"", "", "[" + path + "\\sub]", "\"n\"=dword:00000001"}));

  // Appending puts a second header after the first export's last line.
  ASSERT_TRUE(reg.ExportKey(HKCU, key + L"\\sub", file, true));
  // The matched line is 20 characters with its CR LF, and find returns its first occurrence, which
  // belongs to the first export; what follows must be exactly the second header, with no blank
  // line before it.
  EXPECT_EQ(tavtest::ReadBytes(file).substr(tavtest::ReadBytes(file).find("\"n\"=dword:00000001\r\n") + 20),
            Lines({"REGEDIT4", "", "[" + path + "\\sub]", "\"n\"=dword:00000001"}));
  // The export must leave the screen pointer at the default when it is done.
  EXPECT_EQ(rt::GetScreenMousePointer(), rt::pointer::Default);
}

TEST(RegistryExport, WritesLongBinariesOnOneLineAndTheRootWithATrailingBackslash) {
  ScratchKey scratch("ExportLong");
  // 20000 bytes of 0x5A must come out as one hex line: 19999 groups "5a," and a last "5a", with no
  // backslash continuation.
  std::string big(20000, '\x5A');
  SetRaw(scratch.Path(), "big", Bin(big));
  tavtest::TempDir dir;
  clsRegistry reg;
  ASSERT_TRUE(reg.ExportKey(HKCU, scratch.Path(), dir / L"big.reg"));
  const std::string text = tavtest::ReadBytes(dir / L"big.reg");
  EXPECT_NE(text.find("\"big\"=hex:" + Repeat("5a,", 19999) + "5a\r\n"), std::string::npos);

  // The whole root; keys whose names have no ANSI form cannot be opened and are reported.
  tavtest::MessageBoxRecorder boxes;
  // An empty subkey name exports the whole hive; the recorder catches the reports of keys that
  // cannot be opened, so no dialog holds up the run.
  ASSERT_TRUE(reg.ExportKey(HKCU, L"", dir / L"root.reg"));
  const std::string head = Lines({"REGEDIT4", "", "[HKEY_CURRENT_USER\\]"});
  // Only the head is compared, since the rest depends on the user's hive; the root's key line ends
  // in a backslash.
  EXPECT_EQ(tavtest::ReadBytes(dir / L"root.reg").substr(0, head.size()), head);
}

TEST(RegistryExport, AMissingKeyIsReportedAndWritesNothing) {
  ScratchKey scratch("ExportMissing");
  tavtest::TempDir dir;
  const std::wstring file = dir / L"m.reg";
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  tavtest::WriteTextFile(file, L"kept");
  // A missing key does not fail the call: true comes back in both modes, and in append mode the
  // existing file is left as it was.
  EXPECT_TRUE(reg.ExportKey(HKCU, scratch / L"missing", file, true));
  EXPECT_EQ(tavtest::ReadBytes(file), "kept");
  EXPECT_TRUE(reg.ExportKey(HKCU, scratch / L"missing", file));
  // Without append, the existing file is removed even though nothing is exported.
  EXPECT_FALSE(tavtest::FileExists(file));
  const std::wstring text = L"Ошибка при подключении к реестру (ключ не существует): hKeyMain=HKEY_CURRENT_USER, sSubKeyName=" +
                            (scratch / L"missing");
  // Each call shows the same report once, naming the root and the requested subkey.
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{text, text}));

  // A file that cannot be written fails the export at its top key.
  boxes.Calls.clear();
  // The folder does not exist, so the file cannot be created; the call returns false with exactly
  // one report.
  EXPECT_FALSE(reg.ExportKey(HKCU, scratch.Path(), dir / L"no\\such\\folder.reg"));
  ASSERT_EQ(boxes.Calls.size(), 1u);
  // rfind with a start of 0 can only match at position 0, so this is a prefix test; the rest of
  // the text is left open and printed on failure.
  EXPECT_EQ(boxes.Calls[0].Text.rfind(L"Ошибка №76 в функции ExportKeyDetailed: ", 0), 0u)
      << Utf8(boxes.Calls[0].Text);
}

TEST(RegistryRoundTrip, ExportThenImportGivesTheSameTree) {
  ScratchKey scratch("RoundTrip");
  const std::wstring src = scratch / L"src", dst = scratch / L"dst";
  FillTree(src);
  SetRaw(src, "expand", {REG_EXPAND_SZ, std::string("%PATH%;C:\\x\0", 12)});
  SetRaw(src, "zero length", Bin(""));
  SetRaw(src, "qword", {REG_QWORD, std::string(8, '\x11')});
  SetRaw(src, "", Sz("default"));
  clsRegistry reg;
  // Names and texts of the user's code page, in a file of such a name.
  ASSERT_TRUE(reg.PutString(HKCU, src + L"\\" + LocalText(L"Ключ", L"Schlüssel"), LocalText(L"Имя", L"Größe"),
                            LocalText(L"Текст \"в\" C:\\Папка", L"Text \"ä\" C:\\Ordner")));
  tavtest::TempDir dir;
  // The file's own name is non-ASCII too, so opening a file by such a name is part of the trip.
  const std::wstring file = dir / LocalText(L"Экспорт реестра.reg", L"Registrierung ü.reg");
  ExportRetargeted(reg, src, dst, file);
  rt::RaiseError(rt::err::PermissionDenied);  // the import's result is its own
  ASSERT_TRUE(reg.ImportKeysFromRegFile(file));
  // The import leaves the class with no current key.
  EXPECT_FALSE(reg.CurrentKeyExists());
  EXPECT_EQ(rt::ErrorState().Number, 0);

  // The expected tree is the source read back, changed only where the format loses information.
  Snapshot expected = TakeSnapshot(src);
  expected[""]["expand"] = Sz("%PATH%;C:\\x");  // the type is not kept in the file
  expected[""]["zero length"] = Sz("");          // written without data, read as a text
  expected[""]["qword"] = Sz("");
  expected[""].erase("");                         // the default value is never imported
  EXPECT_EQ(TakeSnapshot(dst), expected);

  // Importing again onto the existing tree: a binary of length 0 is now refused.
  tavtest::MessageBoxRecorder boxes;
  // Before the second import, the values it will meet get types that clash with the file, which
  // holds both as name= with no data: zero length becomes an empty binary again, qword a QWORD.
  reg.DeleteValue(HKCU, dst, L"zero length");
  SetRaw(dst, "zero length", Bin(""));
  SetRaw(dst, "qword", {REG_QWORD, std::string(8, '\x11')});
  // The clashes are reported but do not fail the import; the reports follow the file's order,
  // which the export sorted by name within each key.
  ASSERT_TRUE(reg.ImportKeysFromRegFile(file));
  // The binary of 20000 bytes is over the existence test's limit: reported, then written as new.
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{
                              L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = qword",
                              L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = zero length",
                              L"Ошибка №234 при вызове функции RegQueryEx (lKeyValueExists): sKeyValueName=big"}));
  // Despite the report for big, its content ends up equal to the source's.
  EXPECT_EQ(TakeSnapshot(dst)["sub\\deeper"]["big"], expected["sub\\deeper"]["big"]);
  // The clashing QWORD keeps its type and its data.
  EXPECT_EQ(TakeSnapshot(dst)[""]["qword"], (RawValue{REG_QWORD, std::string(8, '\x11')}));
}

TEST(RegistryImport, ReadsExactlyWhatTheExportWrites) {
  ScratchKey scratch("Import");
  const std::string k = "HKEY_CURRENT_USER\\" + A(scratch.Path()), s = "HKCU\\" + A(scratch.Path());
  // Each row is one file fed to a fresh import: row names the trace, file holds the raw bytes,
  // result is the expected return, expected is the whole scratch tree afterwards, keyed by subkey
  // path relative to the scratch key with "" as the key itself, and boxes lists the reports in
  // order.
  struct {
    const char* row;
    std::string file;
    bool result;
    // Worked from the rows: dword:2A gives 42, a nine-digit dword gives 0 and "dword:10" in quotes
    // stays a text; hex: with nothing after it writes no value at all, while "hex:," gives two
    // zero bytes.
    Snapshot expected;
    std::vector<std::wstring> boxes{};  // none unless the row names them
  } cases[] = {
      {"short and full root names, [ ] keeps the key, a second header",
       Lines({"REGEDIT4", "", "[" + s + "\\a]", "\"x\"=\"1\"", "[ ]", "\"y\"=\"2\"", "REGEDIT4",
              "[" + k + "\\a]", "\"z\"=\"3\""}),
       true, {{"", {}}, {"a", {{"x", Sz("1")}, {"y", Sz("2")}, {"z", Sz("3")}}}}},
      {"numbers", Lines({"[" + s + "]", "\"a\"=dword:2A", "\"b\"=DWORD:ffffffff", "\"c\"=dword:0000ffff",
                         "\"d\"=dword:123456789", "\"e\"=dword:", "\"f\"=dword: 1 0x", "\"q\"=\"dword:10\""}),
       true,
       {{"", {{"a", Dword(42)}, {"b", Dword(0xFFFFFFFF)}, {"c", Dword(0xFFFF)}, {"d", Dword(0)},
              {"e", Dword(0)}, {"f", Dword(16)}, {"q", Sz("dword:10")}}}}},
      {"bytes", Lines({"[" + s + "]", "\"a\"=Hex:0A,0b", "\"b\"=hex:", "\"c\"=hex:,", "\"d\"=hex:zz,1g",
                       "\"e\"=hex:01,02,\\", "  03,04", "\"f\"=hex(2):41,00,42,00"}),
       true,
       {{"", {{"a", Bin("\x0A\x0B")}, {"c", Bin(std::string(2, '\0'))}, {"d", Bin(std::string("\0\x01", 2))},
              {"e", Bin("\x01\x02\x03\x04")}, {"f", Sz("hex(2):41,00,42,00")}}}}},
      {"quoted data are always texts",
       Lines({"[" + s + "]", "\"h\"=\"hex:41,42\"", "\"d\"=\"dword:2a\"", "\"x\"=\"HEX:\""}), true,
       {{"", {{"h", Sz("hex:41,42")}, {"d", Sz("dword:2a")}, {"x", Sz("HEX:")}}}}},
      {"byte lists continued over lines, as regedit writes them",
       Lines({"[" + s + "]", "\"a\"=hex:01,02,\\", "  03,\\", "  04,05", "\"b\"=hex(2):41,00,\\  ", "  42,00",
              "\"c\"=\"1\""}),
       true, {{"", {{"a", Bin("\x01\x02\x03\x04\x05")}, {"b", Sz("hex(2):41,00,42,00")}, {"c", Sz("1")}}}}},
      {"a list that breaks off is not written at all",
       Lines({"[" + s + "]", "\"a\"=hex:01,02,\\", "\"b\"=\"2\"", "\"c\"=hex:03,\\", "  04,\\", "[" + s + "\\k]",
              "\"d\"=\"4\"", "\"e\"=hex:05,\\"}),
       false, {{"", {{"b", Sz("2")}}}, {"k", {{"d", Sz("4")}}}},
       {L"Ошибка в функции ImportKeysFromRegFile: список байтов параметра a оборван в строке 3, параметр не записан.",
        L"Ошибка в функции ImportKeysFromRegFile: список байтов параметра c оборван в строке 6, параметр не записан.",
        L"Ошибка в функции ImportKeysFromRegFile: список байтов параметра e оборван в строке 8, параметр не записан."}},
      {"a line that starts with [ but is no key line closes the key",
       Lines({"[" + s + "\\k1]", "\"a\"=\"1\"", "[" + s + "\\k2] ", "\"b\"=\"2\"", "[" + s + "\\k3",
              "\"c\"=\"3\"", "[" + s + "\\k4]", "\"d\"=\"4\""}),
       true, {{"", {}}, {"k1", {{"a", Sz("1")}}}, {"k4", {{"d", Sz("4")}}}}},
      {"lines end at a lone LF too", "[" + s + "]\n\"a\"=\"1\"\n\"b\"=dword:2\n[" + s + "\\k]\n\"c\"=\"3\"", true,
       {{"", {{"a", Sz("1")}, {"b", Dword(2)}}}, {"k", {{"c", Sz("3")}}}}},
      {"names with control characters are refused",
       Lines({"[" + s + "]", "\"a\tb\"=\"1\"", "\"c\"=\"2\"", "[" + s + "\\k\x01]", "\"d\"=\"3\""}), true,
       {{"", {{"c", Sz("2")}}}},
       {L"Ошибка в функции ImportKeysFromRegFile: имя содержит управляющий символ, строка 2 пропущена.",
        L"Ошибка в функции ImportKeysFromRegFile: имя содержит управляющий символ, строка 4 пропущена."}},
      {"names and texts",
       Lines({"[" + s + "]", "\"a\"=x", "\"\"=\"default\"", "b=\"unquoted name\"", " \" c \" =\"t\\\\u\\\\\\\\v\"",
              "\"d\"=\"say \"hi\"\"", "\"e\"=\"", "\"f\"=\"\"", "no equals sign", "\"g\"= \"lead\""}),
       true,
       {{"", {{"a", Sz("x")}, {"c", Sz("t\\u\\\\v")}, {"d", Sz("say \"hi\"")}, {"e", Sz("\"")},
              {"f", Sz("")}, {"g", Sz(" \"lead\"")}}}}},
      {"a byte group above 255 stops the import",
       Lines({"[" + s + "]", "\"a\"=\"1\"", "\"b\"=hex:01,100", "\"c\"=\"3\""}), false, {{"", {{"a", Sz("1")}}}},
       {L"Ошибка №6 в функции ImportKeysFromRegFile: Overflow"}},
      {"values after an unknown root go nowhere",
       Lines({"[" + s + "\\k1]", "\"a\"=\"1\"", "[HKEY_NOWHERE\\" + A(scratch.Path()) + "\\k1]", "\"b\"=\"2\"",
              "[HKEY_PERFORMANCE_DATA]", "\"b\"=\"2\"", "[" + s + "\\k2]", "\"c\"=\"3\""}),
       true, {{"", {}}, {"k1", {{"a", Sz("1")}}}, {"k2", {{"c", Sz("3")}}}}},
      {"values before the first key line need a current key",
       Lines({"\"early\"=\"1\"", "[" + s + "]", "\"a\"=\"1\""}), true, {{"", {{"a", Sz("1")}}}}},
      {"a type conflict is reported and the import goes on",
       Lines({"[" + s + "]", "\"n\"=dword:1", "\"n\"=\"text\"", "\"m\"=\"2\""}), true,
       {{"", {{"n", Dword(1)}, {"m", Sz("2")}}}},
       {L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = n"}},
      {"lines end at CR alone too", "[" + s + "]\r\"a\"=\"1\"\r\"b\"=\"2\"", true,
       {{"", {{"a", Sz("1")}, {"b", Sz("2")}}}}},
  };
  tavtest::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Removing and recreating the scratch key gives each row an empty key, so the snapshot shows
    // only what that row's file wrote.
    scratch.Remove();
    MakeKey(scratch.Path());
    // The same file name is rewritten for every row.
    tavtest::WriteBytes(dir / L"i.reg", c.file);
    // A new object and a new recorder per row, so no current key and no report carries over from
    // the previous row.
    clsRegistry reg;
    tavtest::MessageBoxRecorder boxes;
    EXPECT_EQ(reg.ImportKeysFromRegFile(dir / L"i.reg"), c.result);
    // Whatever the file ended on, a key line, a broken list or a stopping error, no current key
    // may be left behind.
    EXPECT_FALSE(reg.CurrentKeyExists());
    EXPECT_EQ(TakeSnapshot(scratch.Path()), c.expected);
    EXPECT_EQ(BoxTexts(boxes), c.boxes);
  }
}

TEST(RegistryImport, UsesTheCallersCurrentKeyBeforeTheFirstKeyLineAndLeavesNone) {
  ScratchKey scratch("ImportCurrent");
  tavtest::TempDir dir;
  tavtest::WriteBytes(dir / L"i.reg", Lines({"\"early\"=\"1\"", "[HKCU\\" + A(scratch / L"k") + "]", "\"a\"=\"2\""}));
  clsRegistry reg;
  // The current key set here is where values before the first key line go.
  ASSERT_TRUE(reg.CreateCurrentKey(HKCU, scratch.Path()));
  EXPECT_TRUE(reg.ImportKeysFromRegFile(dir / L"i.reg"));
  EXPECT_FALSE(reg.CurrentKeyExists());
  // The early value lands in the caller's key, the later one in the key the file names.
  EXPECT_EQ(GetRaw(scratch.Path(), "early"), Sz("1"));
  EXPECT_EQ(GetRaw(scratch / L"k", "a"), Sz("2"));

  tavtest::MessageBoxRecorder boxes;
  // A missing file returns false with one report naming the path.
  EXPECT_FALSE(reg.ImportKeysFromRegFile(dir / L"missing.reg"));
  EXPECT_EQ(BoxTexts(boxes), std::vector<std::wstring>{L"Ошибка в функции ImportKeysFromRegFile: файл " +
                                                    (dir / L"missing.reg") + L" не найден."});
}

TEST(RegistryPeer, RegeditImportsWhatTheExportWrites) {
  ScratchKey scratch("PeerImport");
  const std::wstring src = scratch / L"src", dst = scratch / L"dst";
  FillTree(src);
  // What the two formats write differently: regedit reads "" as the default
  // value, and skips a value without data and a text with an unescaped
  // quotation mark.
  SetRaw(src, "", Sz("default"));
  // Our export writes this as name= with nothing after it, which regedit skips.
  SetRaw(src, "zero length", Bin(""));
  SetRaw(src, "quote", Sz("a\"b"));
  tavtest::TempDir dir;
  clsRegistry reg;
  ExportRetargeted(reg, src, dst, dir / L"ours.reg");
  // /S runs regedit's import without asking; its exit code must be 0 before the trees are
  // compared.
  ASSERT_EQ(RegEdit("/S \"" + A(dir / L"ours.reg") + "\""), 0);
  // Unlike the class's own import, regedit keeps the default value, so only the two skipped values
  // leave the expected tree.
  Snapshot expected = TakeSnapshot(src);
  expected[""].erase("zero length");
  expected[""].erase("quote");
  EXPECT_EQ(TakeSnapshot(dst), expected);
}

TEST(RegistryPeer, TheImportReadsRegeditsOwnExport) {
  ScratchKey scratch("PeerExport");
  const std::wstring src = scratch / L"src", dst = scratch / L"dst";
  FillTree(src);
  // What the two formats write differently.
  SetRaw(src, "", Sz("default"));
  // An expand string, which regedit writes as hex(2) bytes rather than as a text.
  SetRaw(src, "expand", {REG_EXPAND_SZ, std::string("%P%\0", 4)});
  SetRaw(src, "quote", Sz("a\"b"));
  // 100 bytes make a list that regedit breaks over several lines.
  SetRaw(src + L"\\sub", "hundred", Bin(std::string(100, '\x42')));
  tavtest::TempDir dir;
  ASSERT_EQ(RegEdit("/E \"" + A(dir / L"theirs.reg") + "\" \"HKEY_CURRENT_USER\\" + A(src) + "\""), 0);
  // Converted to ANSI REGEDIT4 and pointed at dst in one step, so the import neither refuses the
  // Unicode file nor overwrites src.
  tavtest::WriteBytes(dir / L"theirs.reg", Replace(RegEditExportAsRegedit4(dir / L"theirs.reg"), A(src), A(dst)));
  clsRegistry reg;
  ASSERT_TRUE(reg.ImportKeysFromRegFile(dir / L"theirs.reg"));

  Snapshot expected = TakeSnapshot(src);
  expected[""].erase("");                                     // @="default" has no quoted name
  expected[""]["expand"] = Sz("hex(2):25,00,50,00,25,00,00,00");  // read as a text, letter for letter
  expected[""]["quote"] = Sz("a\\\"b");                      // regedit escapes the quotation mark
  // regedit continues long byte lists with a trailing backslash: they are
  // read whole (the 100-byte and the 20000-byte values alike).
  ASSERT_NE(tavtest::ReadBytes(dir / L"theirs.reg").find(",\\\r\n  "), std::string::npos);
  // Checks that the expected tree really holds the 100-byte value, so the comparison below covers
  // it.
  EXPECT_EQ(expected["sub"]["hundred"].Data.size(), 100u);
  EXPECT_EQ(TakeSnapshot(dst), expected);
}

TEST(RegistryImport, TheRootItselfAsAKeyLine) {
  // The process id keeps the name apart from other runs writing directly under the same hive root.
  const std::string name = "TavRegistryTest_Root_" + std::to_string(::GetCurrentProcessId());
  tavtest::TempDir dir;
  // A key line with the bare root name, with no backslash, must open the root itself.
  tavtest::WriteBytes(dir / L"r.reg", Lines({"REGEDIT4", "", "[HKEY_CURRENT_USER]", "\"" + name + "\"=dword:7"}));
  clsRegistry reg;
  ASSERT_TRUE(reg.ImportKeysFromRegFile(dir / L"r.reg"));
  EXPECT_EQ(GetRaw(L"", name), Dword(7));
  // The value sits directly under the root, outside any scratch key, so it is deleted here; a
  // REG_NONE type is what GetRaw is expected to give once it is gone.
  EXPECT_TRUE(reg.DeleteValue(HKCU, L"", rt::FromAnsi(name)));
  EXPECT_EQ(GetRaw(L"", name).Type, static_cast<DWORD>(REG_NONE));
}

TEST(RegistryImport, AUnicodeFileIsRefusedAndWritesNothing) {
  ScratchKey scratch("Unicode");
  const std::wstring text = L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\" + (scratch / L"u") +
                            L"]\r\n\"a\"=\"1\"\r\n";
  tavtest::TempDir dir;
  // The wide text's bytes are copied as they are behind an FF FE mark, giving UTF-16 little-endian
  // where wchar_t is two bytes.
  const std::string utf16 = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  // Two encodings are tried in turn, UTF-16 and UTF-8, each with its mark; both must be refused
  // the same way.
  for (const std::string& bytes : {utf16, "\xEF\xBB\xBF" + rt::ToUtf8(text)}) {
    tavtest::WriteBytes(dir / L"u.reg", bytes);
    clsRegistry reg;
    // A current key is opened first so the test can show that the refusal drops it too.
    ASSERT_TRUE(reg.CreateCurrentKey(HKCU, scratch.Path()));
    tavtest::MessageBoxRecorder boxes;
    EXPECT_FALSE(reg.ImportKeysFromRegFile(dir / L"u.reg"));
    EXPECT_FALSE(reg.CurrentKeyExists());
    // Nothing is written, not even the key the file names.
    EXPECT_FALSE(KeyExists(scratch / L"u"));
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::wstring>{L"Ошибка в функции ImportKeysFromRegFile: файл " + (dir / L"u.reg") +
                                                      L" записан в Юникоде, а не в кодировке ANSI (REGEDIT4); ничего не импортировано."});
  }
}

TEST(RegistryImport, AFailedImportLeavesNoCurrentKeyForTheNextCaller) {
  ScratchKey scratch("ImportFails");
  tavtest::TempDir dir;
  // A byte group of 0x100 is one above a byte's range, which stops the import with the Overflow
  // report.
  tavtest::WriteBytes(dir / L"f.reg", Lines({"[HKCU\\" + A(scratch / L"k") + "]", "\"a\"=hex:100"}));
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_FALSE(reg.ImportKeysFromRegFile(dir / L"f.reg"));
  EXPECT_FALSE(reg.CurrentKeyExists());
  // With no current key left, a later write through the current key fails and adds the second
  // report.
  EXPECT_FALSE(reg.PutCurrentString(L"late", L"x"));
  // The key line was processed, but no value was written under it.
  EXPECT_TRUE(TakeSnapshot(scratch / L"k")[""].empty());
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{L"Ошибка №6 в функции ImportKeysFromRegFile: Overflow",
                                                       L"Ошибка в функции lPutValue: не определен открытый ключ."}));

  // A file that is not there ends the import the same way.
  boxes.Calls.clear();
  // A current key opened by the caller is dropped too when the file is missing.
  ASSERT_TRUE(reg.OpenCurrentKey(HKCU, scratch.Path()));
  EXPECT_FALSE(reg.ImportKeysFromRegFile(dir / L"нет.reg"));
  EXPECT_FALSE(reg.PutCurrentString(L"late", L"x"));
  EXPECT_EQ(GetRaw(scratch.Path(), "late").Type, static_cast<DWORD>(REG_NONE));
  // Two reports: the missing file, then the refused write.
  EXPECT_EQ(BoxTexts(boxes).size(), 2u);
}

TEST(RegistryExport, LineBreaksInNamesAndTextsCannotChangeTheFile) {
  ScratchKey scratch("LineBreaks");
  const std::wstring src = scratch / L"src", dst = scratch / L"dst";
  // The text of a key line naming a key under dst, placed inside a text value below.
  const std::string injected = "[HKEY_CURRENT_USER\\" + A(dst) + "\\injected]";
  SetRaw(src, "a", Sz("1"));
  // Written as it is, this text's CR LF would start new lines, read back as a key line and a
  // second value c; instead b is written without data and reads back empty, and c keeps its own
  // value.
  SetRaw(src, "b", Sz("x\r\n" + injected + "\r\n\"c\"=\"evil\""));
  SetRaw(src, "c", Sz("3"));
  // A name with LF is left out of the file altogether, value and all.
  SetRaw(src, "d\nname", Sz("4"));
  // LF alone counts as a line break too, so this text is also written without data.
  SetRaw(src, "e", Sz("lf\nonly"));
  // A key name holding CR LF and ] is left out together with its values, while the next key z is
  // still exported.
  SetRaw(src + L"\\k\r\n]", "v", Sz("5"));
  SetRaw(src + L"\\z", "v", Sz("6"));
  tavtest::TempDir dir;
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  ExportRetargeted(reg, src, dst, dir / L"lb.reg");
  ASSERT_TRUE(reg.ImportKeysFromRegFile(dir / L"lb.reg"));
  // No key from the embedded line appears, c keeps 3, and neither the key with the line break nor
  // the LF name shows up.
  EXPECT_EQ(TakeSnapshot(dst), (Snapshot{{"", {{"a", Sz("1")}, {"b", Sz("")}, {"c", Sz("3")}, {"e", Sz("")}}},
                                         {"z", {{"v", Sz("6")}}}}));
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{
      L"Ошибка в функции ExportKeyValues: текст параметра содержит перевод строки и записан без данных: sKeyValueName=b",
      L"Ошибка в функции ExportKeyValues: имя параметра содержит перевод строки, параметр не записан: sKeyValueName=d\nname",
      L"Ошибка в функции ExportKeyValues: текст параметра содержит перевод строки и записан без данных: sKeyValueName=e",
      L"Ошибка в функции ExportKeyDetailed: имя ключа содержит перевод строки, ключ не записан: sSubKeyName=k\r\n]"}));
}
