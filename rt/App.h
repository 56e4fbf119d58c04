// The running program: its folder, executable name, title and version.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

// The folder of the executable, without a trailing backslash (unless a root).
std::wstring AppPath();
// The executable's file name without folder and extension.
std::wstring AppExeName();
// The application's title, the plain message box's caption.
std::wstring AppTitle();

// The executable's own version resource (VS_FIXEDFILEINFO), 0 when missing.
struct AppVersion {
  int32_t Major = 0, Minor = 0, Revision = 0;
};
AppVersion GetAppVersion();

}  // namespace rt
