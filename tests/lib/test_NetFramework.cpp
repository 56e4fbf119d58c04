// The .NET Framework check against setup keys written into the test prefix's
// HKEY_LOCAL_MACHINE and folders of the test's own.
#include <gtest/gtest.h>
#include <windows.h>

#include "lib/clsRegistry.h"
#include "lib/mdlAPIUtils.h"
#include "rt/App.h"
#include "rt/Hook.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"
#include "support/TestSupport.h"
#include "ui/MsgBoxDriver.h"
#include "ui/mdlMsgBox.h"
#include "ui/mdlNetFrameworkUtils.h"

using namespace mdlNetFrameworkUtils;
using tavtest::Utf8;

namespace {

// A version of the test's own, so that nothing of a real framework is touched.
const std::wstring kVersion = L"4Test";
// Every key the tests write lies under this path, which SetUp and TearDown both hand to DeleteKey,
// so each test starts without the Full and Client subkeys.
const std::wstring kKeys = L"Software\\Microsoft\\NET Framework Setup\\NDP\\v" + kVersion;

// Gives each test a registry helper and its own temporary folder. Full and Client write the setup
// values that the functions under test read. An ASSERT failing inside them returns only from the
// helper, not from the test.
class NetFramework : public testing::Test {
 protected:
  // Deleting before the test as well as after it means a key left by an interrupted earlier run
  // cannot make a first case pass.
  void SetUp() override { reg.DeleteKey(HKEY_LOCAL_MACHINE, kKeys); }
  void TearDown() override { reg.DeleteKey(HKEY_LOCAL_MACHINE, kKeys); }
  // Writes InstallPath and Release under the Full subkey. Called again in the loop, it overwrites
  // both, so each case sees only its own path and release.
  void Full(const std::wstring& path, int32_t release) {
    ASSERT_TRUE(reg.PutString(HKEY_LOCAL_MACHINE, kKeys + L"\\Full", L"InstallPath", path));
    ASSERT_TRUE(reg.PutNumber(HKEY_LOCAL_MACHINE, kKeys + L"\\Full", L"Release", release));
  }
  // Writes only InstallPath under the Client subkey; no Release value is written there.
  void Client(const std::wstring& path) {
    ASSERT_TRUE(reg.PutString(HKEY_LOCAL_MACHINE, kKeys + L"\\Client", L"InstallPath", path));
  }
  clsRegistry reg;
  tavtest::TempDir dir;
};

// Records the own box's calls and answers them; records the shell's calls.
struct Recorder {
  // Every box shown while this Recorder lives gets answer back. The shell hook returns TRUE with a
  // nonzero hInstApp, so the caller sees the shell call as done.
  explicit Recorder(int32_t answer)
      : boxes([this, answer](const mdlMsgBox::MessageBoxCall& call) {
          Boxes.push_back(call);
          return mdlMsgBox::MessageBoxAnswer{answer, false};
        }),
        shell(mdlAPIUtils::detail::ShellExecuteHook(), [this](SHELLEXECUTEINFOA& info) {
          Shell.push_back(info);
          // The three strings are copied at once; from the stored Shell entries the tests read
          // only fMask, nShow and hwnd, never the string pointers.
          Files.push_back(info.lpFile);
          Dirs.push_back(info.lpDirectory);
          Verbs.push_back(info.lpVerb);
          info.hInstApp = reinterpret_cast<HINSTANCE>(42);
          return TRUE;
        }) {}
  // The vectors are declared before the two hooks, so they are built before the hooks that push
  // into them and destroyed after them.
  std::vector<mdlMsgBox::MessageBoxCall> Boxes;
  std::vector<SHELLEXECUTEINFOA> Shell;
  std::vector<std::string> Files, Dirs, Verbs;
  mdlMsgBox::ScopedMessageBoxAnswerer boxes;
  rt::ScopedHook<mdlAPIUtils::detail::ShellExecuteFn> shell;
};

}  // namespace

