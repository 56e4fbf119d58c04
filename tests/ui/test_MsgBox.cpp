// The system's own message box on a real screen: its answers, the close
// guard, default button and focus, the check box, the details box, the
// automatic close and the layout figures; the plain path through the
// platform's box; screenshots of the main variants.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "MsgBoxDriver.h"
#include "forms/Window.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/MousePointer.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"
#include "rt/WindowText.h"
#include "support/TestSupport.h"

using namespace msgboxtest;
using formstest::Tpp;

namespace {

const std::wstring kOK = L"ОК", kCancel = L"Отмена", kAbort = L"С&топ", kRetry = L"По&втор",
                   kIgnore = L"&Пропустить", kYes = L"&Да", kNo = L"&Нет";
const std::wstring kCheckBox = L"Не показывать это предупреждение в дальнейшем";


int ClientWidthTwips(HWND box) {
  RECT r;
  ::GetClientRect(box, &r);
  return forms::TwipsX(r.right);
}

// The first top-level window of class "#32770" (the platform's box) owned by
// owner (any owner when nullptr).
HWND FindPlatformBox(HWND owner) {
  for (HWND w = ::FindWindowA("#32770", nullptr); w; w = ::FindWindowExA(nullptr, w, "#32770", nullptr))
    if (::IsWindowVisible(w) && (!owner || ::GetWindow(w, GW_OWNER) == owner)) return w;
  return nullptr;
}

// The picture box with the icon: the picture box inside the other one.
HWND IconBox(HWND box) {
  HWND found = nullptr;
  ::EnumChildWindows(
      box,
      [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
        char cls[64];
        ::GetClassNameA(hwnd, cls, sizeof cls);
        if (lstrcmpA(cls, "TavForms.PictureBox") == 0 && ::GetParent(hwnd) != ::GetAncestor(hwnd, GA_ROOT)) {
          *reinterpret_cast<HWND*>(lp) = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// How many of the icon's pixels on the screen equal the system icon drawn on
// the window colour (of 32 x 32).
int MatchingIconPixels(HWND iconBox, LPCSTR systemIcon) {
  HDC screen = ::GetDC(iconBox);
  HDC ref = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = ::SelectObject(ref, bitmap);
  RECT all{0, 0, 32, 32};
  ::FillRect(ref, &all, ::GetSysColorBrush(COLOR_WINDOW));
  ::DrawIconEx(ref, 0, 0, ::LoadIconA(nullptr, systemIcon), 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
  int same = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) same += ::GetPixel(screen, x, y) == ::GetPixel(ref, x, y);
  ::SelectObject(ref, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(ref);
  ::ReleaseDC(iconBox, screen);
  return same;
}

// The control's client area as the screen shows it, 32-bit pixels, top row first.
std::vector<COLORREF> ClientPixelsOf(HWND control, SIZE& size) {
  RECT r;
  ::GetClientRect(control, &r);
  size = {r.right, r.bottom};
  std::vector<COLORREF> pixels(static_cast<size_t>(size.cx) * size.cy);
  HDC dc = ::GetDC(control);
  HDC mem = ::CreateCompatibleDC(dc);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = size.cx;
  bi.bmiHeader.biHeight = -size.cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, dib);
  ::BitBlt(mem, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY);
  ::GdiFlush();
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t bgrx = static_cast<const uint32_t*>(bits)[i];
    pixels[i] = RGB((bgrx >> 16) & 0xFF, (bgrx >> 8) & 0xFF, bgrx & 0xFF);
  }
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  ::ReleaseDC(control, dc);
  return pixels;
}

int Lightness(COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; }

// The rightmost column of the control that holds a pixel unlike its ground
// (the pixel at its right edge, halfway down); -1 when there is none.
int RightmostInk(HWND control) {
  SIZE size;
  const std::vector<COLORREF> pixels = ClientPixelsOf(control, size);
  if (size.cx < 2 || size.cy < 1) return -1;
  const COLORREF ground = pixels[static_cast<size_t>(size.cy / 2) * size.cx + size.cx - 1];
  int rightmost = -1;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x)
      if (std::abs(Lightness(pixels[static_cast<size_t>(y) * size.cx + x]) - Lightness(ground)) > 40)
        rightmost = std::max(rightmost, x);
  return rightmost;
}

// Every caption the box shows fits: the buttons' texts within their faces,
// and the check box's text drawn whole, clear of its right edge.
void ExpectCaptionsFit(HWND box) {
  for (const std::wstring& caption : VisibleButtons(box)) {
    HWND button = Child(box, caption);
    RECT r;
    ::GetClientRect(button, &r);
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(button, WM_GETFONT, 0, 0));
    const int text = forms::MeasureText(font, caption, DT_SINGLELINE).cx;
    EXPECT_LE(text + 4 * ::GetSystemMetrics(SM_CXEDGE), r.right) << tavtest::Utf8(caption);
  }
  HWND check = Child(box, kCheckBox);
  if (check && ::IsWindowVisible(check)) {
    RECT r;
    ::GetClientRect(check, &r);
    const int ink = RightmostInk(check);
    EXPECT_GT(ink, 0) << "the check box shows its caption";
    EXPECT_LT(ink, r.right - 3) << "the caption is cut at the right edge";
  }
}

// Sets system colours for as long as it lives, then puts the old ones back.
class ScopedSysColors {
 public:
  ScopedSysColors(std::initializer_list<std::pair<int, COLORREF>> colors) {
    for (auto& [index, color] : colors) {
      indexes_.push_back(index);
      saved_.push_back(::GetSysColor(index));
      wanted_.push_back(color);
    }
    ::SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), wanted_.data());
  }
  ~ScopedSysColors() { ::SetSysColors(static_cast<int>(indexes_.size()), indexes_.data(), saved_.data()); }
  ScopedSysColors(const ScopedSysColors&) = delete;
  ScopedSysColors& operator=(const ScopedSysColors&) = delete;

