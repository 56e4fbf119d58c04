// The real TavBeforeInstall.exe, started as a process against installations
// made in a scratch folder and catalogued in the test prefix.
#include <gtest/gtest.h>

#include "lib/clsVersionInfo.h"
#include "main/mdlMain.h"
#include "rt/FileSystem.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/Process.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using tavtest::TempDir;

namespace {

// The two contents differ, so a test can tell whether the target holds the copied source or the
// file that was already there.
const std::string kSourceBytes = "MZ new shared assembly";
const std::string kTargetBytes = "MZ assembly already in the distribution";

// ended stays false when the process was still running after about 30 seconds. visibleWindows adds
// up the visible windows seen on every poll, so it is 0 only if none was ever seen.
struct RunResult {
  bool ended = false;
  DWORD exitCode = 0;
  int visibleWindows = 0;
};

// Starts the program in startDir and waits for it, looking for any visible
// window of its process all the while.
RunResult RunProgram(const std::wstring& startDir) {
  RunResult result;
  const std::wstring exe = tavtest::ExeDir() + L"..\\main\\TavBeforeInstall.exe";
  // The path is quoted because the scratch folders contain blanks.
  rt::unique_handle process = rt::StartProcess(L"\"" + exe + L"\"", startDir);
  if (!process) {
    ADD_FAILURE() << "cannot start " << tavtest::Utf8(exe) << ": " << rt::ErrorState().LastDllError;
    return result;
  }
  struct Search {
    DWORD pid;
    int found;
  } search{::GetProcessId(process.get()), 0};
  // The loop polls every 20 ms for up to 30000 ms and enumerates the windows before each wait, so
  // windows are looked for while the process runs.
  for (int waited = 0; waited < 30000; waited += 20) {
    ::EnumWindows(
        [](HWND hwnd, LPARAM param) CALLBACK -> BOOL {
          auto* s = reinterpret_cast<Search*>(param);
          DWORD pid = 0;
          ::GetWindowThreadProcessId(hwnd, &pid);
          if (pid == s->pid && ::IsWindowVisible(hwnd)) ++s->found;
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    if ((result.ended = rt::WaitProcess(process.get(), 20, result.exitCode))) break;
  }
  // A process that never ended is killed, so it does not outlive the test.
  if (!result.ended) ::TerminateProcess(process.get(), 1);
  result.visibleWindows = search.found;
  return result;
}

// root\Программы КЕЛ\TAV\ with SETUP.INI, root\Программы КЕЛ\TavNet\ and the
// distribution folder: below a Cyrillic folder, as on Russian users' machines.
class PreInstall : public ::testing::Test {
 protected:
  void SetUp() override { Install(root_ / L"Программы КЕЛ\\TAV\\"); }

  void Install(const std::wstring& install) {
    install_ = install;
    source_ = install_.substr(0, install_.find_last_of(L'\\', install_.size() - 2) + 1) +
              L"TavNet\\Kel.Ved.Cmn.dll";
    targetDir_ = install_ + L"DISTR\\##\\TAVNet\\";
    target_ = targetDir_ + L"Kel.Ved.Cmn.dll";
    // The wide calls make folders of any length.
    for (size_t at = 3; at < targetDir_.size(); ++at)
      if (targetDir_[at] == L'\\') ::CreateDirectoryW(Long(targetDir_.substr(0, at)).c_str(), nullptr);
    tavtest::WriteTextFile(install_ + L"SETUP.INI", L"[TAV]\r\nVersion=7.9\r\nProductName1=ТАВ\r\n");
    tavtest::WriteBytes(source_, kSourceBytes);
    tavtest::MakeDirs(start_);
    // The catalogue entry points the program at install_.
    tavtest::WriteTextFile(catalogues_.Cfg(), L"[TAV7]\r\nProductID=TAV\r\nInstallPath=" + install_ + L"\r\n");
  }

  void ExpectQuietRun() {
    RunResult run = RunProgram(start_);
    ASSERT_TRUE(run.ended) << "the program did not end (a message box waiting?)";
    EXPECT_EQ(run.visibleWindows, 0);
  }

  // Nothing but the target itself (or, after a failed copy, nothing) lies in
  // the distribution folder (the wide listing reaches folders of any length).
  void ExpectNoLeftovers(const std::wstring& dir,
                         const std::vector<std::wstring>& expected = {L"Kel.Ved.Cmn.dll"}) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW fd;
    // Listing an existing folder also returns . and .., so FindFirstFileW succeeds even when the
    // folder holds no file; those entries are folders and are skipped.
    HANDLE find = ::FindFirstFileW(Long(dir + L"*").c_str(), &fd);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
      if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
    } while (::FindNextFileW(find, &fd));
    ::FindClose(find);
    EXPECT_EQ(names, expected);
  }

  // A path for the wide calls, whatever its length.
  static std::wstring Long(const std::wstring& path) { return L"\\\\?\\" + path; }

  // The file's bytes through the wide calls; "" when it cannot be read.
  static std::string ReadWide(const std::wstring& path) {
    rt::unique_hfile file(::CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) return {};
    // A single read of up to 4096 bytes, which is more than the test contents.
    std::string bytes(4096, '\0');
    DWORD got = 0;
    ::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
  }

  tavtest::PrefixCatalogues catalogues_;
  TempDir root_;
  // root_ is declared before start_, so it is built first; swapping the members would build start_
  // from an unconstructed root_.
  std::wstring start_ = root_ / L"start\\inner\\";
  std::wstring install_, source_, targetDir_, target_;
};

}  // namespace

