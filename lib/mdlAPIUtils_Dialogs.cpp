// The common dialogs (open, save, folder, colour, font) and opening a
// document with its program.
#include <windows.h>
#include <commdlg.h>
#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cmath>

#include "forms/Controls.h"
#include "forms/Form.h"
#include "lib/mdlAPIUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "rt/Error.h"
#include "rt/Handles.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlAPIUtils {

namespace {

// Size in characters of the buffer that receives the chosen path or, with multiselect, the folder
// and the names; both file dialogs also pass it as nMaxFile.
constexpr DWORD kFileBufferSize = 0x7FFF;
constexpr DWORD kOpenFlags = 0x28A1808;  // no-change-dir, path and file must exist, explorer...
constexpr DWORD kSaveFlags = 0x28A080A;  // overwrite prompt, no-change-dir, path must exist...

// The window of the application's active form, or nullptr.
HWND ActiveFormWindow() {
  // GetActiveWindow sees only this thread's active window, and it is returned just when a loaded
  // form owns it, so a dialog gets a form as owner only while one of the application's forms is
  // active.
  HWND active = ::GetActiveWindow();
  for (forms::Form* form : forms::LoadedForms())
    if (form->hWnd() && form->hWnd() == active) return active;
  return nullptr;
}

// Shows a dialog through show, or the failure a test put in its place. True
// with a choice; false without, with code the platform's failure code that
// failureCode reads (0: cancelled).
bool RunDialog(const wchar_t* call, const std::function<bool()>& show, DWORD(WINAPI* failureCode)(),
               DWORD& code) {
  // Cleared first, so the caller reads 0 after a choice and after a plain cancel.
  code = 0;
  // With a test hook set, no dialog appears: the hook's code for this call name stands for the
  // failure, and the result is false even when the hook returns 0, which then reads as a cancel.
  if (const detail::DialogFailureFn& hook = detail::DialogFailureHook()) {
    code = hook(call);
    return false;
  }
  ::SetLastError(0);
  if (show()) return true;
  // Without failureCode, as for the folder dialog, a false show leaves code at 0 and so reads as a
  // cancel.
  if (failureCode) code = failureCode();
  return false;
}

// An open or save dialog: false without a choice, after telling the user of
// a failure (an extended error other than 0).
bool RunFileDialog(const wchar_t* call, const std::function<bool()>& show) {
  DWORD code = 0;
  if (RunDialog(call, show, ::CommDlgExtendedError, code)) return true;
  // Extended error 0 means a cancel and gets no message; any other code is shown together with the
  // call's name.
  if (code != 0) mdlErrorHandle::ShowStop(mdlErrorHandle::FunctionErrorText(code, call));
  return false;
}

// Splits an ANSI text at NUL up to the first empty part.
std::vector<std::wstring> SplitAtNul(const std::string& buffer) {
  std::vector<std::wstring> parts;
  size_t at = 0;
  // An empty part ends the loop, so "a\0b\0\0" gives two parts and a buffer that starts with NUL
  // gives none.
  while (at < buffer.size() && buffer[at] != '\0') {
    size_t end = buffer.find('\0', at);
    // Without a later NUL the last part runs to the end of the buffer.
    if (end == std::string::npos) end = buffer.size();
    parts.push_back(rt::FromAnsi(std::string_view(buffer).substr(at, end - at)));
    at = end + 1;
  }
  return parts;
}

// The folder that the folder dialog preselects while it opens: by its item
// (found whatever the letter case of the text), else by the path text.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
  // data is the lParam that BrowseFrom set: the address of its ANSI initial folder, which lives
  // until the dialog closes.
  const auto* initial = reinterpret_cast<const std::string*>(data);
  // Only the initialization message is handled; an empty initial folder leaves the dialog's own
  // starting selection.
  if (msg != BFFM_INITIALIZED || !initial || initial->empty()) return 0;
  // The folder's names as they stand on the disk, so that the tree finds them.
  char path[MAX_PATH] = {};
  // GetLongPathNameA returns 0 on failure and the needed size when the buffer is too short; in
  // both cases the text is used as given, cut to MAX_PATH.
  const DWORD n = ::GetLongPathNameA(initial->c_str(), path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) lstrcpynA(path, initial->c_str(), MAX_PATH);
  // The shell's item lists are COM task memory (ILFree frees them so).
  if (const rt::unique_cotaskmem<PIDLIST_ABSOLUTE> item(::ILCreateFromPathA(path)); item) {
    ::SendMessageA(hwnd, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(item.get()));
  } else {
    ::SendMessageA(hwnd, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(initial->c_str()));
  }
  // The callback returns 0 for every message.
  return 0;
}

