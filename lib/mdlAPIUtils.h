// Platform helpers: special folders; processes, services, synchronisation
// objects, system information, shell operations and the common dialogs.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "rt/Handles.h"

namespace forms {
class Control;
}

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

// ---- Processes, services, synchronisation, system information ------------
// Messages go to the plain message box with the stop icon; functions with
// bShowErrors false show nothing.

// Starts sCommandLine with its window hidden (bHide) or normal. With bNoWait
// lProcessId receives the new process's id; otherwise the call waits for the
// program to end, answering meanwhile what other threads and programs send to
// the caller's windows, and letting the interface handle its own messages too
// when bDoEvents; lProcessId becomes 0. True when the program was started; a
// command line the code page cannot carry exactly starts nothing (false).
bool RunProcess(const std::wstring& sCommandLine, bool bHide, bool bDoEvents, bool bNoWait,
                int32_t& lProcessId);
// True while the process has not ended (its object is not signalled, whatever
// its exit code); a process that cannot be opened counts as ended.
bool IsProcessRunning(int32_t lProcessId);

// OpenProcess. Codes 5 and 87 are never shown but reported in bAccessDenied
// and bNotFound; the handle is empty on failure.
rt::unique_handle SrvOpenProcess(int32_t lProcessId, int32_t lAccess, bool bShowErrors,
                                 bool& bAccessDenied, bool& bNotFound);
bool SrvTerminateProcess(HANDLE hProcess, int32_t lExitCode, bool bShowErrors);
// True when the process was ended or no longer exists (bNotFound).
bool KillProcess(int32_t lProcessId, int32_t lExitCode, bool bShowErrors, bool& bAccessDenied,
                 bool& bNotFound);
// The ids of the machine's processes; their number.
int32_t SrvEnumProcesses(std::vector<DWORD>& lProcessIds, bool bShowErrors);
// The modules of a process, the program first; bPartialCopy when the process
// is of the other bitness.
int32_t SrvEnumProcessModules(HANDLE hProcess, std::vector<HMODULE>& hModules, bool bShowErrors,
                              bool& bPartialCopy);
std::wstring SrvGetModuleFileName(HANDLE hProcess, HMODULE hModule, bool bShowErrors);
// The image name in the platform's device form (\Device\...).
std::wstring SrvGetProcessImageFileName(HANDLE hProcess, bool bShowErrors);
// The program of a process: its full path or only its file name.
std::wstring GetProcessName(int32_t lProcessId, bool bFullPath, bool bShowErrors);
// The full path of the program that owns the window.
std::wstring GetWindowProcessName(HWND hWnd);
// The id of the first running process whose program file is sExeName (any
// letter case); 0 when none is. No program is named "" or with "?".
int32_t FindProcessByName(const std::wstring& sExeName);
bool KillProcessByName(const std::wstring& sExeName);

// ShellExecuteEx with the verb on the file; hWnd and lShowCmd are not passed
// on (the record always asks for normal showing). Without bSystemErrorUI the
// shell shows no error dialogs and a failure is shown here instead.
bool ExecuteShellOperation(HWND hWnd, const std::wstring& sOperation, const std::wstring& sFile,
                           const std::wstring& sParameters, const std::wstring& sDirectory,
                           int32_t lShowCmd, bool bSystemErrorUI);
// The record ExecuteShellOperation hands to the shell. The texts must outlive it.
SHELLEXECUTEINFOA BuildShellExecuteInfo(const std::string& sOperation, const std::string& sFile,
                                        const std::string& sParameters,
                                        const std::string& sDirectory, bool bSystemErrorUI);
// 12 with the shell's error dialogs, 1036 without.
ULONG GetShellExecuteMask(bool bSystemErrorUI);
// The record built and handed to the shell, without a message of ours: the
// instance code the shell gave back (above 32: success).
INT_PTR ShellExecuteRecord(const std::wstring& sOperation, const std::wstring& sFile,
                           const std::wstring& sParameters, const std::wstring& sDirectory,
                           bool bSystemErrorUI);

