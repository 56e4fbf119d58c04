// The forms layer on a real screen: twips, events and the list of loaded
// forms, modal showing, the screen-wide mouse pointer, self-sizing labels,
// picture boxes that keep their drawing, control arrays, tool tips, image
// lists and the interval timer, failed loads, menu commands, option buttons'
// own arrow keys and the application's resources freed at its end.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/ImageList.h"
#include "forms/Menu.h"
#include "forms/OptionButton.h"
#include "rt/Error.h"
#include "rt/MousePointer.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using formstest::PumpUntil;
using formstest::Tpp;

namespace {

// A form that writes down its events.
class EventForm : public forms::Form {
 public:
  // The form has a fixed dialog border. Clicking OK adds "Click" to Events.
  explicit EventForm(std::string name) : Form(std::move(name), {0, 0, 4500, 3000}) {
    SetBorderStyle(forms::BorderStyle::FixedDialog);
    cmdOK.SetCaption(L"ОК");
    cmdOK.Click = [this] { Events.push_back("Click"); };
  }
  // Records the events in the order they arrived.
  std::vector<std::string> Events;
  // While set, Form_QueryUnload cancels every unload.
  bool RefuseClose = false;
  // Control rectangles are left, top, width, height in twips.
  forms::Button cmdOK{*this, "cmdOK", {600, 900, 1170, 375}};
  forms::Label lblInfo{*this, "lblInfo", {120, 120, 1000, 195}};
  forms::PictureBox pctDraw{*this, "pctDraw", {120, 1500, 900, 600}};

 protected:
  void Form_Load() override { Events.push_back("Load"); }
  void Form_Activate() override { Events.push_back("Activate"); }
  void Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) override {
    // The unload mode is logged as its number: 0 for the window's close command and 1 for an
    // Unload call, as the events test shows.
    Events.push_back("QueryUnload " + std::to_string(static_cast<int>(mode)));
    Cancel = RefuseClose;
  }
  void Form_Unload(bool&) override { Events.push_back("Unload"); }
};

