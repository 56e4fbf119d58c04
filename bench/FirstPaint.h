// Time from a call that shows a modal window to the first complete paint of
// that window. A message hook sees each WM_PAINT taken from the queue and
// posts a marker behind it; the marker found with no paint left pending
// means that the whole window has been painted. Then Enter answers it (the
// focus holds the default button or a control that passes Enter on).
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "ui/mdlMsgBox.h"
#include "Timing.h"

namespace firstpaint {

inline constexpr UINT kPainted = WM_APP + 17;
inline LARGE_INTEGER g_called, g_painted;
inline bool g_done;

inline LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && !g_done) {
    if (msg->message == WM_PAINT) {
      ::PostThreadMessageA(::GetCurrentThreadId(), kPainted, 0, 0);
    } else if (msg->message == kPainted && msg->hwnd == nullptr &&
               !(HIWORD(::GetQueueStatus(QS_PAINT)) & QS_PAINT)) {
      ::QueryPerformanceCounter(&g_painted);
      g_done = true;
      HWND focus = ::GetFocus();
      ::PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
      ::PostMessageA(focus, WM_KEYUP, VK_RETURN, 0xC0000001);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The hook, for as long as it lives.
class Hook {
 public:
  Hook() : hook_(::SetWindowsHookExA(WH_GETMESSAGE, &OnGetMessage, nullptr, ::GetCurrentThreadId())) {}
  ~Hook() { ::UnhookWindowsHookEx(hook_); }
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;

 private:
  HHOOK hook_;
};

// The median over runs calls of show (-1 when none was painted).
template <class F>
double MedianMs(F show, int runs) {
  LARGE_INTEGER freq;
  ::QueryPerformanceFrequency(&freq);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    g_done = false;
    ::QueryPerformanceCounter(&g_called);
    show();
    if (g_done) times.push_back((g_painted.QuadPart - g_called.QuadPart) * 1000.0 / freq.QuadPart);
  }
  if (times.empty()) return -1;
  return bench::Median(std::move(times));
}

// The message box both first-paint benchmarks show: the system's own box
// (ownBox) or the platform's standard box, asked the same question.
inline double MessageBoxMs(bool ownBox, int runs) {
  return MedianMs(
      [ownBox] {
        mdlMsgBox::ShowMessageBox({.sMainInfo = L"Сохранить изменения в документе перед закрытием?",
                                   .iStyle = MB_YESNO | MB_ICONQUESTION,
                                   .bCheckBoxVisible = ownBox});
      },
      runs);
}

}  // namespace firstpaint
