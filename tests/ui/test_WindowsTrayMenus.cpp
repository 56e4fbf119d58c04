// Windows of another process found, raised and closed; flashing, topmost,
// the task bar, rectangles in twips, icons and upper-case boxes; pop-up
// menus answered from another thread; icons in the notification area.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/Frame.h"
#include "forms/Menu.h"
#include "forms/TextBox.h"
#include "lib/mdlAPIUtils.h"
#include "rt/Hook.h"
#include "rt/Text.h"
#include "support/SentDuringWait.h"
#include "support/TestSupport.h"
#include "ui/mdlAPIUtils_Forms.h"

using formstest::PumpFor;
using formstest::PumpUntil;
using namespace mdlAPIUtils;

namespace {

// Class the helper executable registers for its windows; passed on its command line and used by
// the lookups below to tell its windows from those of other programs.
constexpr char kHelperClass[] = "TavTestTopWnd";

// The helper process with its windows, ended when the test is done.
class TopWindows {
 public:
  // hang: the helper takes no messages for its first 30 s.
  explicit TopWindows(const std::vector<std::wstring>& captions, bool hang = false) {
    // The command line holds the quoted helper path from the test executable's folder, the class
    // name, an optional --hang and each caption quoted, all converted to the ANSI code page.
    std::string cmd(1, '"');
    cmd += rt::ToAnsi(tavtest::ExeDir());
    cmd += "TopWindows.exe\" ";
    cmd += kHelperClass;
    if (hang) cmd += " --hang";
    for (const auto& caption : captions) cmd += " \"" + rt::ToAnsi(caption) + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    // On failure pi_ stays zeroed, so the destructor does nothing and Ended returns false.
    if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) return;
    // Waits up to 10 s until one helper window exists per caption; a timeout is not reported here,
    // so the tests' own counts catch it.
    PumpUntil(10000, [&] { return Count() == static_cast<int>(captions.size()); });
  }
  ~TopWindows() {
    if (!pi_.hProcess) return;
    // A helper that already ended after its last window closed is only released, not terminated.
    if (::WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(pi_.hProcess, 1);
    ::CloseHandle(pi_.hProcess);
    ::CloseHandle(pi_.hThread);
  }
  // Counts the helper's windows by class alone, with an empty caption and mode 0.
  static int Count() {
    std::vector<HWND> found;
    return FindWindows(L"", rt::FromAnsi(kHelperClass), 0, found);
  }
  // True only when the process was started and ends within ms milliseconds.
  bool Ended(DWORD ms) const { return pi_.hProcess && ::WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0; }

 private:
  PROCESS_INFORMATION pi_{};
};

// A set makes the comparison ignore order and duplicates.
std::set<std::wstring> Captions(const std::vector<HWND>& windows) {
  std::set<std::wstring> captions;
  for (HWND hwnd : windows) captions.insert(GetWindowCaption(hwnd));
  return captions;
}

// A form that writes down what reaches its window.
class WatchedForm : public forms::Form {
 public:
  explicit WatchedForm(std::string name = "WatchedForm") : Form(std::move(name), {1200, 1200, 5400, 3600}) {
    SetCaption(L"Наблюдаемая форма");
    pct.SetBorderStyle(0);
  }
  // Each WM_NCACTIVATE is counted, which lets the flash tests count caption changes.
  int NcActivates = 0;
  // The lParam of each tray callback; its low word names the mouse message the icon received.
  std::vector<LPARAM> TrayMessages;
  forms::Button cmd{*this, "cmd", {120, 120, 1200, 375}};
  forms::TextBox txt{*this, "txt", {120, 600, 2000, 315}};
  forms::PictureBox pct{*this, "pct", {120, 1000, 3000, 1200}};
  // txtInside and txtInFrame sit inside containers, so walks over the form's controls must descend
  // into the picture box and the frame.
  forms::TextBox txtInside{*this, "txtInside", {60, 60, 2000, 315}, &pct};
  forms::Frame fra{*this, "fra", {3300, 120, 1900, 900}};
  forms::TextBox txtInFrame{*this, "txtInFrame", {60, 300, 1600, 315}, &fra};
  // mnuPopup is a top-level menu with mnuOpen and mnuDelete beneath it.
  forms::MenuItem mnuPopup{*this, "mnuPopup", L"Действия"};
  forms::MenuItem mnuOpen{*this, "mnuOpen", L"Открыть", &mnuPopup};
  forms::MenuItem mnuDelete{*this, "mnuDelete", L"Удалить", &mnuPopup};

