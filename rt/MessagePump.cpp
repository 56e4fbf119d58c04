#include "rt/MessagePump.h"

namespace rt {

MessageFilter& MessageFilterHook() {
  static MessageFilter filter = nullptr;
  return filter;
}

void DispatchThreadMessage(MSG& msg) {
  if (MessageFilterHook() && MessageFilterHook()(msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
}

bool DoEvents() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return true;
    }
    DispatchThreadMessage(msg);
  }
  return false;
}

DWORD WaitAnsweringMessages(HANDLE object, DWORD timeoutMs, bool runEvents) {
  const ULONGLONG start = ::GetTickCount64();
  const DWORD count = object ? 1 : 0;
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG spent = ::GetTickCount64() - start;
      left = spent >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - spent);
    }
    // With runEvents every message already waiting wakes the wait too, not
    // only one that came after the last look at the queue.
    const DWORD r = ::MsgWaitForMultipleObjectsEx(count, &object, left,
                                                  runEvents ? QS_ALLINPUT : QS_SENDMESSAGE,
                                                  runEvents ? MWMO_INPUTAVAILABLE : 0);
    if (r != WAIT_OBJECT_0 + count) return r;
    if (runEvents) {
      // After a WM_QUIT (posted again) only sent messages are answered:
      // the quit would otherwise wake the wait at once, again and again.
      if (DoEvents()) runEvents = false;
    } else {
      // Looking at the queue for sent messages only handles them, and
      // takes nothing off it.
      MSG msg;
      ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
}

}  // namespace rt