// Shows the folder dialog with sInitialDir preselected and returns the choice, or empty on cancel,
// on failure, when the chosen item is not an existing folder, or when a requested write-access
// check fails.
std::wstring BrowseFrom(const std::wstring& sTitle, const std::wstring& sInitialDir,
                        bool bCheckWriteAccess) {
  // Uninitialized below only when this succeeded, so each successful call is balanced, S_FALSE for
  // an already initialized thread included.
  const HRESULT ole = ::OleInitialize(nullptr);  // the new dialog style needs it
  // Both texts must outlive the dialog: info points into title, and the callback reads initial
  // through lParam.
  const std::string title = rt::ToAnsi(sTitle), initial = rt::ToAnsi(sInitialDir);
  char display[MAX_PATH] = {};
  BROWSEINFOA info{};
  info.hwndOwner = ActiveFormWindow();
  // Receives the chosen item's display name, used in place of a path when the item list gives
  // none.
  info.pszDisplayName = display;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_DONTGOBELOWDOMAIN | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(&initial);
  std::wstring folder;
  rt::unique_cotaskmem<PIDLIST_ABSOLUTE> item;
  // No failureCode is passed, so only a test hook can make this nonzero.
  DWORD raised = 0;
  if (RunDialog(L"SHBrowseForFolder",
                [&] {
                  // The item list the dialog returns is owned by item as COM task memory.
                  item.reset(::SHBrowseForFolderA(&info));
                  return static_cast<bool>(item);
                },
                nullptr, raised)) {
    char path[MAX_PATH] = {};
    // SHGetPathFromIDListA fails for items with no file-system path; the display name taken then
    // must still pass the folder check below.
    folder = ::SHGetPathFromIDListA(item.get(), path) ? rt::FromAnsiZ(path) : rt::FromAnsiZ(display);
  }
  if (SUCCEEDED(ole)) ::OleUninitialize();
  // A hooked failure code is raised as a runtime error and shown from the error state with its
  // number and description, and the result is empty.
  if (raised != 0) {
    rt::RaiseError(static_cast<int32_t>(raised));
    const rt::ErrorRecord& e = rt::ErrorState();
    mdlErrorHandle::ShowStop(L"Ошибка " + rt::ToText(e.Number) + L" в функции BrowseForFolder: " + e.Description);
    return {};
  }
  std::wstring unused;
  if (folder.empty() || !mdlDirAndFileUtilities::IsDirExist(folder, unused)) return {};
  if (bCheckWriteAccess && !mdlDirAndFileUtilities::CheckDirWriteAccess(folder, true)) return {};
  return folder;
}

}  // namespace

// A function-local static, so the program has one hook; it stays empty until a test assigns it,
// and RunDialog consults it before every dialog.
detail::DialogFailureFn& detail::DialogFailureHook() {
  static DialogFailureFn hook;
  return hook;
}

