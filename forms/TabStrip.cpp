/*
 * Manages the platform's tab control, keeping the tab captions and the selected index in the
 * object so that tabs and a selection made before the window exists are applied once it is
 * created. After creation the window is the source of the selection, and tab_ mirrors it. Click
 * fires both for the user's changes, reported through TCN_SELCHANGE, and for the program's own
 * changes made through SetTab.
 */
#include "forms/TabStrip.h"

#include <commctrl.h>

#include "rt/Text.h"

namespace forms {

bool TabStrip::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  if (!CreateSystemWindow(WC_TABCONTROLA, 0, CommonStyle() | WS_TABSTOP, L"", px, parent, id)) return false;
  // Tabs added before the window existed are inserted in their stored order, and then the stored
  // selection is applied.
  for (int i = 0; i < Tabs(); ++i) InsertTab(i);
  ::SendMessageA(hWnd(), TCM_SETCURSEL, static_cast<WPARAM>(tab_), 0);
  return true;
}

void TabStrip::InsertTab(int index) {
  // The captions are kept as wide strings and converted to ANSI at insertion, because the window
  // is driven through the A messages.
  std::string ansi = rt::ToAnsi(captions_[static_cast<size_t>(index)]);
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = ansi.data();
  ::SendMessageA(hWnd(), TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TabStrip::AddTab(const std::wstring& caption) {
  captions_.push_back(caption);
  if (hWnd()) InsertTab(Tabs() - 1);
}

int TabStrip::Tab() const {
  // Before the window exists, a strip with no tabs reports -1 and any other reports the stored
  // index.
  if (!hWnd()) return Tabs() ? tab_ : -1;
  return static_cast<int>(::SendMessageA(hWnd(), TCM_GETCURSEL, 0, 0));
}

void TabStrip::SetTab(int index) {
  // An index outside 0..Tabs()-1 is ignored: nothing is stored and Click does not fire.
  if (index < 0 || index >= Tabs()) return;
  // Compared before tab_ is overwritten, so selecting the tab that is already selected does not
  // fire Click.
  bool changed = index != Tab();
  tab_ = index;
  if (hWnd()) ::SendMessageA(hWnd(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  if (changed && Click) Click();  // the platform reports only the user's changes
}

bool TabStrip::OnNotify(NMHDR& hdr, LRESULT& result) {
  if (hdr.code != TCN_SELCHANGE) return false;
  // Read back from the window so that the stored index follows the user's choice.
  tab_ = Tab();
  if (Click) Click();
  result = 0;
  return true;
}

}  // namespace forms