// Returns the window's rectangle in its parent's client coordinates.
RECT ClientPixels(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(nullptr, ::GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

TEST(Forms, TwipsFollowTheScreenDpi) {
  HDC dc = ::GetDC(nullptr);
  const int dpiX = ::GetDeviceCaps(dc, LOGPIXELSX), dpiY = ::GetDeviceCaps(dc, LOGPIXELSY);
  ::ReleaseDC(nullptr, dc);
  EXPECT_DOUBLE_EQ(forms::TwipsPerPixelX(), 1440.0 / dpiX);
  EXPECT_DOUBLE_EQ(forms::TwipsPerPixelY(), 1440.0 / dpiY);
  // At 96 DPI: lround(1170 × 96 / 1440) = 78 pixels.
  EXPECT_EQ(forms::PixelsX(1170), std::lround(1170 * dpiX / 1440.0));
  // 1440 twips is one inch, a whole number of pixels at any DPI, so the round trip is exact.
  EXPECT_EQ(forms::TwipsX(forms::PixelsX(1440)), 1440);
}

TEST(Forms, GeometryIsReadAndSetInTwips) {
  EventForm form("Geometry");
  // Before Load there is no window, and Width returns the design value unrounded.
  EXPECT_EQ(form.Width(), 4500) << "design values before load";
  ASSERT_TRUE(form.Load());
  EXPECT_NEAR(form.Width(), 4500, Tpp());
  EXPECT_NEAR(form.Height(), 3000, Tpp());
  // ScaleWidth is the inner width, so it is smaller than the outer width of a bordered form.
  EXPECT_LT(form.ScaleWidth(), form.Width());
  form.Move(1500, 1200, 6000, 4000);
  RECT r;
  ::GetWindowRect(form.hWnd(), &r);
  EXPECT_EQ(r.left, forms::PixelsX(1500));
  EXPECT_EQ(r.right - r.left, forms::PixelsX(6000));
  EXPECT_EQ(r.bottom - r.top, forms::PixelsY(4000));
  EXPECT_NEAR(form.Width(), 6000, Tpp());
  // Controls keep their twips and sit at the pixels of them.
  form.cmdOK.Move(750, 300, 1170, 375);
  // A control returns the twips it was given, while its window sits at the rounded pixels.
  EXPECT_EQ(form.cmdOK.Left(), 750);
  RECT b = ClientPixels(form.cmdOK.hWnd());
  EXPECT_EQ(b.left, forms::PixelsX(750));
  EXPECT_EQ(b.right - b.left, forms::PixelsX(1170));
  EXPECT_EQ(b.bottom - b.top, forms::PixelsY(375));
}

TEST(Forms, EventsAndTheListOfLoadedForms) {
  EventForm a("A"), b("B");
  ASSERT_TRUE(a.Load());
  ASSERT_TRUE(b.Load());
  // The list keeps load order.
  EXPECT_EQ(forms::LoadedForms(), (std::vector<forms::Form*>{&a, &b}));
  EXPECT_EQ(forms::Form::FromHandle(b.hWnd()), &b);
  EXPECT_NE(a.cmdOK.hWnd(), nullptr) << "controls are made at load";

  // SC_CLOSE logs QueryUnload 0. The refused Unload logs QueryUnload 1. The accepted Unload logs
  // QueryUnload 1 and then Unload.
  a.RefuseClose = true;  // the close guard
  ::SendMessageA(a.hWnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(a.IsLoaded());
  EXPECT_FALSE(a.Unload());
  EXPECT_TRUE(a.IsLoaded());
  a.RefuseClose = false;
  EXPECT_TRUE(a.Unload());
  EXPECT_EQ(a.Events, (std::vector<std::string>{"Load", "QueryUnload 0", "QueryUnload 1",
                                                "QueryUnload 1", "Unload"}));
  // Unloading destroys the form's window and its controls' windows.
  EXPECT_EQ(a.hWnd(), nullptr);
  EXPECT_EQ(a.cmdOK.hWnd(), nullptr);
  EXPECT_EQ(forms::LoadedForms(), (std::vector<forms::Form*>{&b}));
  ASSERT_TRUE(a.Load()) << "a form loads again";
  // A reloaded form goes to the end of the list.
  EXPECT_EQ(forms::LoadedForms(), (std::vector<forms::Form*>{&b, &a}));
}

// Modal showing disables every enabled top-level window of the thread, the
// owner, other forms and plain windows alike, and enables them again after.
TEST(Forms, ModalShowingDisablesTheThreadsWindowsUntilTheFormIsUnloaded) {
  EventForm owner("Owner"), other("Other"), dialog("Dialog");
  owner.Show();
  other.Show();
  HWND plain = ::CreateWindowExA(0, "STATIC", "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
  // This window is disabled before the modal show, to check it is not enabled afterwards.
  HWND alreadyDisabled = ::CreateWindowExA(0, "STATIC", "off", WS_POPUP | WS_DISABLED, 0, 0, 10, 10,
                                           nullptr, nullptr, nullptr, nullptr);
  dialog.cmdOK.SetDefault(true);
  dialog.cmdOK.Click = [&] {
    dialog.Events.push_back("Click");
    dialog.Unload();
  };
  // Statics are shared with the capture-less timer callback below.
  static EventForm* current;
  static std::vector<HWND> enabledWhileUp;
  static HWND seenOwner;
  current = &dialog;
  enabledWhileUp.clear();
  seenOwner = nullptr;
  static std::vector<HWND> watched;
  watched = {owner.hWnd(), other.hWnd(), plain};
  UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
    // The callback waits until the dialog is both visible and active.
    if (!current || !current->Visible() || ::GetActiveWindow() != current->hWnd()) return;
    seenOwner = ::GetWindow(current->hWnd(), GW_OWNER);
    for (HWND w : watched)
      if (::IsWindowEnabled(w)) enabledWhileUp.push_back(w);
    // Enter is posted to the focused control, and the default button's Click then unloads the
    // dialog.
    HWND focus = ::GetFocus();  // Enter presses the default button
    ::PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageA(focus, WM_KEYUP, VK_RETURN, 0xC0000001);
    // Clearing current makes the callback do its work only once.
    current = nullptr;
  });
  // This call blocks in a modal loop until the dialog is unloaded.
  dialog.Show(forms::ShowMode::Modal, owner.hWnd());
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(seenOwner, owner.hWnd());
  EXPECT_TRUE(enabledWhileUp.empty()) << enabledWhileUp.size() << " windows stayed usable";
  EXPECT_FALSE(dialog.IsLoaded()) << "Show returns once the form is unloaded";
  for (HWND w : watched) EXPECT_TRUE(::IsWindowEnabled(w));
  EXPECT_FALSE(::IsWindowEnabled(alreadyDisabled)) << "what was disabled before stays so";
  // Click comes before QueryUnload 1 because the Click handler calls Unload.
  EXPECT_EQ(dialog.Events, (std::vector<std::string>{"Load", "Activate", "Click", "QueryUnload 1",
                                                     "Unload"}));
  ::DestroyWindow(plain);
  ::DestroyWindow(alreadyDisabled);
}

// A modal form with nothing of the program to own it stands alone: no
// owner, a task bar button, in front.
TEST(Forms, AModalFormWithoutOwnerHasATaskBarButtonAndComesToTheFront) {
  EventForm dialog("Alone");
  // ShowInTaskbar is false, yet the unowned modal form is still expected to get WS_EX_APPWINDOW.
  dialog.SetShowInTaskbar(false);  // as the message box: kept off the task bar when owned
  static EventForm* current;
  static HWND owner, foreground, self;
  static LONG_PTR exStyle;
  current = &dialog;
  // A value of 1 differs from nullptr, so a timer that never ran cannot pass the null-owner check.
  owner = foreground = reinterpret_cast<HWND>(1);
  exStyle = 0;
  ::SetActiveWindow(nullptr);
  UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
    if (!current || !current->Visible()) return;
    self = current->hWnd();
    owner = ::GetWindow(self, GW_OWNER);
    foreground = ::GetForegroundWindow();
    exStyle = ::GetWindowLongPtrA(current->hWnd(), GWL_EXSTYLE);
    current->Unload();
    current = nullptr;
  });
  dialog.Show(forms::ShowMode::Modal);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(owner, nullptr);
  EXPECT_TRUE(exStyle & WS_EX_APPWINDOW);
  EXPECT_FALSE(exStyle & WS_EX_TOOLWINDOW);
  EXPECT_EQ(foreground, self) << "in front";
}