// Turns "Text|*.txt|All|*.*" into "Text\0*.txt\0All\0*.*\0" plus the closing NUL, the pair list
// that the file dialogs read.
std::string detail::BuildFileFilter(const std::wstring& sFilter) {
  std::string list;
  if (!sFilter.empty()) {
    std::vector<std::wstring> items;
    size_t at = 0;
    for (;;) {
      size_t bar = sFilter.find(L'|', at);
      items.push_back(sFilter.substr(at, bar == std::wstring::npos ? std::wstring::npos : bar - at));
      if (bar == std::wstring::npos) break;
      at = bar + 1;
    }
    // Items are taken in pairs, so an odd last item, such as the "x" of "A|*.a|x", is dropped.
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
      list += rt::ToAnsi(items[i]);
      list.push_back('\0');
      list += rt::ToAnsi(items[i + 1]);
      list.push_back('\0');
    }
  }
  // This NUL ends the list; an empty filter gives a list with no pairs.
  list.push_back('\0');
  return list;
}

bool detail::SplitDialogFileName(const OPENFILENAMEA& ofn, std::wstring& sFolder,
                                 std::wstring& sName, std::wstring& sExt) {
  // Read up to the path's NUL but never past nMaxFile characters.
  const std::string path(ofn.lpstrFile, strnlen(ofn.lpstrFile, ofn.nMaxFile));
  if (path.empty()) return false;
  const size_t nameAt = std::min<size_t>(ofn.nFileOffset, path.size());
  // An extension offset of 0 means none, so the extension is empty; both offsets are clamped to
  // the path's length.
  size_t extAt = ofn.nFileExtension ? std::min<size_t>(ofn.nFileExtension, path.size()) : path.size();
  // An extension offset in front of the name is ignored.
  if (extAt < nameAt) extAt = path.size();
  // Example: "C:\docs\a.txt" with offsets 8 and 10 gives the folder "C:\docs", the name "a" (its
  // dot removed) and the extension "txt".
  std::string folder = path.substr(0, nameAt);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();  // "C:\" too: joined as "C:" + "\"
  const std::string ext = path.substr(extAt);
  std::string name = path.substr(nameAt, extAt - nameAt);
  // The dot is dropped only when there is an extension, so "a." with none keeps its dot.
  if (!ext.empty() && !name.empty() && name.back() == '.') name.pop_back();
  sFolder = rt::FromAnsi(folder);
  sName = rt::FromAnsi(name);
  sExt = rt::FromAnsi(ext);
  return true;
}

// Rounds the size to whole points, then scales it to pixels; a negative height asks for the
// character height. Example: 10.5 points at 96 pixels per inch rounds to 11, 11 * 96 / 72 = 14.67,
// giving -15.
int32_t detail::FontHeight(double dSize, int32_t lPixelsPerInch) {
  const double points = std::round(dSize);  // halves away from zero
  return -static_cast<int32_t>(std::lround(points * lPixelsPerInch / 72.0));
}

// CHOOSEFONT counts in tenths of a point: 10.25 gives 102.5, which halves to 102.
int32_t detail::FontPointTenths(double dSize) {
  return static_cast<int32_t>(std::nearbyint(dSize * 10));  // halves to even
}

