// Platform helpers: special folders.
#pragma once

#include <cstdint>
#include <string>

namespace mdlAPIUtils {

// The special folder lCSIDL, with a trailing "\". Result codes: 0 success,
// 1 shell library missing, 2 shell library too old, 3 the call failed.
int16_t GetFolderPath(int32_t lCSIDL, bool bCreate, std::wstring& sFolderPath, bool bShowErrMsg);

namespace detail {
// GetFolderPath with the shell library's file named: the system folder's
// SHELL32.DLL in the library, a test's own file in the tests.
int16_t GetFolderPathWithShell(const std::wstring& sShellLibrary, int32_t lCSIDL, bool bCreate,
                               std::wstring& sFolderPath, bool bShowErrMsg);
}  // namespace detail

}  // namespace mdlAPIUtils

// ---- Windows, tray icons and menus --------------------------------------------
// Top-level windows by caption or class, the root owner, flashing, the
// topmost band, the task bar, client rectangles and the cursor in twips, the
// display scaling, window icons, upper-case edit boxes, pop-up menus on a
// form's menu items and icons in the notification area.

#include <windows.h>

#include <functional>
#include <vector>

#include "rt/App.h"

namespace forms {
class Form;
class MenuItem;
}  // namespace forms

namespace mdlAPIUtils {

// Search text against a window's text, letter case ignored: 0 equal, 1
// begins with, 2 ends with (the search text a pattern with ? * # and [list]),
// 3 contains; any other mode never matches.
bool MatchWindowText(const std::wstring& sSearch, const std::wstring& sWindowText, int32_t lMode);
bool MatchWindowCaption(const std::wstring& sCaption, HWND hWnd, int32_t lMode);
bool MatchWindowClass(const std::wstring& sClassName, HWND hWnd, int32_t lMode);
// GetWindowTextA (at most 512 characters) and GetClassNameA (255).
std::wstring GetWindowCaption(HWND hWnd);
std::wstring GetWindowClassName(HWND hWnd);

// Rebuilds the module's list of top-level windows and gives the matches, by
// caption when sCaption is not empty, else by class; their number.
int32_t FindWindows(const std::wstring& sCaption, const std::wstring& sClassName, int32_t lMode,
                    std::vector<HWND>& hWnds);
HWND FindWindowHandle(const std::wstring& sCaption, const std::wstring& sClassName, int32_t lMode);
// Every match is sent WM_CLOSE, one after the other.
void CloseWindows(const std::wstring& sCaption, const std::wstring& sClassName, int32_t lMode);
void BringWindowToTopByName(const std::wstring& sClassName, const std::wstring& sCaption);
void ShowAndBringToTop(HWND hWnd, int32_t lCmdShow);
void SetTopMost(HWND hWnd, bool bTopMost);
// Flashes the caption lCount times (at most 10) every lMilliseconds (at most
// 1000), running pending events between when asked. A call made by an event
// handler while the caption flashes returns at once; the flashing ends when
// the window goes.
void FlashWindowTimes(HWND hWnd, int32_t lCount, int32_t lMilliseconds, bool bDoEvents);
HWND GetRootOwnerHWND(HWND hWnd);
forms::Form* GetRootOwnerFormByHWND(HWND hWnd);
// Rectangles: left, top, right, bottom; in twips when asked.
RECT GetClientArea(HWND hWnd, bool bTwips);
RECT GetTaskbarRect(bool bTwips);
// "B", "L", "T" or "R" for a task bar rectangle in twips.
std::wstring GetTaskbarEdge(const RECT& rcTaskbar);
// The mouse in the window's client area, twips.
POINT GetCursorPosInClient(HWND hWnd);
int16_t GetScreenScalePercent();
// The program's icon resource as the window's big and small icon (and its
// root owner's, when asked).
void SetWindowIcons(HWND hWnd, const std::wstring& sIconResName, bool bRootOwnerToo);
// Typed letters become capitals in the edit box, or in every edit box below
// the window.
void SetEditUpperCase(HWND hWnd, bool bUpperCase);

// Menus: the item's drop-down menu.
HMENU GetMenuHandle(const forms::MenuItem& mnu);
bool SetMenuAutoDismiss(const forms::MenuItem& mnu);
// Shows the item's drop-down menu at the mouse, owned by its form's window.
bool ShowPopupMenu(forms::MenuItem& mnu);

// The notification area. The icon lIconId of the form sends the form's window
// kTrayCallbackMessage with the mouse message in lParam. A form's icons are
// removed when its window goes, and all at the program's end.
inline constexpr UINT kTrayCallbackMessage = 1280;
bool TrayIconAdd(forms::Form& frm, int32_t lIconId, HICON hIcon, const std::wstring& sTip);
bool TrayIconDelete(forms::Form& frm, int32_t lIconId);
bool TrayIconSetIcon(forms::Form& frm, int32_t lIconId, HICON hIcon);
bool TrayIconSetTip(forms::Form& frm, int32_t lIconId, const std::wstring& sTip);
bool TrayIconBalloon(forms::Form& frm, int32_t lIconId, const std::wstring& sTitle, const std::wstring& sText,
                     int32_t lInfoFlags);
// The balloon icon for the message box's style bits: 48 warning (2), 16
// error (3), else information (1).
int32_t GetNotifyIconInfoFlag(int32_t lStyle);

namespace detail {
// What the platform cannot show under Wine: the task bar's window rectangle
// and the screen's two vertical resolutions. Tests set answers for as long
// as the guard lives; an empty hook asks the platform.
using TaskbarRectHook = std::function<bool(HWND taskbar, RECT& rc)>;
using ScreenResolutionHook = std::function<bool(int& desktopVertRes, int& vertRes)>;
TaskbarRectHook& TaskbarRect();
ScreenResolutionHook& ScreenResolution();
}  // namespace detail

}  // namespace mdlAPIUtils
