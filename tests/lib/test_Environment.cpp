/*
 * Exercises the path and environment helpers: path splitting, file and folder existence checks,
 * changes of current directory, file error texts, system folders, INI reading and special-folder
 * lookup through the shell library. Files are created in a TempDir, and Windows attributes are set
 * through ANSI calls. MessageBoxRecorder asserts which failures show a box and which stay silent.
 * Several tests check that the process's current directory is back where it was, because
 * IsDirExist changes it while it works.
 */
#include <gtest/gtest.h>
#include <shlobj.h>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlINIUtils.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlDirAndFileUtilities;
using tavtest::TempDir;
using tavtest::Utf8;

// AddBackslash trims the path and appends "\" unless the path already ends with one; "/" is not
// treated as a separator, and blanks alone give "". GetPathDir keeps leading blanks and, for a
// path without a folder after the drive, gives the drive root. GetPathDirNoSlash drops the final
// "\" except where only a drive or root remains.
TEST(Paths, AddBackslashAndFolderParts) {
  struct Case {
    const wchar_t* path;
    const wchar_t* backslashed;
    const wchar_t* dir;
    const wchar_t* dirNoSlash;
  } cases[] = {
      {L"  C:\\A  ", L"C:\\A\\", L"  C:\\", L"  C:\\"},
      {L"C:\\A\\", L"C:\\A\\", L"C:\\A\\", L"C:\\A"},
      {L"", L"", L"", L""},
      {L"   ", L"", L"", L""},
      {L"C:/A/", L"C:/A/\\", L"C:\\", L"C:\\"},
      {L"C:\\Dir\\Name.tar.gz", L"C:\\Dir\\Name.tar.gz\\", L"C:\\Dir\\", L"C:\\Dir"},
      {L"C:Name", L"C:Name\\", L"C:\\", L"C:\\"},
      {L"\\Name", L"\\Name\\", L"\\", L"\\"},
      {L"Name", L"Name\\", L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.path));
    EXPECT_EQ(AddBackslash(c.path), c.backslashed);
    EXPECT_EQ(GetPathDir(c.path), c.dir);
    EXPECT_EQ(GetPathDirNoSlash(c.path), c.dirNoSlash);
  }
}

