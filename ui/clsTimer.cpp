#include "ui/clsTimer.h"

#include <limits>

#include "ui/mdlTimer.h"
#include "rt/MsgBox.h"

void clsTimer::Init(HWND hTimerOwnerWnd, int32_t TimerId, int32_t Interval) {
  StopTimer();
  WndHandler_ = hTimerOwnerWnd;
  if (TimerId >= std::numeric_limits<int16_t>::min() && TimerId <= std::numeric_limits<int16_t>::max())
    TimerId_ = static_cast<int16_t>(TimerId);
  Interval_ = Interval;
}

void clsTimer::StartTimer() {
  StopTimer();
  if (!WndHandler_ || Interval_ == 0) {
    rt::MsgBox(L"Ошибка! Таймер не инициализирован", MB_ICONEXCLAMATION | MB_OK);
    return;
  }
  // The platform answers a window timer with a value that only says it runs
  // (identifier 0 gives 1): the timer is stopped by the identifier it was
  // started with.
  const UINT_PTR id = mdlTimer::PlatformTimerId(TimerId_);
  hTimer_ = ::SetTimer(WndHandler_, id, static_cast<UINT>(Interval_), &mdlTimer::TimerProc);
  if (hTimer_) runningId_ = id;
}

void clsTimer::StopTimer() {
  if (!TimerIsOn()) return;
  ::KillTimer(WndHandler_, runningId_);
  hTimer_ = 0;
}