 private:
  std::vector<int> indexes_;
  std::vector<COLORREF> saved_, wanted_;
};

std::wstring Words(size_t length) {
  std::wstring text;
  while (text.size() < length) text += L"слово ";
  return text.substr(0, length);
}

}  // namespace

TEST(MsgBox, WithoutExtrasThePlatformBoxGetsTheWholeStyle) {
  tavtest::MessageBoxRecorder recorder(IDNO);
  Call call;
  call.bAutoHide = false;  // nothing extra asked for; the rest is ignored
  call.iStyle = 4 + 32 + 256 + 4096;
  call.sDlgCaption = L"Заголовок";
  call.sAddInfoCaption = L"Сведения";
  call.lAutoHideSeconds = 5;
  call.sAddInfo2Caption = L"Ещё";
  call.mbAddInfo2ModalResult = 3;
  EXPECT_EQ(call.Show(), IDNO);
  call.sDlgCaption.clear();
  EXPECT_EQ(call.Show(), IDNO);
  ASSERT_EQ(recorder.Calls.size(), 2u);
  EXPECT_EQ(recorder.Calls[0].Style, 4388u);
  EXPECT_EQ(recorder.Calls[0].Text, L"Сообщение");
  EXPECT_EQ(recorder.Calls[0].Caption, L"Заголовок");
  EXPECT_EQ(recorder.Calls[1].Caption, rt::AppTitle());
}

TEST(MsgBox, WithoutExtrasTheRealPlatformBoxAnswers) {
  tavtest::RealMessageBoxes real;
  Call call;
  call.bAutoHide = false;
  call.iStyle = 4 + 32;
  call.sMainInfo = L"Продолжить?";
  Script script;
  HWND platform = nullptr;
  script.Until([&] { return (platform = FindPlatformBox(nullptr)) != nullptr; })
      .Do([&](HWND) {
        EXPECT_EQ(WindowText(platform), rt::AppTitle());
        EXPECT_NE(Child(platform, L"Продолжить?"), nullptr);
        EXPECT_EQ(FindBox(), nullptr) << "not the system's own box";
        ::PostMessageA(platform, WM_COMMAND, IDNO, 0);
      });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), IDNO);
}

namespace {
enum class Act { CloseBox, AltF4, Esc, Enter, Press, AccessKey };
struct AnswerCase {
  int32_t iStyle;
  std::vector<std::wstring> row;  // the visible buttons, left to right
  Act act;
  std::wstring what;              // the button to press, or the access key's letter
  int32_t expected;
};
}  // namespace

