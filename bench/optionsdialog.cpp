// From the GetOptionFromOptionsDialog call with ten options (a prolog, a
// frame caption, Cancel and the check box) to the first complete paint of
// the dialog, beside the system's own message box and the platform's
// standard box (the anchor) measured in the same run. Median of 20 each;
// Enter answers.
#include <windows.h>

#include <cstdio>
#include <string>

#include "FirstPaint.h"
#include "ui/OptionsDialog.h"

namespace {

double OptionsMs(int runs) {
  std::wstring captions;
  for (int i = 1; i <= 10; ++i)
    captions += std::wstring(i > 1 ? L"\t" : L"") + L"Вариант номер " + std::to_wstring(i);
  return firstpaint::MedianMs(
      [&] {
        OptionsDialog dlg;
        dlg.GetOptionFromOptionsDialog({.iOptionCount = 10,
                                        .sOptionCaptions = captions,
                                        .sFrameCaption = L"Варианты",
                                        .iCancelMode = -1,
                                        .sProlog = L"Что сделать с документом?",
                                        .vNoDlgInFuture = false});
      },
      runs);
}

}  // namespace

int main() {
  firstpaint::Hook hook;
  const int runs = 20;
  OptionsMs(1);  // the first window of the process pays for loading the libraries
  firstpaint::MessageBoxMs(true, 1);
  const double options = OptionsMs(runs);
  const double own = firstpaint::MessageBoxMs(true, runs);
  const double platform = firstpaint::MessageBoxMs(false, runs);
  std::printf("OptionsDialog, ten options: first paint after %.1f ms (median of %d)\n", options, runs);
  std::printf("MsgBoxForm: first paint after %.1f ms (median of %d)\n", own, runs);
  std::printf("platform message box (anchor): first paint after %.1f ms (median of %d)\n", platform,
              runs);
  std::printf("OptionsDialog %.2fx the platform box, %.2fx MsgBoxForm; goal under 100 ms: %s\n",
              options / platform, options / own, options >= 0 && options < 100 ? "met" : "not met");
  return 0;
}
