// The library in a few lines: the own message box with a check box (closing
// itself after a second), a registry value, an amount in words. Prints what
// each gave, in UTF-8.
#include <windows.h>

#include <cstdio>
#include <string>

#include "lib/clsRegistry.h"
#include "lib/mdlTypesUtils.h"
#include "rt/Text.h"
#include "ui/mdlMsgBox.h"

namespace {

void Print(const std::wstring& label, const std::wstring& value) {
  std::printf("%s: %s\n", rt::ToUtf8(label).c_str(), rt::ToUtf8(value).c_str());
}

}  // namespace

int main() {
  ::SetConsoleOutputCP(CP_UTF8);

  bool bDoNotShowAgain = true;
  const int32_t answer = mdlMsgBox::ShowMessageBox(
      L"Пример работы общей библиотеки КЕЛ.", MB_OKCANCEL | MB_ICONINFORMATION, false, L"", L"",
      0, 0, true, L"Больше не показывать", bDoNotShowAgain, L"", true, 1, L"", L"", L"", 0);
  Print(L"Ответ окна сообщения", std::to_wstring(answer) + (bDoNotShowAgain ? L", флажок отмечен"
                                                                             : L", флажок снят"));

  clsRegistry reg;
  Print(L"Язык пользователя",
        reg.GetValueAsString(HKEY_CURRENT_USER, L"Control Panel\\International", L"LocaleName",
                             L"(не задан)"));

  Print(L"Сумма прописью",
        rt::CStr(mdlTypesUtils::AmountToWords(1234.5, L"руб.", true, 100, rt::Variant(L"коп."))));
  return 0;
}