TEST(MsgBox, AnswersByButtonKeyAndCloseBox) {
  const AnswerCase cases[] = {
      {0, {kOK}, Act::CloseBox, L"", 1},
      {0, {kOK}, Act::Esc, L"", 1},
      {0, {kOK}, Act::Enter, L"", 1},
      {1, {kOK, kCancel}, Act::CloseBox, L"", 2},
      {1, {kOK, kCancel}, Act::Esc, L"", 2},
      {1, {kOK, kCancel}, Act::Enter, L"", 1},
      {2, {kAbort, kRetry, kIgnore}, Act::Press, kRetry, 4},
      {2, {kAbort, kRetry, kIgnore}, Act::AccessKey, L"т", 3},
      {3, {kYes, kNo, kCancel}, Act::AltF4, L"", 2},
      {3, {kYes, kNo, kCancel}, Act::Press, kNo, 7},
      {4, {kYes, kNo}, Act::Press, kYes, 6},
      {4, {kYes, kNo}, Act::AccessKey, L"н", 7},  // Alt+н, as the keyboard gives it
      {5, {kRetry, kCancel}, Act::Enter, L"", 4},
      {5, {kRetry, kCancel}, Act::Press, kCancel, 2},
      {5, {kRetry, kCancel}, Act::CloseBox, L"", 2},
      // Sets 6 and 7 do not exist: shown as OK only, so they can be answered.
      {6, {kOK}, Act::CloseBox, L"", 1},
      {7, {kOK}, Act::Press, kOK, 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const AnswerCase& c = cases[i];
    SCOPED_TRACE("row " + std::to_string(i) + ", style " + std::to_string(c.iStyle));
    Call call;
    call.iStyle = c.iStyle;
    Script script;
    script.Shown().Do([&](HWND box) {
      EXPECT_EQ(VisibleButtons(box), c.row);
      switch (c.act) {
        case Act::CloseBox: CloseBox(box); break;
        case Act::AltF4: AltF4(); break;
        case Act::Esc: Key(VK_ESCAPE); break;
        case Act::Enter: Key(VK_RETURN); break;
        case Act::Press: Press(box, c.what); break;
        case Act::AccessKey:
          ::PostMessageA(::GetFocus(), WM_SYSCHAR, static_cast<unsigned char>(rt::ToAnsi(c.what)[0]),
                         1 | (1 << 29));
          break;
      }
    });
    EXPECT_EQ(script.Run([&] { return call.Show(); }), c.expected);
    EXPECT_EQ(FindBox(), nullptr);
  }
}

TEST(MsgBox, YesNoAndAbortRetryIgnoreRefuseEveryCloseButAnAnswer) {
  struct GuardCase {
    int32_t iStyle;
    std::wstring answer;
    int32_t expected;
  };
  for (const GuardCase& c : {GuardCase{4, kYes, 6}, GuardCase{2, kIgnore, 5}}) {
    SCOPED_TRACE("style " + std::to_string(c.iStyle));
    Call call;
    call.iStyle = c.iStyle;
    call.bShowAddInfo = true;
    call.sAddInfoCaption = L"Закрыть";
    call.mbAddInfoModalResult = 3;  // a closing additional button
    Script script;
    script.Shown()
        .Do([](HWND box) { CloseBox(box); }).Wait(300).StillOpen()
        .Do([](HWND) { AltF4(); }).Wait(300).StillOpen()
        .Do([](HWND) { Key(VK_ESCAPE); }).Wait(300).StillOpen()
        .Do([](HWND box) { Press(box, L"Закрыть"); }).Wait(300).StillOpen()
        .Do([&](HWND box) { Press(box, c.answer); });
    EXPECT_EQ(script.Run([&] { return call.Show(); }), c.expected);
  }
  // Nor does the automatic close end such a box.
  Call call;
  call.iStyle = 4;
  call.lAutoHideSeconds = 1;
  Script script;
  script.Shown().Wait(1800).StillOpen().Do([](HWND box) { Press(box, kNo); });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 7);
}

// The close item of the system menu (and the close box) is grey exactly
// while closing is refused, also after the menu has been opened.
TEST(MsgBox, CloseItemIsGreyWhileClosingIsRefused) {
  for (int32_t style = 0; style <= 5; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    const bool refused = style == 2 || style == 4;
    Call call;
    call.iStyle = style;
    Script script;
    script.Shown().Do([&](HWND box) {
      HMENU menu = ::GetSystemMenu(box, FALSE);
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ((::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0, refused);
      ::SendMessageA(box, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
      EXPECT_EQ((::GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0, refused)
          << "after the menu was opened";
      Press(box, VisibleButtons(box).front());
    });
    script.Run([&] { return call.Show(); });
  }
}

// Tab walks the button row left to right, then the check box, and round.
TEST(MsgBox, TabFollowsTheRowThenTheCheckBox) {
  Call call;
  call.iStyle = 3;
  call.bShowAddInfo = true;
  call.bCheckBoxVisible = true;
  const std::vector<std::wstring> order = {kNo, kCancel, L"Сведения", kCheckBox, kYes, kNo};
  Script script;
  script.Shown().Wait(100).Do([](HWND box) { EXPECT_EQ(WindowText(::GetFocus()), kYes); });
  for (const std::wstring& next : order) {
    script.Do([](HWND) { Key(VK_TAB); }).Until([next] { return WindowText(::GetFocus()) == next; });
  }
  // Shift+Tab goes back, the arrow keys go the same way as Tab.
  script.Do([](HWND) { Key(VK_RIGHT); }).Until([] { return WindowText(::GetFocus()) == kCancel; });
  script.Do([](HWND) { Key(VK_LEFT); }).Until([] { return WindowText(::GetFocus()) == kNo; });
  script.Do([](HWND box) { Press(box, kNo); });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 7);
}

// A message of many lines: the whole box stays within the work area of its
// monitor, the text cut, every button visible and answering the mouse.
TEST(MsgBox, ATallMessageKeepsTheBoxAndItsButtonsOnTheWorkArea) {
  Call call;
  call.iStyle = 4;
  call.bCheckBoxVisible = true;
  for (int i = 1; i <= 150; ++i) call.sMainInfo += L"Строка " + std::to_wstring(i) + L"\r\n";
  Script script;
  script.Shown().Do([&](HWND box) {
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &mi));
    const RECT& work = mi.rcWork;
    RECT r;
    ::GetWindowRect(box, &r);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.bottom, work.bottom);
    EXPECT_GE(r.left, work.left);
    EXPECT_LE(r.right, work.right);
    RECT client;
    ::GetClientRect(box, &client);
    for (const std::wstring& caption : {kYes, kNo, kCheckBox}) {
      HWND control = Child(box, caption);
      ASSERT_NE(control, nullptr);
      RECT c = ClientRectOf(box, control);
      EXPECT_LE(c.bottom, client.bottom) << tavtest::Utf8(caption);
      EXPECT_GE(c.top, 0) << tavtest::Utf8(caption);
    }
    // The mouse answers: a click in the middle of Нет.
    HWND no = Child(box, kNo);
    RECT c;
    ::GetClientRect(no, &c);
    ::PostMessageA(no, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, c.bottom / 2));
    ::PostMessageA(no, WM_LBUTTONUP, 0, MAKELPARAM(c.right / 2, c.bottom / 2));
  });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 7);
}

