/*
 * Table-driven tests for the path-part and string-splitting helpers, and for the drive and
 * write-access checks. Each test walks an array of cases under SCOPED_TRACE, so a failure names
 * its input. Out-parameters are preset to "x", so a helper that leaves one unassigned fails the
 * comparison. The drive and write-access tests install a MessageBoxRecorder to count the boxes the
 * checks show and read their text and style.
 */
#include <gtest/gtest.h>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlStringUtils.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlDirAndFileUtilities;
using tavtest::TempDir;
using tavtest::Utf8;

// Each row gives, for one path, the expected result of every part function. GetFileExt and
// GetExtension share the ext column.
TEST(PathNames, EveryPartFunctionOverOnePathTable) {
  struct Case {
    const wchar_t* path;
    const wchar_t* parent;
    const wchar_t* name;
    const wchar_t* afterDir;
    const wchar_t* title;
    const wchar_t* beforeFirstDot;
    const wchar_t* ext;
    const wchar_t *splitDir, *splitTitle, *splitExt;
  } cases[] = {
      {L"C:\\Dir\\Name.tar.gz", L"C:\\Dir", L"Name.tar.gz", L"Name.tar.gz", L"Name.tar", L"Name", L"gz",
       L"C:\\Dir", L"Name.tar", L"gz"},
      {L"C:\\Dir\\", L"", L"C:\\Dir\\", L"", L"C:\\Dir\\", L"", L"", L"", L"C:\\Dir\\", L""},
      {L"Name.txt", L"", L"Name.txt", L"Name.txt", L"Name", L"Name", L"txt", L"", L"Name", L"txt"},
      {L"\\Name", L"\\Name", L"Name", L"Name", L"Name", L"Name", L"", L"\\Name", L"Name", L""},
      {L"C:\\x\\.profile", L"C:\\x", L".profile", L".profile", L".profile", L"", L"profile", L"C:\\x",
       L".profile", L""},
      {L"C:\\A.B\\Name", L"C:\\A.B", L"Name", L"Name", L"Name", L"Name", L"B\\Name", L"C:\\A.B", L"Name", L""},
      {L"C:Name.doc", L"", L"C:Name.doc", L"Name.doc", L"C:Name", L"Name", L"doc", L"", L"C:Name", L"doc"},
      {L"C:\\Папка\\Отчёт.Итог.xls", L"C:\\Папка", L"Отчёт.Итог.xls", L"Отчёт.Итог.xls", L"Отчёт.Итог",
       L"Отчёт", L"xls", L"C:\\Папка", L"Отчёт.Итог", L"xls"},
      {L"Name.", L"", L"Name.", L"Name.", L"Name", L"Name", L"", L"", L"Name", L""},
      {L"", L"", L"", L"", L"", L"", L"", L"", L"", L""},
  };
  // For example, ".profile" keeps its whole name as title, GetFileExt returns "profile", yet
  // SplitPath puts nothing in its extension.
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.path));
    EXPECT_EQ(GetParentPath(c.path), c.parent);
    EXPECT_EQ(GetFileNameOfPath(c.path), c.name);
    EXPECT_EQ(GetNameAfterDir(c.path), c.afterDir);
    EXPECT_EQ(GetFileTitle(c.path), c.title);
    EXPECT_EQ(GetTitleBeforeFirstDot(c.path), c.beforeFirstDot);
    EXPECT_EQ(GetFileExt(c.path), c.ext);
    EXPECT_EQ(GetExtension(c.path), c.ext);
    // The empty-path row expects "" in all three, which shows that SplitPath clears outputs rather
    // than leaving them.
    std::wstring dir = L"x", title = L"x", ext = L"x";
    SplitPath(c.path, dir, title, ext);
    EXPECT_EQ(dir, c.splitDir);
    EXPECT_EQ(title, c.splitTitle);
    EXPECT_EQ(ext, c.splitExt);
  }
}

