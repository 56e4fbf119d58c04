// From the ShowMessageBox call to the first complete paint of the box on the
// screen, for the system's own box (MsgBoxForm) and, as the anchor, for the
// platform's standard box shown by the same call without extras. Median of
// 20 each. A message hook sees each WM_PAINT of the box taken from the queue
// and posts a marker behind it; the marker found with no paint left pending
// means that the whole box has been painted. Then Enter answers the box.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/mdlMsgBox.h"

namespace {

constexpr UINT kPainted = WM_APP + 17;
LARGE_INTEGER g_called, g_painted;
bool g_done;

LRESULT CALLBACK OnGetMessage(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && !g_done) {
    if (msg->message == WM_PAINT) {
      ::PostThreadMessageA(::GetCurrentThreadId(), kPainted, 0, 0);
    } else if (msg->message == kPainted && msg->hwnd == nullptr &&
               !(HIWORD(::GetQueueStatus(QS_PAINT)) & QS_PAINT)) {
      ::QueryPerformanceCounter(&g_painted);
      g_done = true;
      HWND focus = ::GetFocus();  // the default button: Enter answers
      ::PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
      ::PostMessageA(focus, WM_KEYUP, VK_RETURN, 0xC0000001);
    }
  }
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

double MedianMs(bool ownBox, int runs) {
  LARGE_INTEGER freq;
  ::QueryPerformanceFrequency(&freq);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    bool checked = false;
    g_done = false;
    ::QueryPerformanceCounter(&g_called);
    mdlMsgBox::ShowMessageBox(L"Сохранить изменения в документе перед закрытием?", 4 + 32, false,
                              L"", L"", 0, 0, ownBox, L"", checked, L"", false, 60, L"", L"",
                              L"", 0);
    if (g_done) times.push_back((g_painted.QuadPart - g_called.QuadPart) * 1000.0 / freq.QuadPart);
  }
  if (times.empty()) return -1;
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main() {
  HHOOK hook = ::SetWindowsHookExA(WH_GETMESSAGE, &OnGetMessage, nullptr, ::GetCurrentThreadId());
  const int runs = 20;
  MedianMs(true, 1);  // the first window of the process pays for loading the libraries
  const double own = MedianMs(true, runs);
  const double platform = MedianMs(false, runs);
  ::UnhookWindowsHookEx(hook);
  std::printf("MsgBoxForm: first paint after %.1f ms (median of %d)\n", own, runs);
  std::printf("platform message box (anchor): first paint after %.1f ms (median of %d)\n", platform,
              runs);
  std::printf("MsgBoxForm %.2fx the platform box; goal under 100 ms: %s\n", own / platform,
              own >= 0 && own < 100 ? "met" : "not met");
  return 0;
}
