// Icons in the notification area and pop-up menus on a form's menu items.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "forms/Form.h"
#include "forms/Menu.h"
#include "lib/mdlAPIUtils.h"
#include "rt/Text.h"

namespace mdlAPIUtils {

namespace {

// The icons this program put into the notification area, by owner window.
// They go when their window goes (a hook on its form sees WM_DESTROY) and at
// the program's end, so that no icon of a dead window stays in the tray.
class TrayIcons {
 public:
  // The list is emptied by exchange before the loop, so deleting never changes the vector being
  // walked. As a function-local static, this runs at program exit.
  ~TrayIcons() {
    for (auto [hwnd, id] : std::exchange(icons_, {})) Delete(hwnd, id);
  }
  void Added(forms::Form& frm, UINT id) {
    const HWND hwnd = frm.hWnd();
    // A pair already listed is not added a second time.
    if (std::find(icons_.begin(), icons_.end(), std::pair{hwnd, id}) == icons_.end()) icons_.push_back({hwnd, id});
    // The handle is captured at add time, so the hook still names the window when WM_DESTROY
    // arrives. The hook returns false for every message.
    frm.SetMessageHook(this, [this, &frm, hwnd](UINT msg, WPARAM, LPARAM, LRESULT&) {
      if (msg == WM_DESTROY) {
        WindowGone(hwnd);
        frm.RemoveMessageHook(this);
      }
      return false;
    });
  }
  // Only forgets the pair; TrayIconDelete asks the platform to remove the icon.
  void Deleted(HWND hwnd, UINT id) {
    icons_.erase(std::remove(icons_.begin(), icons_.end(), std::pair{hwnd, id}), icons_.end());
  }
  static bool Delete(HWND hwnd, UINT id);