 protected:
  // Records first, then passes every message on, so the form's own handling is unchanged.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NCACTIVATE) ++NcActivates;
    if (msg == kTrayCallbackMessage) TrayMessages.push_back(lParam);
    return Form::HandleMessage(msg, wParam, lParam);
  }
};

}  // namespace

TEST(WindowsTrayMenus, WindowsAreFoundByCaptionInEveryModeAndByClass) {
  const std::vector<std::wstring> captions = {L"Отчёт за май 2024", L"Отчёт за июнь", L"Сводка: отчёт", L"Прочее"};
  TopWindows helper(captions);
  ASSERT_EQ(TopWindows::Count(), 4);
  struct Case { const wchar_t* caption; const wchar_t* cls; int32_t mode; std::set<std::wstring> found; } cases[] = {
      {L"прочее", L"", 0, {L"Прочее"}},
      {L"ПРОЧ", L"", 0, {}},
      {L"отчёт", L"", 1, {L"Отчёт за май 2024", L"Отчёт за июнь"}},
      {L"ОТЧЁТ ЗА [М]", L"", 1, {L"Отчёт за май 2024"}},
      {L"отчёт за ???", L"", 1, {L"Отчёт за май 2024", L"Отчёт за июнь"}},
      {L"ОТЧЁТ", L"", 2, {L"Сводка: отчёт"}},
      {L" 202#", L"", 2, {L"Отчёт за май 2024"}},
      {L"отчёт", L"Nonexistent", 3, {L"Отчёт за май 2024", L"Отчёт за июнь", L"Сводка: отчёт"}},
      {L"отчёт", L"", 4, {}},
      {L"", L"tavtesttopwnd", 0, {captions.begin(), captions.end()}},
      {L"", L"tavtest", 1, {captions.begin(), captions.end()}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.caption) + " mode " + std::to_string(c.mode));
    // The bogus entry shows that FindWindows clears the vector instead of appending to it.
    std::vector<HWND> found{reinterpret_cast<HWND>(1)};
    std::set<std::wstring> got;
    // The comma operator runs the search, then iterates the filled vector; only the helper's
    // windows are kept, so other programs' windows cannot disturb the expected set.
    for (HWND hwnd : (FindWindows(c.caption, c.cls, c.mode, found), found))
      if (GetWindowClassName(hwnd) == rt::FromAnsi(kHelperClass)) got.insert(GetWindowCaption(hwnd));
    EXPECT_EQ(got, c.found);
    // The return value must equal the number of handles stored.
    EXPECT_EQ(FindWindows(c.caption, c.cls, c.mode, found), static_cast<int32_t>(found.size()));
  }
  // In mode 1 "сводка" begins only the third caption.
  EXPECT_EQ(GetWindowCaption(FindWindowHandle(L"сводка", L"", 1)), L"Сводка: отчёт");
  EXPECT_EQ(FindWindowHandle(L"нет такого окна", L"", 3), nullptr);

  // Raising by name and by handle.
  HWND june = FindWindowHandle(L"Отчёт за июнь", L"", 0);
  HWND other = FindWindowHandle(L"Прочее", L"", 0);
  // Class first, then caption; after a pump the named window must head the Z order.
  BringWindowToTopByName(rt::FromAnsi(kHelperClass), L"Отчёт за июнь");
  PumpFor(100);
  EXPECT_EQ(::GetTopWindow(nullptr), june);
  ::ShowWindow(other, SW_MINIMIZE);
  // The minimised window must be restored as well as raised.
  ShowAndBringToTop(other, SW_RESTORE);
  PumpFor(100);
  EXPECT_FALSE(::IsIconic(other));
  EXPECT_EQ(::GetTopWindow(nullptr), other);

  // Neither a caption nor a class name: no window, nothing closed. A name
  // the code page cannot carry, or one cut at a NUL, raises no other window.
  for (int32_t mode = 0; mode <= 3; ++mode) {
    SCOPED_TRACE(mode);
    std::vector<HWND> found{reinterpret_cast<HWND>(1)};
    // Both names empty: every mode finds nothing and still clears the bogus entry.
    EXPECT_EQ(FindWindows(L"", L"", mode, found), 0);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(FindWindowHandle(L"", L"", mode), nullptr);
    CloseWindows(L"", L"", mode);
    PumpFor(50);
    // All four helper windows must survive the empty close.
    EXPECT_EQ(TopWindows::Count(), 4);
  }
  BringWindowToTopByName(L"TavTestT\u00f6pWnd", L"Отчёт за июнь");
  // The length 15 keeps the embedded NUL and the trailing x: 13 characters of the caption, then
  // NUL, then x.
  BringWindowToTopByName(rt::FromAnsi(kHelperClass), std::wstring(L"Отчёт за июнь\0x", 15));
  PumpFor(100);
  // other, raised last, must still be on top, so neither call raised the June window.
  EXPECT_EQ(::GetTopWindow(nullptr), other);

  // Closing: every match gets WM_CLOSE; the helper ends with its last window.
  CloseWindows(L"ОТЧЁТ", L"", 3);
  EXPECT_EQ(Captions(std::vector<HWND>{other}), (std::set<std::wstring>{L"Прочее"}));
  // Mode 3 matched the three report captions regardless of case, leaving one window.
  EXPECT_EQ(TopWindows::Count(), 1);
  CloseWindows(L"", rt::FromAnsi(kHelperClass), 0);
  // Closing the last window by class ends the helper, which Ended waits up to 5 s for.
  EXPECT_TRUE(helper.Ended(5000));
}

