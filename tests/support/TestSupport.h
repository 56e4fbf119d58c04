// What the test programs share: scratch folders, files written byte for
// byte, and the recorder that answers the plain message box.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "rt/Handles.h"
#include "rt/MsgBox.h"

namespace tavtest {

// A fresh folder below the temporary folder, removed with all its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  // The folder, ending with "\".
  const std::wstring& Path() const { return path_; }
  // Path() followed by relative; relative may hold folders.
  std::wstring operator/(std::wstring_view relative) const { return path_ + std::wstring(relative); }

 private:
  std::wstring path_;
};

// Writes text to path in the ANSI code page, creating missing folders.
void WriteTextFile(const std::wstring& path, std::wstring_view text);
void WriteBytes(const std::wstring& path, std::string_view bytes);
std::string ReadBytes(const std::wstring& path);
void MakeDirs(const std::wstring& path);
bool FileExists(const std::wstring& path);
void RemoveTree(const std::wstring& path);
// Holds an existing file open without sharing for as long as it lives.
rt::unique_hfile HoldExclusively(const std::wstring& path);

// The small drive T:, a 2 MB file system that the test set-up mounts where
// it may (tests/rt/test_FileSystem.cmake), for copies and writes that fill
// a drive: emptied when the guard is made and when it goes. Root() is "T:\"
// or, where there is no such drive, empty (a test then skips).
class SmallDrive {
 public:
  SmallDrive();
  ~SmallDrive();
  SmallDrive(const SmallDrive&) = delete;
  SmallDrive& operator=(const SmallDrive&) = delete;
  const std::wstring& Root() const { return root_; }

 private:
  void Empty() const;
  std::wstring root_;
};

// UTF-8 for failure messages, so that Russian texts read in the log.
std::string Utf8(std::wstring_view text);

// The folder of the running test program, ending with "\".
std::wstring ExeDir();

// The tests run under the Russian or the English (United States) regional
// settings (tools/test.sh); texts that the settings shape are written for
// both with these.
bool IsRussianUser();
// A number as the user's settings write it: c for the decimal separator, g
// for the group separator.
std::wstring Local(std::wstring text);
// A day-first date text with the user's date separator in place of the full
// stops (under the English settings a full stop separates hours and minutes).
std::wstring Dated(std::wstring text);

// Runs this test program again in a process of its own with only the tests
// of filter, with the variable env set to 1 there (the child's tests skip
// without it), and gives its exit code (99 when it could not be started or
// did not end within five minutes). The child writes to this program's
// output. For what a process reads once at its start: the screen's DPI,
// the system's fonts.
DWORD RunChild(const std::string& filter, const char* env);

// The screen's DPI for the processes started while it lives (the user's
// LogPixels), put back afterwards.
class ScopedLogPixels {
 public:
  explicit ScopedLogPixels(DWORD dpi);
  ~ScopedLogPixels();
  ScopedLogPixels(const ScopedLogPixels&) = delete;
  ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;

 private:
  DWORD saved_ = 0;
  bool had_ = false;
};

// The maker's catalogue files of the test prefix (KEL.CFG below the common
// program files folder, KEL.INI in the Windows folder), moved aside for as
// long as the guard lives and put back afterwards.
class PrefixCatalogues {
 public:
  PrefixCatalogues();
  ~PrefixCatalogues();
  PrefixCatalogues(const PrefixCatalogues&) = delete;
  PrefixCatalogues& operator=(const PrefixCatalogues&) = delete;
  const std::wstring& Cfg() const { return cfg_; }
  const std::wstring& Ini() const { return ini_; }

 private:
  std::wstring cfg_, ini_;
};

// Answers every plain message box for as long as it lives, recording them.
class MessageBoxRecorder {
 public:
  explicit MessageBoxRecorder(int answer = IDOK);
  std::vector<rt::MessageBoxRequest> Calls;
  int Answer;

 private:
  rt::ScopedMessageBoxAnswerer guard_;
};

// Lets the platform's own box appear for as long as it lives (the test
// programs otherwise fail on any box that nobody expected).
class RealMessageBoxes {
 public:
  RealMessageBoxes() : guard_(nullptr) {}

 private:
  rt::ScopedMessageBoxAnswerer guard_;
};

}  // namespace tavtest
