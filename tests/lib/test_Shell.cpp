// Shell operations: the record handed to the shell, the real failure path,
// and opening documents with the program registered for their type.
#include <gtest/gtest.h>
#include <windows.h>

#include "lib/mdlAPIUtils.h"
#include "rt/App.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlAPIUtils;
using tavtest::Utf8;

namespace {

// Records what reaches the shell and answers with code.
struct ShellRecorder {
  explicit ShellRecorder(INT_PTR code)
      : guard(detail::ShellExecuteHook(), [this, code](SHELLEXECUTEINFOA& info) {
          Calls.push_back(info);
          Verb = info.lpVerb, File = info.lpFile, Params = info.lpParameters, Dir = info.lpDirectory;
          info.hInstApp = reinterpret_cast<HINSTANCE>(code);
          return code > 32;
        }) {}
  std::vector<SHELLEXECUTEINFOA> Calls;
  std::string Verb, File, Params, Dir;
  rt::ScopedHook<detail::ShellExecuteFn> guard;
};

}  // namespace

TEST(ExecuteShellOperation, TheRecordAndTheAnswer) {
  struct Case {
    bool bSystemErrorUI;
    INT_PTR code;
    ULONG mask;
    bool result;
    bool message;
  } cases[] = {
      {false, 42, 1036, true, false},
      {true, 42, 12, true, false},
      {false, 2, 1036, false, true},
      {true, 2, 12, false, false},  // the shell has told the user itself
      {false, 32, 1036, false, true},
      {false, 33, 1036, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bSystemErrorUI << " " << c.code);
    tavtest::MessageBoxRecorder boxes;
    ShellRecorder shell(c.code);
    EXPECT_EQ(ExecuteShellOperation(::GetDesktopWindow(), L"open", L"C:\\Документы\\счёт.txt",
                                    L"/p", L"C:\\Документы", 0, c.bSystemErrorUI),
              c.result);
    ASSERT_EQ(shell.Calls.size(), 1u);
    const SHELLEXECUTEINFOA& info = shell.Calls[0];
    EXPECT_EQ(info.cbSize, sizeof(SHELLEXECUTEINFOA));
    EXPECT_EQ(info.fMask, c.mask);
    EXPECT_EQ(info.hwnd, nullptr);  // the window is not passed on
    EXPECT_EQ(info.nShow, SW_SHOWNORMAL);
    EXPECT_EQ(shell.Verb, "open");
    EXPECT_EQ(rt::FromAnsi(shell.File), L"C:\\Документы\\счёт.txt");
    EXPECT_EQ(shell.Params, "/p");
    EXPECT_EQ(rt::FromAnsi(shell.Dir), L"C:\\Документы");
    ASSERT_EQ(boxes.Calls.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка " + rt::ToText(c.code) + L" при выполнении операции.");
      EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    }
  }
}

TEST(ExecuteShellOperation, RealFailureWithoutTheShellsDialogs) {
  tavtest::TempDir dir;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_FALSE(ExecuteShellOperation(nullptr, L"open", dir / L"нет такого файла.tavnone", L"", L"",
                                     SW_SHOWNORMAL, false));
  ASSERT_EQ(boxes.Calls.size(), 1u);
  const std::wstring& text = boxes.Calls[0].Text;
  EXPECT_EQ(text.rfind(L"Ошибка ", 0), 0u) << Utf8(text);
  const std::wstring tail = L" при выполнении операции.";
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << Utf8(text);
}