// Services. Empty machine and database names stand for the local machine and
// its active database.
bool GetServiceStatus(const std::wstring& sMachineName, const std::wstring& sDatabaseName,
                      const std::wstring& sServiceName, SERVICE_STATUS& Status);
bool IsServiceRunning(const std::wstring& sMachineName, const std::wstring& sDatabaseName,
                      const std::wstring& sServiceName);

// Named mutexes and events between processes. Nothing is shown: the texts go
// to sErrMsg. hMutex and hEvent belong to the caller (CloseHandleIfOpen).
bool SetMailOwnership_TermSrv(const std::wstring& sMutexName, bool bInitialOwner, int32_t lTimeout,
                              HANDLE& hMutex, const std::wstring& sCallerName,
                              std::wstring& sErrMsg);
void ReleaseMailOwnership_TermSrv(HANDLE& hMutex, const std::wstring& sCallerName,
                                  std::wstring& sErrMsg);
// False only when an existing event was not signalled in time; a zero
// hEvent is created (manual reset, not signalled) and true is returned.
bool WaitForNamedEvent(const std::wstring& sEventName, int32_t lTimeout, HANDLE& hEvent,
                       std::wstring& sErrMsg);
void SetEventIfOpen(HANDLE hEvent);
void CloseHandleIfOpen(HANDLE& hHandle);

// System information.
struct WinVersionRecord {
  int32_t lMajorVersion = 0;
  int32_t lMinorVersion = 0;
  int32_t lBuildNumber = 0;
  int32_t lPlatformId = 0;  // 0 Win32s, 1 Windows 95 family, 2 NT family
  std::wstring sCSDVersion;
};
bool GetWinVersionInfo(WinVersionRecord& WinVer);
bool IsWinNT();
std::wstring GetWinVersionName(const WinVersionRecord& WinVer);
std::wstring GetNetBIOSComputerName();
// With bWithDomain: "<domain>\<user>" unless the domain is empty.
std::wstring GetCurrentUserName(bool bWithDomain);
std::wstring LookupUserDomain(const std::wstring& sAccountName);
// Minutes to add to local time for UTC, the daylight or standard bias included.
int16_t GetTimeZoneBias();
// -180 in daylight time, -240 otherwise, 0 on failure.
int16_t GetFixedTimeZoneBias();
uint16_t GetSystemDefaultLanguage();
bool IsRussianSystemLanguage();
int32_t GetLastErrorCode();
// Puts sText on the clipboard with the Russian keyboard layout current: as
// plain text in the Russian code page with the Russian locale, and as
// Unicode text. False when the clipboard could not be filled.
bool SetClipboardTextRussian(const std::wstring& sText);

namespace detail {
// The texts of a shell operation as the ANSI calls take them. False, with
// code 123 recorded, when one cannot be carried exactly: a stand-in letter
// or a cut at a NUL would open another file or pass another argument.
struct ShellTexts {
  std::string Verb, File, Parameters, Directory;
};
bool ToAnsiShellTexts(const std::wstring& sOperation, const std::wstring& sFile,
                      const std::wstring& sParameters, const std::wstring& sDirectory,
                      ShellTexts& out);
// The one road to the shell's ShellExecuteEx: tests put a recorder here
// (rt::ScopedHook) so that no program or browser is started; empty, the
// platform is called.
using ShellExecuteFn = std::function<BOOL(SHELLEXECUTEINFOA&)>;
ShellExecuteFn& ShellExecuteHook();
// The message of a failed service-manager call ("OpenSCManager",
// "OpenService", "QueryServiceStatus"), with the explanation of its code.
std::wstring ServiceErrorText(const std::wstring& sCall, DWORD lCode,
                              const std::wstring& sDatabaseName);
// The keyboard layout switch of SetClipboardTextRussian; tests replace it
// where the platform cannot make a layout current for the process.
using ActivateKeyboardLayoutFn = HKL (WINAPI*)(HKL hkl, UINT flags);
extern ActivateKeyboardLayoutFn ActivateLayout;
}  // namespace detail

// ---- Common dialogs and opening documents --------------------------------
// Filters are "description|pattern|description|pattern..."; dialogs are
// owned by the application's active form when none is given.

