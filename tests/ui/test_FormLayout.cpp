// Form layout on a real screen and the test prefix's registry: saving and
// restoring a window's state and size, the limits of the work area (made
// smaller than the screen for real), centring, stored garbage, a second
// monitor through the monitor seam, and 120 DPI in a process of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "FormsTestSupport.h"
#include "forms/Form.h"
#include "lib/RegistryTestSupport.h"
#include "rt/Text.h"
#include "support/TestSupport.h"
#include "ui/OptionsDialog.h"
#include "ui/mdlFormLayout.h"

using formstest::PumpFor;
using formstest::Tpp;
using namespace mdlFormLayout;

namespace {

// The form's design rectangle is 6000 by 4000 twips at 0,0. A Manual start-up position means only
// the test's Move calls and the layout functions place it.
class SizableForm : public forms::Form {
 public:
  SizableForm() : Form("SizableForm", {0, 0, 6000, 4000}) {
    SetStartUpPosition(forms::StartUpPosition::Manual);
  }
};

// The work area set for as long as the guard lives (pixels), then put back.
class WorkArea {
 public:
  // The current work area is read into saved_ before the new one is set, so the destructor can put
  // it back. EXPECT_TRUE fails the test but does not stop it if the platform refuses the new area.
  explicit WorkArea(RECT area) {
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &saved_, 0);
    EXPECT_TRUE(::SystemParametersInfoA(SPI_SETWORKAREA, 0, &area, 0));
  }
  // Puts back the area read in the constructor. This runs even when the set failed, and then it
  // writes back the same area.
  ~WorkArea() { ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &saved_, 0); }

 private:
  RECT saved_{};
};

// Reads a DWORD under HKEY_CURRENT_USER at the scratch key's path. RRF_RT_REG_DWORD rejects other
// value types, so a missing value and a text value both give -12345. That number can never match a
// width or a window state the tests expect.
int32_t Stored(const regtest::ScratchKey& key, const char* name) {
  DWORD value = 0, size = sizeof value;
  if (::RegGetValueA(HKEY_CURRENT_USER, regtest::A(key.Path()).c_str(), name, RRF_RT_REG_DWORD,
                     nullptr, &value, &size) != ERROR_SUCCESS)
    return -12345;
  return static_cast<int32_t>(value);
}

void Store(const regtest::ScratchKey& key, const char* name, DWORD value) {
  ::RegSetKeyValueA(HKEY_CURRENT_USER, regtest::A(key.Path()).c_str(), name, REG_DWORD, &value,
                    sizeof value);
}

// The size passed includes the terminating NUL, as a REG_SZ value needs.
void StoreText(const regtest::ScratchKey& key, const char* name, const std::string& text) {
  ::RegSetKeyValueA(HKEY_CURRENT_USER, regtest::A(key.Path()).c_str(), name, REG_SZ, text.c_str(),
                    static_cast<DWORD>(text.size() + 1));
}

// Returns the outer window rectangle, frame included, in screen pixels.
RECT Pixels(const forms::Form& f) {
  RECT r;
  ::GetWindowRect(f.hWnd(), &r);
  return r;
}

// Equal edges count as inside, so a window filling the whole work area passes.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