// True with the chosen files in aFiles and their folder in sInitDir; false on cancel or failure,
// with both left as they were.
bool ShowOpenFileDialog(std::wstring& sInitDir, const std::wstring& sTitle,
                        const std::wstring& sFilter, bool bMultiSelect, bool bShowReadOnly,
                        bool bShowHidden, std::vector<std::wstring>& aFiles,
                        const std::wstring& sFileName, HWND hWndOwner) {
  const std::string filter = detail::BuildFileFilter(sFilter), title = rt::ToAnsi(sTitle);
  std::string initDir, buffer(kFileBufferSize, '\0');
  // The caller's folder changes only with a choice; a cancelled dialog
  // leaves every value as it was.
  std::wstring folder = sInitDir, unused;
  // The initial folder is used only when it exists, and the name is proposed only when that file
  // exists there.
  if (mdlDirAndFileUtilities::IsDirExist(folder, unused)) {
    initDir = rt::ToAnsi(folder);
    if (!sFileName.empty() && mdlDirAndFileUtilities::IsFileExist(folder + sFileName)) {
      const std::string name = rt::ToAnsi(sFileName);
      // The name overwrites the zero-filled buffer, cut to leave at least two NULs at the end, so
      // the buffer stays terminated.
      buffer.replace(0, std::min(name.size(), buffer.size() - 2), name, 0, buffer.size() - 2);
    }
  }
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  // The owner is the given window, else the active form's window, else the desktop.
  ofn.hwndOwner = hWndOwner ? hWndOwner : ActiveFormWindow();
  if (!ofn.hwndOwner) ofn.hwndOwner = ::GetDesktopWindow();
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kFileBufferSize;
  ofn.lpstrInitialDir = initDir.empty() ? nullptr : initDir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.Flags = kOpenFlags | (bMultiSelect ? OFN_ALLOWMULTISELECT : 0) |
              (bShowReadOnly ? 0 : OFN_HIDEREADONLY) | (bShowHidden ? OFN_FORCESHOWHIDDEN : 0);
  if (!RunFileDialog(L"GetOpenFileName", [&] { return ::GetOpenFileNameA(&ofn) != 0; })) return false;
  // A single part is a full path; with several, the first is the folder and the rest are names in
  // it, so "C:\d\0a.txt\0b.txt\0\0" gives three parts.
  std::vector<std::wstring> parts = SplitAtNul(buffer);
  if (parts.empty()) return false;
  std::vector<std::wstring> files;
  if (parts.size() == 1) {
    files.push_back(parts[0]);
    sInitDir = mdlDirAndFileUtilities::GetPathDir(parts[0]);
  } else {
    sInitDir = mdlDirAndFileUtilities::AddBackslash(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) files.push_back(sInitDir + parts[i]);
  }
  // aFiles is replaced only here, after a choice.
  aFiles = std::move(files);
  return true;
}

bool ShowSaveFileDialog(std::wstring& sInitDir, const std::wstring& sTitle,
                        const std::wstring& sFilter, std::wstring& sDefExt,
                        std::wstring& sFileName, int16_t iFilterIndex) {
  const std::string filter = detail::BuildFileFilter(sFilter), title = rt::ToAnsi(sTitle);
  std::string initDir;
  std::wstring folder = sInitDir, unused;  // changed only with a choice
  if (mdlDirAndFileUtilities::IsDirExist(folder, unused)) initDir = rt::ToAnsi(folder);
  // The proposed name: its folder is not used, its extension is the default.
  // (sDefExt takes it only with a choice, so that a cancel changes nothing.)
  std::wstring name = sFileName.substr(sFileName.find_last_of(L'\\') + 1);
  // Example: "C:\out\report.xls" proposes "report" with the default extension "xls"; a name with
  // no backslash makes find_last_of give npos, and npos + 1 wraps to 0, so the whole text is
  // taken.
  const size_t dot = name.find_last_of(L'.');
  const std::wstring proposedExt = dot == std::wstring::npos ? L"" : name.substr(dot + 1);
  // The split is at the last dot, so "a.b.c" proposes "a.b" with the extension "c".
  if (dot != std::wstring::npos) name.resize(dot);
  const std::string defExt = rt::ToAnsi(proposedExt), proposed = rt::ToAnsi(name);
  std::string buffer(kFileBufferSize, '\0');
  buffer.replace(0, std::min(proposed.size(), buffer.size() - 2), proposed, 0, buffer.size() - 2);

  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  // Unlike the open dialog, the owner is only the active form's window, or none.
  ofn.hwndOwner = ActiveFormWindow();
  ofn.lpstrFilter = filter.c_str();
  // Without a positive index nFilterIndex stays 0; the dialog numbers the filter pairs from 1.
  if (iFilterIndex > 0) ofn.nFilterIndex = static_cast<DWORD>(iFilterIndex);
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = kFileBufferSize;
  ofn.lpstrInitialDir = initDir.empty() ? nullptr : initDir.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // The dialog adds this extension when the user types a name that has none.
  ofn.lpstrDefExt = defExt.empty() ? nullptr : defExt.c_str();
  ofn.Flags = kSaveFlags;
  if (!RunFileDialog(L"GetSaveFileName", [&] { return ::GetSaveFileNameA(&ofn) != 0; })) return false;
  std::wstring chosen, ext;
  // When no path can be read, the result is still true and every caller value stays as it was.
  if (detail::SplitDialogFileName(ofn, folder, chosen, ext)) {
    sInitDir = folder;
    sDefExt = ext;  // the chosen file's, which the default extension gave when typed without one
    // Example: "C:\out", "report" and "xls" rebuild "C:\out\report.xls"; a root folder, which lost
    // its backslash, joins back as "C:" + "\".
    sFileName = (folder.empty() ? L"" : folder + L"\\") + chosen + (ext.empty() ? L"" : L"." + ext);
  }
  return true;
}

