#include "main/mdlMain.h"

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlKELUtils.h"
#include "rt/FileSystem.h"

namespace mdlMain {

using mdlDirAndFileUtilities::AddBackslash;
using mdlDirAndFileUtilities::ChangeCurrentDir;
using mdlDirAndFileUtilities::IsFileExist;

namespace {
const std::wstring kProductID = L"TAV";
const std::wstring kSharedAssembly = L"Kel.Ved.Cmn.dll";

std::wstring sInstallDir, sParentDir, sSourceDir, sStartDir, sTargetDir;
}  // namespace

void SaveCurrentDir() { sStartDir = rt::CurDir(); }

void RestoreCurrentDir() { ChangeCurrentDir(sStartDir, true); }

void Main() {
  SaveCurrentDir();
  double dVersion = 0;
  std::wstring sProductName;
  sInstallDir = AddBackslash(mdlKELUtils::GetProductInstallPath(kProductID, dVersion, sProductName));
  sParentDir = AddBackslash(sInstallDir + L"..\\");
  ChangeCurrentDir(sParentDir, true);
  sParentDir = AddBackslash(rt::CurDir());
  sSourceDir = sParentDir + L"TavNet\\";
  sTargetDir = sInstallDir + L"DISTR\\##\\TAVNet\\";
  const std::wstring source = sSourceDir + kSharedAssembly;
  const std::wstring target = sTargetDir + kSharedAssembly;
  // Every later run takes an existing target as done, so the copy lands
  // whole or not at all; the target folder is never created here.
  if (!IsFileExist(target) && IsFileExist(source)) rt::CopyFileComplete(source, target);
  RestoreCurrentDir();
}

}  // namespace mdlMain
