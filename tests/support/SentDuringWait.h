// A message another thread sends to a window of the test's thread while the
// thread waits in the code under test: a wait that answers sent messages
// answers it before the wait ends, a deaf one only afterwards.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "rt/Handles.h"
#include "rt/MessagePump.h"

namespace tavtest {

class SentDuringWait {
 public:
  using Clock = std::chrono::steady_clock;

  // After delayMs, sends WM_NULL to window (a window of the calling thread)
  // and notes when the answer came.
  SentDuringWait(HWND window, DWORD delayMs)
      : done_(::CreateEventA(nullptr, TRUE, FALSE, nullptr)), sender_([this, window, delayMs] {
          ::Sleep(delayMs);
          DWORD_PTR result = 0;
          if (::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &result))
            answered_ = Clock::now().time_since_epoch().count();
          ::SetEvent(done_.get());
        }) {}
  ~SentDuringWait() { Join(); }
  SentDuringWait(const SentDuringWait&) = delete;
  SentDuringWait& operator=(const SentDuringWait&) = delete;

  // True when the message was answered before `end` (the moment the wait
  // under test returned). Answers the message meanwhile if it is still
  // waiting, so that the sender ends either way.
  bool AnsweredBefore(Clock::time_point end) {
    Join();
    return answered_ != 0 && Clock::time_point(Clock::duration(answered_.load())) < end;
  }

 private:
  void Join() {
    if (!sender_.joinable()) return;
    rt::WaitAnsweringMessages(done_.get(), INFINITE, false);
    sender_.join();
  }

  rt::unique_handle done_;
  std::atomic<Clock::rep> answered_{0};
  std::thread sender_;
};

}  // namespace tavtest
