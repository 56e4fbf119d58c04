#include "lib/mdlINIUtils.h"

#include <windows.h>

#include "rt/Error.h"
#include "rt/Text.h"

namespace mdlINIUtils {

std::wstring ReadIniValue(const std::wstring& sKeyName, const std::wstring& sDefault,
                          const std::wstring& sSectionName, std::wstring& sIniFileName) {
  if (sIniFileName.empty()) sIniFileName = kDefaultIniFileName;
  std::string buffer(2048, ' ');
  DWORD n = ::GetPrivateProfileStringA(rt::ToAnsi(sSectionName).c_str(),
                                       rt::ToAnsi(sKeyName).c_str(), rt::ToAnsi(sDefault).c_str(),
                                       buffer.data(), 2048, rt::ToAnsi(sIniFileName).c_str());
  rt::CaptureLastDllError();
  return rt::FromAnsi(std::string_view(buffer.data(), n));
}

}  // namespace mdlINIUtils