TEST(FormLayout, SavedAndRestoredThroughTheRegistry) {
  regtest::ScratchKey key("FormLayout");
  SizableForm form;
  form.Show();
  // The arguments are in twips: left, top, width, height. 4005 is not a whole number of pixels at
  // common DPIs, so the height the form reads back is rounded and is compared within Tpp().
  form.Move(300, 300, 6000, 4005);
  SaveFormLayout(form, key.Path());
  EXPECT_EQ(Stored(key, "Form_WindowState"), 0);
  EXPECT_EQ(Stored(key, "Form_Width"), form.Width());
  // The stored figures are the form's read-back twips, not the 4005 that was asked for.
  EXPECT_EQ(Stored(key, "Form_Height"), form.Height());
  EXPECT_NEAR(Stored(key, "Form_Height"), 4005, Tpp());

  form.Move(0, 0, 3000, 2000);
  // Restoring also centres the form in the primary work area. With 28800 twips of width and a
  // 6000-twip form, the left edge comes 11400 twips in.
  EXPECT_TRUE(RestoreFormLayout(form, key.Path()));
  EXPECT_NEAR(form.Width(), 6000, Tpp());
  EXPECT_NEAR(form.Height(), 4005, Tpp());
  const RECT area = GetWorkArea(true, nullptr);
  EXPECT_NEAR(form.Left() - area.left, (area.right - area.left - form.Width()) / 2, Tpp());
  EXPECT_NEAR(form.Top() - area.top, (area.bottom - area.top - form.Height()) / 2, Tpp());

  // Minimised: nothing is written.
  form.SetWindowState(1);
  // The state change needs messages pumped before the save sees it.
  PumpFor(100);
  // A planted width of 1 shows whether the save of a minimised form wrote anything.
  Store(key, "Form_Width", 1);
  SaveFormLayout(form, key.Path());
  EXPECT_EQ(Stored(key, "Form_Width"), 1);
  EXPECT_EQ(Stored(key, "Form_WindowState"), 0);

  // Maximised: state 2 and the maximised size.
  form.SetWindowState(2);
  PumpFor(100);
  SaveFormLayout(form, key.Path());
  EXPECT_EQ(Stored(key, "Form_WindowState"), 2);
  EXPECT_EQ(Stored(key, "Form_Width"), form.Width());
  // A maximised form is at least as wide as the work area.
  EXPECT_GE(Stored(key, "Form_Width"), area.right - area.left);

  // A visible window restored to state 2 is maximised and keeps its size.
  form.SetWindowState(0);
  form.Move(0, 0, 3000, 2000);
  // The stored width differs from the form's 3000. The last check shows that state 2 maximises
  // without applying this stored width to the normal size.
  Store(key, "Form_Width", 4500);
  EXPECT_TRUE(RestoreFormLayout(form, key.Path()));
  PumpFor(100);
  EXPECT_EQ(form.WindowState(), 2);
  EXPECT_TRUE(::IsZoomed(form.hWnd()));
  form.SetWindowState(0);
  PumpFor(100);
  // After leaving the maximised state, the form is back at the 3000 twips it was moved to.
  EXPECT_NEAR(form.Width(), 3000, Tpp());
}

TEST(FormLayout, AHiddenWindowGetsTheStoredSizeAndIsShownInTheStoredState) {
  regtest::ScratchKey key("FormLayoutHidden");
  // Each state gets a new form that is loaded but never shown before RestoreFormLayout runs.
  for (int state : {2, 1, 0}) {
    SCOPED_TRACE(state);
    Store(key, "Form_WindowState", state);
    Store(key, "Form_Width", 5400);
    Store(key, "Form_Height", 3600);
    SizableForm form;
    form.Load();
    EXPECT_TRUE(RestoreFormLayout(form, key.Path()));
    // On a hidden form the stored state is only recorded, and it is applied when the form is first
    // shown.
    EXPECT_EQ(form.WindowState(), state);
    form.Show();
    PumpFor(100);
    EXPECT_EQ(::IsZoomed(form.hWnd()) != FALSE, state == 2);
    EXPECT_EQ(::IsIconic(form.hWnd()) != FALSE, state == 1);
    EXPECT_EQ(form.WindowState(), state);
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement needs length set first. rcNormalPosition holds the restored size even
    // while the window is maximised or minimised.
    wp.length = sizeof wp;
    ::GetWindowPlacement(form.hWnd(), &wp);
    EXPECT_NEAR(forms::TwipsX(wp.rcNormalPosition.right - wp.rcNormalPosition.left), 5400, Tpp());
  }
}