// Each row rewrites the Full key and then requires the plain check, the check with a message, and
// the 4.5.2 check to agree on whether the framework is present.
TEST_F(NetFramework, ReleaseThresholdAndTheFolderOfTheWantedBuild) {
  // Only the 32-bit folder exists at the top, and Only64 holds nothing but a 64-bit folder, so the
  // rows can tell which sibling folder is looked for.
  tavtest::MakeDirs(dir / L"Framework\\v4.0.30319");
  tavtest::MakeDirs(dir / L"Only64\\Framework64\\v4.0.30319");
  struct Case {
    std::wstring path;
    int32_t release;
    bool b64Bit;
    bool present;
  } cases[] = {
      {dir / L"Framework\\v4.0.30319\\", 379892, false, false},
      {dir / L"Framework\\v4.0.30319\\", 379893, false, true},
      {dir / L"Framework\\v4.0.30319\\", 528040, true, true},
      // A 64-bit folder in the key: the 32-bit build needs the folder beside it.
      {dir / L"Framework64\\v4.0.30319\\", 379893, false, true},
      {dir / L"Framework64\\v4.0.30319\\", 379893, true, false},
      {dir / L"Only64\\Framework64\\v4.0.30319\\", 379893, true, true},
      {dir / L"Only64\\Framework64\\v4.0.30319\\", 379893, false, false},
      {L"", 379893, false, false},
      {dir / L"missing\\", 379893, false, false},
  };
  for (const Case& c : cases) {
    // The trace names the path, release and bitness of a failing row.
    SCOPED_TRACE(Utf8(c.path) + " " + std::to_string(c.release) + (c.b64Bit ? " 64" : " 32"));
    Full(c.path, c.release);
    EXPECT_EQ(IsNetFrameworkFullInstalled(kVersion, c.b64Bit), c.present);
    // A fresh Recorder per row, so Boxes counts only this row's box. The third argument true asks
    // for a message whenever the check fails.
    Recorder r(mdlMsgBox::mbOK);
    EXPECT_EQ(CheckNetFrameworkFull(kVersion, c.b64Bit, true, L"Для программы", false, L""), c.present);
    EXPECT_EQ(r.Boxes.size(), c.present ? 0u : 1u);
    EXPECT_TRUE(r.Shell.empty());  // OK opens no page
    // This check is given false for its message flag, and the box count above was already taken.
    EXPECT_EQ(CheckNetFramework452(kVersion, c.b64Bit, false, L"X"), c.present);
  }
  // Reads back the 379893 written by the last row.
  EXPECT_EQ(GetNetFrameworkRelease(kVersion, false), 379893);
  // A Release of 1 does not matter to the path getters. Given the 64-bit folder, they return the
  // Framework folder beside it for 32 bits and the folder itself for 64 bits.
  Full(dir / L"Framework64\\v4.0.30319\\", 1);
  EXPECT_EQ(GetNetFrameworkFullPath(kVersion, false), dir / L"Framework\\v4.0.30319\\");
  EXPECT_EQ(GetNetFrameworkFullPath(kVersion, true), dir / L"Framework64\\v4.0.30319\\");
}

// With no key at all, the getters return an empty path and 0 and the checks fail. With the message
// flag false, no box appears.
TEST_F(NetFramework, ClientProfileAndMissingKeys) {
  Recorder r(mdlMsgBox::mbOK);
  EXPECT_EQ(GetNetFrameworkClientPath(kVersion, false), L"");
  EXPECT_EQ(GetNetFrameworkRelease(kVersion, false), 0);
  EXPECT_FALSE(IsNetFrameworkClientInstalled(kVersion, false));
  EXPECT_FALSE(CheckNetFrameworkClient(kVersion, false, false, L"", false, L""));
  EXPECT_TRUE(r.Boxes.empty());
  tavtest::MakeDirs(dir / L"Framework\\v4.0.30319");
  // The Client path names the 64-bit folder, which was never made. Only its 32-bit sibling exists,
  // so the 32-bit check passes and the 64-bit check fails.
  Client(dir / L"Framework64\\v4.0.30319");
  EXPECT_TRUE(CheckNetFrameworkClient(kVersion, false, true, L"", false, L""));
  EXPECT_FALSE(CheckNetFrameworkClient(kVersion, true, false, L"", false, L""));
  EXPECT_TRUE(r.Boxes.empty());
  // The four entries of the setup and backup programs look at nothing.
  for (const rt::Variant& v :
       {CheckNetFrameworkForSetupClient(L"", false, true, L""), CheckNetFrameworkForSetupFull(L"", true, true, L""),
        CheckNetFrameworkForBackupClient(L"", false, true), CheckNetFrameworkForBackupFull(L"", true, true)})
    EXPECT_TRUE(v == rt::Variant(true));
  // None of the four entries showed a box, whatever flags they were given.
  EXPECT_TRUE(r.Boxes.empty());
}

