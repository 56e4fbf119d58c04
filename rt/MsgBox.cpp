/*
 * Shows the plain message box, or hands the request to an answerer that a test has put into the
 * process-wide slot.
 */
#include "rt/MsgBox.h"

#include <utility>

#include "rt/App.h"
#include "rt/Error.h"
#include "rt/Text.h"

namespace rt {

namespace {

MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

}  // namespace

int MsgBox(const std::wstring& text, UINT style, const std::wstring& caption) {
  MessageBoxRequest request{text, style, caption.empty() ? AppTitle() : caption,
                            ::GetActiveWindow()};
  // A non-empty answerer gets the request with its caption already resolved, and the platform's
  // box never appears.
  if (Answerer()) return Answerer()(request);
  int answer = ::MessageBoxA(request.Owner, ToAnsi(request.Text).c_str(),
                             ToAnsi(request.Caption).c_str(), request.Style);
  CaptureLastDllError();
  return answer;
}

ScopedMessageBoxAnswerer::ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer)
    : ScopedHook(Answerer(), std::move(answerer)) {}

}  // namespace rt