TEST_F(PreInstall, CopiesTheAssemblyWhenTheTargetIsMissing) {
  ExpectQuietRun();
  EXPECT_EQ(tavtest::ReadBytes(target_), kSourceBytes);
  ExpectNoLeftovers(targetDir_);
}

TEST_F(PreInstall, CopiesIntoADistributionFolderOfTheLongestAnsiPaths) {
  // Distribution folders of 258 and 259 characters: too long for a
  // temporary name of the platform's own, not for the copy.
  for (size_t length : {258u, 259u}) {
    SCOPED_TRACE(length);
    const std::wstring base = root_ / (L"Длинный путь " + std::to_wstring(length) + L"\\");
    // The 16 characters of \DISTR\##\TAVNet are fixed and the 'p' filler makes up the rest, so the
    // distribution folder is exactly length characters long and targetDir_, with its backslash, is
    // one more.
    const size_t fixed = base.size() + std::wstring(L"\\DISTR\\##\\TAVNet").size();
    ASSERT_LT(fixed, length);
    Install(base + std::wstring(length - fixed, L'p') + L"\\");
    ASSERT_EQ(targetDir_.size(), length + 1);
    ASSERT_NE(::GetFileAttributesW(Long(targetDir_).c_str()), INVALID_FILE_ATTRIBUTES);
    ExpectQuietRun();
    EXPECT_EQ(ReadWide(target_), kSourceBytes);
    ExpectNoLeftovers(targetDir_);
  }
}

TEST_F(PreInstall, ClearsWhatAKilledRunLeftAndCopiesFromAReadOnlySource) {
  // The temporary file of a run that was killed, read-only like its source.
  const std::wstring stale = targetDir_ + L"~el.Ved.Cmn.dll";
  // The stale file's name is the target's name with its first character replaced by ~.
  tavtest::WriteBytes(stale, "half");
  ::SetFileAttributesW(stale.c_str(), FILE_ATTRIBUTE_READONLY);
  ::SetFileAttributesW(source_.c_str(), FILE_ATTRIBUTE_READONLY);
  ExpectQuietRun();
  EXPECT_EQ(tavtest::ReadBytes(target_), kSourceBytes);
  ExpectNoLeftovers(targetDir_);
  ::SetFileAttributesW(source_.c_str(), FILE_ATTRIBUTE_NORMAL);
  ::SetFileAttributesW(target_.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PreInstall, ACopyThatFillsTheDriveLeavesNothingInTheDistributionFolder) {
  tavtest::SmallDrive drive;
  if (drive.Root().empty()) GTEST_SKIP() << "no small drive T: here";
  Install(drive.Root() + L"Программы КЕЛ\\TAV\\");
  // 3 << 19 is 1572864 bytes.
  tavtest::WriteBytes(source_, std::string(3 << 19, 'a'));
  ExpectQuietRun();
  // An empty list means that not even a partial target may remain.
  ExpectNoLeftovers(targetDir_, {});
}

TEST_F(PreInstall, NeverOverwritesAnExistingTarget) {
  tavtest::WriteBytes(target_, kTargetBytes);
  ExpectQuietRun();
  EXPECT_EQ(tavtest::ReadBytes(target_), kTargetBytes);
  ExpectNoLeftovers(targetDir_);
}

TEST_F(PreInstall, NeitherCreatesNorCopiesIntoAMissingTargetFolder) {
  tavtest::RemoveTree(install_ + L"DISTR");
  ExpectQuietRun();
  EXPECT_FALSE(tavtest::FileExists(target_));
  int32_t attributes = 0;
  // The DISTR folder must not have been created again.
  EXPECT_FALSE(rt::GetAttr(install_ + L"DISTR", attributes));
}

TEST_F(PreInstall, CopiesNothingWithoutASource) {
  ::DeleteFileA(rt::ToAnsi(source_).c_str());
  ExpectQuietRun();
  EXPECT_FALSE(tavtest::FileExists(target_));
}

TEST_F(PreInstall, WithoutTheProductWorksBelowTheParentOfTheStartingFolder) {
  ::DeleteFileA(rt::ToAnsi(catalogues_.Cfg()).c_str());
  const std::wstring parent = root_ / L"start\\";
  tavtest::WriteBytes(parent + L"TavNet\\Kel.Ved.Cmn.dll", kSourceBytes);
  tavtest::MakeDirs(parent + L"DISTR\\##\\TAVNet");
  ExpectQuietRun();
  EXPECT_EQ(tavtest::ReadBytes(parent + L"DISTR\\##\\TAVNet\\Kel.Ved.Cmn.dll"), kSourceBytes);
  EXPECT_FALSE(tavtest::FileExists(target_));
}

TEST(Program, CarriesItsVersionResource) {
  clsVersionInfo info;
  info.FileName(tavtest::ExeDir() + L"..\\main\\TavBeforeInstall.exe");
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.CompanyName(), L"KEL");
  EXPECT_EQ(info.ProductName(), L"TAV");
  EXPECT_EQ(info.FileVersion_MajorAndMinor(), L"1.0");
}

// Runs Main in this process, started from start_, and checks that the current directory is the
// same afterwards; the test's own directory is restored at the end.
TEST_F(PreInstall, PutsTheCurrentDirectoryBack) {
  const std::wstring before = rt::CurDir();
  ASSERT_TRUE(::SetCurrentDirectoryA(rt::ToAnsi(start_).c_str()));
  const std::wstring started = rt::CurDir();
  mdlMain::Main();
  EXPECT_EQ(rt::CurDir(), started);
  EXPECT_EQ(tavtest::ReadBytes(target_), kSourceBytes);
  ::SetCurrentDirectoryA(rt::ToAnsi(before).c_str());
}
