#include "ui/clsTimer.h"

#include <limits>

#include "rt/App.h"
#include "ui/mdlTimer.h"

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
  UINT_PTR id = ::SetTimer(WndHandler_, static_cast<UINT_PTR>(static_cast<uint16_t>(TimerId_)),
                           static_cast<UINT>(Interval_), &mdlTimer::TimerProc);
  hTimer_ = static_cast<int16_t>(id);
}

void clsTimer::StopTimer() {
  if (!TimerIsOn()) return;
  ::KillTimer(WndHandler_, static_cast<UINT_PTR>(static_cast<uint16_t>(hTimer_)));
  hTimer_ = 0;
}