TEST(FormLayout, AMissingKeyIsMadeAndAnEmptyPathOnlyCentres) {
  regtest::ScratchKey key("FormLayoutMissing");
  SizableForm form;
  form.Show();
  form.Move(0, 0, 6000, 4005);
  const int width = form.Width(), height = form.Height();
  // The subkey does not exist yet. Restore still returns true and creates it, and the size stays
  // as it was.
  EXPECT_TRUE(RestoreFormLayout(form, key / L"Новое окно"));
  EXPECT_TRUE(regtest::KeyExists(key / L"Новое окно"));
  EXPECT_EQ(form.Width(), width);
  EXPECT_EQ(form.Height(), height);

  form.Move(0, 0, width, height);
  // An empty path returns false but still centres the form on the primary work area.
  EXPECT_FALSE(RestoreFormLayout(form, L""));
  const RECT area = GetWorkArea(true, nullptr);
  EXPECT_NEAR(form.Left(), area.left + (area.right - area.left - width) / 2, Tpp());
  SaveFormLayout(form, L"");  // nothing, and no failure
}

TEST(FormLayout, SizesAreKeptInsideASmallerWorkArea) {
  // 1920 pixels wide where the screen allows it, else the screen's width.
  const int screen = ::GetSystemMetrics(SM_CXSCREEN);
  // The new work area is 40,30 to min(screen, 1920) - 20, 700. On a 1920-pixel screen that is 1860
  // by 670 pixels, which is 27900 twips wide at 15 twips a pixel.
  WorkArea small({40, 30, std::min(screen, 1920) - 20, 700});
  const RECT px = GetWorkArea(false, nullptr);
  EXPECT_EQ(px.left, 40);
  EXPECT_EQ(px.bottom, 700);
  const RECT tw = GetWorkArea(true, nullptr);
  // TwipsPerPixelX can be fractional at other DPIs, hence the tolerance of one twip.
  EXPECT_NEAR(tw.left, 40 * forms::TwipsPerPixelX(), 1);
  int32_t w = 0, h = 0;
  GetWorkAreaSize(w, h);
  EXPECT_EQ(w, tw.right - tw.left);
  EXPECT_EQ(h, tw.bottom - tw.top);

  int32_t width = 30000, height = 3000;
  // Only a dimension that overflows is cut. The width drops to the work area's twips, and 3000
  // fits the height, so it stays.
  LimitSizeToWorkArea(width, height);
  EXPECT_EQ(width, w);
  EXPECT_EQ(height, 3000);

  regtest::ScratchKey key("FormLayoutLimit");
  Store(key, "Form_Width", 30000);
  Store(key, "Form_Height", 30000);
  SizableForm form;
  form.Show();
  EXPECT_TRUE(RestoreFormLayout(form, key.Path()));
  // A stored 30000 by 30000 is cut to the work area, and the window lies wholly inside it in
  // pixels.
  EXPECT_TRUE(Inside(Pixels(form), px));
  EXPECT_NEAR(form.Width(), w, Tpp());

  form.Move(0, 0, 40000, 2000);
  // FitFormToWorkArea cuts only the overflowing width. The 2000-twip height fits the 670-pixel
  // area.
  FitFormToWorkArea(form);
  EXPECT_NEAR(form.Width(), w, Tpp());
  EXPECT_NEAR(form.Height(), 2000, Tpp());
}

TEST(FormLayout, AWidthOf30000TwipsOnA1920PixelWorkAreaIsCutTo28800) {
  // The expected figure assumes 15 twips a pixel: 1920 × 15 = 28800.
  if (std::lround(forms::TwipsPerPixelX()) != 15) GTEST_SKIP() << "needs 96 DPI";
  // Wider than the test's screen: the platform takes such a work area as given.
  WorkArea wide({0, 0, 1920, 1000});
  ASSERT_EQ(GetWorkArea(false, nullptr).right, 1920);
  int32_t width = 30000, height = 100;
  LimitSizeToWorkArea(width, height);
  EXPECT_EQ(width, 28800);
}

