// Services: the status of a service and whether it runs.
#include <windows.h>

#include "lib/mdlAPIUtils.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/Text.h"

namespace mdlAPIUtils {

namespace {

// An empty string becomes a null pointer, which makes OpenSCManagerA use its default: the local
// machine, or the active services database.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

// Builds the message from the error code and the call's name, then adds a reason only for the call
// and code pairs listed below. Any other pair gives the bare message, for example OpenService with
// ERROR_SERVICE_DISABLED.
std::wstring detail::ServiceErrorText(const std::wstring& sCall, DWORD lCode,
                                      const std::wstring& sDatabaseName) {
  std::wstring why;
  // The call name is compared exactly, so it must be spelled as GetServiceStatus passes it.
  if (sCall == L"OpenSCManager") {
    if (lCode == ERROR_ACCESS_DENIED) why = L"недостаточно прав для доступа к SCM";
    if (lCode == ERROR_DATABASE_DOES_NOT_EXIST)
      why = L"база данных " + sDatabaseName + L" не существует";
    if (lCode == ERROR_INVALID_PARAMETER) why = L"указан неверный параметр";
  } else if (sCall == L"OpenService") {
    if (lCode == ERROR_ACCESS_DENIED) why = L"недостаточно прав для доступа к службе";
    if (lCode == ERROR_INVALID_HANDLE) why = L"неверный дескриптор менеджера служб";
    if (lCode == ERROR_INVALID_NAME) why = L"неверное имя службы";
  } else if (sCall == L"QueryServiceStatus") {
    if (lCode == ERROR_ACCESS_DENIED) why = L"недостаточно прав для запроса статуса службы";
    if (lCode == ERROR_INVALID_HANDLE) why = L"неверный дескриптор службы";
  }
  std::wstring text = L"Ошибка " + rt::ToText(lCode) + L" при выполнении функции " + sCall;
  if (!why.empty()) text += L": " + why;
  return text;
}

// Opens the service control manager, then the service, then queries its status. Status is filled
// only when all three steps succeed. Every failure records its code and returns false. Every
// failure except a missing service also shows a message. The handles close on every return.
bool GetServiceStatus(const std::wstring& sMachineName, const std::wstring& sDatabaseName,
                      const std::wstring& sServiceName, SERVICE_STATUS& Status) {
  // The lambda returns false, so each failing step can be written as a single return.
  auto fail = [&](const wchar_t* call, DWORD code) {
    rt::CaptureLastDllError(code);
    // No such service is an answer, not an error.
    if (code != ERROR_SERVICE_DOES_NOT_EXIST)
      mdlErrorHandle::ShowStop(detail::ServiceErrorText(call, code, sDatabaseName));
    return false;
  };
  // A name the code page cannot carry exactly would reach another service.
  std::string machine, database, service;
  // A failed conversion is reported as ERROR_INVALID_NAME, under the call that would have received
  // that name.
  if (!rt::TryToAnsi(sMachineName, machine, true) || !rt::TryToAnsi(sDatabaseName, database, true))
    return fail(L"OpenSCManager", ERROR_INVALID_NAME);
  if (!rt::TryToAnsi(sServiceName, service, true)) return fail(L"OpenService", ERROR_INVALID_NAME);
  const rt::unique_schandle manager(::OpenSCManagerA(OrNull(machine), OrNull(database), GENERIC_READ));
  if (!manager) return fail(L"OpenSCManager", ::GetLastError());
  // Only SERVICE_QUERY_STATUS is asked for, which is all QueryServiceStatus needs.
  const rt::unique_schandle handle(::OpenServiceA(manager.get(), service.c_str(), SERVICE_QUERY_STATUS));
  if (!handle) return fail(L"OpenService", ::GetLastError());
  if (!::QueryServiceStatus(handle.get(), &Status)) return fail(L"QueryServiceStatus", ::GetLastError());
  return true;
}

bool IsServiceRunning(const std::wstring& sMachineName, const std::wstring& sDatabaseName,
                      const std::wstring& sServiceName) {
  // Gives false for any failure, including a missing service, which shows no message. It also
  // gives false for every state but SERVICE_RUNNING, for example SERVICE_START_PENDING.
  SERVICE_STATUS status{};
  return GetServiceStatus(sMachineName, sDatabaseName, sServiceName, status) &&
         status.dwCurrentState == SERVICE_RUNNING;
}

}  // namespace mdlAPIUtils
