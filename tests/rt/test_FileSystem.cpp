/*
 * Checks the run-time's file layer on real files in a temporary folder. It covers ListDir's
 * attribute filter, line reading with File, and the refusal of paths that have no exact ANSI form.
 * It also covers CopyFileComplete's copy through a temporary file, current directory and drive
 * changes, and the mapping of platform error codes to run-time numbers. Each failure is checked
 * through rt::ErrorState, which the operations set as they fail. Files made read-only are set back
 * to normal at the end of a case so that they can be deleted again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using tavtest::TempDir;

namespace {
std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST(ListDir, FiltersByTheOldAttributeRules) {
  TempDir dir;
  tavtest::WriteTextFile(dir / L"plain.txt", L"");
  tavtest::WriteTextFile(dir / L"readonly.txt", L"");
  tavtest::WriteTextFile(dir / L"hidden.txt", L"");
  tavtest::WriteTextFile(dir / L"system.txt", L"");
  tavtest::WriteTextFile(dir / L"both.txt", L"");
  tavtest::MakeDirs(dir / L"folder.txt");
  auto set = [&](const wchar_t* name, DWORD a) {
    ::SetFileAttributesA(rt::ToAnsi(dir / name).c_str(), a);
  };
  set(L"readonly.txt", FILE_ATTRIBUTE_READONLY);
  set(L"hidden.txt", FILE_ATTRIBUTE_HIDDEN);
  set(L"system.txt", FILE_ATTRIBUTE_SYSTEM);
  set(L"both.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);

  // Plain and read-only files always show. Filter 2 adds hidden files and 4 adds system files;
  // both.txt needs both bits. Filter 16 adds folders that match the pattern.
  struct Case {
    int32_t filter;
    std::vector<std::wstring> names;
  } cases[] = {
      {0, {L"plain.txt", L"readonly.txt"}},
      {2, {L"hidden.txt", L"plain.txt", L"readonly.txt"}},
      {4, {L"plain.txt", L"readonly.txt", L"system.txt"}},
      {6, {L"both.txt", L"hidden.txt", L"plain.txt", L"readonly.txt", L"system.txt"}},
      {16, {L"folder.txt", L"plain.txt", L"readonly.txt"}},
  };
  for (const Case& c : cases) {
    std::vector<std::wstring> names;
    ASSERT_TRUE(rt::ListDir(dir / L"*.txt", c.filter, names));
    EXPECT_EQ(Sorted(names), c.names) << "filter " << c.filter;
  }
  // A missing folder is no failure: the list comes back empty, so any stale entries are cleared.
  std::vector<std::wstring> names = {L"stale"};
  EXPECT_TRUE(rt::ListDir(dir / L"missing\\*.*", 0, names));
  EXPECT_TRUE(names.empty());
  set(L"readonly.txt", FILE_ATTRIBUTE_NORMAL);
}

TEST(File, LinesEndAtCrOrCrLfAndTheEndIsError62) {
  TempDir dir;
  // CR LF and a lone CR end a line, but a lone LF stays inside it. The empty line between two CR
  // LFs is kept.
  tavtest::WriteBytes(dir / L"lines.txt", "one\r\ntwo\rthree\nstill three\r\n\r\nlast");
  rt::File file;
  ASSERT_TRUE(file.Open(dir / L"lines.txt", rt::OpenMode::Input));
  std::vector<std::wstring> lines;
  std::wstring line;
  while (file.LineInput(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"one", L"two", L"three\nstill three", L"", L"last"}));
  // Reading past the last line fails with 62 and leaves the file at its end.
  EXPECT_EQ(rt::ErrorState().Number, 62);
  EXPECT_TRUE(file.AtEnd());

  rt::File missing;
  EXPECT_FALSE(missing.Open(dir / L"none.txt", rt::OpenMode::Input));
  EXPECT_EQ(rt::ErrorState().Number, 53);
  // A file that failed to open yields no line.
  EXPECT_FALSE(missing.LineInput(line));
}

TEST(File, ALoneLineFeedEndsALineWhenAskedAndPeekConsumesNothing) {
  TempDir dir;
  tavtest::WriteBytes(dir / L"lf.txt", "\xFF\xFEone\ntwo\r\nthree\rfour\n");
  rt::File file;
  ASSERT_TRUE(file.Open(dir / L"lf.txt", rt::OpenMode::Input));
  // Peek returns at most what remains: 2 + 4 + 5 + 6 + 5 = 22 bytes, well under 100.
  EXPECT_EQ(file.Peek(2), "\xFF\xFE");
  EXPECT_EQ(file.Peek(100).size(), 22u);
  std::vector<std::wstring> lines;
  std::wstring line;
  while (file.LineInput(line, true)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"яюone", L"two", L"three", L"four"}));
  EXPECT_FALSE(file.Failed());
  EXPECT_EQ(file.Peek(2), "");
}

TEST(FileSystem, APathWithoutAnExactAnsiFormIsABadFileName) {
  TempDir dir;
  // The best fit of the first would be an existing file's name.
  tavtest::WriteBytes(dir / L"u.txt", "kept");
  // An embedded NUL that would cut the name down to u.txt.
  const std::wstring nul(L"u.txt\0x", 7);
  // Each operation refuses the path with 52 instead of reaching a similar or truncated name. u.txt
  // keeps its content and no other file appears.
  for (const std::wstring& path : {dir / L"ü.txt", dir / L"\u4E2D.txt", dir / nul}) {
    SCOPED_TRACE(tavtest::Utf8(path));
    rt::File file;
    EXPECT_FALSE(file.Open(path, rt::OpenMode::Output));
    EXPECT_EQ(rt::ErrorState().Number, 52);
    EXPECT_FALSE(rt::Kill(path));
    EXPECT_EQ(rt::ErrorState().Number, 52);
    int32_t attributes = 0;
    EXPECT_FALSE(rt::GetAttr(path, attributes));
    std::vector<std::wstring> names;
    EXPECT_FALSE(rt::ListDir(path, 0, names));
    EXPECT_EQ(rt::ErrorState().Number, 52);
    EXPECT_FALSE(rt::CopyFileComplete(dir / L"u.txt", path));
    EXPECT_FALSE(rt::ChDir(path));
  }
  EXPECT_EQ(tavtest::ReadBytes(dir / L"u.txt"), "kept");
  std::vector<std::wstring> names;
  ASSERT_TRUE(rt::ListDir(dir.Path(), rt::attr::Hidden | rt::attr::System, names));
  EXPECT_EQ(names, std::vector<std::wstring>{L"u.txt"});
}

TEST(File, WritesAnsiTextAndReadsBytesBack) {
  TempDir dir;
  rt::File out;
  ASSERT_TRUE(out.Open(dir / L"out.txt", rt::OpenMode::Output));
  ASSERT_TRUE(out.Print(L"Ключ=ДА"));
  out.Close();
  // Seven characters of one ANSI byte each, plus CR LF, make 9 bytes.
  EXPECT_EQ(tavtest::ReadBytes(dir / L"out.txt"), "\xCA\xEB\xFE\xF7=\xC4\xC0\r\n");
  rt::File in;
  ASSERT_TRUE(in.Open(dir / L"out.txt", rt::OpenMode::Binary));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(in.ReadRest(bytes));
  EXPECT_EQ(bytes.size(), 9u);
  EXPECT_EQ(in.Length(), 9);
}

TEST(CopyFileComplete, CopiesWholeNeverReplacesAndLeavesNothingBehind) {
  TempDir dir;
  tavtest::WriteBytes(dir / L"src.bin", std::string(100000, 'x'));
  tavtest::MakeDirs(dir / L"to");
  ASSERT_TRUE(rt::CopyFileComplete(dir / L"src.bin", dir / L"to\\dst.bin"));
  EXPECT_EQ(tavtest::ReadBytes(dir / L"to\\dst.bin"), std::string(100000, 'x'));

  tavtest::WriteBytes(dir / L"src.bin", "newer");
  // An existing target is never replaced here: the copy fails with 58 and the old content stays.
  EXPECT_FALSE(rt::CopyFileComplete(dir / L"src.bin", dir / L"to\\dst.bin"));
  EXPECT_EQ(rt::ErrorState().Number, 58);
  EXPECT_EQ(tavtest::ReadBytes(dir / L"to\\dst.bin"), std::string(100000, 'x'));

  {  // A source that cannot be read: no target, no temporary file.
    // Sharing mode 0 locks the source against reading, so the copy fails with 70 before anything
    // is created.
    rt::unique_hfile hold(::CreateFileA(rt::ToAnsi(dir / L"src.bin").c_str(), GENERIC_READ, 0,
                                        nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(hold);
    EXPECT_FALSE(rt::CopyFileComplete(dir / L"src.bin", dir / L"to\\other.bin"));
    EXPECT_EQ(rt::ErrorState().Number, 70);
  }
  EXPECT_FALSE(rt::CopyFileComplete(dir / L"src.bin", dir / L"missing\\dst.bin"));
  std::vector<std::wstring> names;
  // Only dst.bin is left, so none of the failed copies left a target or a temporary file behind.
  ASSERT_TRUE(rt::ListDir(dir / L"to\\", rt::attr::Hidden | rt::attr::System, names));
  EXPECT_EQ(names, std::vector<std::wstring>{L"dst.bin"});
}

TEST(CopyFileComplete, ItsTemporaryFileFitsWhereTheTargetFitsAndNeverStays) {
  TempDir dir;
  auto names = [&](const std::wstring& folder) {
    std::vector<std::wstring> found;
    EXPECT_TRUE(rt::ListDir(folder, rt::attr::ReadOnly | rt::attr::Hidden | rt::attr::System, found));
    return Sorted(found);
  };
  auto readOnly = [](const std::wstring& path, bool on) {
    ::SetFileAttributesA(rt::ToAnsi(path).c_str(), on ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
  };
  // A folder path too long for a temporary name of the platform's own
  // (MAX_PATH - 14), below a Cyrillic folder.
  std::wstring to = dir / L"Папка\\";
  // The folder text before the last backslash is MAX_PATH - 10 = 250 characters, so to is 251
  // characters long. dst, at 258, still fits.
  to += std::wstring(MAX_PATH - 10 - to.size(), L'd') + L"\\";
  tavtest::MakeDirs(to);
  const std::wstring src = dir / L"src.bin", dst = to + L"dst.bin";
  tavtest::WriteBytes(src, "data");
  // A read-only source makes the temporary file read-only too, and the cleanup must remove it all
  // the same.
  readOnly(src, true);
  // What a killed run left behind, read-only too, goes first.
  tavtest::WriteBytes(to + L"~st.bin", "stale");
  readOnly(to + L"~st.bin", true);
  ASSERT_TRUE(rt::CopyFileComplete(src, dst)) << rt::ErrorState().Number;
  EXPECT_EQ(tavtest::ReadBytes(dst), "data");
  EXPECT_EQ(names(to), std::vector<std::wstring>{L"dst.bin"});
  // The rename fails (the target exists): the read-only temporary file goes.
  EXPECT_FALSE(rt::CopyFileComplete(src, dst));
  EXPECT_EQ(rt::ErrorState().Number, 58);
  EXPECT_EQ(names(to), std::vector<std::wstring>{L"dst.bin"});
  // A target whose name starts with the temporary file's mark.
  ASSERT_TRUE(rt::CopyFileComplete(src, to + L"~x"));
  EXPECT_EQ(names(to), (std::vector<std::wstring>{L"dst.bin", L"~x"}));
  for (const wchar_t* name : {L"dst.bin", L"~x"}) readOnly(to + name, false);
  readOnly(src, false);
}

TEST(CurrentDirectory, ChDirKeepsTheCurrentDriveAndChDriveMovesToIt) {
  TempDir dir;
  tavtest::MakeDirs(dir / L"a");
  const std::wstring before = rt::CurDir();
  ASSERT_TRUE(rt::ChDir(dir / L"a"));
  if (rt::UCase(before.substr(0, 1)) != rt::UCase(dir.Path().substr(0, 1))) {
    // Another drive: its current directory changes, the current drive stays.
    EXPECT_EQ(rt::CurDir(), before);
    ASSERT_TRUE(rt::ChDrive(dir.Path()));
  }
  // Either way, the current directory is now the new folder.
  EXPECT_EQ(rt::CurDir() + L"\\", dir / L"a\\");
  // Restores the starting directory so the checks below see it unchanged.
  ASSERT_TRUE(::SetCurrentDirectoryA(rt::ToAnsi(before).c_str()));

  EXPECT_FALSE(rt::ChDir(dir / L"none"));
  EXPECT_EQ(rt::ErrorState().Number, 76);
  EXPECT_FALSE(rt::ChDrive(L"?"));
  EXPECT_EQ(rt::ErrorState().Number, 68);
  // Both failures leave the current directory as it was.
  EXPECT_EQ(rt::CurDir(), before);
}

// The same platform code maps to different numbers depending on the operation. Not found is 53
// when opening and 76 when changing directory. Access denied is 70 or 75, and already exists is 58
// or 75.
TEST(ErrorMapping, PlatformCodesBecomeRunTimeNumbers) {
  struct Case {
    DWORD code;
    rt::FileOp op;
    int32_t number;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, rt::FileOp::Open, 53},     {ERROR_FILE_NOT_FOUND, rt::FileOp::ChangeDir, 76},
      {ERROR_PATH_NOT_FOUND, rt::FileOp::Open, 76},     {ERROR_ACCESS_DENIED, rt::FileOp::Open, 70},
      {ERROR_ACCESS_DENIED, rt::FileOp::MakeDir, 75},   {ERROR_SHARING_VIOLATION, rt::FileOp::Open, 70},
      {ERROR_NOT_READY, rt::FileOp::Access, 71},        {ERROR_DISK_FULL, rt::FileOp::Access, 61},
      {ERROR_INVALID_NAME, rt::FileOp::Access, 52},     {ERROR_INVALID_DRIVE, rt::FileOp::ChangeDir, 68},
      {ERROR_CRC, rt::FileOp::Access, 57},              {ERROR_PROC_NOT_FOUND, rt::FileOp::Access, 453},
      {ERROR_ALREADY_EXISTS, rt::FileOp::Rename, 58},   {ERROR_ALREADY_EXISTS, rt::FileOp::MakeDir, 75},
  };
  for (const Case& c : cases) EXPECT_EQ(rt::MapWin32Error(c.code, c.op), c.number) << c.code;
  rt::RecordWin32Error(rt::FileOp::Open, ERROR_SHARING_VIOLATION);
  EXPECT_EQ(rt::ErrorState().Number, 70);
  // LastDllError keeps the raw platform code; 32 is the value of ERROR_SHARING_VIOLATION.
  EXPECT_EQ(rt::ErrorState().LastDllError, 32u);
  EXPECT_EQ(rt::ErrorState().Description, L"Permission denied");
  // Too many open files has its own number and its own description.
  rt::RecordWin32Error(rt::FileOp::Open, ERROR_TOO_MANY_OPEN_FILES);
  EXPECT_EQ(rt::ErrorState().Number, 67);
  EXPECT_EQ(rt::ErrorState().Description, L"Too many files");
}

TEST(CopyFileComplete, ACopyThatFillsTheDriveLeavesTheTargetAndNothingElse) {
  tavtest::SmallDrive drive;
  if (drive.Root().empty()) GTEST_SKIP() << "no small drive T: here";
  TempDir dir;
  // 3 << 20 is 3 MiB, which the small drive cannot take.
  tavtest::WriteBytes(dir / L"big.bin", std::string(3 << 20, 'n'));
  const std::wstring target = drive.Root() + L"target.bin";
  tavtest::WriteBytes(target, "old target");
  // Neither replacing an existing target nor copying to a new name leaves a partial file behind.
  // The old target keeps its content even under Replace.
  for (rt::Existing existing : {rt::Existing::Replace, rt::Existing::Keep}) {
    const std::wstring to = existing == rt::Existing::Replace ? target : drive.Root() + L"new.bin";
    SCOPED_TRACE(tavtest::Utf8(to));
    EXPECT_FALSE(rt::CopyFileComplete(dir / L"big.bin", to, existing));
    EXPECT_EQ(rt::ErrorState().Number, 61);
    std::vector<std::wstring> names;
    ASSERT_TRUE(rt::ListDir(drive.Root(), rt::attr::ReadOnly | rt::attr::Hidden | rt::attr::System, names));
    EXPECT_EQ(names, std::vector<std::wstring>{L"target.bin"});
    EXPECT_EQ(tavtest::ReadBytes(target), "old target");
  }
}
