/*
 * Builds the Russian error texts from the number and description held in rt::ErrorState, or from a
 * code passed in, and shows them in message boxes with the stop icon. GetErrorMessage is the
 * general text, and ShowErrorMessage and ReportError display it. The texts built on ErrorNo are
 * returned for callers to show. GetFileErrorText maps the state's file-error numbers to
 * explanations and leaves its argument alone for any other number.
 */
#include "lib/mdlErrorHandle.h"

#include "rt/Error.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlErrorHandle {

std::wstring GetErrorMessage(const std::wstring& sWhere, const std::wstring& sDescription) {
  const rt::ErrorRecord& e = rt::ErrorState();
  // An empty sDescription falls back to the error state's description; both are lvalues, so
  // binding the reference copies neither.
  const std::wstring& description = sDescription.empty() ? e.Description : sDescription;
  return L"Ошибка " + rt::ToText(e.Number) + L" " + sWhere + L":" + L"\r\n\r\n" + description +
         L"\r\n";
}

std::wstring ErrorNo(int64_t lCode) { return L"Ошибка №" + rt::ToText(lCode); }

std::wstring CallErrorText(int64_t lCode, std::wstring_view sCall) {
  return ErrorNo(lCode) + L" при вызове функции " + std::wstring(sCall);
}

std::wstring ProcedureErrorText(std::wstring_view sProcedure) {
  return ErrorNo(rt::ErrorState().Number) + L" в функции " + std::wstring(sProcedure) + L": " +
         rt::ErrorState().Description;
}

std::wstring FunctionErrorText(int64_t lCode, std::wstring_view sCall) {
  return L"Ошибка " + rt::ToText(lCode) + L" в функции " + std::wstring(sCall);
}

void ShowStop(const std::wstring& sText) { rt::MsgBox(sText, MB_OK | MB_ICONSTOP); }

void ShowErrorMessage(const std::wstring& sWhere) { ShowStop(GetErrorMessage(sWhere)); }

void ReportError(const std::wstring& sWhere) { ShowErrorMessage(sWhere); }

// Returns false for unlisted numbers and leaves sText as it was; AskFileErrorAction passes it
// empty, so GetErrorMessage then shows the state's own description.
bool GetFileErrorText(std::wstring& sText) {
  switch (rt::ErrorState().Number) {
    case rt::err::FileNotFound: sText = L"Файл не найден."; return true;
    case rt::err::DeviceIO: sText = L"Ошибка устройства ввода/вывода: возможно, поврежден носитель."; return true;
    case rt::err::DiskFull: sText = L"Нет места для записи файла."; return true;
    case rt::err::DeviceUnavailable: sText = L"Устройство недоступно."; return true;
    case rt::err::PermissionDenied: sText = L"Нет доступа: файл занят другой программой или другим пользователем, либо отсутствуют права на запись."; return true;
    case rt::err::DiskNotReady: sText = L"Устройство не готово."; return true;
    case rt::err::PathFileAccess: sText = L"Нет доступа к файлу (каталогу), либо он доступен только для чтения."; return true;
    case rt::err::PathNotFound: sText = L"Путь не найден."; return true;
    default: return false;
  }
}

}  // namespace mdlErrorHandle