std::wstring BrowseForFolder(const std::wstring& sTitle, const std::wstring&,
                             bool bCheckWriteAccess) {
  return BrowseFrom(sTitle, L"", bCheckWriteAccess);
}

std::wstring BrowseFolder(const std::wstring& sTitle, const std::wstring& sInitialDir,
                          bool bCheckWriteAccess) {
  return BrowseFrom(sTitle, sInitialDir, bCheckWriteAccess);
}

// The control's caption is both the preselected folder and, upper-cased, where the choice goes; on
// cancel or failure it stays unchanged.
bool BrowseFolderIntoControl(forms::Control& oControl, bool bCheckWriteAccess) {
  std::wstring folder = BrowseFrom(L"Обзор папок", oControl.Caption(), bCheckWriteAccess);
  if (folder.empty()) return false;
  oControl.SetCaption(rt::UCase(folder));
  return true;
}

// lColor gives the starting colour and takes the choice only when one is made; the test hook is
// not consulted here.
bool ShowColorDialog(HWND hWndOwner, int32_t& lColor) {
  // The sixteen custom colours start black on each call and are not kept between calls.
  COLORREF custom[16] = {};
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = hWndOwner;
  cc.rgbResult = static_cast<COLORREF>(lColor);
  cc.lpCustColors = custom;
  cc.Flags = CC_ANYCOLOR | CC_FULLOPEN | CC_RGBINIT;
  if (!::ChooseColorA(&cc)) return false;
  lColor = static_cast<int32_t>(cc.rgbResult);
  return true;
}