TEST(WindowsTrayMenus, ClosingDoesNotWaitForAProgramThatDoesNotAnswer) {
  // A window of a program that takes no messages for half a minute, and one
  // of ours that answers.
  TopWindows hung({L"Не отвечает: отчёт"}, true);
  ASSERT_EQ(TopWindows::Count(), 1);
  WatchedForm form;
  // Ends like the hung window's caption, so one mode 2 call matches both.
  form.SetCaption(L"Отвечает: отчёт");
  form.Show();
  PumpFor(50);

  const DWORD start = ::GetTickCount();
  CloseWindows(L"отчёт", L"", 2);
  const DWORD waited = ::GetTickCount() - start;
  // 10 s lies well below the helper's 30 s of silence, so a close that waited on the hung window
  // fails here.
  EXPECT_LT(waited, 10000u) << "the caller was held by the program that does not answer";
  EXPECT_FALSE(form.IsLoaded()) << "the window that answers is closed";
}

TEST(WindowsTrayMenus, FlashingIsCountedAndSurvivesHandlers) {
  WatchedForm form;
  form.Show();
  PumpFor(50);
  // Reset after Show so only the next call's caption changes are counted.
  form.NcActivates = 0;
  FlashWindowTimes(form.hWnd(), 25, 0, false);
  EXPECT_EQ(form.NcActivates, 11) << "at most 10 flashes, and the caption put back";

  const DWORD start = ::GetTickCount();
  // 2 flashes asked at 5000 ms, capped at 1000 ms each, take about 2 s, under the 3 s limit.
  FlashWindowTimes(form.hWnd(), 2, 5000, false);
  EXPECT_LT(::GetTickCount() - start, 3000u) << "at most 1000 ms a flash";

  // A click during the flashing: its handler runs between the flashes, and
  // its own call to flash returns at once instead of nesting.
  std::vector<std::string> events;
  form.cmd.Click = [&] {
    events.push_back("click");
    FlashWindowTimes(form.hWnd(), 10, 200, true);
    events.push_back("handler done");
  };
  form.NcActivates = 0;
  ::PostMessageA(form.cmd.hWnd(), BM_CLICK, 0, 0);
  // The posted click waits in the queue; with event handling on, this 3-flash loop dispatches it
  // between flashes.
  FlashWindowTimes(form.hWnd(), 3, 50, true);
  events.push_back("flashing done");
  EXPECT_EQ(events, (std::vector<std::string>{"click", "handler done", "flashing done"}));
  // 4 is 3 flashes plus restoring the caption; the nested call added none, as it returned at once.
  EXPECT_EQ(form.NcActivates, 4);

  // A click that unloads the form ends the flashing.
  form.cmd.Click = [&] { form.Unload(); };
  ::PostMessageA(form.cmd.hWnd(), BM_CLICK, 0, 0);
  // The handler destroys the window mid-loop; the call must still return and leave the form
  // unloaded.
  FlashWindowTimes(form.hWnd(), 5, 50, true);
  EXPECT_FALSE(form.IsLoaded());
}

