// A script of steps run by a thread timer while a modal window's own loop is
// running: on each tick the current step runs until it says it is done, then
// the next one. The drivers of the message box and of the options dialog
// build on it (Derived adds their own steps).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace tavtest {

template <class Derived>
class TimerScript {
 public:
  using Step = std::function<bool()>;  // true: done, go on with the next

  Derived& Until(Step step) {
    steps_.push_back(std::move(step));
    return static_cast<Derived&>(*this);
  }
  Derived& Wait(DWORD ms) {
    return Until([ms, start = DWORD{0}]() mutable {
      if (!start) start = ::GetTickCount();
      return ::GetTickCount() - start >= ms;
    });
  }

 protected:
  // Shows through show() with the script running; fails when the script did
  // not run to its end. Steps run only while alive(); after 30 s giveUp()
  // closes the window.
  template <class F>
  auto RunScript(F show, std::function<bool()> alive, std::function<void()> giveUp) {
    alive_ = std::move(alive);
    giveUp_ = std::move(giveUp);
    current_ = this;
    start_ = ::GetTickCount();
    UINT_PTR timer = ::SetTimer(nullptr, 0, 15, &TimerScript::Tick);
    auto result = show();
    ::KillTimer(nullptr, timer);
    current_ = nullptr;
    EXPECT_EQ(next_, steps_.size()) << "the window closed before the script ended";
    return result;
  }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    TimerScript* self = current_;
    if (!self || self->busy_) return;
    self->busy_ = true;
    if (::GetTickCount() - self->start_ > 30000) {
      ADD_FAILURE() << "the script timed out at step " << self->next_;
      self->next_ = self->steps_.size();
      self->giveUp_();
    }
    while (self->next_ < self->steps_.size() && self->alive_() && self->steps_[self->next_]()) ++self->next_;
    self->busy_ = false;
  }

  static inline TimerScript* current_ = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  DWORD start_ = 0;
  bool busy_ = false;
  std::function<bool()> alive_;
  std::function<void()> giveUp_;
};

}  // namespace tavtest