// The cursor a window sets when the mouse moves in its client area.
HCURSOR CursorOver(HWND hwnd) {
  ::SetCursor(nullptr);
  ::SendMessageA(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  // The cursor was cleared first, so what is returned is what this WM_SETCURSOR handling set.
  return ::GetCursor();
}

TEST(Forms, EveryWindowShowsTheScreenWideMousePointer) {
  EventForm form("Pointer");
  form.Show();
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW), wait = ::LoadCursor(nullptr, IDC_WAIT);
  auto cursorOver = CursorOver;
  // A screen-wide Hourglass shows as IDC_WAIT over the form and over each of its controls.
  rt::SetScreenMousePointer(rt::pointer::Hourglass);
  EXPECT_EQ(cursorOver(form.hWnd()), wait);
  EXPECT_EQ(cursorOver(form.cmdOK.hWnd()), wait) << "a control asks its form first";
  EXPECT_EQ(cursorOver(form.pctDraw.hWnd()), wait);
  rt::SetScreenMousePointer(rt::pointer::Default);
  EXPECT_EQ(cursorOver(form.cmdOK.hWnd()), arrow);
}

TEST(Forms, ControlsShowTheirOwnMousePointerByProperty) {
  EventForm form("ControlPointer");
  form.Show();
  const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW), cross = ::LoadCursor(nullptr, IDC_CROSS),
                wait = ::LoadCursor(nullptr, IDC_WAIT), icon = ::LoadCursor(nullptr, IDC_HAND);
  // A label (the mouse passes it to the form), a system button, a window of ours.
  for (forms::Control* control : std::vector<forms::Control*>{&form.lblInfo, &form.cmdOK, &form.pctDraw}) {
    SCOPED_TRACE(control->Name());
    const HWND hwnd = control->hWnd();
    EXPECT_EQ(CursorOver(hwnd), arrow) << "the window's own by default";
    // The property is set by name through a Variant. Value 2 shows as IDC_CROSS.
    ASSERT_TRUE(forms::SetProperty(*control, L"MousePointer", rt::Variant(int32_t{2})));
    EXPECT_EQ(CursorOver(hwnd), cross);
    // The property name is given in lower case, and it is accepted. The icon's handle is passed as
    // an int32_t.
    ASSERT_TRUE(forms::SetProperty(*control, L"mouseicon",
                                   rt::Variant(static_cast<int32_t>(reinterpret_cast<intptr_t>(icon)))));
    EXPECT_EQ(CursorOver(hwnd), cross) << "the icon only with the custom pointer";
    control->SetMousePointer(rt::pointer::Custom);
    EXPECT_EQ(CursorOver(hwnd), icon);
    // The Custom pointer reads back through the property as 99.
    EXPECT_EQ(forms::GetLongProperty(*control, L"MousePointer"), 99);
    EXPECT_EQ(control->MouseIcon(), icon);
    rt::SetScreenMousePointer(rt::pointer::Hourglass);
    EXPECT_EQ(CursorOver(hwnd), wait) << "the screen-wide pointer wins";
    rt::SetScreenMousePointer(rt::pointer::Default);
    control->SetMouseIcon(nullptr);
    // Custom with no icon falls back to the arrow.
    EXPECT_EQ(CursorOver(hwnd), arrow) << "custom without an icon";
    control->SetMousePointer(rt::pointer::Default);
    EXPECT_EQ(CursorOver(hwnd), arrow);
  }
  // Over a label the form is asked: the label under the mouse still shows its pointer.
  form.lblInfo.SetMousePointer(2);
  RECT r;
  ::GetWindowRect(form.lblInfo.hWnd(), &r);
  ASSERT_TRUE(::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  EXPECT_EQ(CursorOver(form.hWnd()), cross);
  ::GetWindowRect(form.hWnd(), &r);
  // This point is 20 pixels in from the form's bottom-right corner, over no control.
  ASSERT_TRUE(::SetCursorPos(r.right - 20, r.bottom - 20));
  EXPECT_EQ(CursorOver(form.hWnd()), arrow) << "over the form itself";
}

