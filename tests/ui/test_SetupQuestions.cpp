// The real platform box of the setup question and of the number lists'
// messages, shown under Xvfb, read back from its window and answered.
#include <gtest/gtest.h>
#include <windows.h>

#include "MsgBoxDriver.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlKELUtils.h"
#include "rt/App.h"
#include "support/TestSupport.h"

using namespace msgboxtest;

namespace {

// Returns the first visible window of the dialog class that message boxes use, walking every
// top-level window of that class, since hidden ones may exist too; nullptr while no box is shown.
HWND FindPlatformBox() {
  for (HWND w = ::FindWindowA("#32770", nullptr); w; w = ::FindWindowExA(nullptr, w, "#32770", nullptr))
    if (::IsWindowVisible(w)) return w;
  return nullptr;
}

}  // namespace

TEST(SetupQuestions, SupportQuestionInTheRealBox) {
  tavtest::RealMessageBoxes real;
  std::wstring operation;
  // The expected text is the support warning for an empty name, a blank line and the question, all
  // in one static child of the box.
  const std::wstring text = mdlKELUtils::GetSupportWarning(L"", operation) + L"\r\n\r\nПродолжить?";
  for (int answer : {IDYES, IDNO}) {
    Script script;
    HWND platform = nullptr;
    // Until polls until the box appears and stores its handle in platform, which Do then inspects
    // before posting the answer.
    script.Until([&] { return (platform = FindPlatformBox()) != nullptr; }).Do([&](HWND) {
      EXPECT_EQ(WindowText(platform), rt::AppTitle());
      EXPECT_NE(Child(platform, text), nullptr);
      EXPECT_NE(::GetDlgItem(platform, IDYES), nullptr);
      EXPECT_NE(::GetDlgItem(platform, IDNO), nullptr);
      // No OK button: the box must be a Yes/No question.
      EXPECT_EQ(::GetDlgItem(platform, IDOK), nullptr);
      ::PostMessageA(platform, WM_COMMAND, static_cast<WPARAM>(answer), 0);
    });
    // IDYES must make the question return true, IDNO false.
    EXPECT_EQ(script.Run([] { return mdlKELUtils::AskContinueWithoutSupport(); }), answer == IDYES);
  }
}

TEST(SetupQuestions, NumberListMessageInTheRealBox) {
  tavtest::RealMessageBoxes real;
  Script script;
  HWND platform = nullptr;
  script.Until([&] { return (platform = FindPlatformBox()) != nullptr; }).Do([&](HWND) {
    EXPECT_NE(Child(platform, L"Номер в данном случае не должен превышать 10"), nullptr);
    ::PostMessageA(platform, WM_COMMAND, IDOK, 0);
  });
  std::wstring list;
  // The third argument is 10 and the range runs to 12, so the message quoting 10 is expected, the
  // result is 1 and the list stays empty.
  EXPECT_EQ(script.Run([&] { return mdlCommonUtils::ExpandNumberList(L"5-12", list, 10, true, false, false, L""); }), 1);
  EXPECT_EQ(list, L"");
}
