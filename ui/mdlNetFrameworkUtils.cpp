/*
 * Decides whether a .NET Framework profile is installed by reading its setup key under
 * HKEY_LOCAL_MACHINE. The profile counts only when its "InstallPath" names an existing folder and,
 * for the full profile, its "Release" is at least kRelease452. When a check fails and bShowMessage
 * is set, a message is built from the required text and optional instructions. It is shown through
 * ShowNetFrameworkMessage, whose extra button opens the download page.
 */
#include "ui/mdlNetFrameworkUtils.h"

#include <windows.h>

#include "lib/clsRegistry.h"
#include "lib/mdlAPIUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlRegistry.h"
#include "rt/App.h"
#include "rt/Text.h"
#include "ui/mdlMsgBox.h"

namespace mdlNetFrameworkUtils {

const wchar_t* const kDownloadPage = L"https://www.microsoft.com/ru-ru/download/details.aspx?id=42643";

namespace {

constexpr REGSAM kReadAccess = 25;

std::wstring ProfileKey(const std::wstring& sNetVersion, const wchar_t* profile) {
  // For example, version "4" and profile "Full" give "Software\\Microsoft\\NET Framework
  // Setup\\NDP\\v4\\Full".
  return L"Software\\Microsoft\\NET Framework Setup\\NDP\\v" + sNetVersion + L"\\" + profile;
}

std::wstring InstallPath(const std::wstring& key, bool b64Bit, REGSAM access) {
  std::wstring path =
      mdlRegistry::SharedRegistry().GetValueAsString(HKEY_LOCAL_MACHINE, key, L"InstallPath", L"", access);
  // For a 32-bit request, a stored path such as "X\\Framework64\\v4\\" becomes
  // "X\\Framework\\v4\\". An empty value stays empty.
  if (!path.empty() && !b64Bit) path = rt::ReplaceAll(path, L"Framework64", L"Framework");
  return path;
}

bool FolderExists(std::wstring path) {
  std::wstring unused;
  // An empty path is false without touching the disk. The second output of IsDirExist is
  // discarded.
  return !path.empty() && mdlDirAndFileUtilities::IsDirExist(path, unused);
}

// The message of the client and full checks.
bool ShowMissing(bool bShowMessage, const std::wstring& sPrefix, bool b64Bit,
                 bool bShowInstructions, const std::wstring& sProgramName) {
  // Every branch returns false, so a failed check can return this result directly.
  if (!bShowMessage) return false;
  std::wstring message = sPrefix + L" " + GetNetFrameworkRequiredText(b64Bit);
  if (bShowInstructions) AddNetFrameworkInstructions(message, sProgramName);
  ShowNetFrameworkMessage(message);
  return false;
}

}  // namespace

std::wstring GetNetFrameworkFullPath(const std::wstring& sNetVersion, bool b64Bit,
                                     int32_t l64Or32RegKey) {
  return InstallPath(ProfileKey(sNetVersion, L"Full"), b64Bit, static_cast<REGSAM>(l64Or32RegKey));
}

std::wstring GetNetFrameworkClientPath(const std::wstring& sNetVersion, bool b64Bit) {
  return InstallPath(ProfileKey(sNetVersion, L"Client"), b64Bit, kReadAccess);
}

int32_t GetNetFrameworkRelease(const std::wstring& sNetVersion, bool) {
  // The value is read from the Full profile key and is 0 when it is absent, which then fails the
  // kRelease452 comparison.
  return mdlRegistry::SharedRegistry().GetValueAsNumber(HKEY_LOCAL_MACHINE, ProfileKey(sNetVersion, L"Full"),
                                           L"Release", 0);
}

bool IsNetFrameworkClientInstalled(const std::wstring& sNetVersion, bool b64Bit) {
  return FolderExists(GetNetFrameworkClientPath(sNetVersion, b64Bit));
}

bool IsNetFrameworkFullInstalled(const std::wstring& sNetVersion, bool b64Bit) {
  // Both conditions must hold. For example, an existing folder with Release 378675 still gives
  // false, because 378675 is below 379893.
  return FolderExists(GetNetFrameworkFullPath(sNetVersion, b64Bit, kReadAccess)) &&
         GetNetFrameworkRelease(sNetVersion, b64Bit) >= kRelease452;
}

std::wstring GetNetFrameworkRequiredText(bool b64Bit) {
  return std::wstring(L"необходимо, чтобы на компьютере был установлен пакет ") + L"\r\n" +
         L"NET Framework 4.5.2" + L" Profile (" + (b64Bit ? L"64" : L"32") + L" bit).";
}

void AddNetFrameworkInstructions(std::wstring& sMessage, const std::wstring& sProgramName) {
  sMessage += L"\r\n\r\nДействовать нужно так:\r\n- закрыть программу;\r\n- установить NET Framework";
  // Without a program name the list ends after the install step. With one, a third step tells the
  // user to run that program's setup.
  if (sProgramName.empty())
    sMessage += L".";
  else
    sMessage += L";\r\n- запустить установку " + sProgramName + L", нажать кнопку \"Станция\".";
}

void ShowNetFrameworkMessage(const std::wstring& sMessage) {
  bool checked = false;
  // bShowAddInfo is true, so this always reaches MsgBoxForm or the answerer, never the plain box.
  // The extra button closes with mbYes, and there is neither a check box nor auto-hide.
  const int32_t answer = mdlMsgBox::ShowMessageBox(
      sMessage, MB_ICONINFORMATION, true, L"Ссылка для загрузки NET Framework", L"", mdlMsgBox::mbYes,
      0, false, L"", checked, L"", false, 60, L"", L"", L"", 0);
  // Any other answer, such as OK or closing the window, returns without opening anything.
  if (answer != mdlMsgBox::mbYes) return;
  // The page address is quoted and opened through the shell, with the application's folder as the
  // working directory.
  mdlAPIUtils::ExecuteShellOperation(nullptr, L"open", L"\"" + std::wstring(kDownloadPage) + L"\"",
                                     L"", rt::AppPath(), SW_SHOWNORMAL, false);
}

bool CheckNetFrameworkClient(const std::wstring& sNetVersion, bool b64Bit, bool bShowMessage,
                             const std::wstring& sPrefix, bool bShowInstructions,
                             const std::wstring& sProgramName) {
  if (IsNetFrameworkClientInstalled(sNetVersion, b64Bit)) return true;
  return ShowMissing(bShowMessage, sPrefix, b64Bit, bShowInstructions, sProgramName);
}

bool CheckNetFrameworkFull(const std::wstring& sNetVersion, bool b64Bit, bool bShowMessage,
                           const std::wstring& sPrefix, bool bShowInstructions,
                           const std::wstring& sProgramName) {
  if (IsNetFrameworkFullInstalled(sNetVersion, b64Bit)) return true;
  return ShowMissing(bShowMessage, sPrefix, b64Bit, bShowInstructions, sProgramName);
}

bool CheckNetFramework452(const std::wstring& sNetVersion, bool b64Bit, bool bShowMessage,
                          const std::wstring& sProgramName) {
  if (IsNetFrameworkFullInstalled(sNetVersion, b64Bit)) return true;
  if (!bShowMessage) return false;
  // Unlike the client and full checks, this message names the program but takes no prefix and adds
  // no instructions.
  ShowNetFrameworkMessage(L"Для работы с программой " + sProgramName +
                          L" на компьютере должен быть\r\n"
                          L"установлен пакет Microsoft .NET Framework версии 4.5.2.\r\n"
                          L"При его отсутствии запуск программы невозможен.\r\n"
                          L"Пожалуйста, установите данный модуль самостоятельно или\r\n"
                          L"сообщите эту информацию вашему системному администратору.");
  return false;
}

// These four entries give a Variant holding true without reading the registry or showing a
// message, whatever their arguments are.
rt::Variant CheckNetFrameworkForSetupClient(const std::wstring&, bool, bool, const std::wstring&) {
  return rt::Variant(true);
}
rt::Variant CheckNetFrameworkForSetupFull(const std::wstring&, bool, bool, const std::wstring&) {
  return rt::Variant(true);
}
rt::Variant CheckNetFrameworkForBackupClient(const std::wstring&, bool, bool) {
  return rt::Variant(true);
}
rt::Variant CheckNetFrameworkForBackupFull(const std::wstring&, bool, bool) {
  return rt::Variant(true);
}

}  // namespace mdlNetFrameworkUtils
