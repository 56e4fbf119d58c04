// The database questions: they show the system's own message box, with the
// lock text behind its details button.
#include "ui/mdlErrorHandle_DbDialogs.h"

#include <windows.h>

#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/Text.h"
#include "ui/mdlMsgBox.h"

namespace mdlErrorHandle {

namespace {

// The lock text of the error state's error, when it is a lock error.
bool LockErrorText(std::wstring& lock) {
  std::wstring description;
  int32_t number = 0;
  return GetDbLockErrorText(lock, number, description);
}

// The busy text with the details behind "Сведения": the error, the place and
// the lock text.
int32_t AskAboutLock(const std::wstring& sWhere, const std::wstring& lock, int32_t iStyle) {
  const std::wstring details =
      L"Ошибка " + rt::ToText(rt::ErrorState().Number) + L" " + sWhere + L":" + L"\r\n\r\n" + lock;
  bool checked = false;
  return CancelToAbort(ShowErrorMsgBox(GetDbBusyText(), iStyle, true, L"Сведения", details, 0, 0,
                                       false, L"", checked, L""));
}

}  // namespace

int32_t ShowErrorMsgBox(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                        const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                        int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                        bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                        bool& bCheckBoxChecked, const std::wstring& sDlgCaption) {
  return mdlMsgBox::ShowMessageBox(sMainInfo, iStyle, bShowAddInfo, sAddInfoCaption, sAddInfo,
                                   mbAddInfoModalResult, lAddInfoHelpTopicId, bCheckBoxVisible,
                                   sCheckBoxCaption, bCheckBoxChecked, sDlgCaption, false, 60, L"",
                                   L"", L"", 0);
}

int32_t AskDbLockRetry(const std::wstring& sWhere) {
  std::wstring lock;
  if (!LockErrorText(lock)) return 0;
  return AskAboutLock(sWhere, lock, MB_RETRYCANCEL | MB_ICONEXCLAMATION);  // 53
}

int32_t AskDbErrorAction(const std::wstring& sWhere, bool bAllowIgnore) {
  std::wstring lock;
  if (!LockErrorText(lock)) return AskErrorAction(sWhere, bAllowIgnore);
  return AskAboutLock(sWhere, lock, GetErrorButtons(bAllowIgnore));
}

}  // namespace mdlErrorHandle
