// Named mutexes and events shared between processes.
#include <windows.h>

#include "lib/mdlAPIUtils.h"
#include "rt/Error.h"
#include "rt/MessagePump.h"
#include "rt/Text.h"

namespace mdlAPIUtils {

bool SetMailOwnership_TermSrv(const std::wstring& sMutexName, bool bInitialOwner, int32_t lTimeout,
                              HANDLE& hMutex, const std::wstring& sCallerName,
                              std::wstring& sErrMsg) {
  sErrMsg.clear();
  hMutex = nullptr;  // an out value: what the caller held stays the caller's
  // An empty name would make a mutex of its own for every caller, and a name
  // the code page cannot carry exactly would reach another name's mutex.
  std::string name;
  if (sMutexName.empty() || !rt::TryToAnsi(sMutexName, name, true)) {
    rt::CaptureLastDllError(ERROR_INVALID_NAME);
    sErrMsg = L"Ошибка в функции " + sCallerName + L" при выполнении CreateMutex (" +
              rt::ToText(ERROR_INVALID_NAME) + L")";
    return false;
  }
  hMutex = ::CreateMutexA(nullptr, bInitialOwner ? TRUE : FALSE, name.c_str());
  const DWORD created = ::GetLastError();
  rt::CaptureLastDllError(created);
  bool owned = false;
  if (hMutex && bInitialOwner && created != ERROR_ALREADY_EXISTS) {
    // Made now and ours from the start: a wait would own it a second time,
    // and the release would give up only one of the two.
    owned = true;
  } else if (hMutex) {
    switch (rt::WaitAnsweringMessages(hMutex, static_cast<DWORD>(lTimeout), false)) {
      case WAIT_OBJECT_0:
        owned = true;
        break;
      case WAIT_ABANDONED:
        owned = true;
        sErrMsg = L"Функция " + sCallerName + L": WaitForSingleObject вернула WAIT_ABANDONED";
        break;
      case WAIT_FAILED:
        rt::CaptureLastDllError();
        sErrMsg = L"Ошибка в функции " + sCallerName + L" при выполнении WaitForSingleObject (" +
                  rt::ToText(rt::ErrorState().LastDllError) + L")";
        break;
      default:  // timed out: owned by someone else
        break;
    }
  } else if (created != ERROR_ACCESS_DENIED) {
    sErrMsg = L"Ошибка в функции " + sCallerName + L" при выполнении CreateMutex (" +
              rt::ToText(created) + L")";
  }
  if (!owned) CloseHandleIfOpen(hMutex);
  return owned;
}

void ReleaseMailOwnership_TermSrv(HANDLE& hMutex, const std::wstring& sCallerName,
                                  std::wstring& sErrMsg) {
  sErrMsg.clear();
  if (hMutex && !::ReleaseMutex(hMutex)) {
    rt::CaptureLastDllError();
    sErrMsg = L"Ошибка в функции " + sCallerName + L" при выполнении ReleaseMutex (" +
              rt::ToText(rt::ErrorState().LastDllError) + L")";
  }
  CloseHandleIfOpen(hMutex);
}

bool WaitForNamedEvent(const std::wstring& sEventName, int32_t lTimeout, HANDLE& hEvent,
                       std::wstring& sErrMsg) {
  sErrMsg.clear();
  if (hEvent) {
    switch (rt::WaitAnsweringMessages(hEvent, static_cast<DWORD>(lTimeout), false)) {
      case WAIT_TIMEOUT:
        return false;
      case WAIT_FAILED:
        rt::CaptureLastDllError();
        sErrMsg = L"Ошибка при выполнении WaitForSingleObject (" +
                  rt::ToText(rt::ErrorState().LastDllError) + L")";
        return true;
      default:  // signalled or abandoned
        return true;
    }
  }
  // A name the code page cannot carry exactly would reach another name's
  // event.
  std::string name;
  if (!rt::TryToAnsi(sEventName, name, true)) {
    rt::CaptureLastDllError(ERROR_INVALID_NAME);
    sErrMsg = L"Ошибка при выполнении CreateEventA (" + rt::ToText(ERROR_INVALID_NAME) + L")";
    return true;
  }
  hEvent = ::CreateEventA(nullptr, TRUE, FALSE, name.c_str());
  const DWORD code = ::GetLastError();
  rt::CaptureLastDllError(code);
  // 183 tells that the event already existed; the handle is valid then.
  if (code != 0 && code != ERROR_ACCESS_DENIED)
    sErrMsg = L"Ошибка при выполнении CreateEventA (" + rt::ToText(code) + L")";
  return true;
}

void SetEventIfOpen(HANDLE hEvent) {
  if (hEvent) ::SetEvent(hEvent);
}

void CloseHandleIfOpen(HANDLE& hHandle) {
  if (hHandle) {
    ::CloseHandle(hHandle);
    hHandle = nullptr;
  }
}

}  // namespace mdlAPIUtils
