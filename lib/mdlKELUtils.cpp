/*
 * Finds where a product with a given ID is installed by reading catalogue INI files. It tries
 * KEL.CFG under the common program files folder first, then KEL.INI in the folder from
 * GetWindowsDir(false) and, when different, the one from GetWindowsDir(true). In each catalogue,
 * sections whose ProductID matches name an InstallPath. That folder's SETUP.INI, read under a
 * section named by the product ID, supplies the version and display name. Within a catalogue the
 * highest version wins, and the first catalogue that gives any path ends the search.
 */
#include "lib/mdlKELUtils.h"

#include "lib/mdlAPIUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlINIUtils.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

namespace mdlKELUtils {

using mdlDirAndFileUtilities::IsDirExist;
using mdlDirAndFileUtilities::IsFileExist;
using mdlINIUtils::ReadIniValue;

namespace {
// The platform's special folder of the common program files, 32-bit view.
constexpr int32_t CSIDL_PROGRAM_FILES_COMMONX86 = 44;
}  // namespace

std::wstring GetProductInstallPath(const std::wstring& sProductID, double& dVersion,
                                   std::wstring& sProductName) {
  std::wstring result, commonFiles;
  // The KEL.CFG catalogue is tried only when GetFolderPath returns 0.
  if (mdlAPIUtils::GetFolderPath(CSIDL_PROGRAM_FILES_COMMONX86, false, commonFiles, false) == 0)
    result = FindProductInCatalogue(commonFiles + L"KEL" + L"\\" + L"KEL.CFG", sProductID, dVersion,
                                    sProductName);
  if (result.empty()) {
    std::wstring windows = mdlDirAndFileUtilities::GetWindowsDir(false);
    std::wstring systemWindows = mdlDirAndFileUtilities::GetWindowsDir(true);
    result = FindProductInCatalogue(windows + L"KEL.INI", sProductID, dVersion, sProductName);
    if (result.empty() && windows != systemWindows)
      result = FindProductInCatalogue(systemWindows + L"KEL.INI", sProductID, dVersion,
                                      sProductName);
  }
  return result;
}

std::wstring FindProductInCatalogue(const std::wstring& sCatalogueFile,
                                    const std::wstring& sProductID, double& dVersion,
                                    std::wstring& sProductName) {
  // The out-parameters are reset on each call, so they describe only the catalogue that produced
  // the result; versions are never compared across catalogues.
  dVersion = 0;
  sProductName.clear();
  std::wstring best;
  if (!IsFileExist(sCatalogueFile)) return best;
  rt::File file;
  if (!file.Open(sCatalogueFile, rt::OpenMode::Input)) return best;
  std::wstring catalogue = sCatalogueFile, line;
  // A failed read ends the scan like the end of the file does.
  while (file.LineInput(line)) {
    // Only a line that is exactly "[name]", with no surrounding blanks, starts a section; its keys
    // are then read through the profile functions, not from this scan.
    if (line.size() < 2 || line.front() != L'[' || line.back() != L']') continue;
    std::wstring section = line.substr(1, line.size() - 2);
    std::wstring id = ReadIniValue(L"ProductID", L"", section, catalogue);
    if (rt::UCase(id) != rt::UCase(sProductID)) continue;
    std::wstring path = ReadIniValue(L"InstallPath", L"", section, catalogue);
    std::wstring errMsg;
    if (!IsDirExist(path, errMsg)) continue;
    double version = 0;
    std::wstring name;
    if (!ReadProductSetupInfo(sProductID, path, version, name)) continue;
    // The comparison is strictly greater, so a version that reads as 0 is never chosen, and among
    // equal versions the first section found is kept.
    if (version > dVersion) {
      dVersion = version;
      sProductName = name;
      best = path;
    }
  }
  return best;
}

bool ReadProductSetupInfo(const std::wstring& sProductID, const std::wstring& sInstallPath,
                          double& dVersion, std::wstring& sProductName) {
  // The install path is joined to SETUP.INI directly, so it needs its trailing backslash.
  std::wstring file = sInstallPath + L"SETUP.INI";
  if (!IsFileExist(file)) return false;
  dVersion = rt::LeadingNumber(ReadIniValue(L"Version", L"", sProductID, file));
  // ProductName1 defaults to the product ID, and an empty value is also replaced by it.
  sProductName = ReadIniValue(L"ProductName1", sProductID, sProductID, file);
  if (sProductName.empty()) sProductName = sProductID;
  return true;
}

}  // namespace mdlKELUtils
