// Shell operations: the record handed to the shell, the real failure path,
// and opening documents with the program registered for their type.
#include <gtest/gtest.h>
#include <windows.h>

#include "lib/clsRegistry.h"
#include "lib/mdlAPIUtils.h"
#include "rt/Hook.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace mdlAPIUtils;
using tavtest::Utf8;

namespace {

// Records what reaches the shell and answers with code.
struct ShellRecorder {
  // Installs the hook for the recorder's lifetime. Each shell call is copied into Calls, and its
  // four texts are copied into std::string while the call runs. hInstApp is then set to code, and
  // the call is answered as a success only when code is above 32. For example, 42 and 33 succeed,
  // while 32 and 2 fail.
  explicit ShellRecorder(INT_PTR code)
      : guard(detail::ShellExecuteHook(), [this, code](SHELLEXECUTEINFOA& info) {
          Calls.push_back(info);
          Verb = info.lpVerb, File = info.lpFile, Params = info.lpParameters, Dir = info.lpDirectory;
          info.hInstApp = reinterpret_cast<HINSTANCE>(code);
          return code > 32;
        }) {}
  // Each call that reached the hooked shell entry, in order. Tests check its size to prove whether
  // the shell was reached, and how often.
  std::vector<SHELLEXECUTEINFOA> Calls;
  std::string Verb, File, Params, Dir;
  // Declared last, so it is built after the members the hook writes and destroyed before them. No
  // hooked call can then land in a destroyed vector or string.
  rt::ScopedHook<detail::ShellExecuteFn> guard;
};

}  // namespace

// Each row gives the UI flag and the shell's answer, then the expected mask, result and whether
// the code shows its own message. The mask depends only on bSystemErrorUI: 1036 without the
// shell's UI, 12 with it. The codes 32 and 33 pin the success boundary just above 32.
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
    // A real window handle is passed, so the null hwnd checked below shows the window is dropped
    // rather than never given.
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
    // The recorded text is narrow, so converting it back and comparing with the wide path shows
    // the Cyrillic letters survived the conversion.
    EXPECT_EQ(rt::FromAnsi(shell.File), L"C:\\Документы\\счёт.txt");
    EXPECT_EQ(shell.Params, "/p");
    EXPECT_EQ(rt::FromAnsi(shell.Dir), L"C:\\Документы");
    // A message appears only when the call failed and bSystemErrorUI is false. In the failing row
    // with the flag set, the shell has shown its own message.
    ASSERT_EQ(boxes.Calls.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка " + rt::ToText(c.code) + L" при выполнении операции.");
      EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    }
  }
}

// Without a hook the real shell runs on a file that does not exist. The platform's error code is
// not fixed, so only the text around the number is checked.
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

namespace {

// A file type of the test prefix whose "open" program is the test child,
// which writes the document's path into a file; the type's old program is put
// back afterwards.
class TextHandler {
 public:
  // Saves the current default value of .txt, then points .txt at TavTest.Text. The open command
  // runs the test child with the record path and %1, so the child writes the opened document's
  // path into record.
  explicit TextHandler(const std::wstring& record) {
    old_ = reg_.GetValueAsString(HKEY_CLASSES_ROOT, L".txt", L"");
    reg_.PutString(HKEY_CLASSES_ROOT, L".txt", L"", L"TavTest.Text");
    reg_.PutString(HKEY_CLASSES_ROOT, L"TavTest.Text\\shell\\open\\command", L"",
                   L"\"" + tavtest::ExeDir() + L"tav_test_child.exe\" record \"" + record + L"\" \"%1\"");
  }
  // Puts the saved type name back and removes the test type. This runs even when an expectation
  // fails, because it is a destructor.
  ~TextHandler() {
    reg_.PutString(HKEY_CLASSES_ROOT, L".txt", L"", old_);
    reg_.DeleteKey(HKEY_CLASSES_ROOT, L"TavTest.Text");
  }

 private:
  clsRegistry reg_;
  std::wstring old_;
};

}  // namespace