TEST_F(NetFramework, MessagesWordForWord) {
  const std::wstring required32 =
      L"необходимо, чтобы на компьютере был установлен пакет \r\nNET Framework 4.5.2 Profile (32 bit).";
  EXPECT_EQ(GetNetFrameworkRequiredText(false), required32);
  EXPECT_EQ(GetNetFrameworkRequiredText(true),
            L"необходимо, чтобы на компьютере был установлен пакет \r\nNET Framework 4.5.2 Profile (64 bit).");
  const std::wstring steps =
      L"\r\n\r\nДействовать нужно так:\r\n- закрыть программу;\r\n- установить NET Framework";
  // A single letter stands for any message; the steps are appended to it.
  std::wstring message = L"М";
  AddNetFrameworkInstructions(message, L"");
  EXPECT_EQ(message, L"М" + steps + L".");
  message = L"М";
  // A program name turns the closing period into a semicolon and adds a third step that names the
  // program and the button.
  AddNetFrameworkInstructions(message, L"КЕЛ-Декларант");
  EXPECT_EQ(message, L"М" + steps + L";\r\n- запустить установку КЕЛ-Декларант, нажать кнопку \"Станция\".");

  // SetUp removed every key, so all three checks fail and each shows one box.
  Recorder r(mdlMsgBox::mbOK);
  EXPECT_FALSE(CheckNetFrameworkClient(kVersion, false, true, L"", false, L""));
  EXPECT_FALSE(CheckNetFrameworkFull(kVersion, false, true, L"Для работы", true, L"Прог"));
  EXPECT_FALSE(CheckNetFramework452(kVersion, false, true, L"\"Таможня\""));
  ASSERT_EQ(r.Boxes.size(), 3u);
  EXPECT_EQ(r.Boxes[0].sMainInfo, L" " + required32);  // an empty prefix leaves its blank
  // The fifth argument true, with a program name, appends the steps. The client check above passed
  // false and got only the required text.
  EXPECT_EQ(r.Boxes[1].sMainInfo,
            L"Для работы " + required32 + steps + L";\r\n- запустить установку Прог, нажать кнопку \"Станция\".");
  // The 4.5.2 check uses its own text, with the name inserted exactly as given, quotes included.
  EXPECT_EQ(r.Boxes[2].sMainInfo,
            L"Для работы с программой \"Таможня\" на компьютере должен быть\r\n"
            L"установлен пакет Microsoft .NET Framework версии 4.5.2.\r\n"
            L"При его отсутствии запуск программы невозможен.\r\n"
            L"Пожалуйста, установите данный модуль самостоятельно или\r\n"
            L"сообщите эту информацию вашему системному администратору.");
  // Every box carries the same settings whichever check showed it. Its text holds no link; the
  // link is offered only through the add-info button caption.
  for (const auto& call : r.Boxes) {
    EXPECT_EQ(call.iStyle, 64);
    EXPECT_TRUE(call.bShowAddInfo);
    EXPECT_EQ(call.sAddInfoCaption, L"Ссылка для загрузки NET Framework");
    EXPECT_EQ(call.sAddInfo, L"");
    EXPECT_EQ(call.mbAddInfoModalResult, 6);
    EXPECT_FALSE(call.bCheckBoxVisible);
    EXPECT_EQ(call.sDlgCaption, L"");
    EXPECT_FALSE(call.bAutoHide);
    EXPECT_EQ(call.lAutoHideSeconds, 60);
    EXPECT_EQ(call.sAddInfo2Caption, L"");
  }
}

TEST_F(NetFramework, TheLinkButtonOpensTheDownloadPage) {
  // Answering mbYes makes the message open the download page through the hooked shell call exactly
  // once.
  Recorder r(mdlMsgBox::mbYes);
  ShowNetFrameworkMessage(L"Нет пакета");
  ASSERT_EQ(r.Shell.size(), 1u);
  EXPECT_EQ(r.Verbs[0], "open");
  // The page goes to the shell quoted and converted to ANSI, with the program's own folder as the
  // working folder.
  EXPECT_EQ(r.Files[0], rt::ToAnsi(L"\"" + std::wstring(kDownloadPage) + L"\""));
  EXPECT_EQ(r.Dirs[0], rt::ToAnsi(rt::AppPath()));
  EXPECT_EQ(r.Shell[0].fMask, 1036u);
  EXPECT_EQ(r.Shell[0].nShow, SW_SHOWNORMAL);
  EXPECT_EQ(r.Shell[0].hwnd, nullptr);
  // Only the first eight characters of the page are compared.
  EXPECT_EQ(std::string(kDownloadPage, kDownloadPage + 8), "https://");
}

TEST_F(NetFramework, TheRealBoxAnsweredWithItsLinkButton) {
  // The own box on the screen; the shell call still only recorded.
  std::vector<std::string> opened;
  // Only the shell call is hooked here; the message box is real.
  rt::ScopedHook<mdlAPIUtils::detail::ShellExecuteFn> shell(
      mdlAPIUtils::detail::ShellExecuteHook(), [&](SHELLEXECUTEINFOA& info) {
        opened.push_back(info.lpFile);
        info.hInstApp = reinterpret_cast<HINSTANCE>(42);
        return TRUE;
      });
  msgboxtest::Script script;
  std::vector<std::wstring> buttons;
  // When the box appears, the script first records its visible buttons, then presses the link
  // button by its caption.
  script.Shown()
      .Do([&](HWND box) { buttons = msgboxtest::VisibleButtons(box); })
      .Do([](HWND box) { msgboxtest::Press(box, L"Ссылка для загрузки NET Framework"); });
  // The check runs inside Run so that the script can drive the box it shows. With the keys deleted
  // and the message flag true, the box is certain to appear.
  script.Run([&] { return CheckNetFramework452(kVersion, false, true, L"Таможня"); });
  EXPECT_EQ(buttons.size(), 2u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], rt::ToAnsi(L"\"" + std::wstring(kDownloadPage) + L"\""));
}