TEST(MsgBox, DefaultButtonHasTheFocusAndTakesEnter) {
  struct DefaultCase {
    int32_t iStyle;
    std::wstring focused;
    int32_t expected;
    LPCSTR icon;
  };
  // Every button set with no default bit, with 256 and with 512 alone; only
  // the three-button sets (2 and 3) look at 512.
  const DefaultCase cases[] = {
      {48, kOK, 1, IDI_EXCLAMATION},        {256, kOK, 1, IDI_INFORMATION},
      {512, kOK, 1, IDI_INFORMATION},       {1, kOK, 1, IDI_INFORMATION},
      {1 + 256, kCancel, 2, IDI_INFORMATION}, {513, kOK, 1, IDI_INFORMATION},
      {2, kAbort, 3, IDI_INFORMATION},      {2 + 256, kRetry, 4, IDI_INFORMATION},
      {514, kIgnore, 5, IDI_INFORMATION},   {3, kYes, 6, IDI_INFORMATION},
      {3 + 256, kNo, 7, IDI_INFORMATION},   {16 + 3 + 512, kCancel, 2, IDI_ERROR},
      {4, kYes, 6, IDI_INFORMATION},        {292, kNo, 7, IDI_QUESTION},  // 4 + 32 + 256
      {4 + 512, kYes, 6, IDI_INFORMATION},  {5, kRetry, 4, IDI_INFORMATION},
      {5 + 256, kCancel, 2, IDI_INFORMATION}, {5 + 512, kRetry, 4, IDI_INFORMATION},
      {3 + 256 + 512, kNo, 7, IDI_INFORMATION},  // both bits count as 256
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.iStyle));
    Call call;
    call.iStyle = c.iStyle;
    Script script;
    script.Shown().Wait(100).Do([&](HWND box) {
      HWND button = Child(box, c.focused);
      EXPECT_EQ(::GetFocus(), button);
      EXPECT_TRUE(::SendMessageA(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON);
      HWND icon = IconBox(box);
      ASSERT_NE(icon, nullptr);
      EXPECT_GE(MatchingIconPixels(icon, c.icon), 1000) << "the system icon of the style";
      Key(VK_RETURN);
    });
    EXPECT_EQ(script.Run([&] { return call.Show(); }), c.expected);
  }
}