bool ShowFontDialog(HWND hWndOwner, StdFont& oFont, int32_t lMinSize, int32_t lMaxSize,
                    bool bKeepCharset, int32_t lCharset) {
  // The owner's DC gives the vertical pixels per inch for the height and becomes the dialog's hDC;
  // without one, 96 is assumed.
  rt::window_dc dc(hWndOwner);
  LOGFONTA font{};
  // Cut to LF_FACESIZE - 1 bytes so the zeroed array keeps its closing NUL.
  const std::string face = rt::ToAnsi(oFont.Name).substr(0, LF_FACESIZE - 1);
  memcpy(font.lfFaceName, face.c_str(), face.size());
  font.lfHeight = detail::FontHeight(oFont.Size, dc ? ::GetDeviceCaps(dc.get(), LOGPIXELSY) : 96);
  font.lfWeight = oFont.Bold ? FW_BOLD : FW_NORMAL;
  font.lfItalic = oFont.Italic ? 1 : 0;
  // A charset outside 0..255 is sent as 0.
  font.lfCharSet = static_cast<BYTE>(lCharset >= 0 && lCharset <= 255 ? lCharset : 0);

  const rt::unique_hglobal block(::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LOGFONTA)));
  auto* locked = block ? static_cast<LOGFONTA*>(::GlobalLock(block.get())) : nullptr;
  // If the block cannot be allocated or locked, no dialog appears and the result is false with no
  // message.
  if (!locked) return false;
  *locked = font;

  CHOOSEFONTA cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = hWndOwner;
  cf.hDC = dc.get();
  cf.lpLogFont = locked;
  // Gives the starting size in tenths of a point; after a choice it holds the chosen size, read
  // back below.
  cf.iPointSize = detail::FontPointTenths(oFont.Size);
  cf.nSizeMin = lMinSize;
  cf.nSizeMax = lMaxSize;
  // The size limits apply only when their sum is positive, so a minimum and maximum of 0 mean no
  // limits.
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_SCRIPTSONLY | CF_FORCEFONTEXIST |
             CF_NOVERTFONTS | (lMinSize + lMaxSize > 0 ? CF_LIMITSIZE : 0);
  DWORD lastError = 0;
  // The code comes from GetLastError, which RunDialog cleared first; 0 means a cancel and shows
  // nothing.
  const bool chosen = RunDialog(L"ChooseFont", [&] { return ::ChooseFontA(&cf) != 0; }, ::GetLastError, lastError);
  // The chosen LOGFONT is copied out while the block is still locked.
  if (chosen) font = *locked;
  ::GlobalUnlock(block.get());
  if (!chosen) {
    if (lastError != 0) mdlErrorHandle::ShowStop(L"Ошибка " + rt::ToText(lastError) + L" при выводе диалога <Шрифты>");
    return false;
  }
  oFont.Name = rt::FromAnsiZ(font.lfFaceName);
  // Example: 115 tenths gives 11.5 points.
  oFont.Size = cf.iPointSize / 10.0;
  // Any weight above normal counts as bold, so semibold reads as bold.
  oFont.Bold = font.lfWeight > FW_NORMAL;
  oFont.Italic = font.lfItalic != 0;
  // With bKeepCharset the caller's lCharset is returned, even one that was sent as 0 for being out
  // of range.
  oFont.Charset = bKeepCharset ? lCharset : font.lfCharSet;
  return true;
}

bool OpenDocument(HWND hWndOwner, const std::wstring& sOperation, const std::wstring& sFile,
                  const std::wstring& sParameters, const std::wstring& sDirectory,
                  int32_t lShowCmd, bool bSystemErrorUI) {
  const std::wstring ext = mdlDirAndFileUtilities::GetFileExt(sFile);
  detail::ShellTexts texts;
  // Starts as file-not-found, so texts that cannot be put into ANSI take the same path as a failed
  // call.
  INT_PTR code = SE_ERR_FNF;
  if (detail::ToAnsiShellTexts(sOperation, sFile, sParameters, sDirectory, texts)) {
    // Empty texts pass as null, so an empty verb asks for the file's default verb.
    auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    code = reinterpret_cast<INT_PTR>(::ShellExecuteA(hWndOwner, orNull(texts.Verb), texts.File.c_str(),
                                                     orNull(texts.Parameters),
                                                     orNull(texts.Directory), lShowCmd));
    rt::CaptureLastDllError();
  }
  // ShellExecute returns a value above 32 on success.
  if (code > 32) return true;
  // With no program associated, the user is told so and no second attempt is made.
  if (code == SE_ERR_NOASSOC) {
    rt::MsgBox(L"Программа для просмотра " + ext + L" не обнаружена. \r\nОткрыть документ невозможно.",
               MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // Other failures are retried through ShellExecuteExA with the same texts; bSystemErrorUI decides
  // whether the shell may show its own error, and the first code is shown only when the retry also
  // fails and the shell was told to show nothing.
  if (ShellExecuteRecord(sOperation, sFile, sParameters, sDirectory, bSystemErrorUI) > 32)
    return true;
  if (!bSystemErrorUI)
    mdlErrorHandle::ShowStop(L"Ошибка с кодом " + rt::ToText(code) + L" при открытии документа " + sFile + L".");
  return false;
}

}  // namespace mdlAPIUtils
