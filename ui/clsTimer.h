// A periodic timer on a window that needs no timer control: every tick calls
// OnTimer of the form that owns the window (see mdlTimer). The owner stops
// it; releasing the object does not.
#pragma once

#include <windows.h>

#include <cstdint>

class clsTimer {
 public:
  // Stops a running timer, then keeps the owner window, the identifier (a
  // 16-bit value; one out of that range keeps the old identifier) and the
  // period in milliseconds.
  void Init(HWND hTimerOwnerWnd, int32_t TimerId, int32_t Interval);
  // Stops a running timer and starts anew; without a window or an interval it
  // says "Ошибка! Таймер не инициализирован" and stays stopped.
  void StartTimer();
  void StopTimer();
  bool TimerIsOn() const { return hTimer_ != 0; }

  int16_t TimerId() const { return TimerId_; }
  int32_t Interval() const { return Interval_; }
  HWND WndHandler() const { return WndHandler_; }

 private:
  UINT_PTR hTimer_ = 0;    // what SetTimer returned for the running timer
  UINT_PTR runningId_ = 0; // the identifier the running timer was started with
  int16_t TimerId_ = 0;
  int32_t Interval_ = 0;
  HWND WndHandler_ = nullptr;
};
