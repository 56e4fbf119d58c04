// Platform helpers: special folders.
#pragma once

#include <cstdint>
#include <string>

namespace mdlAPIUtils {

// The special folder lCSIDL, with a trailing "\". Result codes: 0 success,
// 1 shell library missing, 2 shell library too old, 3 the call failed.
int16_t GetFolderPath(int32_t lCSIDL, bool bCreate, std::wstring& sFolderPath, bool bShowErrMsg);

namespace detail {
// GetFolderPath with the shell library's file named: the system folder's
// SHELL32.DLL in the library, a test's own file in the tests.
int16_t GetFolderPathWithShell(const std::wstring& sShellLibrary, int32_t lCSIDL, bool bCreate,
                               std::wstring& sFolderPath, bool bShowErrMsg);
}  // namespace detail

}  // namespace mdlAPIUtils