TEST(Forms, LabelsSizeThemselvesToTheirText) {
  EventForm form("Labels");
  ASSERT_TRUE(form.Load());
  forms::Label& label = form.lblInfo;
  label.SetAutoSize(true);
  label.SetCaption(L"Строка");
  const int oneLine = label.Height(), shortWidth = label.Width();
  // AutoSize makes the width the text's width, as the form measures it.
  EXPECT_NEAR(shortWidth, form.TextWidth(L"Строка"), Tpp());
  label.SetCaption(L"Строка подлиннее\r\nи вторая");
  // A CR-LF makes two lines, which is twice the one-line height, and the width follows the longer
  // line.
  EXPECT_NEAR(label.Height(), 2 * oneLine, Tpp());
  EXPECT_NEAR(label.Width(), form.TextWidth(L"Строка подлиннее"), Tpp()) << "the longest line";
  RECT r = ClientPixels(label.hWnd());
  EXPECT_EQ(r.right - r.left, forms::PixelsX(label.Width()));
  // With word wrap the width stays and the height follows the text.
  label.SetWordWrap(true);
  // With WordWrap on, the width set by hand stays, and the ten words wrap onto three or more
  // lines.
  label.SetWidth(1500);
  label.SetCaption(L"слово слово слово слово слово слово слово слово слово слово");
  EXPECT_EQ(label.Width(), 1500);
  EXPECT_GE(label.Height(), 3 * oneLine);
}

