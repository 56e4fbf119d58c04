// Whether the .NET Framework 4.5.2 that the maker's programs need is present,
// read from its setup keys below HKEY_LOCAL_MACHINE, and the message that
// tells the user what to install, with a button that opens the download page.
#pragma once

#include <cstdint>
#include <string>

#include "rt/Variant.h"

namespace mdlNetFrameworkUtils {

// The lowest "Release" of the full profile that counts: 4.5.2.
inline constexpr int32_t kRelease452 = 379893;
// The publisher's download page of the .NET Framework 4.5.2 web installer.
extern const wchar_t* const kDownloadPage;

// The checks: true when present; otherwise, with bShowMessage, the message
// (sPrefix + " " + the required text, plus the instructions) is shown.
bool CheckNetFrameworkClient(const std::wstring& sNetVersion, bool b64Bit, bool bShowMessage,
                             const std::wstring& sPrefix, bool bShowInstructions,
                             const std::wstring& sProgramName);
bool CheckNetFrameworkFull(const std::wstring& sNetVersion, bool b64Bit, bool bShowMessage,
                           const std::wstring& sPrefix, bool bShowInstructions,
                           const std::wstring& sProgramName);
bool CheckNetFramework452(const std::wstring& sNetVersion, bool b64Bit, bool bShowMessage,
                          const std::wstring& sProgramName);

// Entries kept for the setup and backup programs: true at once.
rt::Variant CheckNetFrameworkForSetupClient(const std::wstring& sNetVersion, bool b64Bit,
                                            bool bShowMessage, const std::wstring& sProgramName);
rt::Variant CheckNetFrameworkForSetupFull(const std::wstring& sNetVersion, bool b64Bit,
                                          bool bShowMessage, const std::wstring& sProgramName);
rt::Variant CheckNetFrameworkForBackupClient(const std::wstring& sNetVersion, bool b64Bit,
                                             bool bShowMessage);
rt::Variant CheckNetFrameworkForBackupFull(const std::wstring& sNetVersion, bool b64Bit,
                                           bool bShowMessage);

bool IsNetFrameworkClientInstalled(const std::wstring& sNetVersion, bool b64Bit);
// The folder exists and the release is 4.5.2 or later.
bool IsNetFrameworkFullInstalled(const std::wstring& sNetVersion, bool b64Bit);
// "InstallPath" of the profile; without b64Bit every "Framework64" in it
// becomes "Framework".
std::wstring GetNetFrameworkClientPath(const std::wstring& sNetVersion, bool b64Bit);
std::wstring GetNetFrameworkFullPath(const std::wstring& sNetVersion, bool b64Bit,
                                     int32_t l64Or32RegKey = 25);
int32_t GetNetFrameworkRelease(const std::wstring& sNetVersion, bool b64Bit);

std::wstring GetNetFrameworkRequiredText(bool b64Bit);
void AddNetFrameworkInstructions(std::wstring& sMessage, const std::wstring& sProgramName);
// The own message box with the button "Ссылка для загрузки NET Framework",
// which opens the download page.
void ShowNetFrameworkMessage(const std::wstring& sMessage);

}  // namespace mdlNetFrameworkUtils
