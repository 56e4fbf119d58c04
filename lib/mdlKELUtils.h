// The maker's products: finding an installation through the catalogue files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rt/Variant.h"

namespace mdlKELUtils {

// The installation folder of sProductID with the highest version, found
// through KEL.CFG and else the KEL.INI files; empty when none qualifies.
std::wstring GetProductInstallPath(const std::wstring& sProductID, double& dVersion,
                                   std::wstring& sProductName);
// The same search within one catalogue file.
std::wstring FindProductInCatalogue(const std::wstring& sCatalogueFile,
                                    const std::wstring& sProductID, double& dVersion,
                                    std::wstring& sProductName);
// Reads SETUP.INI of one installation; false when it does not exist.
bool ReadProductSetupInfo(const std::wstring& sProductID, const std::wstring& sInstallPath,
                          double& dVersion, std::wstring& sProductName);

}  // namespace mdlKELUtils

// ---- Product setup helpers: folders, the maker's setup program, rights,
// version texts and the support warning ----
namespace mdlKELUtils {

// The folder sDirName beside the program's folder (on a drive root: in it),
// ending with "\"; empty when there is none. The current directory is left
// at the program's folder or at the folder found.
std::wstring GetSiblingDir(const std::wstring& sDirName);
// The program's "DISTR\" folder, or empty; an empty sAppName receives the
// executable name in upper case.
std::wstring GetDistrDir(std::wstring& sAppName);
// Whether sDir or a folder above it holds KELSETUP.EXE or KELBAR.EXE; sDir
// receives its trailing "\".
bool IsSetupDir(std::wstring& sDir);
void ShowWorkDirWarning();
// Runs the program folder's KELSETUP.EXE silently when the user has setup
// rights, and waits for it with the interface answering its messages.
void RunSetupProgram();
// The renew service installs for the user, or the user may write into the
// system folder and register a system library there.
bool HasSetupRights();
// "1.05" for version 1.5; with bWithDate followed by " от " and the release
// date from the SETUP.INI section sAppName (empty: the executable name in
// upper case, written back).
std::wstring GetVersionText(bool bWithDate, bool bWithTitle, std::wstring& sAppName);
std::wstring GetProductTitle(const std::wstring& sText);
// Whether the version recorded below "MAIN\UpgradeFrom" (value sPrefix +
// "Version") differs from the running one; bDefault when none is recorded.
// sVersion receives the recorded version as a version text, or "***".
bool CheckUpgradeFrom(const std::wstring& sPrefix, bool bDefault, std::wstring& sVersion);
// "Внимание! ... Не рекомендуется выполнять <sOperation> без ..."; an empty
// sOperation becomes "эту операцию".
std::wstring GetSupportWarning(const std::wstring& sSubject, std::wstring& sOperation);
// The support warning with "Продолжить?"; true when the user answers Yes.
bool AskContinueWithoutSupport();
// A value of KEL.INI in the Windows folder.
std::wstring ReadKelIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                             const std::wstring& sSectionName);
// major.minor of vVersion at least that of vMinVersion.
bool IsVersionAtLeast(const rt::Variant& vVersion, const rt::Variant& vMinVersion);

namespace detail {
// The folder HasSetupRights writes its probe into and registers the library
// of: the system folder; tests put a folder of their own in its place.
std::function<std::wstring()>& SetupSystemDirHook();
}  // namespace detail

}  // namespace mdlKELUtils