// Hidden, system and read-only files all count, and so does a matching wildcard. A subfolder, or a
// folder with a trailing "\", does not, though the temporary folder's own path is expected to
// count.
TEST(IsFileExist, MatchesFilesOfEveryKindButNotFolders) {
  TempDir dir;
  tavtest::WriteTextFile(dir / L"plain.txt", L"x");
  tavtest::WriteTextFile(dir / L"hidden.dat", L"x");
  tavtest::WriteTextFile(dir / L"system.dat", L"x");
  tavtest::MakeDirs(dir / L"folder");
  ::SetFileAttributesA(rt::ToAnsi(dir / L"hidden.dat").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ::SetFileAttributesA(rt::ToAnsi(dir / L"system.dat").c_str(),
                       FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  struct Case {
    std::wstring path;
    bool exists;
  } cases[] = {
      {dir / L"plain.txt", true},      {dir / L"hidden.dat", true},
      {dir / L"system.dat", true},     {dir / L"*.txt", true},
      {dir / L"*.doc", false},         {dir / L"folder", false},
      {dir.Path(), true},              {dir / L"folder\\", false},
      {dir / L"missing\\x.txt", false}, {L"   ", false},
      {L"Q:\\no_drive\\x.txt", false}, {dir / L"bad<>|name", false},
  };
  // A missing drive, a blank path and a name with illegal characters must all fail silently.
  tavtest::MessageBoxRecorder boxes;
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.path));
    EXPECT_EQ(IsFileExist(c.path), c.exists);
  }
  // After this the system file is set back to normal attributes, since the read-only flag would
  // otherwise block deleting it.
  EXPECT_TRUE(boxes.Calls.empty()) << "expected failures show nothing";
  ::SetFileAttributesA(rt::ToAnsi(dir / L"system.dat").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// IsDirExist rewrites the caller's path: it trims it and appends "\". It restores the current
// directory on success and on failure alike.
TEST(IsDirExist, NormalisesThePathAndKeepsTheCurrentDirectory) {
  TempDir dir;
  tavtest::MakeDirs(dir / L"sub");
  std::wstring before = rt::CurDir(), err = L"untouched";
  std::wstring path = L" " + (dir / L"sub") + L" ";
  EXPECT_TRUE(IsDirExist(path, err));
  EXPECT_EQ(path, dir / L"sub\\");
  EXPECT_EQ(rt::CurDir(), before);

  std::wstring missing = dir / L"nope";
  EXPECT_FALSE(IsDirExist(missing, err));
  EXPECT_EQ(missing, dir / L"nope\\");
  // On failure err holds the context line, then CR LF, then the file error text.
  EXPECT_EQ(err, L"Ошибка при подключении к каталогу " + (dir / L"nope\\") + L"\r\nПуть не найден.");
  EXPECT_EQ(rt::CurDir(), before);

  std::wstring empty, untouched = L"keep";
  // An empty path fails without writing an error text.
  EXPECT_FALSE(IsDirExist(empty, untouched));
  EXPECT_EQ(untouched, L"keep");
}

TEST(IsFileExist, ARefusedListingIsAPathErrorWithoutABox) {
  // The platform refuses to list this folder even to its owner.
  const std::string refused = "Z:\\proc\\1\\map_files\\*";
  WIN32_FIND_DATAA fd;
  HANDLE find = ::FindFirstFileA(refused.c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
  // The test is skipped unless listing really fails with access denied, because the expected error
  // number 75 depends on that refusal.
  if (find != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_ACCESS_DENIED)
    GTEST_SKIP() << "no folder here whose listing is refused";
  tavtest::MessageBoxRecorder boxes;
  EXPECT_FALSE(IsFileExist(rt::FromAnsi(refused)));
  EXPECT_EQ(rt::ErrorState().Number, 75);
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(IsDirExist, PutsTheCurrentDirectoryBackAlsoAfterAFailure) {
  TempDir dir;
  tavtest::MakeDirs(dir / L"Папка\\Вложенная");
  const std::wstring before = rt::CurDir();
  // A relative path is resolved against this folder, so the directory before the check must be
  // known.
  ASSERT_TRUE(ChangeCurrentDir(dir / L"Папка", false));
  // A relative folder is entered before the change of drive fails.
  for (std::wstring relative : {std::wstring(L"Вложенная"), std::wstring(L"Вложенная\\..\\Вложенная"),
                                std::wstring(L"Нет такой")}) {
    SCOPED_TRACE(Utf8(relative));
    std::wstring err;
    IsDirExist(relative, err);
    EXPECT_EQ(rt::CurDir(), dir / L"Папка");
  }
  std::wstring absolute = dir / L"Папка\\Вложенная", err;
  EXPECT_TRUE(IsDirExist(absolute, err));
  EXPECT_EQ(rt::CurDir(), dir / L"Папка");
  ASSERT_TRUE(ChangeCurrentDir(before, false));
}

// Drive-qualified paths and paths with ".." fail along different branches with differently worded
// messages.
TEST(ChangeCurrentDir, ReportsFailuresInTheirTwoForms) {
  TempDir dir;
  std::wstring before = rt::CurDir(), err;
  tavtest::MessageBoxRecorder boxes;

  // A drive-qualified path: the file-error text of the run-time error.
  EXPECT_FALSE(ChangeCurrentDir(dir / L"Nope\\", true, err));
  // The text uses the run-time error's file error wording, and it is shown in a stop box only
  // because the flag is true.
  EXPECT_EQ(err, L"Ошибка при подключении к каталогу " + (dir / L"Nope\\") + L"\r\nПуть не найден.");
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, err);
  EXPECT_EQ(boxes.Calls[0].Style, UINT(MB_OK | MB_ICONSTOP));
  EXPECT_EQ(boxes.Calls[0].Caption, L"TavBeforeInstall");

  // A path with "..": the platform's own last-error code.
  const std::wstring dotted = dir / L"Nope\\..\\..\\Nope2\\";
  EXPECT_FALSE(ChangeCurrentDir(dotted, false, err));
  // Here the number in the text is the platform's last-error code, and no box is shown.
  EXPECT_EQ(err, L"Ошибка 2 при подключении к каталогу " + dotted);
  EXPECT_EQ(boxes.Calls.size(), 1u) << "no box without bShowErrMsg";
  EXPECT_EQ(rt::CurDir(), before);

  // Success: the folder is current and the message empty.
  tavtest::MakeDirs(dir / L"a\\b");
  EXPECT_TRUE(ChangeCurrentDir(dir / L"a\\b", true, err));
  EXPECT_EQ(err, L"");
  EXPECT_EQ(AddBackslash(rt::CurDir()), dir / L"a\\b\\");
  // A relative "..\\" works from the new folder; the last call returns to the starting directory.
  EXPECT_TRUE(ChangeCurrentDir(L"..\\", true, err));
  EXPECT_EQ(AddBackslash(rt::CurDir()), dir / L"a\\");
  EXPECT_TRUE(ChangeCurrentDir(before, true, err));
  EXPECT_EQ(boxes.Calls.size(), 1u);
}

TEST(ErrorTexts, GeneralAndFileErrorTexts) {
  // GetErrorMessage builds "Ошибка N context:" followed by the error's description; a second
  // argument replaces that description.
  rt::RaiseError(76, L"Path not found");
  EXPECT_EQ(mdlErrorHandle::GetErrorMessage(L"X"), L"Ошибка 76 X:\r\n\r\nPath not found\r\n");
  EXPECT_EQ(mdlErrorHandle::GetErrorMessage(L"X", L"своё"), L"Ошибка 76 X:\r\n\r\nсвоё\r\n");

  struct Case {
    int32_t number;
    const wchar_t* text;
  } cases[] = {
      {53, L"Файл не найден."},
      {57, L"Ошибка устройства ввода/вывода: возможно, поврежден носитель."},
      {61, L"Нет места для записи файла."},
      {68, L"Устройство недоступно."},
      {70, L"Нет доступа: файл занят другой программой или другим пользователем, либо отсутствуют "
           L"права на запись."},
      {71, L"Устройство не готово."},
      {75, L"Нет доступа к файлу (каталогу), либо он доступен только для чтения."},
      {76, L"Путь не найден."},
  };
  // Only these numbers have a file error text. For any other number the function returns false and
  // leaves text as it was.
  for (const Case& c : cases) {
    rt::RaiseError(c.number);
    std::wstring text = L"unchanged";
    EXPECT_TRUE(mdlErrorHandle::GetFileErrorText(text));
    EXPECT_EQ(text, c.text) << c.number;
  }
  for (int32_t other : {0, 5, 52, 75 + 1000}) {
    rt::RaiseError(other);
    std::wstring text = L"unchanged";
    EXPECT_FALSE(mdlErrorHandle::GetFileErrorText(text));
    EXPECT_EQ(text, L"unchanged");
  }

  tavtest::MessageBoxRecorder boxes;
  // Raised without a description, so the box carries the platform's own text for 70.
  rt::RaiseError(70);
  mdlErrorHandle::ShowErrorMessage(L"IsFileExist");
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка 70 IsFileExist:\r\n\r\nPermission denied\r\n");
  EXPECT_EQ(boxes.Calls[0].Style, UINT(MB_ICONSTOP));
  // Cleared so later tests do not see error 70.
  rt::ClearError();
}

TEST(SystemFolders, EndWithABackslash) {
  char windows[MAX_PATH], system[MAX_PATH];
  ::GetWindowsDirectoryA(windows, MAX_PATH);
  ::GetSystemDirectoryA(system, MAX_PATH);
  // Both equal the system API's answer plus a trailing backslash.
  EXPECT_EQ(GetWindowsDir(false), rt::FromAnsiZ(windows) + L"\\");
  EXPECT_EQ(GetSystemDir(), rt::FromAnsiZ(system) + L"\\");
  EXPECT_EQ(GetWindowsDir(true).back(), L'\\');
}

// Key and section match regardless of case, surrounding blanks and quotes are removed, and a
// missing key or file gives the default.
TEST(ReadIniValue, ReadsTrimmedValuesDefaultsAndWritesBackTheDefaultName) {
  TempDir dir;
  std::wstring file = dir / L"a.ini";
  tavtest::WriteTextFile(file, L"[Sec]\r\nKey =  value with blanks  \r\nQ=\"quoted\"\r\nRu=Да\r\n");
  EXPECT_EQ(mdlINIUtils::ReadIniValue(L"key", L"d", L"SEC", file), L"value with blanks");
  EXPECT_EQ(mdlINIUtils::ReadIniValue(L"Q", L"d", L"Sec", file), L"quoted");
  EXPECT_EQ(mdlINIUtils::ReadIniValue(L"Ru", L"d", L"Sec", file), L"Да");
  EXPECT_EQ(mdlINIUtils::ReadIniValue(L"Missing", L"d", L"Sec", file), L"d");
  std::wstring missingFile = dir / L"none.ini";
  EXPECT_EQ(mdlINIUtils::ReadIniValue(L"Key", L"dflt", L"Sec", missingFile), L"dflt");

  std::wstring empty;
  // An empty file name is replaced in the caller's own variable by the default INI name.
  mdlINIUtils::ReadIniValue(L"Key", L"", L"Sec", empty);
  EXPECT_EQ(empty, L"TavBeforeInstall.ini");

  tavtest::WriteTextFile(file, L"[S]\r\nLong=" + std::wstring(3000, L'x') + L"\r\n");
  std::wstring fresh = dir / L"long.ini";
  ::MoveFileA(rt::ToAnsi(file).c_str(), rt::ToAnsi(fresh).c_str());
  // A 3000-character value comes back cut to 2047 characters.
  EXPECT_EQ(mdlINIUtils::ReadIniValue(L"Long", L"", L"S", fresh).size(), 2047u);
}

TEST(GetFolderPath, FindsTheCommonProgramFilesFolder) {
  char expected[MAX_PATH];
  ASSERT_TRUE(::SHGetSpecialFolderPathA(nullptr, expected, CSIDL_PROGRAM_FILES_COMMONX86, FALSE));
  std::wstring folder = L"untouched";
  // The test expects folder 44 to resolve to the same path as CSIDL_PROGRAM_FILES_COMMONX86, plus
  // a backslash, with result 0.
  EXPECT_EQ(mdlAPIUtils::GetFolderPath(44, false, folder, true), 0);
  EXPECT_EQ(folder, rt::FromAnsiZ(expected) + L"\\");
}

TEST(GetFolderPath, TellsAMissingOrTooOldShellLibraryWithItsMessageOnlyWhenAsked) {
  struct Case {
    const wchar_t* library;
    int16_t code;
    const wchar_t* message;
  } cases[] = {
      {L"old_shell.dll", 2,
       L"Установленная версия SHELL32.DLL не поддерживает функцию SHGetSpecialFolderPath."},
      {L"no_version.dll", 2,
       L"Установленная версия SHELL32.DLL не поддерживает функцию SHGetSpecialFolderPath."},
      {L"missing.dll", 1, L"Библиотека SHELL32.DLL не установлена."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.library));
    const std::wstring library = tavtest::ExeDir() + L"fixtures\\" + c.library;
    tavtest::MessageBoxRecorder boxes;
    std::wstring folder = L"untouched";
    // Fixture libraries stand in for the shell library. An old library, or one without version
    // data, gives 2; a missing one gives 1. The folder is cleared, and a box appears only when the
    // last argument is true.
    EXPECT_EQ(mdlAPIUtils::detail::GetFolderPathWithShell(library, 44, false, folder, false), c.code);
    EXPECT_EQ(folder, L"");
    EXPECT_TRUE(boxes.Calls.empty());

    EXPECT_EQ(mdlAPIUtils::detail::GetFolderPathWithShell(library, 44, false, folder, true), c.code);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, c.message);
    EXPECT_EQ(boxes.Calls[0].Style, UINT(MB_ICONSTOP));
  }
}

TEST(GetFolderPath, ReportsAFailedCallWithTheLastErrorCode) {
  tavtest::MessageBoxRecorder boxes;
  std::wstring folder = L"untouched";
  // No such special folder.
  EXPECT_EQ(mdlAPIUtils::GetFolderPath(0x7f, false, folder, true), 3);
  EXPECT_EQ(folder, L"");
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_TRUE(boxes.Calls[0].Text.starts_with(L"Ошибка "));
  EXPECT_TRUE(boxes.Calls[0].Text.ends_with(L" при вызове функции SHGetSpecialFolderPath."));
}