TEST(MsgBox, CheckBoxStateComesBackOnlyAfterAStandardButton) {
  enum class Close { OK, CloseBox, AddInfo, AutoClose };
  struct CheckCase {
    bool visible, initial;
    Close close;
    int32_t expected;
    bool expectedChecked;
    bool positional = false;  // through the seventeen-parameter form
  };
  const CheckCase cases[] = {
      {true, false, Close::OK, 1, true},
      {true, true, Close::OK, 1, false},
      {true, false, Close::CloseBox, 2, false},
      {true, true, Close::AddInfo, 6, true},
      {true, false, Close::AutoClose, 2, false},
      {false, true, Close::OK, 1, true},  // no check box: the caller's value stays
      {true, false, Close::OK, 1, true, true},
      {true, true, Close::CloseBox, 2, true, true},
      {false, true, Close::OK, 1, true, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CheckCase& c = cases[i];
    SCOPED_TRACE("row " + std::to_string(i));
    Call call;
    call.iStyle = 1;
    call.lAutoHideSeconds = c.close == Close::AutoClose ? 1 : 0;
    call.bCheckBoxVisible = c.visible;
    call.bCheckBoxChecked = c.initial;
    call.bShowAddInfo = c.close == Close::AddInfo;
    call.mbAddInfoModalResult = 6;
    if (i == 1) call.sCheckBoxCaption = L"Больше не спрашивать";
    const std::wstring caption = i == 1 ? L"Больше не спрашивать" : kCheckBox;
    Script script;
    script.Shown().Do([&](HWND box) {
      HWND check = Child(box, caption);
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(::IsWindowVisible(check) != FALSE, c.visible);
      if (!c.visible) return Press(box, kOK);
      EXPECT_EQ(::SendMessageA(check, BM_GETCHECK, 0, 0), c.initial ? BST_CHECKED : BST_UNCHECKED);
      ::PostMessageA(check, BM_CLICK, 0, 0);  // the user changes it
      switch (c.close) {
        case Close::OK: Press(box, kOK); break;
        case Close::CloseBox: CloseBox(box); break;
        case Close::AddInfo: Press(box, L"Сведения"); break;
        case Close::AutoClose: break;
      }
    });
    EXPECT_EQ(script.Run([&] { return call.Show(c.positional); }), c.expected);
    EXPECT_EQ(call.bCheckBoxChecked, c.expectedChecked);
  }
}

TEST(MsgBox, DetailsButtonShowsTheDetailsOrNoData) {
  tavtest::RealMessageBoxes real;
  for (const std::wstring& details : {std::wstring(), std::wstring(L"Файл занят другой программой")}) {
    Call call;
    call.bShowAddInfo = true;
    call.bAutoHide = false;
    call.sAddInfo = details;
    const std::wstring shown = details.empty() ? L"Нет данных." : details;
    HWND platform = nullptr, box = nullptr;
    Script script;
    script.Shown()
        .Do([&](HWND b) {
          box = b;
          Press(box, L"Сведения");
        })
        .Until([&] { return (platform = FindPlatformBox(box)) != nullptr; })
        .Do([&](HWND) {
          EXPECT_NE(Child(platform, shown), nullptr) << tavtest::Utf8(shown);
          EXPECT_EQ(WindowText(platform), rt::AppTitle());
          EXPECT_EQ(FindBox(), box) << "the box stays open behind the details";
          ::PostMessageA(platform, WM_COMMAND, IDOK, 0);
        })
        .Until([&] { return !::IsWindow(platform); })
        .Wait(100).StillOpen()
        .Do([](HWND b) { Press(b, kOK); });
    EXPECT_EQ(script.Run([&] { return call.Show(); }), 1);
  }
}

TEST(MsgBox, AdditionalButtons) {
  {  // a help topic with no caption: "Помощь", and a press does nothing
    Call call;
    call.bShowAddInfo = true;
    call.lAddInfoHelpTopicId = 7;
    call.mbAddInfoModalResult = 6;
    Script script;
    script.Shown()
        .Do([](HWND box) { Press(box, L"Помощь"); }).Wait(300).StillOpen()
        .Do([](HWND box) { Press(box, kOK); });
    EXPECT_EQ(script.Run([&] { return call.Show(); }), 1);
  }
  {  // the second button closes with its own code; without a code it does nothing
    Call call;
    call.bShowAddInfo = true;
    call.sAddInfo2Caption = L"Ещё";
    call.mbAddInfo2ModalResult = 5;
    Script script;
    script.Shown()
        .Do([](HWND box) { EXPECT_EQ(VisibleButtons(box), (std::vector<std::wstring>{kOK, L"Сведения", L"Ещё"})); })
        .Do([](HWND box) { Press(box, L"Ещё"); });
    EXPECT_EQ(script.Run([&] { return call.Show(); }), 5);
    call.mbAddInfo2ModalResult = 0;
    Script idle;
    idle.Shown()
        .Do([](HWND box) { Press(box, L"Ещё"); }).Wait(300).StillOpen()
        .Do([](HWND box) { Press(box, kOK); });
    EXPECT_EQ(idle.Run([&] { return call.Show(); }), 1);
  }
}

// A long caption for a details button that is not shown still counts in the
// row's width; the row stays on the box all the same.
TEST(MsgBox, AHiddenWidenedDetailsButtonLeavesTheRowOnTheBox) {
  Call call;
  call.sAddInfoCaption = L"Подробные сведения о причине отказа в доступе к файлу настроек";
  Script script;
  script.Shown().Do([](HWND box) {
    EXPECT_EQ(VisibleButtons(box), std::vector<std::wstring>{kOK});
    RECT ok = ClientRectOf(box, Child(box, kOK));
    EXPECT_GE(forms::TwipsX(ok.left), 225 - Tpp());
    EXPECT_LE(forms::TwipsX(ok.right), ClientWidthTwips(box) - 225 + Tpp());
    Press(box, kOK);
  });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 1);
}

namespace {
// When a window of the thread is destroyed: the box's end, apart from what
// the platform then spends on taking the window off the screen.
DWORD g_destroyedAt = 0;
LRESULT CALLBACK NoteDestroy(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND && FindBox() == nullptr && !g_destroyedAt) g_destroyedAt = ::GetTickCount();
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}
}  // namespace

TEST(MsgBox, ClosesByItselfAfterTheSecondsButNeverWithZero) {
  Call call;
  call.lAutoHideSeconds = 1;
  call.iStyle = 3;
  DWORD shownAt = 0;
  Script script;
  script.Shown().Do([&](HWND) { shownAt = ::GetTickCount(); });
  g_destroyedAt = 0;
  HHOOK hook = ::SetWindowsHookExA(WH_CBT, &NoteDestroy, nullptr, ::GetCurrentThreadId());
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 2);
  ::UnhookWindowsHookEx(hook);
  const DWORD elapsed = g_destroyedAt - shownAt;
  EXPECT_GE(elapsed, 950u);
  EXPECT_LT(elapsed, 2500u);

  call.lAutoHideSeconds = 0;
  Script never;
  never.Shown().Wait(2500).StillOpen().Do([](HWND box) { Press(box, kYes); });
  EXPECT_EQ(never.Run([&] { return call.Show(); }), 6);
}

