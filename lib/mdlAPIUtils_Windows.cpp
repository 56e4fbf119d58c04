// Top-level windows, the root owner, flashing, the topmost band, the task
// bar, rectangles and the cursor in twips, the display scaling, window icons
// and upper-case edit boxes.
#include <windows.h>

#include <cmath>

#include "forms/Form.h"
#include "lib/mdlAPIUtils.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/Like.h"
#include "rt/MessagePump.h"
#include "rt/Text.h"
#include "rt/WindowText.h"

namespace mdlAPIUtils {

namespace {

// One entry of the window list: the window and the text the search
// compares, its caption or its class name (the other is never read, so it
// is not fetched).
struct WindowEntry {
  HWND Handle;
  std::wstring Text;
};

// The list of top-level windows, rebuilt by every FindWindows.
std::vector<WindowEntry>& WindowList() {
  static std::vector<WindowEntry> list;
  return list;
}

BOOL CALLBACK WindowEnumCallback(HWND hWnd, LPARAM byClass) {
  WindowList().push_back({hWnd, byClass ? GetWindowClassName(hWnd) : GetWindowCaption(hWnd)});
  return TRUE;
}

// The search of MatchWindowText, prepared once for many windows: the search
// text upper-cased and made the pattern of its mode.
class WindowTextMatch {
 public:
  WindowTextMatch(const std::wstring& sSearch, int32_t lMode) : mode_(lMode), search_(rt::UCase(sSearch)) {
    if (mode_ == 1) search_ += L'*';
    if (mode_ == 2) search_.insert(search_.begin(), L'*');
  }
  bool operator()(const std::wstring& sWindowText) const {
    const std::wstring text = rt::UCase(sWindowText);
    switch (mode_) {
      case 0: return text == search_;
      case 1:
      case 2: return rt::Like(text, search_);
      case 3: return text.find(search_) != std::wstring::npos;
      default: return false;
    }
  }

 private:
  int32_t mode_;
  std::wstring search_;
};

}  // namespace

namespace detail {
TaskbarRectHook& TaskbarRect() {
  static TaskbarRectHook hook;
  return hook;
}
ScreenResolutionHook& ScreenResolution() {
  static ScreenResolutionHook hook;
  return hook;
}
}  // namespace detail

// ---- The window list ----------------------------------------------------------

std::wstring GetWindowCaption(HWND hWnd) { return rt::WindowText(hWnd, 512); }

std::wstring GetWindowClassName(HWND hWnd) {
  char buffer[256] = {};
  int len = ::GetClassNameA(hWnd, buffer, sizeof buffer);
  return rt::FromAnsi(std::string_view(buffer, static_cast<size_t>(len > 0 ? len : 0)));
}

bool MatchWindowText(const std::wstring& sSearch, const std::wstring& sWindowText, int32_t lMode) {
  return WindowTextMatch(sSearch, lMode)(sWindowText);
}

bool MatchWindowCaption(const std::wstring& sCaption, HWND hWnd, int32_t lMode) {
  return MatchWindowText(sCaption, GetWindowCaption(hWnd), lMode);
}

bool MatchWindowClass(const std::wstring& sClassName, HWND hWnd, int32_t lMode) {
  return MatchWindowText(sClassName, GetWindowClassName(hWnd), lMode);
}

int32_t FindWindows(const std::wstring& sCaption, const std::wstring& sClassName, int32_t lMode,
                    std::vector<HWND>& hWnds) {
  auto& list = WindowList();
  list.clear();
  hWnds.clear();
  // No caption and no class name: a caller whose setting is missing names
  // no window (else every window on the desktop would match).
  if (sCaption.empty() && sClassName.empty()) return 0;
  const bool byClass = sCaption.empty();
  if (!::EnumWindows(&WindowEnumCallback, byClass)) {
    mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(::GetLastError(), L"EnumWindows") + L".");
    return 0;
  }
  const WindowTextMatch match(byClass ? sClassName : sCaption, lMode);
  for (const WindowEntry& entry : list)
    if (match(entry.Text)) hWnds.push_back(entry.Handle);
  return static_cast<int32_t>(hWnds.size());
}

HWND FindWindowHandle(const std::wstring& sCaption, const std::wstring& sClassName, int32_t lMode) {
  std::vector<HWND> found;
  return FindWindows(sCaption, sClassName, lMode, found) > 0 ? found.front() : nullptr;
}

void CloseWindows(const std::wstring& sCaption, const std::wstring& sClassName, int32_t lMode) {
  std::vector<HWND> found;
  FindWindows(sCaption, sClassName, lMode, found);
  // Each window is waited for while its program answers, but a program that
  // does not answer holds the caller no longer than this.
  constexpr UINT kAnswerMs = 5000;
  for (HWND hwnd : found) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(hwnd, WM_CLOSE, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &result);
  }
}

void BringWindowToTopByName(const std::wstring& sClassName, const std::wstring& sCaption) {
  // A name the code page cannot carry exactly (or holding a NUL) would find
  // another window.
  std::string cls, caption;
  if (!rt::TryToAnsi(sClassName, cls, true) || !rt::TryToAnsi(sCaption, caption, true)) return;
  HWND hwnd = ::FindWindowA(sClassName.empty() ? nullptr : cls.c_str(), sCaption.empty() ? nullptr : caption.c_str());
  if (hwnd) ::BringWindowToTop(hwnd);
}

