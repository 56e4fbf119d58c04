// From the ShowMessageBox call to the first complete paint of the box on the
// screen, for the system's own box (MsgBoxForm) and, as the anchor, for the
// platform's standard box shown by the same call without extras. Median of
// 20 each; Enter answers the box.
#include <windows.h>

#include <cstdio>

#include "FirstPaint.h"

int main() {
  firstpaint::Hook hook;
  const int runs = 20;
  firstpaint::MessageBoxMs(true, 1);  // the first window of the process pays for loading the libraries
  const double own = firstpaint::MessageBoxMs(true, runs);
  const double platform = firstpaint::MessageBoxMs(false, runs);
  std::printf("MsgBoxForm: first paint after %.1f ms (median of %d)\n", own, runs);
  std::printf("platform message box (anchor): first paint after %.1f ms (median of %d)\n", platform,
              runs);
  std::printf("MsgBoxForm %.2fx the platform box; goal under 100 ms: %s\n", own / platform,
              own >= 0 && own < 100 ? "met" : "not met");
  return 0;
}