TEST(MsgBox, AnAutomaticCloseBeyondThirtyTwoBitsSaysTheTimerIsNotInitialised) {
  tavtest::MessageBoxRecorder recorder;
  Call call;
  call.lAutoHideSeconds = 3000000;  // x 1000 does not fit in 32 bits
  Script script;
  script.Shown().Wait(1500).StillOpen().Do([&](HWND box) {
    ASSERT_EQ(recorder.Calls.size(), 1u);
    EXPECT_EQ(recorder.Calls[0].Text, L"Ошибка! Таймер не инициализирован");
    Press(box, kOK);
  });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 1);
}

// The twip figures of the layout, at whatever DPI the screen has.
void CheckLayoutFigures() {
  struct LayoutCase {
    const char* name;
    Call call;
    int width;      // the client width in twips
    bool atLeast;   // width is a lower bound
  };
  Call shortOk;
  Call withDetails = shortOk;
  withDetails.bShowAddInfo = true;
  Call longText = shortOk;
  longText.sMainInfo = Words(256);
  Call withCheck = shortOk;
  withCheck.bCheckBoxVisible = true;
  Call three = shortOk;
  three.iStyle = 3;
  three.bShowAddInfo = true;
  three.sAddInfo2Caption = L"Сведения 2";
  // A long message's width is reckoned for four plain buttons; a wider row
  // widens the box.
  Call longWideRow = three;
  longWideRow.sMainInfo = longText.sMainInfo;
  longWideRow.sAddInfoCaption = L"Ссылка для загрузки NET Framework";
  longWideRow.sAddInfo2Caption = L"Подробнее о причине отказа в доступе";
  const LayoutCase cases[] = {
      {"short OK", shortOk, 3100, false},
      {"with details", withDetails, 4345, false},
      {"256 characters", longText, 6835, true},
      {"check box", withCheck, 4956, true},
      {"five buttons", three, 3100 + 4 * 1245, false},
      {"256 characters, five wide buttons", longWideRow, 6835, true},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Call call = c.call;
    Script script;
    script.Shown().Do([&](HWND box) {
      const int client = ClientWidthTwips(box);
      if (c.atLeast)
        EXPECT_GE(client, c.width - Tpp());
      else
        EXPECT_NEAR(client, c.width, Tpp());
      // The row ends 225 twips from the right edge.
      std::vector<std::wstring> row = VisibleButtons(box);
      ASSERT_FALSE(row.empty());
      RECT last = ClientRectOf(box, Child(box, row.back()));
      EXPECT_NEAR(client - forms::TwipsX(last.right), 225, Tpp());
      // ... and starts no nearer to the left edge.
      EXPECT_GE(forms::TwipsX(ClientRectOf(box, Child(box, row.front())).left), 225 - Tpp());
      // Buttons 120 below the text area, the box 120 below the buttons or the
      // check box; the text area 375 above and below the text.
      HWND labelWnd = nullptr;
      ::EnumChildWindows(box, [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
        char cls[32];
        ::GetClassNameA(hwnd, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0) *reinterpret_cast<HWND*>(lp) = hwnd;
        return TRUE;
      }, reinterpret_cast<LPARAM>(&labelWnd));
      RECT text = ClientRectOf(box, labelWnd);
      EXPECT_NEAR(forms::TwipsY(text.top), 375, Tpp());
      EXPECT_NEAR(forms::TwipsY(last.top) - forms::TwipsY(text.bottom), 375 + 120, 2 * Tpp());
      RECT area;
      ::GetClientRect(box, &area);
      HWND bottomOne = call.bCheckBoxVisible ? Child(box, kCheckBox) : Child(box, row.back());
      EXPECT_NEAR(forms::TwipsY(area.bottom - ClientRectOf(box, bottomOne).bottom), 120, Tpp());
      for (const std::wstring& line : [&] {
             std::vector<std::wstring> lines;
             std::wstring all = WindowText(labelWnd);
             for (size_t p = 0;;) {
               size_t e = all.find(L"\r\n", p);
               lines.push_back(all.substr(p, e == std::wstring::npos ? e : e - p));
               if (e == std::wstring::npos) break;
               p = e + 2;
             }
             return lines;
           }())
        EXPECT_LE(line.size(), 110u);
      ExpectCaptionsFit(box);
      Press(box, row.front());
    });
    script.Run([&] { return call.Show(); });
  }
}

TEST(MsgBox, LayoutFigures) { CheckLayoutFigures(); }

