// The window timer's side of the forms: the callback that the platform calls
// for every tick, and the search of the loaded form that owns a window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "forms/Form.h"

namespace mdlTimer {

// What a form offers to receive ticks: OnTimer with the timer identifier. A
// form without it is simply not called.
class TimerOwner {
 public:
  virtual void OnTimer(int32_t& TimerId) = 0;

 protected:
  ~TimerOwner() = default;
};

// The loaded form whose window is hWnd (visited in the application's order),
// or nullptr.
forms::Form* GetFormByHWND(HWND hWnd);

// The platform's timer identifier for a clsTimer identifier (its 16 bits),
// and back: the owner receives the identifier the timer reports (-1 stays -1).
UINT_PTR PlatformTimerId(int16_t TimerId);
int32_t TimerIdOf(UINT_PTR idEvent);

// The callback given to SetTimer: lets pending events run (through the
// library's one pump, rt::DoEvents), then calls OnTimer of the owner form of
// the window, if any.
void CALLBACK TimerProc(HWND hWnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);

}  // namespace mdlTimer
