/*
 * Tests how mdlDirAndFileUtilities reads and writes whole files, checks for the UTF-8 mark and
 * lists folders, all against real files in a TempDir or on a drive root. A MessageBoxRecorder
 * records each box the library raises (text and style), so each test checks both the returned
 * value and exactly which messages or questions appeared. Where a test builds the recorder with
 * IDCANCEL, the failing calls ask once and give up. The local helpers convert paths for the ANSI
 * platform calls, flatten a collection to strings, and set last-write times so that age-based
 * lookups have a fixed order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lib/mdlDirAndFileUtilities.h"
#include "rt/App.h"
#include "rt/Collection.h"
#include "rt/Handles.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlDirAndFileUtilities;
using tavtest::HoldExclusively;
using tavtest::ReadBytes;
using tavtest::TempDir;
using tavtest::Utf8;
using tavtest::WriteBytes;

namespace {
// Converts to the ANSI code page, because the platform calls below are the A-suffixed ones.
std::string A(const std::wstring& s) { return rt::ToAnsi(s); }
// A null collection yields an empty list, so a failed listing and an empty one compare the same
// here.
std::vector<std::wstring> Items(const rt::CollectionRef& c) {
  std::vector<std::wstring> items;
  if (c)
    for (const rt::Variant& v : *c) items.push_back(rt::CStr(v));
  return items;
}
// Sets only the last-write time (creation and access are passed as null) to noon on the given day
// of a fixed month, so a smaller day means an older file.
void SetTime(const std::wstring& path, int day) {
  // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs; the handle closes when f goes out of
  // scope.
  rt::unique_hfile f(::CreateFileA(A(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                   nullptr));
  // Field order is year, month, day of week, day, hour, and so on; SystemTimeToFileTime ignores
  // the day of week.
  SYSTEMTIME st{2020, 1, 0, static_cast<WORD>(day), 12, 0, 0, 0};
  FILETIME ft;
  ::SystemTimeToFileTime(&st, &ft);
  ::SetFileTime(f.get(), nullptr, nullptr, &ft);
}
}  // namespace

// The case table shows how ReadFileToString treats line ends: the last CRLF is dropped, a lone CR
// becomes CRLF, and lone LFs come back as CRLF with the final one kept. For example, "\r\n\r\n"
// gives one "\r\n". ReadFileToBigString only converts the bytes from ANSI.
TEST(FileContents, ReadingTextLineEndsAndBytes) {
  TempDir dir;
  struct Case {
    std::string bytes;
    const wchar_t* text;
  } cases[] = {
      {"a\r\nb\r\n", L"a\r\nb"},
      {"a\nb\n", L"a\r\nb\r\n"},  // one line holding lone LFs
      {"a\rb", L"a\r\nb"},
      {"", L""},
      {"\r\n\r\n", L"\r\n"},
      {"\xcf\xf0\xe8\xe2\xe5\xf2", L"Привет"},
  };
  // The recorder covers all six reads, so the empty-file case must also pass without any box.
  tavtest::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // A Cyrillic file name checks that the path survives conversion to ANSI.
    WriteBytes(dir / L"файл.txt", c.bytes);
    EXPECT_EQ(ReadFileToString(dir / L"файл.txt"), c.text);
    EXPECT_EQ(ReadFileToBigString(dir / L"файл.txt"), rt::FromAnsi(c.bytes));
  }
  EXPECT_TRUE(boxes.Calls.empty()) << "an empty file asks nothing";

  // The vector is pre-filled so the empty-file read below can show that it leaves the vector as it
  // was.
  std::vector<uint8_t> bytes{1, 2, 3};
  // The explicit length keeps the leading NUL, which a plain C string would stop at.
  WriteBytes(dir / L"b.bin", std::string("\0\xff\x10", 3));
  EXPECT_TRUE(ReadFileToByteArray(dir / L"b.bin", bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 255, 16}));
  // An empty file still returns true, leaves the vector at its three old bytes, and raises one
  // stop-icon message naming the file.
  WriteBytes(dir / L"empty.bin", "");
  EXPECT_TRUE(ReadFileToByteArray(dir / L"empty.bin", bytes));
  EXPECT_EQ(bytes.size(), 3u);
  // That message is the only box in this test, which confirms the six text reads above raised
  // none.
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Файл " + (dir / L"empty.bin") + L" пуст!");
  EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_ICONSTOP));
}

// When the open fails, each reader asks a question. A cancel gives the reader's failure value (an
// empty string or false), and a retry reads again.
TEST(FileContents, FailedReadsAskAndRetryOrGiveUp) {
  TempDir dir;
  WriteBytes(dir / L"held.txt", "text");
  {
    // The file stays open with no sharing until held goes out of scope, so the read's open fails
    // while it is held.
    rt::unique_hfile held = HoldExclusively(dir / L"held.txt");
    tavtest::MessageBoxRecorder boxes(IDCANCEL);
    EXPECT_EQ(ReadFileToString(dir / L"held.txt"), L"");
    EXPECT_EQ(ReadFileToBigString(dir / L"missing.txt"), L"");
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileToByteArray(dir / L"missing.txt", bytes));
    // One question per call, and each names the function that failed.
    ASSERT_EQ(boxes.Calls.size(), 3u);
    EXPECT_NE(boxes.Calls[0].Text.find(L"в функции ReadFileToString"), std::wstring::npos);
    EXPECT_NE(boxes.Calls[1].Text.find(L"в функции ReadFileToBigString"), std::wstring::npos);
    EXPECT_NE(boxes.Calls[2].Text.find(L"в функции ReadFileToByteArray"), std::wstring::npos);
  }
  // Retry: the file is released while the question is open.
  rt::unique_hfile held = HoldExclusively(dir / L"held.txt");
  int asked = 0;
  // The answerer releases the file from inside the question and answers IDRETRY, so the second
  // attempt succeeds; asked == 1 shows that exactly one retry took place.
  rt::ScopedMessageBoxAnswerer answer([&](const rt::MessageBoxRequest&) {
    ++asked;
    held.reset();
    return IDRETRY;
  });
  EXPECT_EQ(ReadFileToString(dir / L"held.txt"), L"text");
  EXPECT_EQ(asked, 1);
}

// SaveStringToFile writes the text followed by CRLF. SaveByteArrayToFile writes exactly the given
// bytes, and an empty array leaves an empty file.
TEST(FileContents, WritesReplaceTheWholeFileOrLeaveTheOldOne) {
  TempDir dir;
  // IDCANCEL makes each failed write give up after its single question.
  tavtest::MessageBoxRecorder boxes(IDCANCEL);
  EXPECT_TRUE(SaveStringToFile(L"abc", dir / L"s.txt"));
  EXPECT_EQ(ReadBytes(dir / L"s.txt"), "abc\r\n");
  // Non-ASCII text is stored as ANSI bytes, one per letter, followed by CRLF.
  EXPECT_TRUE(SaveStringToFile(L"Ёж", dir / L"s.txt"));
  EXPECT_EQ(ReadBytes(dir / L"s.txt"), "\xa8\xe6\r\n");
  // The old file is longer than the new bytes, so the check below shows the file is cut to the new
  // length.
  WriteBytes(dir / L"b.bin", "a much longer old file");
  EXPECT_TRUE(SaveByteArrayToFile({1, 0, 2}, dir / L"b.bin"));
  EXPECT_EQ(ReadBytes(dir / L"b.bin"), std::string("\x01\x00\x02", 3));
  EXPECT_TRUE(SaveByteArrayToFile({}, dir / L"b.bin"));
  EXPECT_EQ(ReadBytes(dir / L"b.bin"), "");
  EXPECT_TRUE(boxes.Calls.empty());

  // A file held open: the question, then the old contents whole and no
  // temporary file left.
  WriteBytes(dir / L"b.bin", "old");
  {
    // Both writes fail while the file is held. Each asks once, and the old contents stay whole.
    rt::unique_hfile held = HoldExclusively(dir / L"b.bin");
    EXPECT_FALSE(SaveByteArrayToFile({1, 2}, dir / L"b.bin"));
    EXPECT_FALSE(SaveStringToFile(L"new", dir / L"b.bin"));
  }
  ASSERT_EQ(boxes.Calls.size(), 2u);
  EXPECT_NE(boxes.Calls[0].Text.find(L"в функции SaveByteArrayToFile"), std::wstring::npos);
  EXPECT_NE(boxes.Calls[1].Text.find(L"в функции SaveStringToFile"), std::wstring::npos);
  EXPECT_EQ(ReadBytes(dir / L"b.bin"), "old");
  std::wstring all;
  // An empty mask counts every file, so a count of two shows that no temporary file was left
  // beside the target.
  EXPECT_EQ(GetFilesCount(dir / L"*.*", all), 2) << "s.txt and b.bin only";
  // A folder that does not exist in the target path makes the write return false.
  EXPECT_FALSE(SaveStringToFile(L"x", dir / L"missing\\x.txt"));
}

// The mark must be all three bytes at the start. Two bytes, no bytes, or a wrong third byte give
// false, and IsUtf8File returns false for a short, empty or missing file.
TEST(FileContents, TheUtf8Mark) {
  EXPECT_TRUE(HasUtf8Bom({239, 187, 191}));
  EXPECT_TRUE(HasUtf8Bom({239, 187, 191, 65}));
  EXPECT_FALSE(HasUtf8Bom({239, 187}));
  EXPECT_FALSE(HasUtf8Bom({}));
  EXPECT_FALSE(HasUtf8Bom({239, 187, 190}));
  TempDir dir;
  WriteBytes(dir / L"u.txt", "\xef\xbb\xbftext");
  WriteBytes(dir / L"a.txt", "\xef\xbb");
  WriteBytes(dir / L"e.txt", "");
  EXPECT_TRUE(IsUtf8File(dir / L"u.txt"));
  EXPECT_FALSE(IsUtf8File(dir / L"a.txt"));
  EXPECT_FALSE(IsUtf8File(dir / L"e.txt"));
  EXPECT_FALSE(IsUtf8File(dir / L"missing.txt"));
}

// GetDirAsCollection takes a mask, an attribute mask, a flag for full paths and an optional
// collection to add to. The results come back sorted, so "Я.txt" follows the Latin names.
TEST(Listings, CollectionsFirstEldestAndSorted) {
  TempDir dir;
  for (const wchar_t* name : {L"b.txt", L"a.txt", L"Я.txt", L"c.doc", L"h.txt"}) WriteBytes(dir / name, "x");
  ::SetFileAttributesA(A(dir / L"h.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
  // This folder's name matches *.txt, to show that folders appear only when the directory
  // attribute (16) is asked for.
  tavtest::MakeDirs(dir / L"sub.txt");
  tavtest::MessageBoxRecorder boxes;

  EXPECT_EQ(Items(GetDirAsCollection(dir / L"*.txt", 0, true)),
            (std::vector<std::wstring>{dir / L"a.txt", dir / L"b.txt", dir / L"Я.txt"}));
  EXPECT_EQ(Items(GetDirAsCollection(dir / L"*.txt", 2, false)),
            (std::vector<std::wstring>{L"a.txt", L"b.txt", L"h.txt", L"Я.txt"}));
  // Seven entries: ".", "..", the four visible and hidden files, and the folder.
  const std::vector<std::wstring> withFolders = Items(GetDirAsCollection(dir / L"*", 16, false));
  EXPECT_EQ(withFolders.size(), 7u) << "., .., four files and the folder";
  // A collection passed in is added to after its existing item and returned as the same object.
  rt::CollectionRef mine = rt::NewCollection();
  mine->Add(rt::Variant(L"first"));
  EXPECT_EQ(GetDirAsCollection(dir / L"*.doc", 0, false, mine), mine);
  EXPECT_EQ(Items(mine), (std::vector<std::wstring>{L"first", L"c.doc"}));
  EXPECT_TRUE(boxes.Calls.empty());

  // An empty mask gives no items and a message naming the empty argument.
  EXPECT_EQ(Items(GetDirAsCollection(L"")).size(), 0u);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"GetDirAsCollection: пустой sDirMask");
  boxes.Calls.clear();
  // A name the platform refuses: one quiet retry, then the error text.
  const std::wstring bad = dir / L"bad|name\\*";
  // An invalid name gives a null collection and one message containing the function's name and the
  // mask.
  EXPECT_EQ(GetDirAsCollection(bad), nullptr);
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_NE(boxes.Calls[0].Text.find(L"GetDirAsCollection: " + bad), std::wstring::npos) << Utf8(boxes.Calls[0].Text);
  boxes.Calls.clear();

  std::wstring mask = L"[a-b]*";
  // GetFilesCollection filters names with a Like pattern and upper-cases the caller's mask in
  // place; lower-case names still match, so the match ignores case.
  EXPECT_EQ(Items(GetFilesCollection(dir / L"*.*", mask)), (std::vector<std::wstring>{L"a.txt", L"b.txt"}));
  EXPECT_EQ(mask, L"[A-B]*");
  mask = L"";
  // An empty mask counts the four visible files (a, b, Я and c.doc); the hidden file and the
  // folder are not counted.
  EXPECT_EQ(GetFilesCount(dir / L"*.*", mask), 4);
  mask = L"*.XLS";
  EXPECT_EQ(GetFilesCount(dir / L"*.*", mask), 0);

  // GetFirstFile returns the full path of a match, or an empty string when nothing matches.
  EXPECT_EQ(GetFirstFile(dir.Path(), L"*.doc"), dir / L"c.doc");
  EXPECT_EQ(GetFirstFile(dir.Path(), L"*.xls"), L"");

  SetTime(dir / L"a.txt", 5);
  SetTime(dir / L"b.txt", 3);
  SetTime(dir / L"Я.txt", 3);
  // b.txt and Я.txt share the oldest time; b.txt comes first in the sorted listing, so it wins the
  // tie.
  EXPECT_EQ(GetEldestFile(dir.Path(), L"*.txt"), dir / L"b.txt") << "equal times keep the first listed";
  EXPECT_EQ(GetEldestFile(dir.Path(), L"*.xls"), L"");
  EXPECT_TRUE(boxes.Calls.empty());

  // An empty collection returns false and leaves the output array as it was.
  rt::CollectionRef items = rt::NewCollection();
  std::vector<std::wstring> sorted{L"untouched"};
  EXPECT_FALSE(CollectionToSortedArray(items, sorted));
  EXPECT_EQ(sorted, (std::vector<std::wstring>{L"untouched"}));
  // The expected order puts upper case before lower case and Latin before Cyrillic, with "Б"
  // before "а", so the sort does not fold case. The integer 10 comes out as the string "10".
  for (const wchar_t* s : {L"b", L"A", L"a", L"Б", L"а"}) items->Add(rt::Variant(s));
  items->Add(rt::Variant(int32_t{10}));
  EXPECT_TRUE(CollectionToSortedArray(items, sorted));
  EXPECT_EQ(sorted, (std::vector<std::wstring>{L"10", L"A", L"a", L"b", L"Б", L"а"}));
}

// The temporary unique_hfile closes each new, empty file at once.
TEST(Listings, AFolderOfThousandsOfFiles) {
  TempDir dir;
  for (int n = 0; n < 2000; ++n)
    rt::unique_hfile(::CreateFileA(A(dir / (L"f" + std::to_wstring(n) + L".dat")).c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, 0, nullptr));
  std::wstring mask = L"F1*";
  // "F1*" matches f1, f10–f19, f100–f199 and f1000–f1999: 1 + 10 + 100 + 1000 = 1111, with the
  // upper-case mask matching lower-case names.
  EXPECT_EQ(GetFilesCount(dir / L"*.dat", mask), 1111);
  // All 2000 names arrive in one collection.
  EXPECT_EQ(GetDirAsCollection(dir / L"*.dat")->Count(), 2000);
}

// CheckFileExists is silent on success; for a missing file it shows an exclamation box with the
// path. GetFileSizeWarning only builds its text (path, description, limit and the quoted
// application title) and shows no box.
TEST(FileContents, CheckFileExistsAndTheSizeWarning) {
  TempDir dir;
  WriteBytes(dir / L"a.txt", "x");
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(CheckFileExists(dir / L"a.txt"));
  EXPECT_FALSE(CheckFileExists(dir / L"b.txt"));
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Файл не найден: " + (dir / L"b.txt"));
  EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(GetFileSizeWarning(L"C:\\db.mdb", L"база", L"1 ГБ"),
            L"Внимание! Файл C:\\db.mdb (база), к которому сейчас подключена программа \"" + rt::AppTitle() +
                L"\", по размеру превышает 1 ГБ, что ведет к замедлению работы и создает дополнительный риск "
                L"потери данных.\r\nОбратитесь в службу технической поддержки.");
}

// Every reader fails on this file, answers IDCANCEL, and returns its failure value with a message
// that starts with "Ошибка 7 ".
TEST(FileContents, AFileLargerThanMemoryIsErrorSevenAndTheFailureValue) {
  TempDir dir;
  const std::wstring path = dir / L"sparse.bin";
  {
    rt::unique_hfile file(::CreateFileA(A(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    LARGE_INTEGER end{};
    // 10LL << 40 is 10 × 2^40 bytes. SetEndOfFile sets that size without writing any data.
    end.QuadPart = 10LL << 40;  // 10 TB, with no block written
    ASSERT_TRUE(::SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.get()));
  }
  tavtest::MessageBoxRecorder boxes(IDCANCEL);
  EXPECT_EQ(ReadFileToString(path), L"");
  EXPECT_EQ(ReadFileToBigString(path), L"");
  // The single byte shows that a failed read leaves the vector unchanged.
  std::vector<uint8_t> bytes{1};
  EXPECT_FALSE(ReadFileToByteArray(path, bytes));
  EXPECT_EQ(bytes, std::vector<uint8_t>{1});
  ASSERT_EQ(boxes.Calls.size(), 3u);
  for (const auto& call : boxes.Calls) EXPECT_TRUE(call.Text.starts_with(L"Ошибка 7 ")) << Utf8(call.Text);
}

TEST(FileContents, WritesAndCopiesOntoNamesNearTheLengthLimit) {
  TempDir dir;
  WriteBytes(dir / L"source.bin", "copied");
  // The drive's root leaves room for a name of 254 characters within the
  // ANSI path's limit; the Cyrillic name is near the limit of its bytes
  // where names are stored in UTF-8.
  for (const std::wstring& name : {std::wstring(250, L'n') + L".txt", std::wstring(123, L'Ж') + L".txt"}) {
    // Names go at the drive root. 3 + 250 + 4 = 257 characters stays under MAX_PATH; the Cyrillic
    // name is 123 × 2 + 4 = 250 bytes in UTF-8.
    const std::wstring path = L"C:\\" + name;
    SCOPED_TRACE(Utf8(path));
    tavtest::MessageBoxRecorder boxes(IDCANCEL);
    EXPECT_TRUE(SaveStringToFile(L"old", path));
    EXPECT_TRUE(SaveStringToFile(L"new text", path));
    EXPECT_EQ(ReadBytes(path), "new text\r\n");
    EXPECT_TRUE(SaveByteArrayToFile({1, 2}, path));
    EXPECT_EQ(ReadBytes(path), "\x01\x02");
    EXPECT_EQ(CopyFileChecked(dir / L"source.bin", path, true), 0);
    EXPECT_EQ(ReadBytes(path), "copied");
    EXPECT_TRUE(boxes.Calls.empty());
    // Attributes 6 make the listing return bare names; the prefix mask must find exactly this one
    // name.
    EXPECT_EQ(Items(GetDirAsCollection(L"C:\\" + name.substr(0, 10) + L"*", 6)), std::vector<std::wstring>{name});
    ::DeleteFileA(A(path).c_str());
  }
}

// Runs only where tavtest::SmallDrive provides a drive root; otherwise the test is skipped.
TEST(FileContents, AWriteThatFillsTheDriveKeepsTheOldFileByteForByte) {
  tavtest::SmallDrive drive;
  if (drive.Root().empty()) GTEST_SKIP() << "no small drive T: here";
  const std::wstring target = drive.Root() + L"данные.bin";
  // The explicit length of 16 keeps the embedded NUL and the 0xFF byte, so the comparison below is
  // byte for byte.
  const std::string old("old contents\r\n\0\xff", 16);
  WriteBytes(target, old);
  WriteBytes(drive.Root() + L"source.bin", std::string(3 << 19, 's'));
  tavtest::MessageBoxRecorder boxes(IDCANCEL);
  // Both writes and the copy are expected to fail: 3 << 20 is 3 MiB of bytes, and 3 << 20
  // characters of text. Each failure raises one box.
  EXPECT_FALSE(SaveByteArrayToFile(std::vector<uint8_t>(3 << 20, 7), target));
  EXPECT_FALSE(SaveStringToFile(std::wstring(3 << 20, L'ж'), target));
  // Error 61 comes back with the general copy text, which ends with the platform's description.
  EXPECT_EQ(CopyFileChecked(drive.Root() + L"source.bin", target, true), 61);
  ASSERT_EQ(boxes.Calls.size(), 3u);
  EXPECT_NE(boxes.Calls[0].Text.find(L"в функции SaveByteArrayToFile"), std::wstring::npos);
  EXPECT_NE(boxes.Calls[1].Text.find(L"в функции SaveStringToFile"), std::wstring::npos);
  EXPECT_EQ(boxes.Calls[2].Text, L"Ошибка 61  при копировании " + drive.Root() + L"source.bin в " + target + L":\r\n\r\nDisk full\r\n")
      << Utf8(boxes.Calls[2].Text);
  // The old target survives all three failures unchanged.
  EXPECT_EQ(ReadBytes(target), old);
  // Only the source and the target are listed, so no partial or temporary file remains.
  EXPECT_EQ(Items(GetDirAsCollection(drive.Root() + L"*", 6)), (std::vector<std::wstring>{L"source.bin", L"данные.bin"}));
}

TEST(Listings, ANameOutsideTheCodePageIsListedByItsShortName) {
  TempDir dir;
  // Made through the wide calls: the ANSI ones would reach e.txt.
  auto writeWide = [&](const std::wstring& name, const std::string& bytes, int day) {
    // Each file gets distinct contents and a distinct day, so a name can be traced back to its
    // file and the eldest one identified.
    rt::unique_hfile f(::CreateFileW((dir.Path() + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    DWORD written = 0;
    SYSTEMTIME st{2020, 1, 0, static_cast<WORD>(day), 12, 0, 0, 0};
    FILETIME ft;
    ::SystemTimeToFileTime(&st, &ft);
    ASSERT_TRUE(f && ::WriteFile(f.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                ::SetFileTime(f.get(), nullptr, nullptr, &ft));
  };
  writeWide(L"e.txt", "plain", 5);
  writeWide(L"\u00e9.txt", "accent", 3);
  writeWide(L"\u4e2d.txt", "han", 4);
  tavtest::MessageBoxRecorder boxes;
  // One name is listed for each of the three files, and opening each name must reach its own file,
  // as the sorted contents show.
  const std::vector<std::wstring> names = Items(GetDirAsCollection(dir / L"*.txt"));
  ASSERT_EQ(names.size(), 3u);
  std::vector<std::string> contents;
  for (const std::wstring& name : names) contents.push_back(ReadBytes(dir / name));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"accent", "han", "plain"})) << "every name opens its own file";
  // The day-3 file is the eldest, and GetEldestFile returns a path that opens it.
  EXPECT_EQ(ReadBytes(GetEldestFile(dir.Path(), L"*.txt")), "accent");
  // The copy cannot give such a name to its target: the rest is copied,
  // and the copy is not whole.
  std::wstring src = dir.Path();
  // CopyDir copies into a subfolder of the target named after the source folder.
  TempDir to;
  // CopyDir reports false because one or more files could not be copied under their names.
  EXPECT_FALSE(CopyDir(src, to.Path()));
  // The trailing backslash is removed so GetFileNameOfPath returns the last folder name.
  const std::wstring copy = to.Path() + GetFileNameOfPath(dir.Path().substr(0, dir.Path().size() - 1)) + L"\\";
  EXPECT_EQ(Items(GetDirAsCollection(copy + L"*.txt")), std::vector<std::wstring>{L"e.txt"});
  EXPECT_EQ(ReadBytes(copy + L"e.txt"), "plain");
  EXPECT_TRUE(boxes.Calls.empty());
}