// The first split returns the length of the part before the separator, the last split the length
// of the part after it. For example, "C:\dir\file.txt" gives 2 for "C:" and 8 for "file.txt".
TEST(PathNames, SplittingAtFirstAndLastOccurrence) {
  using mdlStringUtils::SplitAtFirst;
  using mdlStringUtils::SplitAtLast;
  struct Case {
    const wchar_t *text, *find;
    int32_t firstResult;
    const wchar_t *firstBefore, *firstAfter;
    int32_t lastResult;
    const wchar_t *lastAfter, *lastBefore;
  } cases[] = {
      {L"k=v", L"=", 1, L"k", L"v", 1, L"v", L"k"},
      {L"k=", L"=", 1, L"k", L"k=", 0, L"", L"k"},
      {L"=v", L"=", 0, L"", L"v", 1, L"v", L"=v"},
      {L"C:\\dir\\file.txt", L"\\", 2, L"C:", L"dir\\file.txt", 8, L"file.txt", L"C:\\dir"},
      {L"file.txt", L"\\", 0, L"", L"file.txt", 0, L"", L"file.txt"},
      {L"", L"\\", 0, L"", L"", 0, L"", L""},
      {L"abc", L"", 0, L"", L"abc", 0, L"", L"abc"},
      {L"a::b::c", L"::", 1, L"a", L"b::c", 1, L"c", L"a::b"},
  };
  // Without a match, the first split puts the whole text after and the last split puts it before,
  // both returning 0. An empty find behaves the same.
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(std::wstring(c.text) + L" at " + c.find));
    std::wstring before = L"x", after = L"x";
    EXPECT_EQ(SplitAtFirst(c.text, c.find, before, after), c.firstResult);
    EXPECT_EQ(before, c.firstBefore);
    EXPECT_EQ(after, c.firstAfter);
    before = after = L"x";
    // SplitAtLast takes the after part before the before part, the reverse of SplitAtFirst.
    EXPECT_EQ(SplitAtLast(c.text, c.find, after, before), c.lastResult);
    EXPECT_EQ(after, c.lastAfter);
    EXPECT_EQ(before, c.lastBefore);
  }
}

// Only a and b, in either case, count as floppies. An empty path counts as lettered, while UNC
// paths, digits and Cyrillic letters do not.
TEST(DriveTests, LettersFloppiesAndTheProgramsFolder) {
  struct Case {
    const wchar_t* path;
    bool floppy, lettered;
  } cases[] = {
      {L"", false, true},          {L"a:\\x", true, true},   {L"B:", true, true},
      {L"C:\\", false, true},      {L"z:\\", false, true},   {L"\\\\server\\share", false, false},
      {L"1:\\", false, false},     {L"Ж:\\", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.path));
    EXPECT_EQ(IsFloppyDrivePath(c.path), c.floppy);
    EXPECT_EQ(IsDriveLetterPath(c.path), c.lettered);
  }
  // The test program's own location passes without a box.
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(CheckRunFromLetteredDrive(true));
  EXPECT_TRUE(boxes.Calls.empty());
}

// On Windows, test.txt and TEST.TXT name the same file. The check must leave no probe behind in an
// empty folder and must not overwrite or delete a user's file of that name.
TEST(CheckDirWriteAccess, AWritableFolderKeepsNoProbeAndAUsersTestFileSurvives) {
  TempDir dir;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(CheckDirWriteAccess(dir.Path(), true));
  EXPECT_FALSE(tavtest::FileExists(dir / L"TEST.TXT"));

  tavtest::WriteBytes(dir / L"test.txt", "keep me");
  EXPECT_TRUE(CheckDirWriteAccess(dir.Path(), true));
  EXPECT_EQ(tavtest::ReadBytes(dir / L"test.txt"), "keep me");

  // A folder that does not exist counts as writable, as before.
  EXPECT_TRUE(CheckDirWriteAccess(dir / L"missing", true));
  EXPECT_TRUE(boxes.Calls.empty());
}

// Each folder is refused. With its second argument false, the check shows nothing; with it true,
// it shows exactly one exclamation box with the expected text. No probe file is left either way.
TEST(CheckDirWriteAccess, RefusedFoldersAndTheWriteProtectedFloppy) {
  struct Case {
    const wchar_t* dir;
    const wchar_t* text;
  } cases[] = {
      {L"Z:\\sys\\", L"Нет доступа на запись в каталог Z:\\sys\\"},
      {L"A:\\", L"Диск защищен от записи"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.dir));
    tavtest::MessageBoxRecorder boxes;
    EXPECT_FALSE(CheckDirWriteAccess(c.dir, false));
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_FALSE(CheckDirWriteAccess(c.dir, true));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, c.text);
    EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_FALSE(tavtest::FileExists(std::wstring(c.dir) + L"TEST.TXT"));
  }
}