// A caption of the check box longer than the design width: the box widens
// to it.
TEST(MsgBox, ACheckBoxCaptionAlwaysFits) {
  Call call;
  call.bCheckBoxVisible = true;
  call.sCheckBoxCaption = L"Больше никогда не показывать это предупреждение при запуске программы";
  Script script;
  script.Shown().Do([&](HWND box) {
    HWND check = Child(box, call.sCheckBoxCaption);
    ASSERT_NE(check, nullptr);
    RECT r;
    ::GetClientRect(check, &r);
    EXPECT_LT(RightmostInk(check), r.right - 3);
    Press(box, kOK);
  });
  script.Run([&] { return call.Show(); });
}

// The program and the test programs declare themselves DPI-aware in their
// manifests, so that Windows does not stretch their forms (Wine takes every
// program as DPI-aware, so the declaration is read back here).
TEST(MsgBox, TheProgramAndTheTestsDeclareThemselvesDpiAware) {
  const std::string program = rt::ToAnsi(tavtest::ExeDir()) + "..\\main\\TavBeforeInstall.exe";
  HMODULE programModule = ::LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(programModule, nullptr) << program;
  for (HMODULE module : {programModule, HMODULE{nullptr}}) {
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* data = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
    ASSERT_NE(data, nullptr);
    const std::string manifest(data, ::SizeofResource(module, found));
    EXPECT_NE(manifest.find("WindowsSettings\">true</dpiAware>"), std::string::npos)
        << (module ? "TavBeforeInstall.exe" : "the test program");
  }
  ::FreeLibrary(programModule);
}

// The same box in a fresh process at 144 DPI (set in the prefix and put
// back): the program is DPI-aware, so its twip figures hold and every
// caption fits in the larger font.
TEST(MsgBox, At144DpiTheTwipFiguresHoldAndCaptionsFit) {
  DWORD code = 99;
  {
    tavtest::ScopedLogPixels dpi(144);
    code = tavtest::RunChild("MsgBoxAt144Dpi.*", "TAV_MSGBOX_DPI_CHILD");
  }
  EXPECT_EQ(code, 0u) << "the box at 144 DPI (its failures are printed above)";
}

TEST(MsgBoxAt144Dpi, TwipFiguresAndCaptions) {
  if (!::GetEnvironmentVariableA("TAV_MSGBOX_DPI_CHILD", nullptr, 0))
    GTEST_SKIP() << "runs in the process started by MsgBox.At144DpiTheTwipFiguresHoldAndCaptionsFit";
  HDC screen = ::GetDC(nullptr);
  EXPECT_EQ(::GetDeviceCaps(screen, LOGPIXELSX), 144) << "the program sees the screen's own DPI";
  ::ReleaseDC(nullptr, screen);
  EXPECT_DOUBLE_EQ(forms::TwipsPerPixelX(), 10.0);
  CheckLayoutFigures();
  Call details;
  details.iStyle = 2 + 48;
  details.bShowAddInfo = true;
  details.bCheckBoxVisible = true;
  Script script;
  script.Shown().Wait(300).Do([&](HWND box) {
    ExpectCaptionsFit(box);
    formstest::SaveScreenshot(box, "msgbox_144dpi");
    Press(box, kIgnore);
  });
  EXPECT_EQ(script.Run([&] { return details.Show(); }), 5);
}

// In a dark high-contrast scheme every text of the box is drawn in the
// scheme's light text colours on its dark grounds.
TEST(MsgBox, HighContrastSchemeDrawsLightTextOnDarkGrounds) {
  ScopedSysColors dark({{COLOR_WINDOW, RGB(0, 0, 0)},
                        {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
                        {COLOR_BTNFACE, RGB(0, 0, 0)},
                        {COLOR_BTNTEXT, RGB(255, 255, 255)},
                        {COLOR_3DLIGHT, RGB(255, 255, 255)},
                        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
                        {COLOR_BTNSHADOW, RGB(128, 128, 128)},
                        {COLOR_3DDKSHADOW, RGB(192, 192, 192)},
                        {COLOR_ACTIVECAPTION, RGB(128, 0, 128)},
                        {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
                        {COLOR_GRAYTEXT, RGB(0, 255, 0)},
                        {COLOR_HIGHLIGHT, RGB(0, 0, 255)},
                        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)}});
  Call call;
  call.iStyle = 3 + 48;
  call.sMainInfo = L"Файл уже существует. Заменить его?";
  call.bShowAddInfo = true;
  call.bCheckBoxVisible = true;
  Script script;
  script.Shown().Wait(300).Do([&](HWND box) {
    for (const std::wstring& text : {call.sMainInfo, kCheckBox}) {
      HWND control = Child(box, text);
      ASSERT_NE(control, nullptr) << tavtest::Utf8(text);
      SIZE size;
      int light = 0, dark = 0;
      for (COLORREF pixel : ClientPixelsOf(control, size)) (Lightness(pixel) > 160 ? light : dark)++;
      EXPECT_GT(light, 20) << tavtest::Utf8(text) << ": light text";
      EXPECT_GT(dark, light) << tavtest::Utf8(text) << ": on a dark ground";
    }
    formstest::SaveScreenshot(box, "msgbox_high_contrast");
    Press(box, kYes);
  });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 6);
}

