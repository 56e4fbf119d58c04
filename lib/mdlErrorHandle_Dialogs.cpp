// The questions asked after a failure and the texts of database lock errors.
#include <windows.h>

#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlErrorHandle {

namespace {

// What a lock error number says, and whether the who-and-where suffix follows.
struct LockText {
  // The error number looked up; GetDbLockErrorText takes the first entry equal to it.
  int32_t Number;
  // The fixed text: it follows the table's name when Table is set, else it is the whole message.
  const wchar_t* Text;
  // When set, appends " пользователем '<user>'" and " на компьютере '<machine>'" for whichever of
  // the two the description names.
  bool Suffix;
  bool Table;  // "Таблица " + the table's name + the text
};

// Numbers in the 3000 to 3700 range that are not listed here make GetDbLockErrorText return false.
constexpr LockText kLockTexts[] = {
    {3008, L" заблокирована", true, true},
    {3009, L" заблокирована", true, true},
    {3189, L" заблокирована", true, true},
    {3212, L" заблокирована", true, true},
    {3261, L" заблокирована", true, true},
    {3262, L" заблокирована", true, true},
    {3045, L"База данных заблокирована другим процессом", false, false},
    {3050, L"База данных заблокирована другим процессом", false, false},
    {3186, L"Сохранение невозможно; данные заблокированы", true, false},
    {3187, L"Чтение невозможно; данные заблокированы", true, false},
    {3188, L"Обновление невозможно; данные заблокированы другим процессом на этом компьютере", false, false},
    {3197, L"Обновление невозможно; данные заблокированы", true, false},
    {3218, L"Обновление невозможно; данные заблокированы", true, false},
    {3260, L"Обновление невозможно; данные заблокированы", true, false},
    {3356, L"База данных открыта", true, false},
};

}  // namespace

// 274 is 2 (Abort, Retry, Ignore) + 16 (stop icon) + 256 (second button, Retry, as the default);
// 21 is 5 (Retry, Cancel) + 16.
int32_t GetErrorButtons(bool bAllowIgnore) {
  return bAllowIgnore ? MB_ABORTRETRYIGNORE | MB_ICONSTOP | MB_DEFBUTTON2   // 274
                      : MB_RETRYCANCEL | MB_ICONSTOP;                      // 21
}

// IDCANCEL (2) becomes IDABORT (3), so pressing Cancel or closing either box reads as giving up;
// Retry (4) and Ignore (5) pass through unchanged.
int32_t CancelToAbort(int32_t lResult) { return lResult == IDCANCEL ? IDABORT : lResult; }

int32_t AskErrorAction(const std::wstring& sWhere, bool bAllowIgnore, const std::wstring& sDescription) {
  const std::wstring text = GetErrorMessage(sWhere, sDescription);
  return CancelToAbort(rt::MsgBox(text, static_cast<UINT>(GetErrorButtons(bAllowIgnore))));
}

// The return value is ignored: for an error number with no file text, the description stays empty
// and the general text uses the state's description.
int32_t AskFileErrorAction(const std::wstring& sWhere, bool bAllowIgnore) {
  std::wstring description;
  GetFileErrorText(description);
  return AskErrorAction(sWhere, bAllowIgnore, description);
}

// rt::InStr positions here are 1-based, with 0 meaning not found. Using the quote's 1-based
// position q as a 0-based start skips the quote itself. For "by user 'adm' x" and "user": p is 4,
// q is 9, r is 13, and substr(9, 3) gives "adm". The keyword matches in any letter case.
std::wstring ExtractQuotedValue(const std::wstring& sDescription, const std::wstring& sKeyword) {
  const size_t p = rt::InStr(sDescription, sKeyword, 1, rt::Compare::Text);
  if (p == 0) return {};
  const size_t q = rt::InStr(sDescription, L"'", p + sKeyword.size());
  if (q == 0) return {};
  const size_t r = rt::InStr(sDescription, L"'", q + 1);
  if (r == 0) return {};
  return rt::Trim(std::wstring_view(sDescription).substr(q, r - q - 1));
}

// sDescription is filled in place, so later calls with the same string reuse the state's
// description instead of reading it again.
std::wstring GetQuotedValue(const std::wstring& sKeyword, std::wstring& sDescription) {
  if (sDescription.empty()) sDescription = rt::ErrorState().Description;
  return ExtractQuotedValue(sDescription, sKeyword);
}

// Both out-parameters are overwritten when lErrNumber is 0. The user and computer are read once,
// before the table lookup. For example, 3186 with user 'adm' and machine 'PC1' gives "Сохранение
// невозможно; данные заблокированы пользователем 'adm' на компьютере 'PC1'".
bool GetDbLockErrorText(std::wstring& sText, int32_t& lErrNumber, std::wstring& sDescription) {
  if (lErrNumber == 0) {
    lErrNumber = rt::ErrorState().Number;
    sDescription = rt::ErrorState().Description;
  }
  if (lErrNumber < 3000 || lErrNumber > 3700) return false;
  const std::wstring user = GetQuotedValue(L"user", sDescription);
  const std::wstring machine = GetQuotedValue(L"machine", sDescription);
  std::wstring suffix;
  if (!user.empty()) suffix += L" пользователем '" + user + L"'";
  if (!machine.empty()) suffix += L" на компьютере '" + machine + L"'";
  for (const LockText& lock : kLockTexts) {
    if (lock.Number != lErrNumber) continue;
    // The table is named in the same description as the user and the computer.
    sText = lock.Table ? L"Таблица " + GetQuotedValue(L"table", sDescription) + lock.Text
                       : std::wstring(lock.Text);
    if (lock.Suffix) sText += suffix;
    return true;
  }
  return false;
}

std::wstring GetDbBusyText() {
  return L"Операцию сейчас выполнить невозможно, база данных занята.\r\n"
         L" Попробуйте нажать 'Повтор' через несколько секунд.";
}

// Leaves the error state as it is; returns true only when the box was shown.
bool CheckOutOfMemory() {
  if (rt::ErrorState().Number != rt::err::OutOfMemory) return false;
  ShowStop(L"Недостаточно памяти для открытия окна.\r\n"
           L"Закройте одно или несколько окон и повторите операцию");
  return true;
}

}  // namespace mdlErrorHandle
