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

  const mdlMsgBox::MessageBoxAnswer answer =
      mdlMsgBox::ShowMessageBox({.sMainInfo = L"Пример работы общей библиотеки КЕЛ.",
                                 .iStyle = MB_OKCANCEL | MB_ICONINFORMATION,
                                 .bCheckBoxVisible = true,
                                 .sCheckBoxCaption = L"Больше не показывать",
                                 .bCheckBoxChecked = true,
                                 .bAutoHide = true,
                                 .lAutoHideSeconds = 1});
  Print(L"Ответ окна сообщения",
        std::to_wstring(answer.Result) +
            (answer.CheckBoxChecked ? L", флажок отмечен" : L", флажок снят"));

  clsRegistry reg;
  Print(L"Язык пользователя",
        reg.GetValueAsString(HKEY_CURRENT_USER, L"Control Panel\\International", L"LocaleName",
                             L"(не задан)"));

  Print(L"Сумма прописью",
        rt::CStr(mdlTypesUtils::AmountToWords(1234.5, L"руб.", true, 100, rt::Variant(L"коп."))));
  return 0;
}