TEST(MsgBox, DownloadLinkButtonIsWidenedToItsTextAndAnswersYes) {
  Call call;  // as the .NET Framework check calls it
  call.iStyle = 64;
  call.bShowAddInfo = true;
  call.sAddInfoCaption = L"Ссылка для загрузки NET Framework";
  call.sAddInfoToolTip = L"Откроется страница загрузки";
  call.mbAddInfoModalResult = 6;
  call.bAutoHide = false;
  call.lAutoHideSeconds = 60;
  Script script;
  script.Shown().Do([&](HWND box) {
    HWND button = Child(box, call.sAddInfoCaption);
    ASSERT_NE(button, nullptr);
    RECT r = ClientRectOf(box, button);
    const int width = forms::TwipsX(r.right - r.left);
    EXPECT_GT(width, 1170);
    EXPECT_NEAR(width, forms::TwipsX(forms::MeasureText(forms::DefaultFont(), call.sAddInfoCaption,
                                                        DT_NOPREFIX | DT_EXPANDTABS).cx) + 225,
                Tpp());
    // The row still ends 225 from the right: the widening is in the width.
    EXPECT_NEAR(ClientWidthTwips(box) - forms::TwipsX(r.right), 225, Tpp());
    Press(box, call.sAddInfoCaption);
  });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 6);
}

TEST(MsgBox, CallersPendingErrorAndMousePointerSurvive) {
  rt::RaiseError(53, L"своё описание");
  rt::SetScreenMousePointer(rt::pointer::Hourglass);
  Call call;
  Script script;
  script.Shown().Do([](HWND box) {
    EXPECT_EQ(rt::GetScreenMousePointer(), rt::pointer::Default) << "the arrow while the box is up";
    EXPECT_EQ(rt::ErrorState().Number, 0);
    Press(box, kOK);
  });
  EXPECT_EQ(script.Run([&] { return call.Show(); }), 1);
  EXPECT_EQ(rt::ErrorState().Number, 53);
  EXPECT_EQ(rt::ErrorState().Description, rt::StandardErrorDescription(53)) << "the number only";
  EXPECT_EQ(rt::GetScreenMousePointer(), rt::pointer::Hourglass);
  rt::SetScreenMousePointer(rt::pointer::Default);
  rt::ClearError();
}

TEST(MsgBox, AnswererSeesEveryArgumentAndAnswersTheCheckBox) {
  mdlMsgBox::MessageBoxCall seen;
  mdlMsgBox::ScopedMessageBoxAnswerer answerer([&](const mdlMsgBox::MessageBoxCall& c) {
    seen = c;
    return mdlMsgBox::MessageBoxAnswer{4, true};
  });
  Call call;
  call.iStyle = 21;
  call.bShowAddInfo = true;
  call.sAddInfoCaption = L"Сведения";
  call.sAddInfo = L"подробно";
  call.bCheckBoxVisible = true;
  call.sAddInfo2ToolTip = L"подсказка";
  call.mbAddInfo2ModalResult = 3;
  EXPECT_EQ(call.Show(), 4);
  EXPECT_TRUE(call.bCheckBoxChecked);
  EXPECT_EQ(seen.iStyle, 21);
  EXPECT_EQ(seen.sAddInfo, L"подробно");
  EXPECT_FALSE(seen.bCheckBoxChecked) << "as passed in";
  EXPECT_EQ(seen.sAddInfo2ToolTip, L"подсказка");
  EXPECT_EQ(seen.mbAddInfo2ModalResult, 3);
  EXPECT_EQ(FindBox(), nullptr);
}

// Pictures for the documentation only: tools/screenshots.sh runs it, CTest
// leaves it out.
TEST(MsgBox, Screenshots) {
  Call ok;
  ok.sMainInfo = L"Операция успешно завершена.";
  Call question;
  question.iStyle = 292;
  question.sMainInfo = L"Сохранить изменения в документе перед закрытием?";
  Call details;
  details.iStyle = 3 + 48;
  details.sMainInfo = L"Файл уже существует. Заменить его?";
  details.bShowAddInfo = true;
  details.bCheckBoxVisible = true;
  Call longText;
  longText.iStyle = 16;
  longText.sMainInfo = L"Не удалось прочитать файл настроек. " + Words(400) +
                       L"\r\nОбратитесь к администратору.";
  const std::pair<const char*, Call*> variants[] = {
      {"msgbox_ok", &ok}, {"msgbox_yesno_question", &question},
      {"msgbox_details_checkbox", &details}, {"msgbox_long", &longText}};
  for (auto& [name, call] : variants) {
    SCOPED_TRACE(name);
    Script script;
    script.Shown().Wait(300).Do([&](HWND box) {
      formstest::SaveScreenshot(box, name);
      Press(box, VisibleButtons(box).front());
    });
    script.Run([&] { return call->Show(); });
  }
}
