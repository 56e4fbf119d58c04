// The running program: its folder, executable name, title and version.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

// The folder of the executable, without a trailing backslash (unless a root).
std::wstring AppPath();
// The executable's file name without folder and extension.
std::wstring AppExeName();
// The program's title: the plain message box's caption and the one the
// library's texts name the program by. A program sets its own at its start;
// until then, and after an empty one, it is "TavBeforeInstall".
std::wstring AppTitle();
void SetAppTitle(std::wstring title);

// The executable's own version resource (VS_FIXEDFILEINFO), 0 when missing.
struct AppVersion {
  int32_t Major = 0, Minor = 0, Revision = 0;
};
AppVersion GetAppVersion();

}  // namespace rt
