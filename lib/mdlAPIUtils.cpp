/*
 * Resolves a special folder through the shell's SHGetSpecialFolderPathA, but only after checking
 * that the shell library file exists and that its file version is at least 4.71. The work runs in
 * a lambda that returns false when a run-time error was raised. Afterwards a missing entry point
 * becomes code 2, and any other raised error is shown in a message box and gives code 3. Any code
 * but 0 empties the folder, and the output path is set in every case.
 */
#include "lib/mdlAPIUtils.h"

#include <windows.h>

#include <vector>

#include "lib/clsVersionInfo.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlAPIUtils {

namespace {

using SHGetSpecialFolderPathAFn = BOOL(WINAPI*)(HWND, LPSTR, int, BOOL);

// The shell's entry point, looked up so that a library without it is an
// error 453 (entry point not found), as for any declared function.
SHGetSpecialFolderPathAFn ShellEntryPoint() {
  // The library is loaded by its plain name, not through the path that GetFolderPathWithShell
  // checked.
  HMODULE shell = ::LoadLibraryA("shell32.dll");
  auto fn = shell ? reinterpret_cast<SHGetSpecialFolderPathAFn>(
                        reinterpret_cast<void*>(::GetProcAddress(shell, "SHGetSpecialFolderPathA")))
                  : nullptr;
  // On failure error 453 is raised and null returned, so the caller's lambda reports a raised
  // error.
  if (!fn) {
    rt::CaptureLastDllError();
    rt::RaiseError(rt::err::EntryPointNotFound);
  }
  return fn;
}

}  // namespace

int16_t GetFolderPath(int32_t lCSIDL, bool bCreate, std::wstring& sFolderPath, bool bShowErrMsg) {
  return detail::GetFolderPathWithShell(mdlDirAndFileUtilities::GetSystemDir() + L"SHELL32.DLL",
                                        lCSIDL, bCreate, sFolderPath, bShowErrMsg);
}

int16_t detail::GetFolderPathWithShell(const std::wstring& dll, int32_t lCSIDL, bool bCreate,
                                       std::wstring& sFolderPath, bool bShowErrMsg) {
  // Starts at 3 so that a raised error the end does not map still ends as a failed call.
  int16_t code = 3;
  std::wstring folder;
  // Cleared so that the error state read after the steps belongs to this call only.
  rt::ClearError();
  auto steps = [&]() -> bool {  // false: an error was raised
    std::vector<std::wstring> names;
    if (!rt::ListDir(dll, rt::attr::Normal, names)) return false;
    // No name listed means the file is absent, giving code 1.
    if (names.empty()) {
      code = 1;
      if (bShowErrMsg) mdlErrorHandle::ShowStop(L"Библиотека SHELL32.DLL не установлена.");
      return true;
    }
    clsVersionInfo version;
    version.FileName(dll);
    double v = rt::LeadingNumber(version.FileVersion_MajorAndMinor());
    // Written as a negation so that a version text giving no number also fails. For example,
    // "4.72" gives 4.72 and passes, while "4.7" gives code 2.
    if (!(v >= 4.71)) {
      code = 2;
      return true;
    }
    SHGetSpecialFolderPathAFn fn = ShellEntryPoint();
    if (!fn) return false;
    // Room for 260 characters and a NUL, padded with spaces; the converted text keeps that padding
    // and the NUL, which the trimming below strips.
    std::string buf(261, ' ');
    BOOL ok = fn(nullptr, buf.data(), lCSIDL, bCreate ? 1 : 0);
    rt::CaptureLastDllError();
    if (ok) {
      folder = rt::Trim(rt::FromAnsi(buf));
      while (!folder.empty() && folder.back() == L'\0') folder = rt::Trim(folder.substr(0, folder.size() - 1));
      code = 0;
    } else {
      if (bShowErrMsg)
        mdlErrorHandle::ShowStop(L"Ошибка " + rt::ToText(rt::ErrorState().LastDllError) +
                                 L" при вызове функции SHGetSpecialFolderPath.");
      code = 3;
    }
    return true;
  };
  if (!steps()) {
    const rt::ErrorRecord& e = rt::ErrorState();
    if (e.Number == rt::err::EntryPointNotFound) {
      code = 2;
    } else {
      rt::MsgBox(L"Ошибка " + rt::ToText(e.Number) + L": " + e.Description +
                     L" в функции GetFolderPath",
                 MB_OK);
      code = 3;
    }
  }
  if (code != 0) folder.clear();
  // The one place the "too old" message is shown, covering both a low version and a missing entry
  // point.
  if (code == 2 && bShowErrMsg)
    mdlErrorHandle::ShowStop(L"Установленная версия SHELL32.DLL не поддерживает функцию SHGetSpecialFolderPath.");
  sFolderPath = mdlDirAndFileUtilities::AddBackslash(folder);
  return code;
}

}  // namespace mdlAPIUtils
