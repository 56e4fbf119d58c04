/*
 * Tests the mdlINIUtils profile functions against real files on disk. Each case gets a new .ini
 * under a Cyrillic folder of a temporary directory from the IniFiles fixture, writes and reads it
 * through the library, and checks the returned values, the filled-in file names, the arrays and
 * the raw bytes. The fixture numbers its files so a cached copy from one case never answers
 * another. It also records names placed in the Windows folder so its destructor can flush and
 * delete them. The cases cover letter case and trimming, the default-file rule, value length,
 * Russian yes/no words, whole-section blocks, replacing without rewriting, key and name arrays,
 * win.ini values, and names with no exact ANSI form.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlINIUtils.h"
#include "rt/Error.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlINIUtils;
using rt::Variant;

namespace {

// The profile functions keep files they have read in a cache; every case
// writes a file of a name of its own so that no case reads another's copy.
class IniFiles : public testing::Test {
 protected:
  // Files lie in a Cyrillic folder, as Russian users' settings do.
  std::wstring Fresh(std::wstring_view text = {}) {
    // The folder is made again on each call; every file of one fixture shares it.
    tavtest::MakeDirs(dir_ / L"Настройки ТАВ");
    // ++count_ runs before the name is built, so the first call gives case1.ini, the next
    // case2.ini, and so on within the fixture's own temporary directory.
    std::wstring path = dir_ / (L"Настройки ТАВ\\case" + std::to_wstring(++count_) + L".ini");
    // With no text the file is not created, so the first library write is what brings it into
    // being.
    if (!text.empty()) tavtest::WriteTextFile(path, text);
    return path;
  }
  // A bare name in the Windows folder, removed after the test.
  std::wstring Bare(const std::wstring& name) {
    // The full Windows-folder path is kept for the destructor, while only the bare name is
    // returned for the library to resolve. Any file of that name is deleted first, so nothing from
    // an earlier run is read.
    bare_.push_back(mdlDirAndFileUtilities::GetWindowsDir() + name);
    ::DeleteFileA(rt::ToAnsi(bare_.back()).c_str());
    return name;
  }
  // All-null arguments to WritePrivateProfileStringA flush the system's cached copy of the file
  // before it is deleted, so a stale cache cannot recreate it.
  ~IniFiles() override {
    for (const std::wstring& path : bare_) {
      ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, rt::ToAnsi(path).c_str());
      ::DeleteFileA(rt::ToAnsi(path).c_str());
    }
  }
  static std::vector<std::wstring> Texts(const rt::VariantArray& array) {
    std::vector<std::wstring> texts;
    // An empty variant becomes the marker <empty>, so an unset slot is told apart from an empty
    // string in the expectations.
    for (const Variant& item : array.Items) texts.push_back(item.IsEmpty() ? L"<empty>" : item.As<std::wstring>());
    return texts;
  }

  tavtest::TempDir dir_;
  int count_ = 0;
  std::vector<std::wstring> bare_;
};

}  // namespace

TEST_F(IniFiles, ValuesRoundTripAndEmptyValuesAreWritten) {
  std::wstring file = Fresh();
  WriteIniValue(L"Name", L"  Значение  ", L"Main", file);
  WriteIniValue(L"Empty", L"", L"Main", file);
  // Key and section match whatever their letter case, and the blanks around the stored value are
  // gone when it is read.
  EXPECT_EQ(ReadIniValue(L"name", L"dflt", L"MAIN", file), L"Значение");
  EXPECT_EQ(ReadIniValue(L"Empty", L"dflt", L"Main", file), L"");
  EXPECT_EQ(ReadIniValue(L"Missing", L"dflt", L"Main", file), L"dflt");
  // The raw bytes show an empty value is written as Empty= followed by the line end, not dropped.
  EXPECT_NE(tavtest::ReadBytes(file).find("Empty=\r\n"), std::string::npos);
}

TEST_F(IniFiles, AnEmptyFileNameMeansTheDefaultFileInTheWindowsFolder) {
  const std::wstring bare = Bare(L"TavBeforeInstall.ini");
  std::wstring file;
  // file is empty and passed by reference: the library fills in the default bare name, which must
  // equal the one Bare registered and removes afterwards.
  WriteIniValue(L"Key", L"1", L"Default", file);
  EXPECT_EQ(file, bare);
  EXPECT_TRUE(tavtest::FileExists(mdlDirAndFileUtilities::GetWindowsDir() + bare));
  std::wstring again;
  EXPECT_EQ(ReadIniValue(L"Key", L"", L"Default", again), L"1");
  EXPECT_EQ(again, bare);
  // Each other reader given an empty name must fill in the same default. The unary + turns the
  // captureless lambdas into plain function pointers of one type, so they fit one initializer
  // list.
  for (auto call : {+[](std::wstring& f) { ReadIniSection(L"Default", f); },
                    +[](std::wstring& f) { rt::VariantArray names; GetIniSectionNames(names, f); },
                    +[](std::wstring& f) { ReadIniBoolean(false, L"Key", L"Default", f); }}) {
    std::wstring name;
    call(name);
    EXPECT_EQ(name, bare);
  }
}

TEST_F(IniFiles, ABareNameIsTheFileInTheWindowsFolder) {
  std::wstring file = Bare(L"tav_conv_bare.ini");
  WriteIniValue(L"K", L"v", L"S", file);
  EXPECT_EQ(file, L"tav_conv_bare.ini");
  EXPECT_TRUE(tavtest::FileExists(mdlDirAndFileUtilities::GetWindowsDir() + file));
  EXPECT_EQ(ReadIniValue(L"K", L"", L"S", file), L"v");
  // The names' buffer is as long as the file the name finds from the
  // current directory, where there is none.
  rt::VariantArray names;
  // No names are counted and the array stays empty, although the file in the Windows folder does
  // have section S.
  EXPECT_EQ(GetIniSectionNames(names, file), 0);
  EXPECT_TRUE(names.Items.empty());
}

TEST_F(IniFiles, ValuesAreReadUpTo2047Characters) {
  std::wstring file = Fresh();
  // 3000 characters are written, but only the first 2047 come back on reading.
  WriteIniValue(L"Long", std::wstring(3000, L'x'), L"S", file);
  EXPECT_EQ(ReadIniValue(L"Long", L"", L"S", file), std::wstring(2047, L'x'));
}

TEST_F(IniFiles, YesAndNoAreWrittenInRussianAndReadFromSeveralWords) {
  // The byte checks below assume the Windows-1251 ANSI code page; on any other code page the test
  // stops here.
  ASSERT_EQ(::GetACP(), 1251u);
  std::wstring file = Fresh();
  WriteIniBoolean(true, L"Yes", L"S", file);
  WriteIniBoolean(false, L"No", L"S", file);
  const std::string bytes = tavtest::ReadBytes(file);
  EXPECT_NE(bytes.find("Yes=\xC4\xC0\r\n"), std::string::npos) << bytes;   // ДА
  EXPECT_NE(bytes.find("No=\xCD\xC5\xD2\r\n"), std::string::npos) << bytes;  // НЕТ
  EXPECT_TRUE(ReadIniBoolean(false, L"Yes", L"S", file));
  EXPECT_FALSE(ReadIniBoolean(true, L"No", L"S", file));

  // This file is written directly, so the reader is tried on spellings the library never writes
  // itself: lower, mixed and upper case, blanks, quotes, digits and Cyrillic.
  std::wstring words = Fresh(
      L"[S]\r\nlower=yes\r\nmixed=Да\r\nblanks=  on  \r\none=1\r\nno=NO\r\nzero=0\r\nother=maybe\r\n"
      L"empty=\r\nquoted=\"ДА\"\r\nupper=YES\r\noff=OFF\r\nnet=нет\r\n");
  // Each row reads one key with the given default. The missing rows show the default returned as
  // is, while other and empty give false even when the default is true.
  struct Case {
    const wchar_t* key;
    bool byDefault, value;
  } cases[] = {
      {L"lower", false, true}, {L"mixed", false, true}, {L"blanks", false, true},
      {L"one", false, true},   {L"quoted", false, true}, {L"no", true, false},
      {L"zero", true, false},  {L"other", true, false},  {L"empty", true, false},
      {L"missing", true, true}, {L"missing", false, false}, {L"upper", false, true},
      {L"off", true, false},   {L"net", true, false},
  };
  for (const Case& c : cases) {
    // The key is printed in UTF-8 on failure so Cyrillic keys stay readable.
    EXPECT_EQ(ReadIniBoolean(c.byDefault, c.key, L"S", words), c.value) << tavtest::Utf8(c.key);
  }
}

TEST_F(IniFiles, SectionsAreReadAndWrittenAsBlocks) {
  std::wstring file = Fresh(L"[S]\r\na=1\r\nb = 2\r\n; note\r\nc\r\n[T]\r\nx=9\r\n");
  // A section comes back as a block of NUL-separated lines ending in a NUL, hence the explicit
  // length. The blanks around = are gone, the ; note line is skipped and the bare c is kept.
  EXPECT_EQ(ReadIniSection(L"S", file), std::wstring(L"a=1\0b=2\0c\0", 10));
  EXPECT_EQ(ReadIniSection(L"Missing", file), L"");

  // Writing a block replaces the whole section, while the following section T keeps its value.
  WriteIniSection(L"S", std::wstring(L"p=1\0q=2\0", 8), file);
  EXPECT_EQ(ReadIniSection(L"S", file), std::wstring(L"p=1\0q=2\0", 8));
  EXPECT_EQ(ReadIniValue(L"x", L"", L"T", file), L"9");
  // A block without its closing NUL reads no further than its end.
  WriteIniSection(L"New", L"z=3", file);
  EXPECT_EQ(ReadIniValue(L"z", L"", L"New", file), L"3");

  // Clearing leaves the [S] header in the file but removes its entries, as the byte checks below
  // show.
  ClearIniSection(L"S", file);
  EXPECT_EQ(ReadIniSection(L"S", file), L"");
  const std::string bytes = tavtest::ReadBytes(file);
  EXPECT_NE(bytes.find("[S]"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("p=1"), std::string::npos) << bytes;
}

TEST_F(IniFiles, ReplaceWritesOnlyWhenSomethingMatched) {
  std::wstring file = Fresh(L"[S]\r\nOLD=1\r\nkeep=old value\r\n[T]\r\nold=2\r\n");
  // The match ignores letter case in keys and values alike and stays inside S: OLD and old both
  // become New there, while T's old key keeps its value.
  ReplaceInIniSection(L"S", Variant(L"Old"), Variant(L"New"), file);
  EXPECT_EQ(ReadIniSection(L"S", file), std::wstring(L"New=1\0keep=New value\0", 21));
  EXPECT_EQ(ReadIniValue(L"old", L"", L"T", file), L"2");

  // Nothing matches: the file keeps its bytes and its time.
  std::wstring untouched = Fresh(L"[S]\r\nA = 1   ; spaced\r\n");
  const std::string before = tavtest::ReadBytes(untouched);
  // The write time is set to a fixed past moment, so any rewrite of the file would show up as a
  // changed time.
  FILETIME old{};
  SYSTEMTIME st{2001, 1, 0, 1, 0, 0, 0, 0};
  ::SystemTimeToFileTime(&st, &old);
  {
    // Opened only for writing attributes, which is enough for SetFileTime, and closed before the
    // library touches the file.
    HANDLE h = ::CreateFileA(rt::ToAnsi(untouched).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ::SetFileTime(h, nullptr, nullptr, &old);
    ::CloseHandle(h);
  }
  // Neither a text absent from S nor a missing section may cause a write.
  ReplaceInIniSection(L"S", Variant(L"zzz"), Variant(L"y"), untouched);
  ReplaceInIniSection(L"Missing", Variant(L"A"), Variant(L"y"), untouched);
  EXPECT_EQ(tavtest::ReadBytes(untouched), before);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(::GetFileAttributesExA(rt::ToAnsi(untouched).c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(::CompareFileTime(&data.ftLastWriteTime, &old), 0);
}

TEST_F(IniFiles, SectionKeysStandAtIndexesOneToTheCount) {
  std::wstring file = Fresh(L"[S]\r\na = 1\r\nb=2\r\nc\r\n=orphan\r\n");
  rt::VariantArray keys;
  // The line =orphan has no key and is not counted, which leaves three.
  EXPECT_EQ(GetIniSectionKeys(L"S", keys, file), 3);
  EXPECT_TRUE(keys.Allocated);
  EXPECT_EQ(keys.LBound, 0);
  // Slot 0 stays empty and the keys fill slots 1 to 3, while LBound is still 0.
  EXPECT_EQ(Texts(keys), (std::vector<std::wstring>{L"<empty>", L"a", L"b", L"c"}));

  // With no such section only the empty slot 0 remains, so UBound is 0.
  EXPECT_EQ(GetIniSectionKeys(L"Missing", keys, file), 0);
  EXPECT_EQ(Texts(keys), std::vector<std::wstring>{L"<empty>"});
  EXPECT_EQ(keys.UBound(), 0);
}

TEST_F(IniFiles, SectionNamesStandFromIndexZero) {
  std::wstring file = Fresh(L"[One]\r\na=1\r\n[Два]\r\n[three]\r\nb=2\r\n");
  rt::VariantArray names;
  EXPECT_EQ(GetIniSectionNames(names, file), 3);
  EXPECT_EQ(names.LBound, 0);
  EXPECT_EQ(Texts(names), (std::vector<std::wstring>{L"One", L"Два", L"three"}));

  // A file that does not exist gives zero names and an allocated but empty array.
  std::wstring missing = dir_ / L"Настройки ТАВ\\missing.ini";
  EXPECT_EQ(GetIniSectionNames(names, missing), 0);
  EXPECT_TRUE(names.Allocated);
  EXPECT_TRUE(names.Items.empty());
}

TEST_F(IniFiles, WinIniValues) {
  // These calls go to the system win.ini under a section of the test's own, which the test removes
  // afterwards by writing a null key.
  WriteWinIniValue(L"TavConvKey", L"значение", L"TavConvTest");
  EXPECT_EQ(ReadWinIniValue(L"TavConvKey", L"", L"TavConvTest"), L"значение");
  EXPECT_EQ(ReadWinIniValue(L"Missing", L"dd.mm.yy", L"TavConvTest"), L"dd.mm.yy");
  ::WriteProfileStringA("TavConvTest", nullptr, nullptr);
  // Once the section is gone, the default comes back.
  EXPECT_EQ(ReadWinIniValue(L"TavConvKey", L"gone", L"TavConvTest"), L"gone");
}

TEST_F(IniFiles, ReplaceReadsTheWholeSectionHoweverLong) {
  // 3000 keys, about 75 000 characters: more than twice the section buffer.
  std::wstring text = L"[Before]\r\nx=1\r\n[S]\r\n";
  // Each line such as key0=old value 0 runs about 25 characters, so 3000 of them give roughly 75
  // 000.
  for (int i = 0; i < 3000; ++i) text += L"key" + std::to_wstring(i) + L"=old value " + std::to_wstring(i) + L"\r\n";
  text += L"[After]\r\ny=2\r\n";
  std::wstring file = Fresh(text);
  ReplaceInIniSection(L"S", Variant(L"OLD"), Variant(L"new"), file);
  const std::string bytes = tavtest::ReadBytes(file);
  size_t count = 0;
  // Counts every occurrence, resuming one character past each hit.
  for (size_t at = 0; (at = bytes.find("=new value ", at)) != std::string::npos; ++at) ++count;
  EXPECT_EQ(count, 3000u);
  // No lower-case old is left anywhere, so every line was rewritten, including the last one.
  EXPECT_EQ(bytes.find("old"), std::string::npos);
  EXPECT_NE(bytes.find("key2999=new value 2999\r\n"), std::string::npos);
  // The sections before and after S survive the rewrite of S.
  EXPECT_EQ(ReadIniValue(L"x", L"", L"Before", file), L"1");
  EXPECT_EQ(ReadIniValue(L"y", L"", L"After", file), L"2");
}

TEST_F(IniFiles, TheCountOfSectionNamesNeverLies) {
  std::wstring text;
  // 33000 empty sections are more names than a 16-bit signed count can hold.
  for (int i = 0; i < 33000; ++i) text += L"[s" + std::to_wstring(i) + L"]\r\n";
  std::wstring file = Fresh(text);
  rt::VariantArray names;
  // The returned count stops at 32767, while the array still holds all 33000 names, the last of
  // them s32999.
  EXPECT_EQ(GetIniSectionNames(names, file), 32767);
  ASSERT_EQ(names.Items.size(), 33000u);
  EXPECT_EQ(names.Items.back().As<std::wstring>(), L"s32999");
}

TEST_F(IniFiles, NamesWithoutAnExactAnsiFormReachNothing) {
  std::wstring file = Fresh(L"[S]\r\nu=kept\r\n[u]\r\nk=kept\r\n");
  const std::wstring foreign = L"\u00FC";  // u with umlaut: its best fit under 1251 is u
  ASSERT_EQ(rt::ToAnsi(foreign), "u");
  // The error state is cleared first, so the number checked below comes from this read alone.
  rt::ClearError();
  EXPECT_EQ(ReadIniValue(foreign, L"dflt", L"S", file), L"dflt");
  // The read returns the default and leaves error 52 set.
  EXPECT_EQ(rt::ErrorState().Number, 52);
  // The foreign character is used in turn as key, section, value and block content; none of these
  // writes may reach the entries its best-fit u would name.
  WriteIniValue(foreign, L"new", L"S", file);
  WriteIniValue(L"k", L"new", foreign, file);
  WriteIniValue(L"k", foreign, L"S", file);
  WriteIniSection(L"u", foreign + L"=1", file);
  std::wstring foreignFile = dir_ / L"Настройки ТАВ\\\u00FC.ini";
  // A file name holding it must not create u.ini either.
  WriteIniValue(L"k", L"v", L"S", foreignFile);
  EXPECT_FALSE(tavtest::FileExists(dir_ / L"Настройки ТАВ\\u.ini"));
  // Both original entries stay as they were, and no key k was added to S.
  EXPECT_EQ(ReadIniValue(L"u", L"", L"S", file), L"kept");
  EXPECT_EQ(ReadIniValue(L"k", L"", L"u", file), L"kept");
  EXPECT_EQ(ReadIniValue(L"k", L"none", L"S", file), L"none");
}