// The font a font dialog starts from and gives back.
struct StdFont {
  std::wstring Name;
  double Size = 0;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  int32_t Charset = 0;
};

// The open dialog. sInitDir is used when it exists (and gets its final "\");
// sFileName is proposed when it exists there. On a choice aFiles holds the
// full paths (several with bMultiSelect) and sInitDir their folder.
bool ShowOpenFileDialog(std::wstring& sInitDir, const std::wstring& sTitle,
                        const std::wstring& sFilter, bool bMultiSelect, bool bShowReadOnly,
                        bool bShowHidden, std::vector<std::wstring>& aFiles,
                        const std::wstring& sFileName = {}, HWND hWndOwner = nullptr);
// The save dialog. The extension of sFileName is the default extension; on a
// choice sFileName is the full path, sInitDir its folder (without final "\")
// and sDefExt its extension.
bool ShowSaveFileDialog(std::wstring& sInitDir, const std::wstring& sTitle,
                        const std::wstring& sFilter, std::wstring& sDefExt,
                        std::wstring& sFileName, int16_t iFilterIndex = 0);
// The folder dialog: the chosen folder with a final "\", or empty. With
// bCheckWriteAccess a folder the user may not write into gives empty.
std::wstring BrowseForFolder(const std::wstring& sTitle, const std::wstring& sUnused,
                             bool bCheckWriteAccess);
// The folder dialog starting at sInitialDir.
std::wstring BrowseFolder(const std::wstring& sTitle, const std::wstring& sInitialDir,
                          bool bCheckWriteAccess);
// The folder dialog starting at the control's text; the choice, in upper
// case, becomes the control's text.
bool BrowseFolderIntoControl(forms::Control& oControl, bool bCheckWriteAccess);
bool ShowColorDialog(HWND hWndOwner, int32_t& lColor);
// lMinSize and lMaxSize in points (both 0: no limit); lCharset above 255
// leaves the character set 0; with bKeepCharset the font keeps lCharset.
bool ShowFontDialog(HWND hWndOwner, StdFont& oFont, int32_t lMinSize, int32_t lMaxSize,
                    bool bKeepCharset, int32_t lCharset);
// Opens the document with its program; a type without one is told to the user.
bool OpenDocument(HWND hWndOwner, const std::wstring& sOperation, const std::wstring& sFile,
                  const std::wstring& sParameters, const std::wstring& sDirectory,
                  int32_t lShowCmd, bool bSystemErrorUI);

namespace detail {
// The filter text as the platform wants it: NUL-separated, ending in two NULs.
std::string BuildFileFilter(const std::wstring& sFilter);
// Folder (without final "\"), name without extension and extension of the
// file that a dialog chose; false when the buffer is empty.
bool SplitDialogFileName(const OPENFILENAMEA& ofn, std::wstring& sFolder, std::wstring& sName,
                         std::wstring& sExt);
// Logical-font height and point tenths of a size at lPixelsPerInch.
int32_t FontHeight(double dSize, int32_t lPixelsPerInch);
int32_t FontPointTenths(double dSize);
// Wine fails none of the common dialogs: a test sets a failure here. For the
// dialog call named ("GetOpenFileName", "GetSaveFileName", "ChooseFont",
// "SHBrowseForFolder") the hook stands in for the dialog, which then ends
// without a choice, and gives the code the platform would leave (the
// dialog's extended error, ChooseFont's last error, the number of an error
// raised in the folder dialog; 0 is a cancel). Empty, the dialog is shown.
using DialogFailureFn = std::function<DWORD(const std::wstring& sCall)>;
DialogFailureFn& DialogFailureHook();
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
// Rectangles: left, top, right, bottom; in twips when asked (see also
// ui/mdlAPIUtils_Forms.h).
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
// Sees every notification-area call on its way to the platform (message,
// window, icon identifier). Wine's tray drops the icon of a destroyed
// window by itself, so a test reads here what this module asks for.
using NotifyIconHook = std::function<void(DWORD message, HWND hwnd, UINT id)>;
NotifyIconHook& NotifyIcon();
}  // namespace detail

}  // namespace mdlAPIUtils