TEST(FormLayout, CentringInEveryMode) {
  // The work area is 1000 by 700 pixels, with its top-left corner at 30,20.
  WorkArea area({30, 20, 1030, 720});  // 1000 x 700 pixels
  const int tx = Tpp(), ty = static_cast<int>(std::lround(forms::TwipsPerPixelY()));
  struct Case {
    int32_t mode;
    int widthPx, heightPx;
    // leftPx and topPx are the expected edges. A value of -1 means that axis keeps the 5 pixels
    // the Move gave it.
    int leftPx, topPx;  // expected; -1: unchanged (5)
  };
  // Mode 0 centres both axes, 1 only the horizontal, 2 only the vertical. For 986 by 600: (1000 -
  // 986) / 2 = 7 and (700 - 600) / 2 = 50, so the form lands at 37,70.
  const Case cases[] = {
      {0, 986, 600, 30 + 7, 20 + 50},  // 14 pixels narrower: 7 in
      {1, 986, 600, 30 + 7, -1},
      {2, 986, 600, -1, 20 + 50},
      {0, 1200, 800, 30, 20},  // larger than the work area: at its edges
      {0, 1000, 700, 30, 20},
  };
  SizableForm form;
  form.Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Whole-pixel multiples of twips make the expected pixel edges exact.
    form.Move(5 * tx, 5 * ty, c.widthPx * tx, c.heightPx * ty);
    CenterFormInWorkArea(form, c.mode);
    RECT r = Pixels(form);
    EXPECT_EQ(r.left, c.leftPx < 0 ? 5 : c.leftPx);
    EXPECT_EQ(r.top, c.topPx < 0 ? 5 : c.topPx);
  }
}