TEST(WindowsTrayMenus, FlashingAnswersWhatOtherThreadsSendToTheCallersWindows) {
  WatchedForm form;
  form.Show();
  PumpFor(50);
  for (const bool bDoEvents : {false, true}) {
    SCOPED_TRACE(bDoEvents);
    // The sender's 100 ms falls inside roughly 800 ms of flashing; the check passes only if the
    // caller's waits answered it, with and without event handling.
    tavtest::SentDuringWait sent(form.hWnd(), 100);
    FlashWindowTimes(form.hWnd(), 2, 400, bDoEvents);
    EXPECT_TRUE(sent.AnsweredBefore(tavtest::SentDuringWait::Clock::now()));
  }
}

TEST(WindowsTrayMenus, TopmostOwnersRectanglesAndCursor) {
  WatchedForm owner("Owner"), form;
  owner.Show();
  // form is owned by owner yet stays top-level, which the root checks below rely on.
  form.Show(forms::ShowMode::Modeless, owner.hWnd());
  PumpFor(50);
  WatchedForm alone("Alone");
  alone.Show();
  PumpFor(50);
  EXPECT_FALSE(::GetWindowLongA(alone.hWnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetTopMost(alone.hWnd(), true);
  // SetTopMost must switch WS_EX_TOPMOST on and off again.
  EXPECT_TRUE(::GetWindowLongA(alone.hWnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  SetTopMost(alone.hWnd(), false);
  EXPECT_FALSE(::GetWindowLongA(alone.hWnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);

  // GetParent leads from a control through its containers to its form; an
  // overlapped form's owner is no parent.
  EXPECT_EQ(GetRootOwnerHWND(form.txtInside.hWnd()), form.hWnd());
  // A top-level window is its own root.
  EXPECT_EQ(GetRootOwnerHWND(owner.hWnd()), owner.hWnd());
  EXPECT_EQ(GetRootOwnerFormByHWND(form.txt.hWnd()), &form);
  // The desktop belongs to no loaded form, so no form is returned.
  EXPECT_EQ(GetRootOwnerFormByHWND(::GetDesktopWindow()), nullptr);

  RECT client{};
  ::GetClientRect(form.hWnd(), &client);
  RECT px = GetClientArea(form.hWnd(), false);
  // In pixels the result equals GetClientRect exactly.
  EXPECT_TRUE(::EqualRect(&px, &client));
  RECT twips = GetClientArea(form.hWnd(), true);
  // Only right and bottom are checked, as a client rectangle starts at 0,0.
  EXPECT_EQ(twips.right, forms::TwipsX(client.right));
  EXPECT_EQ(twips.bottom, forms::TwipsY(client.bottom));
  // A handle that is no window gives an empty rectangle.
  RECT none = GetClientArea(reinterpret_cast<HWND>(0x1234), true);
  EXPECT_TRUE(::IsRectEmpty(&none));

  POINT origin{0, 0};
  ::ClientToScreen(form.hWnd(), &origin);
  ASSERT_TRUE(::SetCursorPos(origin.x + 10, origin.y + 20));
  POINT at = GetCursorPosInClient(form.hWnd());
  // 10 and 20 pixels from the client origin come back scaled by the twips-per-pixel factors and
  // rounded.
  EXPECT_EQ(at.x, std::lround(10 * forms::TwipsPerPixelX()));
  EXPECT_EQ(at.y, std::lround(20 * forms::TwipsPerPixelY()));
}

TEST(WindowsTrayMenus, TaskbarAndDisplayScaling) {
  // Wine without a desktop task bar: Shell_TrayWnd exists (Wine's explorer
  // makes it for the notification icons) with an empty rectangle.
  RECT real = GetTaskbarRect(false);
  // Without a hook the rectangle is the real Shell_TrayWnd's, or empty when there is none.
  if (HWND taskbar = ::FindWindowA("shell_traywnd", nullptr)) {
    RECT r{};
    ::GetWindowRect(taskbar, &r);
    EXPECT_TRUE(::EqualRect(&real, &r));
  } else {
    EXPECT_TRUE(::IsRectEmpty(&real));
  }
  // An empty task bar rectangle counts as the bottom edge.
  EXPECT_EQ(GetTaskbarEdge(GetTaskbarRect(true)), ::IsRectEmpty(&real) ? L"B" : GetTaskbarEdge(GetTaskbarRect(true)));

  {
    // The hook reports a 40-pixel bar at the bottom of a 1920x1080 screen; it only takes effect
    // when a Shell_TrayWnd exists, hence the guard.
    rt::ScopedHook<detail::TaskbarRectHook> bottom(detail::TaskbarRect(), [](HWND, RECT& r) {
      r = {0, 1040, 1920, 1080};
      return true;
    });
    if (::FindWindowA("shell_traywnd", nullptr)) {
      RECT px = GetTaskbarRect(false), tw = GetTaskbarRect(true);
      EXPECT_EQ(px.top, 1040);
      EXPECT_EQ(tw.top, forms::TwipsY(1040));
      EXPECT_EQ(GetTaskbarEdge(tw), L"B");
    }
  }
  // The edges at 15 twips a pixel, on a screen of the height of this one.
  const int h = forms::TwipsY(::GetSystemMetrics(SM_CYSCREEN));
  // The bottom bar gives B, a full-height bar 900 twips wide at the left L, a 600-twip bar at the
  // top T, one at the right R, and the empty rectangle B; a left bar one twip short of the screen
  // height gives T, so only a full-height bar counts as L.
  struct Case { RECT r; const wchar_t* edge; } cases[] = {
      {{0, h - 600, 28800, h}, L"B"}, {{0, 0, 900, h}, L"L"}, {{0, 0, 28800, 600}, L"T"},
      {{27900, 0, 28800, h}, L"R"},   {{0, 0, 0, 0}, L"B"},   {{0, 0, 900, h - 1}, L"T"}};
  for (const Case& c : cases) EXPECT_EQ(GetTaskbarEdge(c.r), c.edge);

  EXPECT_EQ(GetScreenScalePercent(), 100) << "Wine: DESKTOPVERTRES equals VERTRES";
  // Percent is desktop over vertical resolution: 1350/1080 gives 125, 1620/1080 gives 150, equal
  // values 100; a vertical resolution of 0 gives 0 instead of a division.
  struct Scale { int desktop, vert; int16_t percent; } scales[] = {{1350, 1080, 125}, {1620, 1080, 150}, {1080, 1080, 100}, {1, 0, 0}};
  for (const Scale& s : scales) {
    // Each pass installs a hook feeding these two resolutions, removed at the end of the
    // iteration.
    rt::ScopedHook<detail::ScreenResolutionHook> hook(detail::ScreenResolution(), [s](int& d, int& v) {
      d = s.desktop, v = s.vert;
      return true;
    });
    EXPECT_EQ(GetScreenScalePercent(), s.percent) << s.desktop << "/" << s.vert;
  }
}

TEST(WindowsTrayMenus, IconsAndUpperCaseBoxes) {
  WatchedForm owner("Owner"), form;
  owner.Show();
  form.Show(forms::ShowMode::Modeless, owner.hWnd());
  // With true, both the form and its owner must end up with big and small icons.
  SetWindowIcons(form.hWnd(), L"ILI_Calculator", true);
  for (HWND hwnd : {form.hWnd(), owner.hWnd()}) {
    EXPECT_NE(::SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(::SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  }

  // A name the code page cannot carry, or one cut at a NUL, would load the
  // icon of another name: it loads none.
  for (const std::wstring& name : {std::wstring(L"ILI_Calculat\u00f6r"), std::wstring(L"ILI_Calculator\0x", 16)}) {
    SetWindowIcons(form.hWnd(), name, false);
    // With false the owner is left alone: the form loses its big icon while the owner keeps its
    // own.
    EXPECT_EQ(::SendMessageA(form.hWnd(), WM_GETICON, ICON_BIG, 0), 0) << tavtest::Utf8(name);
    EXPECT_NE(::SendMessageA(owner.hWnd(), WM_GETICON, ICON_BIG, 0), 0);
  }

  // Applies to every text box of the form, including those inside the picture box and the frame.
  SetEditUpperCase(form.hWnd(), true);
  for (forms::TextBox* box : {&form.txt, &form.txtInside, &form.txtInFrame}) {
    EXPECT_TRUE(::GetWindowLongA(box->hWnd(), GWL_STYLE) & ES_UPPERCASE) << box->Name();
    box->SetText(L"");
    ::SendMessageA(box->hWnd(), WM_CHAR, 'a', 0);
    ::SendMessageA(box->hWnd(), WM_CHAR, static_cast<unsigned char>(rt::AnsiCode(L'я')), 0);
    // The letter я is sent as its ANSI code, as an ANSI window receives it, and must come back as
    // Я.
    EXPECT_EQ(box->Text(), L"AЯ") << box->Name();
  }
  SetEditUpperCase(form.hWnd(), false);
  form.txt.SetText(L"");
  ::SendMessageA(form.txt.hWnd(), WM_CHAR, 'a', 0);
  // Turned off, lower case passes through again.
  EXPECT_EQ(form.txt.Text(), L"a");
}

TEST(WindowsTrayMenus, PopupMenuAnsweredFromAnotherThread) {
  WatchedForm form;
  form.Show();
  PumpFor(50);
  std::vector<std::string> chosen;
  form.mnuOpen.Click = [&] { chosen.push_back("open"); };
  form.mnuDelete.Click = [&] { chosen.push_back("delete"); };
  // Only the menu with items beneath it has a pop-up handle; an item has none.
  ASSERT_NE(GetMenuHandle(form.mnuPopup), nullptr);
  EXPECT_EQ(GetMenuHandle(form.mnuOpen), nullptr);
  // Auto-dismiss succeeds only for a menu that has a handle.
  EXPECT_TRUE(SetMenuAutoDismiss(form.mnuPopup));
  EXPECT_FALSE(SetMenuAutoDismiss(form.mnuOpen));

  std::atomic<bool> seen{false};
  // Polls up to 5 s (500 x 10 ms) for the menu window class #32768, then presses Down, Down, Enter
  // with pauses: the first Down highlights Открыть, the second Удалить, so Enter picks delete.
  std::thread answer([&] {
    HWND menu = nullptr;
    for (int i = 0; i < 500 && !menu; ++i, ::Sleep(10)) menu = ::FindWindowA("#32768", nullptr);
    if (!menu) return;
    seen = true;
    for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
      ::PostMessageA(menu, WM_KEYDOWN, key, 0);
      ::Sleep(30);
    }
  });
  ::SetForegroundWindow(form.hWnd());
  // ShowPopupMenu blocks in the menu loop until the thread's Enter ends it.
  EXPECT_TRUE(ShowPopupMenu(form.mnuPopup));
  answer.join();
  // Pumping first lets a command still queued after the menu closed reach its Click.
  PumpFor(100);
  EXPECT_TRUE(seen);
  EXPECT_EQ(chosen, (std::vector<std::string>{"delete"}));
}

namespace {
// Wine's explorer keeps notification icons in its stand-alone tray window,
// one child window per icon.
std::vector<HWND> TrayIconWindows() {
  std::vector<HWND> icons;
  HWND tray = ::FindWindowA("__winex11_standalone_tray", nullptr);
  for (HWND child = tray ? ::GetWindow(tray, GW_CHILD) : nullptr; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    char cls[64] = {};
    ::GetClassNameA(child, cls, sizeof cls);
    // Only children of the icon class count; other children of the tray are skipped.
    if (std::string(cls) == "__winex11_tray_icon") icons.push_back(child);
  }
  return icons;
}
}  // namespace

TEST(WindowsTrayMenus, NotificationIconReachesItsForm) {
  // Icons already present are counted so the test works beside icons of other programs.
  const size_t before = TrayIconWindows().size();
  WatchedForm form;
  form.Show();
  HICON icon = ::LoadIconA(nullptr, IDI_INFORMATION);
  ASSERT_TRUE(TrayIconAdd(form, 7, icon, L"Подсказка значка"));
  PumpUntil(3000, [&] { return TrayIconWindows().size() > before; });
  std::vector<HWND> icons = TrayIconWindows();
  ASSERT_EQ(icons.size(), before + 1) << "Wine's tray shows the icon";
  // The newest child is taken as this form's icon.
  HWND mine = icons.back();
  // A tip longer than 200 characters must still be accepted.
  EXPECT_TRUE(TrayIconSetTip(form, 7, L"Новая подсказка " + std::wstring(200, L'д')));
  EXPECT_TRUE(TrayIconSetIcon(form, 7, ::LoadIconA(nullptr, IDI_WARNING)));
  EXPECT_TRUE(TrayIconBalloon(form, 7, L"Заголовок", L"Текст сообщения", GetNotifyIconInfoFlag(48)));
  // Id 8 was never added, so the change fails.
  EXPECT_FALSE(TrayIconSetTip(form, 8, L"нет такого значка"));

  ::PostMessageA(mine, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  ::PostMessageA(mine, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  PumpUntil(3000, [&] { return form.TrayMessages.size() >= 2; });
  ASSERT_GE(form.TrayMessages.size(), 2u);
  // The low word of the callback lParam names the mouse message, in the order the clicks were
  // posted.
  EXPECT_EQ(LOWORD(form.TrayMessages[0]), WM_LBUTTONDOWN);
  EXPECT_EQ(LOWORD(form.TrayMessages[1]), WM_LBUTTONUP);

  EXPECT_TRUE(TrayIconDelete(form, 7));
  PumpUntil(3000, [&] { return TrayIconWindows().size() == before; });
  EXPECT_EQ(TrayIconWindows().size(), before);

  // An icon whose form unloads goes with it: deleted when the window is
  // destroyed (Wine's tray would drop it by itself within half a second).
  ASSERT_TRUE(TrayIconAdd(form, 9, icon, L"Уходит с формой"));
  PumpUntil(3000, [&] { return TrayIconWindows().size() > before; });
  EXPECT_EQ(TrayIconWindows().size(), before + 1);
  const HWND owner = form.hWnd();
  std::vector<std::pair<HWND, UINT>> deleted;
  // Records each NIM_DELETE with its window and id during the unload below.
  rt::ScopedHook<detail::NotifyIconHook> seen(detail::NotifyIcon(), [&](DWORD message, HWND hwnd, UINT id) {
    if (message == NIM_DELETE) deleted.push_back({hwnd, id});
  });
  form.Unload();
  // Exactly one delete, for id 9 on the form's former window; id 7, already deleted, is not
  // deleted again.
  EXPECT_EQ(deleted, (std::vector<std::pair<HWND, UINT>>{{owner, 9u}}));
  PumpUntil(3000, [&] { return TrayIconWindows().size() == before; });
  EXPECT_EQ(TrayIconWindows().size(), before);

  // Style to flag: 64 gives 1, 48 gives 2, 16 gives 3, while 32 and 0 give 1; 4 + 48 still gives
  // 2, so the added 4 does not change the mapping.
  struct Flag { int32_t style, flag; } flags[] = {{64, 1}, {48, 2}, {16, 3}, {32, 1}, {0, 1}, {4 + 48, 2}};
  for (const Flag& f : flags) EXPECT_EQ(GetNotifyIconInfoFlag(f.style), f.flag) << f.style;
}
