/*
 * Checks the run-time's facts about the running program: its executable name, folder, version and
 * title, the title as the default message box caption, and the reading of window text.
 * MessageBoxRecorder answers each box with the reply given and records its caption and style, so
 * no box is shown.
 */
#include <gtest/gtest.h>

#include "rt/App.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"
#include "rt/WindowText.h"
#include "support/TestSupport.h"

TEST(App, NamesFolderTitleAndVersionOfTheRunningProgram) {
  EXPECT_EQ(rt::AppExeName(), L"test_App");
  // AppPath has no trailing backslash, while ExeDir has one.
  EXPECT_EQ(rt::AppPath() + L"\\", tavtest::ExeDir());
  EXPECT_EQ(rt::AppTitle(), L"TavBeforeInstall");
  rt::AppVersion v = rt::GetAppVersion();
  EXPECT_EQ(v.Major, 2);
  EXPECT_EQ(v.Minor, 3);
  EXPECT_EQ(v.Revision, 4);
}

TEST(App, PlainMessageBoxTakesTheTitleUnlessACaptionIsGiven) {
  tavtest::MessageBoxRecorder boxes(IDRETRY);
  EXPECT_EQ(rt::MsgBox(L"Текст", MB_RETRYCANCEL | MB_ICONEXCLAMATION), IDRETRY);
  EXPECT_EQ(rt::MsgBox(L"Другой", MB_OK, L"Заголовок"), IDRETRY);
  ASSERT_EQ(boxes.Calls.size(), 2u);
  EXPECT_EQ(boxes.Calls[0].Caption, L"TavBeforeInstall");
  EXPECT_EQ(boxes.Calls[0].Style, UINT(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes.Calls[1].Caption, L"Заголовок");
}

TEST(App, TitleIsTheOneTheProgramSetsWithTheDefaultBeforeAndAfter) {
  tavtest::MessageBoxRecorder boxes(IDOK);
  rt::SetAppTitle(L"Склад «Запасы»");
  EXPECT_EQ(rt::AppTitle(), L"Склад «Запасы»");
  rt::MsgBox(L"Текст");
  // An empty title brings the default back.
  rt::SetAppTitle({});
  EXPECT_EQ(rt::AppTitle(), L"TavBeforeInstall");
  rt::MsgBox(L"Текст");
  ASSERT_EQ(boxes.Calls.size(), 2u);
  EXPECT_EQ(boxes.Calls[0].Caption, L"Склад «Запасы»");
  EXPECT_EQ(boxes.Calls[1].Caption, L"TavBeforeInstall");
}

TEST(App, WindowTextIsWholeOrCutAtItsMaximum) {
  std::wstring text;
  for (int i = 0; i < 70; ++i) text += L"Заголовок ";  // 700 characters
  HWND window = ::CreateWindowA("STATIC", rt::ToAnsi(text).c_str(), 0, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(rt::WindowText(window), text);
  // A maximum cuts the text to that many characters, and 0 gives nothing.
  EXPECT_EQ(rt::WindowText(window, 512), text.substr(0, 512));
  EXPECT_EQ(rt::WindowText(window, 0), L"");
  ::SetWindowTextA(window, "");
  EXPECT_EQ(rt::WindowText(window), L"");
  ::DestroyWindow(window);
  // The handle of a destroyed window reads as empty text.
  EXPECT_EQ(rt::WindowText(window), L"");
}
