// The window timer: ticks reach the owner form's OnTimer with the
// identifier, restarting begins the period anew, stopping stops, and a timer
// without a window or a period says so.
#include <gtest/gtest.h>
#include <windows.h>

#include <utility>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/Form.h"
#include "support/TestSupport.h"
#include "ui/clsTimer.h"
#include "ui/mdlTimer.h"

using formstest::PumpFor;
using formstest::PumpUntil;

namespace {

class TickForm : public forms::Form, public mdlTimer::TimerOwner {
 public:
  TickForm() : Form("TickForm", {0, 0, 3000, 2000}) {}
  std::vector<std::pair<int32_t, DWORD>> Ticks;  // identifier, time
  void OnTimer(int32_t& TimerId) override { Ticks.emplace_back(TimerId, ::GetTickCount()); }
};


}  // namespace

TEST(Timer, WithoutWindowOrIntervalItSaysSoAndStaysStopped) {
  TickForm form;
  ASSERT_TRUE(form.Load());
  tavtest::MessageBoxRecorder recorder;
  clsTimer fresh;
  fresh.StartTimer();
  clsTimer noInterval;
  noInterval.Init(form.hWnd(), 1, 0);
  noInterval.StartTimer();
  clsTimer noWindow;
  noWindow.Init(nullptr, 1, 100);
  noWindow.StartTimer();
  ASSERT_EQ(recorder.Calls.size(), 3u);
  for (const auto& call : recorder.Calls) {
    EXPECT_EQ(call.Text, L"Ошибка! Таймер не инициализирован");
    EXPECT_EQ(call.Style, static_cast<UINT>(MB_ICONEXCLAMATION | MB_OK));
  }
  EXPECT_FALSE(fresh.TimerIsOn());
  EXPECT_FALSE(noInterval.TimerIsOn());
  EXPECT_FALSE(noWindow.TimerIsOn());
  PumpFor(150);
  EXPECT_TRUE(form.Ticks.empty());
}

// Every 16-bit identifier, 0 and negative ones too: the owner receives the
// identifier the timer reports, and the timer that was started is stopped.
TEST(Timer, TicksReachTheOwnerWithTheIdentifierUntilStopped) {
  for (int32_t identifier : {7, 0, -1, 32767, -32768}) {
    SCOPED_TRACE(identifier);
    TickForm form;
    ASSERT_TRUE(form.Load());
    clsTimer timer;
    timer.Init(form.hWnd(), identifier, 40);
    EXPECT_EQ(timer.TimerId(), identifier);
    EXPECT_EQ(timer.Interval(), 40);
    EXPECT_EQ(timer.WndHandler(), form.hWnd());
    EXPECT_FALSE(timer.TimerIsOn()) << "Init does not start";
    timer.StartTimer();
    EXPECT_TRUE(timer.TimerIsOn());
    PumpUntil(3000, [&] { return form.Ticks.size() >= 3; });
    ASSERT_GE(form.Ticks.size(), 3u);
    for (auto& [id, at] : form.Ticks) EXPECT_EQ(id, timer.TimerId());
    timer.StopTimer();
    EXPECT_FALSE(timer.TimerIsOn());
    const size_t ticks = form.Ticks.size();
    PumpFor(200);
    EXPECT_EQ(form.Ticks.size(), ticks) << "no tick after StopTimer";
    timer.StopTimer();  // stopping a stopped timer does nothing
    EXPECT_FALSE(timer.TimerIsOn());
  }
}

// Keys that wait while a tick lets pending events run meet the forms'
// keyboard handling: Enter presses the default button, not the focused
// control raw.
TEST(Timer, PendingKeysOfATickMeetTheFormsKeyboardHandling) {
  TickForm form;
  forms::Button cmdOK{form, "cmdOK", {120, 120, 1170, 375}};
  forms::Button cmdOther{form, "cmdOther", {1400, 120, 1170, 375}};
  int okClicks = 0;
  cmdOK.Click = [&] { ++okClicks; };
  cmdOK.SetDefault(true);
  form.Show();
  PumpFor(100);
  cmdOK.SetFocus();
  ASSERT_EQ(::GetFocus(), cmdOK.hWnd());
  ::PostMessageA(cmdOK.hWnd(), WM_KEYDOWN, VK_RETURN, 1);
  ::PostMessageA(cmdOK.hWnd(), WM_KEYUP, VK_RETURN, 0xC0000001);
  // The tick arrives before the keys have been taken off the queue.
  mdlTimer::TimerProc(form.hWnd(), WM_TIMER, 9, ::GetTickCount());
  EXPECT_EQ(okClicks, 1);
  ASSERT_EQ(form.Ticks.size(), 1u);
  EXPECT_EQ(form.Ticks[0].first, 9);
  form.Unload();
}

TEST(Timer, StartingAgainBeginsThePeriodAnew) {
  TickForm form;
  ASSERT_TRUE(form.Load());
  clsTimer timer;
  timer.Init(form.hWnd(), 1, 600);
  timer.StartTimer();
  PumpFor(400);
  ASSERT_TRUE(form.Ticks.empty());
  const DWORD restarted = ::GetTickCount();
  timer.StartTimer();
  PumpUntil(3000, [&] { return !form.Ticks.empty(); });
  ASSERT_FALSE(form.Ticks.empty());
  // The first period would have ended 200 ms after the restart.
  EXPECT_GE(form.Ticks.front().second - restarted, 500u);
  timer.StopTimer();
}

TEST(Timer, InitStopsTheTimerAndKeepsASixteenBitIdentifier) {
  TickForm form;
  ASSERT_TRUE(form.Load());
  clsTimer timer;
  timer.Init(form.hWnd(), 5, 30);
  timer.StartTimer();
  timer.Init(form.hWnd(), 70000, 40);  // out of 16-bit range: the old identifier stays
  EXPECT_FALSE(timer.TimerIsOn());
  EXPECT_EQ(timer.TimerId(), 5);
  EXPECT_EQ(timer.Interval(), 40);
  PumpFor(150);
  EXPECT_TRUE(form.Ticks.empty()) << "Init stopped the running timer";
}

TEST(Timer, TicksFindTheOwnerAmongTheLoadedForms) {
  TickForm first, second;
  forms::Form plain("Plain", {0, 0, 2000, 1000});  // has no OnTimer: simply not called
  ASSERT_TRUE(first.Load() && second.Load() && plain.Load());
  EXPECT_EQ(mdlTimer::GetFormByHWND(second.hWnd()), &second);
  EXPECT_EQ(mdlTimer::GetFormByHWND(plain.hWnd()), &plain);
  EXPECT_EQ(mdlTimer::GetFormByHWND(nullptr), nullptr);
  clsTimer a, b;
  a.Init(second.hWnd(), 2, 40);
  b.Init(plain.hWnd(), 3, 40);
  a.StartTimer();
  b.StartTimer();
  PumpUntil(3000, [&] { return second.Ticks.size() >= 2; });
  EXPECT_TRUE(first.Ticks.empty());
  ASSERT_GE(second.Ticks.size(), 2u);
  EXPECT_EQ(second.Ticks.front().first, 2);
  a.StopTimer();
  b.StopTimer();
  HWND gone = second.hWnd();
  second.Unload();
  EXPECT_EQ(mdlTimer::GetFormByHWND(gone), nullptr);
}