 private:
  // Deletes every icon owned by hwnd and rebuilds the list from the icons of all other windows.
  void WindowGone(HWND hwnd) {
    std::vector<std::pair<HWND, UINT>> keep;
    for (auto [owner, id] : icons_) {
      if (owner == hwnd)
        Delete(owner, id);
      else
        keep.push_back({owner, id});
    }
    icons_ = std::move(keep);
  }
  std::vector<std::pair<HWND, UINT>> icons_;
};

TrayIcons& Icons() {
  static TrayIcons icons;
  return icons;
}

// Shell_NotifyIconA, seen by the test hook first.
bool Notify(DWORD message, NOTIFYICONDATAA& nid) {
  // The hook, when set, sees the message, window and id before the real call, whether or not that
  // call succeeds.
  if (detail::NotifyIcon()) detail::NotifyIcon()(message, nid.hWnd, nid.uID);
  return ::Shell_NotifyIconA(message, &nid) != FALSE;
}

// The version-2 record of the platform's notify-icon structure.
NOTIFYICONDATAA Record(HWND hwnd, int32_t id, UINT flags) {
  NOTIFYICONDATAA nid{};
  // The version-2 size makes the platform read the balloon fields and uVersion.
  nid.cbSize = NOTIFYICONDATAA_V2_SIZE;
  nid.hWnd = hwnd;
  nid.uID = static_cast<UINT>(id);
  nid.uFlags = flags;
  return nid;
}

// A text into a fixed field, cut to the field, with its NUL.
template <size_t N>
void Put(char (&field)[N], const std::wstring& text) {
  std::string ansi = rt::ToAnsi(text);
  // Keeps at most N - 1 bytes, leaving room for the NUL. For example, 200 bytes put into a
  // 128-byte field keep 127.
  size_t len = std::min(ansi.size(), N - 1);
  std::memcpy(field, ansi.data(), len);
  field[len] = '\0';
}

bool TrayModify(forms::Form& frm, NOTIFYICONDATAA& nid) {
  return frm.hWnd() && Notify(NIM_MODIFY, nid);
}

}  // namespace

namespace detail {
NotifyIconHook& NotifyIcon() {
  static NotifyIconHook hook;
  return hook;
}
}  // namespace detail

// Only the window and the id identify an icon for deletion, so no flags are set.
bool TrayIcons::Delete(HWND hwnd, UINT id) {
  NOTIFYICONDATAA nid = Record(hwnd, static_cast<int32_t>(id), 0);
  return Notify(NIM_DELETE, nid);
}

// The icon is recorded only after NIM_ADD succeeds. The result of NIM_SETVERSION is ignored, so a
// successful add always returns true.
bool TrayIconAdd(forms::Form& frm, int32_t lIconId, HICON hIcon, const std::wstring& sTip) {
  if (!frm.hWnd()) return false;
  NOTIFYICONDATAA nid = Record(frm.hWnd(), lIconId, NIF_MESSAGE | NIF_ICON | NIF_TIP);
  nid.uCallbackMessage = kTrayCallbackMessage;
  nid.hIcon = hIcon;
  Put(nid.szTip, sTip);
  if (!Notify(NIM_ADD, nid)) return false;
  Icons().Added(frm, static_cast<UINT>(lIconId));
  nid.uVersion = NOTIFYICON_VERSION;
  Notify(NIM_SETVERSION, nid);
  return true;
}

bool TrayIconDelete(forms::Form& frm, int32_t lIconId) {
  if (!frm.hWnd()) return false;
  // The icon is forgotten before the platform call, so it leaves the list even if NIM_DELETE
  // fails.
  Icons().Deleted(frm.hWnd(), static_cast<UINT>(lIconId));
  return TrayIcons::Delete(frm.hWnd(), static_cast<UINT>(lIconId));
}

bool TrayIconSetIcon(forms::Form& frm, int32_t lIconId, HICON hIcon) {
  NOTIFYICONDATAA nid = Record(frm.hWnd(), lIconId, NIF_ICON);
  nid.hIcon = hIcon;
  return TrayModify(frm, nid);
}

bool TrayIconSetTip(forms::Form& frm, int32_t lIconId, const std::wstring& sTip) {
  NOTIFYICONDATAA nid = Record(frm.hWnd(), lIconId, NIF_TIP);
  Put(nid.szTip, sTip);
  return TrayModify(frm, nid);
}

bool TrayIconBalloon(forms::Form& frm, int32_t lIconId, const std::wstring& sTitle, const std::wstring& sText,
                     int32_t lInfoFlags) {
  NOTIFYICONDATAA nid = Record(frm.hWnd(), lIconId, NIF_INFO);
  Put(nid.szInfoTitle, sTitle);
  Put(nid.szInfo, sText);
  nid.dwInfoFlags = static_cast<DWORD>(lInfoFlags);
  // Asks for the balloon to be shown for 10000 ms.
  nid.uTimeout = 10000;
  return TrayModify(frm, nid);
}

int32_t GetNotifyIconInfoFlag(int32_t lStyle) {
  // The mask keeps only the icon bits of a message-box style. For example, MB_ICONEXCLAMATION |
  // MB_OKCANCEL gives NIIF_WARNING. MB_ICONQUESTION, and a style with no icon, give NIIF_INFO.
  switch (lStyle & 0x70) {
    case MB_ICONEXCLAMATION: return NIIF_WARNING;
    case MB_ICONHAND: return NIIF_ERROR;
    default: return NIIF_INFO;
  }
}

// ---- Menus ------------------------------------------------------------------------

HMENU GetMenuHandle(const forms::MenuItem& mnu) { return mnu.SubMenu(); }

// Returns false when the item has no submenu or either menu call fails. MNS_AUTODISMISS is added
// to the existing style and applied to the submenus as well.
bool SetMenuAutoDismiss(const forms::MenuItem& mnu) {
  HMENU menu = GetMenuHandle(mnu);
  if (!menu) return false;
  MENUINFO info{};
  info.cbSize = sizeof info;
  info.fMask = MIM_STYLE;
  if (!::GetMenuInfo(menu, &info)) return false;
  info.fMask |= MIM_APPLYTOSUBMENUS;
  info.dwStyle |= MNS_AUTODISMISS;
  return ::SetMenuInfo(menu, &info) != FALSE;
}

// Always returns true, whatever the menu does.
bool ShowPopupMenu(forms::MenuItem& mnu) {
  forms::PopupMenu(mnu);
  return true;
}

}  // namespace mdlAPIUtils