TEST(Forms, FrameCaptionShowsADoubledAmpersandOnce) {
  // The caption's text pixels span the width of the text as shown: ten
  // ampersands written show five, as on an option button.
  EventForm form("Frames");
  forms::Frame frame{form, "fra", {120, 2200, 4000, 600}};
  frame.SetCaption(L"&&&&&&&&&&");
  form.Show();
  RECT r{};
  ::GetClientRect(frame.hWnd(), &r);
  HDC screen = ::GetDC(nullptr);
  HDC dc = ::CreateCompatibleDC(screen);
  // The frame's client area is drawn into this memory bitmap through WM_PRINTCLIENT.
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, r.right, r.bottom);
  HGDIOBJ old = ::SelectObject(dc, bitmap);
  ::SendMessageA(frame.hWnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
  int first = r.right, last = -1;
  // Only the top band, one text line high, is scanned, which is where the caption is.
  const int band = forms::MeasureText(form.Font(), L"&", DT_NOPREFIX).cy;
  for (int y = 0; y < band; ++y)
    for (int x = 0; x < r.right; ++x)
      if (::GetPixel(dc, x, y) == text) first = std::min(first, x), last = std::max(last, x);
  ::SelectObject(dc, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(dc);
  ::ReleaseDC(nullptr, screen);
  const int five = forms::MeasureText(form.Font(), L"&&&&&", DT_NOPREFIX).cx;
  // The glyphs' own pixels fall a little short of their advance widths.
  EXPECT_LE(last - first + 1, five);
  // The span must also be at least three quarters of five ampersands' width.
  EXPECT_GE(last - first + 1, five * 3 / 4);
}

TEST(Forms, PictureBoxKeepsItsDrawingOnlyWithAutoRedraw) {
  EventForm form("Pictures");
  // With no border, the client area is the full 900 twips.
  form.pctDraw.SetBorderStyle(0);
  form.pctDraw.SetBackColor(RGB(255, 255, 255));
  form.Show();
  const COLORREF red = RGB(255, 0, 0);
  // Draws a red square straight on the box's DC, then asks it to repaint and reads back the pixel
  // at 5,5.
  auto drawAndRepaint = [&] {
    HBRUSH brush = ::CreateSolidBrush(red);
    RECT r{0, 0, 10, 10};
    ::FillRect(form.pctDraw.hDC(), &r, brush);
    ::DeleteObject(brush);
    form.pctDraw.Refresh();  // repaints from what it keeps
    HDC dc = ::GetDC(form.pctDraw.hWnd());
    COLORREF pixel = ::GetPixel(dc, 5, 5);
    ::ReleaseDC(form.pctDraw.hWnd(), dc);
    return pixel;
  };
  EXPECT_NE(drawAndRepaint(), red) << "without AutoRedraw a repaint clears the drawing";
  form.pctDraw.SetAutoRedraw(true);
  EXPECT_EQ(drawAndRepaint(), red);
  // Cls clears what the box keeps, so the next repaint shows the back colour.
  form.pctDraw.Cls();
  form.pctDraw.Refresh();
  HDC dc = ::GetDC(form.pctDraw.hWnd());
  EXPECT_EQ(::GetPixel(dc, 5, 5), RGB(255, 255, 255)) << "Cls clears to the back colour";
  ::ReleaseDC(form.pctDraw.hWnd(), dc);
  EXPECT_EQ(form.pctDraw.ScaleWidth(), 900);
  // Scale mode 3 gives the scale in pixels: PixelsX(900), which is 60 at 96 DPI.
  form.pctDraw.SetScaleMode(3);
  EXPECT_EQ(form.pctDraw.ScaleWidth(), forms::PixelsX(900));
}

TEST(Forms, ControlArraysAddAndRemoveByIndex) {
  EventForm form("Arrays");
  forms::ControlArray<forms::Button> cmd(form, "cmd");
  // Adding to an unloaded form stores only the design. The window is made at Load.
  cmd.Add(1, {0, 0, 1170, 375}).SetCaption(L"Первая");
  EXPECT_EQ(cmd(1).hWnd(), nullptr) << "no window before load";
  ASSERT_TRUE(form.Load());
  EXPECT_NE(cmd(1).hWnd(), nullptr);
  forms::Button& added = cmd.Add(3, {0, 400, 1170, 375});
  EXPECT_NE(added.hWnd(), nullptr) << "made at once on a loaded form";
  EXPECT_EQ(added.Index(), 3);
  EXPECT_EQ(added.Name(), "cmd");
  // Indexes may leave gaps: with indexes 1 and 3, LBound is 1, UBound is 3 and Count is 2.
  EXPECT_EQ(cmd.LBound(), 1);
  EXPECT_EQ(cmd.UBound(), 3);
  EXPECT_EQ(cmd.Count(), 2);
  HWND window = added.hWnd();
  // Remove destroys that element's window.
  cmd.Remove(3);
  EXPECT_FALSE(::IsWindow(window));
  EXPECT_EQ(cmd.Count(), 1);
}

TEST(Forms, ToolTipsImageListsAndTheIntervalTimer) {
  EventForm form("Tools");
  ASSERT_TRUE(form.Load());
  form.cmdOK.SetToolTipText(L"Подсказка");
  HWND tip = form.ToolTipWindow();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  char text[80] = {};
  TTTOOLINFOA ti{};
  ti.cbSize = TTTOOLINFOA_V2_SIZE;
  ti.hwnd = form.hWnd();
  // The tool is found by the button's window handle, with the form as its owner window.
  ti.uId = reinterpret_cast<UINT_PTR>(form.cmdOK.hWnd());
  ti.lpszText = text;
  ::SendMessageA(tip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  // The tip stores text in ANSI, so it is compared with the ANSI form of the caption.
  EXPECT_EQ(std::string(text), rt::ToAnsi(L"Подсказка"));
  // The tip goes with the form's windows; a reload makes a new one.
  ASSERT_TRUE(form.Unload());
  // Unloading destroys the tip window with the form's other windows.
  EXPECT_FALSE(::IsWindow(tip));
  ASSERT_TRUE(form.Load());
  form.cmdOK.SetToolTipText(L"Подсказка");
  ASSERT_TRUE(::IsWindow(form.ToolTipWindow()));
  EXPECT_EQ(::SendMessageA(form.ToolTipWindow(), TTM_GETTOOLCOUNT, 0, 0), 1);

  forms::ImageList images(16, 16);
  HDC screen = ::GetDC(nullptr);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  // Images are numbered from 0 in the order they were added.
  EXPECT_EQ(images.AddBitmap(L"COPY", bitmap), 0);
  EXPECT_EQ(images.AddBitmap(L"Paste", bitmap), 1);
  ::DeleteObject(bitmap);
  // Keys are matched regardless of case. An unknown key gives -1, and Draw returns false for it.
  EXPECT_EQ(images.IndexOf(L"paste"), 1);
  EXPECT_EQ(images.IndexOf(L"CUT"), -1);
  HDC dc = form.pctDraw.hDC();
  EXPECT_TRUE(images.Draw(L"copy", dc, 0, 0));
  EXPECT_FALSE(images.Draw(L"CUT", dc, 0, 0));

  // The timer has a 30 ms interval and starts disabled.
  forms::Timer tmr(form, 30);
  int ticks = 0;
  tmr.Tick = [&] { ++ticks; };
  // A predicate that is always false makes PumpUntil pump for the full 200 ms.
  PumpUntil(200, [] { return false; });
  EXPECT_EQ(ticks, 0) << "disabled at start";
  tmr.SetEnabled(true);
  PumpUntil(3000, [&] { return ticks >= 3; });
  EXPECT_GE(ticks, 3);
  tmr.SetEnabled(false);
  const int seen = ticks;
  PumpUntil(200, [] { return false; });
  // No tick arrives after SetEnabled(false).
  EXPECT_EQ(ticks, seen);
}

namespace {
// A form whose window refuses to be made (WM_CREATE answered -1, as a window
// procedure fails its creation) while Refuse holds, or that unloads itself
// in Form_Load while UnloadInLoad holds.
class RefusingForm : public EventForm {
 public:
  RefusingForm() : EventForm("Refusing") {}
  bool Refuse = false;
  bool UnloadInLoad = false;

 protected:
  void Form_Load() override {
    EventForm::Form_Load();
    // Unload runs from inside Form_Load, after the event has been logged.
    if (UnloadInLoad) Unload();
  }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Answering WM_CREATE with -1 makes window creation fail.
    if (msg == WM_CREATE && Refuse) return -1;
    return EventForm::HandleMessage(msg, wParam, lParam);
  }
};
}  // namespace

TEST(Forms, AFormThatCannotBeShownRecordsWhyAndTheNextShowWorks) {
  RefusingForm form;
  form.Refuse = true;
  rt::ClearError();
  form.Show();
  EXPECT_FALSE(form.IsLoaded());
  EXPECT_EQ(form.hWnd(), nullptr);
  EXPECT_TRUE(form.Events.empty()) << "no Form_Load without a window";
  // The failed window creation is recorded as OutOfMemory.
  EXPECT_EQ(rt::ErrorState().Number, rt::err::OutOfMemory) << "the failed window is recorded";
  EXPECT_EQ(forms::LoadedForms(), std::vector<forms::Form*>{});
  rt::ClearError();
  // Load fails in the same way and records the same error.
  EXPECT_FALSE(form.Load());
  EXPECT_EQ(rt::ErrorState().Number, rt::err::OutOfMemory);

  form.Refuse = false;
  form.UnloadInLoad = true;
  rt::ClearError();
  form.Show();
  EXPECT_FALSE(form.IsLoaded());
  // Here Form_Load ran and then unloaded the form, so Show does not show it.
  EXPECT_EQ(rt::ErrorState().Number, 364) << "a form its Form_Load unloaded is not shown";

  form.UnloadInLoad = false;
  rt::ClearError();
  form.Show();
  EXPECT_TRUE(form.Visible());
  // A successful Show leaves the error number at 0.
  EXPECT_EQ(rt::ErrorState().Number, 0);
  EXPECT_EQ(forms::LoadedForms(), std::vector<forms::Form*>{&form});
}

TEST(Forms, MenuCommandsReachTheItemOfTheirOwnForm) {
  EventForm a("MenusA"), b("MenusB");
  forms::MenuItem popupA(a, "mnuA", L"A"), popupB(b, "mnuB", L"B");
  // Both forms have an item named mnuOpen, and each command must still reach its own form's item.
  forms::MenuItem openA(a, "mnuOpen", L"Открыть", &popupA), openB(b, "mnuOpen", L"Открыть", &popupB);
  std::vector<std::string> chosen;
  openA.Click = [&] { chosen.push_back("A"); };
  openB.Click = [&] { chosen.push_back("B"); };
  ASSERT_TRUE(a.Load());
  ASSERT_TRUE(b.Load());
  ::SendMessageA(b.hWnd(), WM_COMMAND, MAKEWPARAM(openB.CommandId(), 0), 0);
  ::SendMessageA(a.hWnd(), WM_COMMAND, MAKEWPARAM(openA.CommandId(), 0), 0);
  EXPECT_EQ(chosen, (std::vector<std::string>{"B", "A"}));
  UINT goneId = 0;
  HMENU goneMenu = nullptr;
  {
    // This item and its child go away at the end of the block.
    forms::MenuItem gone(a, "mnuGone", L"Ушёл", &popupA);
    forms::MenuItem under(a, "mnuUnder", L"Под ним", &gone);
    gone.Click = [&] { chosen.push_back("gone"); };
    goneId = gone.CommandId();
    // A child item gives gone a drop-down menu of its own.
    goneMenu = gone.SubMenu();
    ASSERT_TRUE(::IsMenu(goneMenu));
  }
  EXPECT_FALSE(::IsMenu(goneMenu)) << "an item's drop-down menu goes with it";
  chosen.clear();
  ::SendMessageA(a.hWnd(), WM_COMMAND, MAKEWPARAM(goneId, 0), 0);
  EXPECT_TRUE(chosen.empty()) << "an item that went runs nothing";
}

TEST(Forms, TheApplicationFreesWhatItMadeAtItsEnd) {
  forms::Application& app = forms::Application::Current();
  HBRUSH brush = forms::BrushOf(RGB(12, 34, 56));
  HFONT font = forms::DefaultFont();
  HWND parking = nullptr;
  {
    EventForm form("Freeing");
    // With ShowInTaskbar false, the form's window is owned by a parking window.
    form.SetShowInTaskbar(false);
    ASSERT_TRUE(form.Load());
    parking = ::GetWindow(form.hWnd(), GW_OWNER);
    ASSERT_NE(parking, nullptr);
    // Release refuses and frees nothing while any window of the program is left.
    EXPECT_FALSE(app.Release()) << "nothing is freed while a window of ours is left";
    EXPECT_EQ(::GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    EXPECT_TRUE(::IsWindow(parking));
  }
  // Release succeeds only after the form's destructor has unloaded it.
  ASSERT_EQ(forms::LoadedForms(), std::vector<forms::Form*>{});
  ASSERT_TRUE(app.Release());
  EXPECT_EQ(::GetObjectType(brush), 0u) << "the brush is deleted";
  EXPECT_EQ(::GetObjectType(font), 0u) << "the font is deleted";
  EXPECT_FALSE(::IsWindow(parking)) << "the parking window is destroyed";
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  // The three window classes are unregistered along with the GDI objects.
  for (const char* name : {"TavForms.Form", "TavForms.PictureBox", "TavForms.Parking"})
    EXPECT_FALSE(::GetClassInfoExA(::GetModuleHandleA(nullptr), name, &wc)) << name << " is unregistered";

  // What is asked for afterwards is made anew.
  EventForm again("Again");
  again.SetShowInTaskbar(false);
  ASSERT_TRUE(again.Load());
  // A font, a brush and a parking window asked for after Release are made anew.
  EXPECT_EQ(::GetObjectType(forms::DefaultFont()), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(::GetObjectType(forms::BrushOf(RGB(12, 34, 56))), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_TRUE(::IsWindow(::GetWindow(again.hWnd(), GW_OWNER)));
}

namespace {
// Two groups of option buttons: two on the form and two in a frame.
class OptionGroupsForm : public EventForm {
 public:
  OptionGroupsForm() : EventForm("OptionGroups") {}
  forms::Frame fra{*this, "fra", {2000, 120, 2000, 1200}};
  forms::OptionButton optA{*this, "optA", {2000, 1500, 1500, 255}};
  forms::OptionButton optB{*this, "optB", {2000, 1800, 1500, 255}};
  // optC and optD sit in the frame, with their positions in the frame's twips. They form their own
  // group.
  forms::OptionButton optC{*this, "optC", {100, 300, 1500, 255}, &fra};
  forms::OptionButton optD{*this, "optD", {100, 600, 1500, 255}, &fra};
};
}  // namespace

TEST(Forms, OptionButtonsTakeTheArrowKeysThemselvesInEveryWindowTheyGet) {
  // The button's own procedure does nothing with an arrow key sent to it:
  // the option button's object moves the check among its container's
  // buttons (the frame's are another group), also in the windows of a reload.
  OptionGroupsForm form;
  forms::OptionButton &optA = form.optA, &optB = form.optB, &optC = form.optC;
  // The second pass runs on the new windows made by the reload after the Unload at the end of the
  // loop.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    // The check moves only among visible buttons, so the form is shown first.
    form.Show();  // the check moves among visible buttons
    ASSERT_TRUE(form.Visible());
    optC.SetValue(true);
    optA.SetValue(true);
    MSG down{optA.hWnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {}};
    // The arrow keys are claimed through WM_GETDLGCODE, which gets a MSG for the key.
    EXPECT_TRUE(::SendMessageA(optA.hWnd(), WM_GETDLGCODE, VK_DOWN, reinterpret_cast<LPARAM>(&down)) &
                DLGC_WANTARROWS);
    ::SendMessageA(optA.hWnd(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_FALSE(optA.Value());
    EXPECT_TRUE(optB.Value());
    ::SendMessageA(optB.hWnd(), WM_KEYDOWN, VK_DOWN, 0);
    // From the last button of the form's group, the down arrow wraps to optA.
    EXPECT_TRUE(optA.Value()) << "round to the first: the frame's buttons are another group";
    EXPECT_FALSE(optB.Value());
    EXPECT_TRUE(optC.Value()) << "the frame keeps its check";
    ASSERT_TRUE(form.Unload());
  }
}

TEST(Forms, CheckingAnOptionButtonLeavesTheOtherContainersGroupAlone) {
  // The form's buttons and the frame's are two groups: however a button of
  // one is checked, the other keeps its check and its Tab stop. The
  // platform's own group walk (an auto radio button's) descends into the
  // frame, a control parent, and would clear its button.
  OptionGroupsForm form;
  forms::OptionButton &optA = form.optA, &optB = form.optB, &optC = form.optC, &optD = form.optD;
  std::vector<std::string> clicks;
  for (forms::OptionButton* o : {&optA, &optB, &optC, &optD})
    o->Click = [&clicks, o] { clicks.push_back(o->Name()); };
  // The five ways go from setting the value directly to posted clicks and real input, and the last
  // ones arrive asynchronously.
  const std::vector<std::pair<const char*, void (*)(forms::OptionButton&)>> ways = {
      {"SetValue", [](forms::OptionButton& o) { o.SetValue(true); }},
      {"BM_CLICK", [](forms::OptionButton& o) { ::SendMessageA(o.hWnd(), BM_CLICK, 0, 0); }},
      {"posted click", [](forms::OptionButton& o) { formstest::Click(o.hWnd()); }},
      {"space", [](forms::OptionButton& o) {
         o.SetFocus();
         ::SendMessageA(o.hWnd(), WM_KEYDOWN, VK_SPACE, 1);
         ::SendMessageA(o.hWnd(), WM_KEYUP, VK_SPACE, 0xC0000001);
       }},
      {"mouse", [](forms::OptionButton& o) {
         ::SetForegroundWindow(o.ParentForm().hWnd());
         formstest::MouseClick(o.hWnd());
       }},
  };
  form.Show();
  ASSERT_TRUE(form.Visible());
  const auto tabStop = [](const forms::OptionButton& o) {
    return (::GetWindowLongPtrA(o.hWnd(), GWL_STYLE) & WS_TABSTOP) != 0;
  };
  for (const auto& [how, check] : ways) {
    // Each way checks the second button of one group while the other
    // group's first is checked, then the other way round.
    for (auto [mine, sibling, other] :
         {std::tuple{&optB, &optA, &optC}, std::tuple{&optD, &optC, &optA}}) {
      SCOPED_TRACE(std::string(how) + " " + mine->Name());
      // Each round starts with the first button of each group checked.
      optA.SetValue(true);
      optC.SetValue(true);
      clicks.clear();
      check(*mine);
      // The posted, keyboard and mouse ways act only once messages are pumped, so the test waits
      // for the Click. The extra 50 ms lets later messages arrive.
      PumpUntil(2000, [&] { return !clicks.empty(); });
      formstest::PumpFor(50);
      EXPECT_TRUE(mine->Value());
      EXPECT_FALSE(sibling->Value());
      EXPECT_TRUE(other->Value()) << "the other container's check stays";
      // Only the checked button of a group keeps WS_TABSTOP.
      EXPECT_TRUE(tabStop(*mine));
      EXPECT_FALSE(tabStop(*sibling));
      EXPECT_TRUE(tabStop(*other)) << "Tab still enters the other group at its check";
      // Exactly one Click fires, and it is the checked button's.
      EXPECT_EQ(clicks, std::vector<std::string>{mine->Name()});
    }
  }
  ASSERT_TRUE(form.Unload());
}
