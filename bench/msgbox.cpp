// From the ShowMessageBox call to the first complete paint of the box on the
// screen, for the system's own box (MsgBoxForm) and, as the anchor, for the
// platform's standard box shown by the same call without extras. Median of
// 20 each; Enter answers the box.
#include <windows.h>

#include <cstdio>

#include "FirstPaint.h"
#include "ui/mdlMsgBox.h"

namespace {

double MedianMs(bool ownBox, int runs) {
  return firstpaint::MedianMs(
      [ownBox] {
        bool checked = false;
        mdlMsgBox::ShowMessageBox(L"Сохранить изменения в документе перед закрытием?", 4 + 32, false,
                                  L"", L"", 0, 0, ownBox, L"", checked, L"", false, 60, L"", L"",
                                  L"", 0);
      },
      runs);
}

}  // namespace

int main() {
  firstpaint::Hook hook;
  const int runs = 20;
  MedianMs(true, 1);  // the first window of the process pays for loading the libraries
  const double own = MedianMs(true, runs);
  const double platform = MedianMs(false, runs);
  std::printf("MsgBoxForm: first paint after %.1f ms (median of %d)\n", own, runs);
  std::printf("platform message box (anchor): first paint after %.1f ms (median of %d)\n", platform,
              runs);
  std::printf("MsgBoxForm %.2fx the platform box; goal under 100 ms: %s\n", own / platform,
              own >= 0 && own < 100 ? "met" : "not met");
  return 0;
}
