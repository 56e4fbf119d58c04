// The maker's products: finding an installation through the catalogue files.
#pragma once

#include <string>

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