void ShowAndBringToTop(HWND hWnd, int32_t lCmdShow) {
  ::ShowWindow(hWnd, lCmdShow);
  ::BringWindowToTop(hWnd);
}

void SetTopMost(HWND hWnd, bool bTopMost) {
  ::SetWindowPos(hWnd, bTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
}

void FlashWindowTimes(HWND hWnd, int32_t lCount, int32_t lMilliseconds, bool bDoEvents) {
  static bool flashing = false;
  if (flashing) return;  // called again by a handler run between the flashes
  flashing = true;
  const int32_t ms = std::min<int32_t>(lMilliseconds, 1000);
  const int32_t count = std::min<int32_t>(lCount, 10);
  for (int32_t i = 0; i < count && ::IsWindow(hWnd); ++i) {
    ::FlashWindow(hWnd, TRUE);
    // The pause answers what other threads and programs send to the
    // caller's windows; with bDoEvents the thread's own messages run too.
    rt::WaitAnsweringMessages(nullptr, static_cast<DWORD>(std::max<int32_t>(ms, 0)), bDoEvents);
  }
  if (::IsWindow(hWnd)) ::FlashWindow(hWnd, FALSE);
  flashing = false;
}

// ---- Owners -------------------------------------------------------------------

HWND GetRootOwnerHWND(HWND hWnd) {
  HWND root = hWnd;
  for (HWND up = ::GetParent(root); up; up = ::GetParent(root)) {
    if (up == hWnd) break;  // a loop of owners ends where it began
    root = up;
  }
  return root;
}

// ---- Rectangles ------------------------------------------------------------------

std::wstring GetTaskbarEdge(const RECT& rc) {
  if ((rc.top == rc.bottom && rc.left == rc.right) || rc.top > 0) return L"B";
  if (rc.left <= 0) {
    const int screenHeight = forms::TwipsY(::GetSystemMetrics(SM_CYSCREEN));
    return rc.bottom >= screenHeight ? L"L" : L"T";
  }
  return L"R";
}

POINT GetCursorPosInClient(HWND hWnd) {
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(hWnd, &pt);
  return POINT{static_cast<LONG>(std::lround(pt.x * forms::TwipsPerPixelX())),
               static_cast<LONG>(std::lround(pt.y * forms::TwipsPerPixelY()))};
}

int16_t GetScreenScalePercent() {
  int desktop = 0, vert = 0;
  if (detail::ScreenResolution()) {
    if (!detail::ScreenResolution()(desktop, vert)) return 0;
  } else {
    const rt::window_dc dc(nullptr);
    if (!dc) return 0;
    desktop = ::GetDeviceCaps(dc.get(), DESKTOPVERTRES);
    vert = ::GetDeviceCaps(dc.get(), VERTRES);
  }
  if (vert <= 0) return 0;
  return static_cast<int16_t>(std::nearbyint(static_cast<double>(desktop) / vert * 100));
}

// ---- Icons and edit boxes ---------------------------------------------------------

void SetWindowIcons(HWND hWnd, const std::wstring& sIconResName, bool bRootOwnerToo) {
  HWND root = nullptr;
  if (bRootOwnerToo) {
    root = hWnd;
    for (HWND owner = ::GetWindow(root, GW_OWNER); owner; owner = ::GetWindow(root, GW_OWNER)) root = owner;
  }
  // A stand-in for a character the code page lacks would load another icon.
  std::string name;
  const bool named = rt::TryToAnsi(sIconResName, name, true);
  HINSTANCE self = ::GetModuleHandleA(nullptr);
  struct Size {
    int cx, cy;
    WPARAM kind;
  };
  for (Size size : {Size{SM_CXICON, SM_CYICON, ICON_BIG}, Size{SM_CXSMICON, SM_CYSMICON, ICON_SMALL}}) {
    HANDLE icon = !named ? nullptr : ::LoadImageA(self, name.c_str(), IMAGE_ICON, ::GetSystemMetrics(size.cx),
                               ::GetSystemMetrics(size.cy), LR_SHARED);
    if (root) ::SendMessageA(root, WM_SETICON, size.kind, reinterpret_cast<LPARAM>(icon));
    ::SendMessageA(hWnd, WM_SETICON, size.kind, reinterpret_cast<LPARAM>(icon));
  }
}

void SetEditUpperCase(HWND hWnd, bool bUpperCase) {
  if (!hWnd) return;
  const std::wstring cls = GetWindowClassName(hWnd);
  if (cls == L"ThunderTextBox" || cls == L"ThunderRT6TextBox" || cls == L"Edit") {
    LONG style = ::GetWindowLongA(hWnd, GWL_STYLE);
    ::SetWindowLongA(hWnd, GWL_STYLE, bUpperCase ? style | ES_UPPERCASE : style & ~ES_UPPERCASE);
    return;
  }
  for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    SetEditUpperCase(child, bUpperCase);
}

}  // namespace mdlAPIUtils