// The hook answers 42, so any ShellExecute call would be recorded and would "succeed". An empty
// Calls after a true result shows the program was started from the registered command, not through
// the shell entry.
TEST(OpenDocument, StartsTheProgramRegisteredForTheType) {
  tavtest::TempDir dir;
  const std::wstring doc = dir / L"Счёт 1.txt", record = dir / L"record.out";
  tavtest::WriteTextFile(doc, L"текст");
  TextHandler handler(record);
  ShellRecorder shell(42);  // a second try would be recorded, not made
  EXPECT_TRUE(OpenDocument(nullptr, L"open", doc, L"", dir.Path(), SW_SHOWNORMAL, false));
  EXPECT_TRUE(shell.Calls.empty());
  // Polls up to 200 × 50 ms, 10 s, for the child to create the record. The extra 100 ms gives it
  // time to finish writing before the bytes are read.
  for (int i = 0; i < 200 && !tavtest::FileExists(record); ++i) ::Sleep(50);
  ::Sleep(100);
  EXPECT_EQ(rt::FromAnsi(tavtest::ReadBytes(record)), doc);
}

// The extension has no registered program. OpenDocument reports that with an information box
// naming the extension, and it does not fall back to the shell.
TEST(OpenDocument, TypeWithoutProgramIsToldWithoutSecondTry) {
  tavtest::TempDir dir;
  const std::wstring doc = dir / L"данные.tavnoprog";
  tavtest::WriteTextFile(doc, L"x");
  tavtest::MessageBoxRecorder boxes;
  ShellRecorder shell(42);
  EXPECT_FALSE(OpenDocument(nullptr, L"open", doc, L"", L"", SW_SHOWNORMAL, false));
  EXPECT_TRUE(shell.Calls.empty());
  ASSERT_EQ(boxes.Calls.size(), 1u);
  EXPECT_EQ(boxes.Calls[0].Text,
            L"Программа для просмотра tavnoprog не обнаружена. \r\nОткрыть документ невозможно.");
  EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

// The document does not exist, so the first attempt fails for a reason other than a missing
// program. The shell is then called exactly once with the mask for the UI flag. A message quoting
// the code, here 2, appears only when that call fails and the shell's UI is off.
TEST(OpenDocument, OtherFailuresTryTheShellOnce) {
  tavtest::TempDir dir;
  const std::wstring doc = dir / L"нет такого.txt";
  struct Case {
    bool bSystemErrorUI;
    INT_PTR second;
    bool result, message;
  } cases[] = {
      {false, 42, true, false},
      {false, 2, false, true},
      {true, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bSystemErrorUI << " " << c.second);
    tavtest::MessageBoxRecorder boxes;
    ShellRecorder shell(c.second);
    EXPECT_EQ(OpenDocument(nullptr, L"open", doc, L"", L"", SW_SHOWNORMAL, c.bSystemErrorUI), c.result);
    ASSERT_EQ(shell.Calls.size(), 1u);
    EXPECT_EQ(shell.Calls[0].fMask, GetShellExecuteMask(c.bSystemErrorUI));
    EXPECT_EQ(rt::FromAnsi(shell.File), doc);
    ASSERT_EQ(boxes.Calls.size(), c.message ? 1u : 0u);
    if (c.message) {
      EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка с кодом 2 при открытии документа " + doc + L".");
      EXPECT_EQ(boxes.Calls[0].Style, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    }
  }
}

TEST(OpenDocument, NameThatCannotBeCarriedExactlyOpensNothing) {
  // A stand-in letter (u for ü, ? for 中) or a cut at a NUL would open
  // another file or pass another argument: neither operation reaches the
  // shell, and each tells the failure as the shell's "file not found".
  tavtest::TempDir dir;
  // The first two paths hold characters the narrow code page cannot hold exactly. The third keeps
  // its NUL by giving the parameter length 4, so "x" follows the NUL.
  const std::wstring texts[][2] = {
      {dir / L"Müller.txt", L""},
      {dir / L"счёт中.txt", L""},
      {dir / L"счёт.txt", std::wstring(L"/p\0x", 4)},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(Utf8(t[0] + L" " + t[1]));
    tavtest::MessageBoxRecorder boxes;
    ShellRecorder shell(42);
    EXPECT_FALSE(ExecuteShellOperation(nullptr, L"open", t[0], t[1], L"", SW_SHOWNORMAL, false));
    EXPECT_FALSE(OpenDocument(nullptr, L"open", t[0], t[1], L"", SW_SHOWNORMAL, false));
    EXPECT_TRUE(shell.Calls.empty());
    // One box from each call, in call order. Each uses its own wording for the same code 2.
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка 2 при выполнении операции.");
    EXPECT_EQ(boxes.Calls[1].Text, L"Ошибка с кодом 2 при открытии документа " + t[0] + L".");
  }
}