TEST(FormLayout, StoredGarbageGivesAUsableWindowInsideTheWorkArea) {
  regtest::ScratchKey key("FormLayoutGarbage");
  const RECT px = GetWorkArea(false, nullptr);
  // The platform's minimum tracking size, in twips, is the smallest usable window every case must
  // reach.
  const int minW = forms::TwipsX(::GetSystemMetrics(SM_CXMINTRACK));
  const int minH = forms::TwipsY(::GetSystemMetrics(SM_CYMINTRACK));
  struct Case {
    const char* name;
    std::function<void()> store;
  };
  const Case cases[] = {
      {"negative", [&] { Store(key, "Form_Width", static_cast<DWORD>(-6000)); Store(key, "Form_Height", static_cast<DWORD>(-1)); }},
      {"zero", [&] { Store(key, "Form_Width", 0); Store(key, "Form_Height", 0); }},
      {"huge", [&] { Store(key, "Form_Width", 0x7FFFFFFF); Store(key, "Form_Height", 0x80000000u); }},
      {"texts", [&] { StoreText(key, "Form_Width", "abc"); StoreText(key, "Form_Height", "1e99"); }},
      {"a state that does not exist", [&] { Store(key, "Form_WindowState", 77); }},
      {"a negative state", [&] { Store(key, "Form_WindowState", static_cast<DWORD>(-1)); }},
      {"a text state", [&] { StoreText(key, "Form_WindowState", "maximised"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty key and a valid 6000 by 4000, state 0 layout. Then it
    // overwrites one or two values with bad data, such as texts where DWORDs are read.
    key.Remove();
    Store(key, "Form_WindowState", 0);
    Store(key, "Form_Width", 6000);
    Store(key, "Form_Height", 4000);
    c.store();
    // Each bad layout is restored once into a form already shown and once into a form only loaded.
    for (bool visible : {true, false}) {
      SizableForm form;
      if (visible) form.Show();
      else form.Load();
      // The return value is not checked. Only the resulting window is judged.
      RestoreFormLayout(form, key.Path());
      form.Show();
      PumpFor(50);
      EXPECT_EQ(form.WindowState(), 0);
      EXPECT_GE(form.Width(), minW);
      EXPECT_GE(form.Height(), minH);
      EXPECT_TRUE(Inside(Pixels(form), px));
    }
  }
}

namespace {

// Two monitors side by side: the primary at 0,0 as the platform reports it,
// the second to its right with a work area of its own.
const RECT kSecond{1280, 0, 2560, 1024};
// The second monitor's work area is 40 pixels shorter at the top than the monitor itself.
const RECT kSecondWork{1280, 40, 2560, 1024};
// This handle value is compared only by the two seams below, which tell the second monitor from
// real ones with it.
HMONITOR const kSecondMonitor = reinterpret_cast<HMONITOR>(static_cast<INT_PTR>(0x5EC0));

MonitorCalls TwoMonitors() {
  MonitorCalls calls;
  // A window whose centre falls in kSecond is reported on the second monitor. Any other window
  // goes to the real MonitorFromWindow.
  calls.FromWindow = [](HWND hwnd, DWORD flags) {
    RECT r;
    ::GetWindowRect(hwnd, &r);
    POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    if (::PtInRect(&kSecond, centre)) return kSecondMonitor;
    return ::MonitorFromWindow(hwnd, flags);
  };
  calls.GetInfo = [](HMONITOR monitor, MONITORINFO* info) -> BOOL {
    if (monitor != kSecondMonitor) return ::GetMonitorInfoA(monitor, info);
    // Only a plain MONITORINFO size is accepted for the second monitor. dwFlags 0 marks it as not
    // the primary.
    if (info->cbSize != sizeof(MONITORINFO)) return FALSE;
    info->rcMonitor = kSecond;
    info->rcWork = kSecondWork;
    info->dwFlags = 0;
    return TRUE;
  };
  return calls;
}

}  // namespace

TEST(FormLayout, TheWorkAreaOfASecondMonitor) {
  ScopedMonitorCalls two(TwoMonitors());
  SizableForm form;
  form.Show();
  // The left edge is at pixel 1500 inside 1280..2560, so the centre of the 4500-twip window is on
  // the second monitor.
  form.Move(forms::TwipsX(1500), forms::TwipsY(100), 4500, 3000);
  RECT second = GetWorkArea(false, form.hWnd());
  EXPECT_TRUE(::EqualRect(&second, &kSecondWork));
  RECT secondTwips = GetWorkArea(true, form.hWnd());
  RECT expected = kSecondWork;
  // Converting pixels to twips and back gives the work area's pixels exactly.
  RectPixelsToTwips(expected);
  EXPECT_TRUE(::EqualRect(&secondTwips, &expected));
  RECT back = expected;
  RectTwipsToPixels(back);
  EXPECT_TRUE(::EqualRect(&back, &kSecondWork));

  RECT primary{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &primary, 0);
  // With no window, the primary work area from SPI_GETWORKAREA is returned, even while the seam is
  // installed.
  RECT none = GetWorkArea(false, nullptr);
  EXPECT_TRUE(::EqualRect(&none, &primary));
  form.Move(300, 300, 4500, 3000);
  RECT onPrimary = GetWorkArea(false, form.hWnd());
  EXPECT_TRUE(::EqualRect(&onPrimary, &primary));
}

TEST(FormLayout, AWindowWhoseMonitorIsGoneComesBackOnAVisibleOne) {
  regtest::ScratchKey key("FormLayoutGone");
  SizableForm form;
  form.Show();
  {
    // The seam ends with this block, so the save sees the second monitor and the restore does not.
    ScopedMonitorCalls two(TwoMonitors());
    form.Move(forms::TwipsX(1600), forms::TwipsY(200), 4500, 3000);
    SaveFormLayout(form, key.Path());
  }
  // The second monitor is gone; the window is still where it was.
  RECT primary = GetWorkArea(false, nullptr);
  EXPECT_FALSE(Inside(Pixels(form), primary));
  EXPECT_TRUE(RestoreFormLayout(form, key.Path()));
  EXPECT_TRUE(Inside(Pixels(form), primary));
  // MONITOR_DEFAULTTONULL gives null when the window intersects no monitor.
  EXPECT_TRUE(::MonitorFromWindow(form.hWnd(), MONITOR_DEFAULTTONULL) != nullptr);
}

// ---- 120 DPI ----------------------------------------------------------------
// The prefix's LogPixels takes effect in new processes: the test runs itself
// again with the setting at 120 and the child's checks below.

TEST(FormLayout, At120DpiInANewProcess) {
  // In the child process this test skips itself, so it cannot start another child.
  if (std::getenv("TAV_FORMLAYOUT_DPI_CHILD")) GTEST_SKIP() << "the child itself";
  DWORD code = 99;
  {
    // LogPixels is 120 only while the child runs, and the guard puts the setting back when it
    // ends. The child runs just the FormLayoutChild tests, with the marker variable set.
    tavtest::ScopedLogPixels dpi(120);
    code = tavtest::RunChild("FormLayoutChild.*", "TAV_FORMLAYOUT_DPI_CHILD");
  }
  EXPECT_EQ(code, 0u) << "the checks at 120 DPI failed (their output is above)";
}

TEST(FormLayoutChild, TwipsAndLayoutAt120Dpi) {
  if (!std::getenv("TAV_FORMLAYOUT_DPI_CHILD")) GTEST_SKIP() << "runs in the child at 120 DPI";
  // 1440 / 120 = 12 twips per pixel.
  EXPECT_DOUBLE_EQ(forms::TwipsPerPixelX(), 12.0);
  EXPECT_DOUBLE_EQ(forms::TwipsPerPixelY(), 12.0);
  regtest::ScratchKey key("FormLayoutDpi");
  Store(key, "Form_Width", 6000);
  Store(key, "Form_Height", 3600);
  SizableForm form;
  form.Show();
  EXPECT_TRUE(RestoreFormLayout(form, key.Path()));
  RECT r = Pixels(form);
  // 6000 / 12 = 500 and 3600 / 12 = 300 pixels.
  EXPECT_EQ(r.right - r.left, 500);
  EXPECT_EQ(r.bottom - r.top, 300);
  RECT px = GetWorkArea(false, nullptr), tw = GetWorkArea(true, nullptr);
  EXPECT_EQ(tw.right, px.right * 12);
  EXPECT_EQ(r.left - px.left, (px.right - px.left - 500) / 2);

  // The options dialog keeps its figures in twips: at 12 twips a pixel its
  // OK button stands at 4740 / 12 = 395 pixels, and its check box fits its text.
  static bool checked = false;
  // A thread timer with no window fires inside any message loop of this thread, including the
  // dialog's modal one.
  UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
    for (forms::Form* f : forms::LoadedForms()) {
      auto* dlg = dynamic_cast<OptionsDialog*>(f);
      // checked makes the checks run once, on the first visible OptionsDialog found among the
      // loaded forms.
      if (!dlg || !dlg->Visible() || checked) continue;
      checked = true;
      RECT ok;
      ::GetWindowRect(dlg->cmdOK.hWnd(), &ok);
      ::MapWindowPoints(nullptr, dlg->hWnd(), reinterpret_cast<POINT*>(&ok), 2);
      EXPECT_EQ(ok.left, 395);
      // 1170 twips / 12 = 97.5 pixels.
      EXPECT_EQ(ok.right - ok.left, 98);  // 97.5 rounded
      RECT chk;
      ::GetClientRect(dlg->chkNoDlgInFuture.hWnd(), &chk);
      EXPECT_GT(chk.right, forms::MeasureText(forms::DefaultFont(), dlg->chkNoDlgInFuture.Caption(),
                                              DT_SINGLELINE).cx + ::GetSystemMetrics(SM_CXMENUCHECK));
      ::PostMessageA(dlg->cmdOK.hWnd(), BM_CLICK, 0, 0);
    }
  });
  OptionsDialog dlg;
  bool noMore = false;
  // This call returns only after the dialog closes, which the BM_CLICK posted from the timer
  // brings about.
  dlg.GetOptionFromOptionsDialog(false, 1, L"Один", L"Сделайте выбор", L"", 0, L"", false,
                                 std::nullopt, L"", &noMore);
  ::KillTimer(nullptr, timer);
  // This shows the timer found the dialog at all.
  EXPECT_TRUE(checked);
}
