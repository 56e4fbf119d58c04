// What the UI test programs share: running the thread's messages for a while
// and the size of one screen pixel in twips.
#pragma once

#include <windows.h>

#include <cmath>

#include "forms/Form.h"

namespace formstest {

// Runs the thread's messages (through the forms' keyboard handling) for ms
// milliseconds, or until done() holds.
template <class F>
void PumpUntil(DWORD ms, F done) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < ms && !done()) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (forms::PreTranslateMessage(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

inline void PumpFor(DWORD ms) {
  PumpUntil(ms, [] { return false; });
}

// One pixel of the screen in twips: figures in twips are met to the pixel.
inline int Tpp() { return static_cast<int>(std::lround(forms::TwipsPerPixelX())); }

}  // namespace formstest
