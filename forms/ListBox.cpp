/*
 * Implements the item handling shared by list and combo boxes over a table of message numbers, so
 * the same code drives either platform control, and the list box itself. Until the window exists,
 * items, their data and the current index live in pending_ and pendingIndex_. Each call checks
 * hWnd() and either edits that copy or sends the matching message. A derived CreateControlWindow
 * calls FillWindow right after the window is made to move the copy across. Text travels to and
 * from the control as ANSI.
 */
#include "forms/ListBox.h"

#include "rt/Text.h"

namespace forms {

namespace {
// The list box's message numbers in the order of the Messages fields; LB_ERR is stored as the
// error value that ItemData compares against.
const ListControl::Messages kListBoxMessages{
    LB_ADDSTRING,  LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT, LB_GETCOUNT,
    LB_GETTEXT,    LB_GETTEXTLEN,   LB_GETCURSEL,    LB_SETCURSEL,    LB_GETITEMDATA,
    LB_SETITEMDATA, LB_FINDSTRING,  LB_FINDSTRINGEXACT, LB_GETITEMHEIGHT, static_cast<UINT>(LB_ERR)};
}  // namespace

// ---- ListControl ----------------------------------------------------------

void ListControl::AddItem(const std::wstring& text, int index) {
  if (!hWnd()) {
    // Out-of-range indexes, -1 included, append; e.g. index 5 with two kept items inserts at 2. No
    // sorting is done here; a sorted list orders the items when FillWindow adds them.
    if (index < 0 || index > static_cast<int>(pending_.size())) index = static_cast<int>(pending_.size());
    pending_.insert(pending_.begin() + index, Item{text});
    newIndex_ = index;
    return;
  }
  std::string ansi = rt::ToAnsi(text);
  // With -1 the item is appended, or placed in order in a sorted list; any other index inserts
  // there without sorting. The control returns the new position or a negative error, which
  // NewIndex reports as -1.
  LRESULT at = index < 0 ? ::SendMessageA(hWnd(), msgs_.AddString, 0, reinterpret_cast<LPARAM>(ansi.c_str()))
                         : ::SendMessageA(hWnd(), msgs_.InsertString, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(ansi.c_str()));
  newIndex_ = at < 0 ? -1 : static_cast<int>(at);
}

void ListControl::RemoveItem(int index) {
  if (!hWnd()) {
    if (index >= 0 && index < static_cast<int>(pending_.size())) pending_.erase(pending_.begin() + index);
    return;
  }
  ::SendMessageA(hWnd(), msgs_.DeleteString, static_cast<WPARAM>(index), 0);
}

void ListControl::Clear() {
  // Both the kept copy and the window are emptied, so a later window creation has nothing stale to
  // hand over.
  pending_.clear();
  pendingIndex_ = -1;
  if (hWnd()) ::SendMessageA(hWnd(), msgs_.ResetContent, 0, 0);
}

int ListControl::ListCount() const {
  if (!hWnd()) return static_cast<int>(pending_.size());
  return static_cast<int>(::SendMessageA(hWnd(), msgs_.GetCount, 0, 0));
}

std::wstring ListControl::List(int index) const {
  if (!hWnd()) {
    return index >= 0 && index < static_cast<int>(pending_.size()) ? pending_[index].Text : std::wstring();
  }
  // The length is asked first to size the buffer, with one byte more for the terminating null; a
  // negative length, the error for a bad index, gives an empty string.
  LRESULT len = ::SendMessageA(hWnd(), msgs_.GetTextLen, static_cast<WPARAM>(index), 0);
  if (len < 0) return {};
  std::string buffer(static_cast<size_t>(len) + 1, '\0');
  ::SendMessageA(hWnd(), msgs_.GetText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  return rt::FromAnsiZ(buffer.c_str());
}

int ListControl::ListIndex() const {
  if (!hWnd()) return pendingIndex_;
  return static_cast<int>(::SendMessageA(hWnd(), msgs_.GetCurSel, 0, 0));
}

void ListControl::SetListIndex(int index) {
  if (!hWnd()) {
    // Before the window exists the index is only stored and Click does not run; FillWindow later
    // applies it without raising Click either.
    pendingIndex_ = index;
    return;
  }
  ::SendMessageA(hWnd(), msgs_.SetCurSel, static_cast<WPARAM>(index), 0);
  // The platform says nothing when the program moves the current item; the
  // old controls did.
  if (Click) Click();
}

int32_t ListControl::ItemData(int index) const {
  if (!hWnd()) return index >= 0 && index < static_cast<int>(pending_.size()) ? pending_[index].Data : 0;
  LRESULT data = ::SendMessageA(hWnd(), msgs_.GetItemData, static_cast<WPARAM>(index), 0);
  // A bad index makes the control return the error value, which is reported as 0, the same as an
  // item whose data is 0.
  return data == static_cast<LRESULT>(static_cast<int>(msgs_.Error)) ? 0 : static_cast<int32_t>(data);
}

void ListControl::SetItemData(int index, int32_t data) {
  if (!hWnd()) {
    if (index >= 0 && index < static_cast<int>(pending_.size())) pending_[index].Data = data;
    return;
  }
  ::SendMessageA(hWnd(), msgs_.SetItemData, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
}

void ListControl::FillWindow() {
  // Items are added in their stored order with AddString, so a sorted list sorts them here, and
  // each one's data goes to the position AddString returned. pendingIndex_ is applied only after
  // all items are in, so it refers to the final order.
  std::vector<Item> items = std::move(pending_);
  pending_.clear();
  for (const Item& item : items) {
    std::string ansi = rt::ToAnsi(item.Text);
    LRESULT at = ::SendMessageA(hWnd(), msgs_.AddString, 0, reinterpret_cast<LPARAM>(ansi.c_str()));
    if (at >= 0) ::SendMessageA(hWnd(), msgs_.SetItemData, static_cast<WPARAM>(at), static_cast<LPARAM>(item.Data));
  }
  if (pendingIndex_ >= 0) ::SendMessageA(hWnd(), msgs_.SetCurSel, static_cast<WPARAM>(pendingIndex_), 0);
  pendingIndex_ = -1;
}

// ---- ListBox --------------------------------------------------------------

ListBox::ListBox(Form& form, std::string name, Bounds design, Control* container, int index)
    : ListControl(form, std::move(name), design, container, index, kListBoxMessages) {}

bool ListBox::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  // Whole rows only, as the old list box by default.
  DWORD style = CommonStyle() | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY |
                (Sorted() ? LBS_SORT : 0) | (multiSelect_ ? LBS_EXTENDEDSEL : 0);
  if (!CreateSystemWindow("LISTBOX", WS_EX_CLIENTEDGE, style, L"", px, parent, id)) return false;
  FillWindow();
  return true;
}

void ListBox::OnCommand(UINT code) {
  // The control sends LBN_SELCHANGE only because LBS_NOTIFY is in the style; without it, a user's
  // choice would never raise Click.
  if (code == LBN_SELCHANGE && Click) Click();
}

bool ListBox::Selected(int index) const {
  // Without a window no item counts as selected, whatever the kept ListIndex says.
  if (!hWnd()) return false;
  return ::SendMessageA(hWnd(), LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
}

void ListBox::SetSelected(int index, bool value) {
  if (!hWnd()) return;
  // A multi-select list sets each item on its own; a single-select list can only move the current
  // item or clear it with -1, so SetSelected(i, false) clears the current item even when it is not
  // i.
  if (multiSelect_)
    ::SendMessageA(hWnd(), LB_SETSEL, value, static_cast<LPARAM>(index));
  else
    ::SendMessageA(hWnd(), LB_SETCURSEL, value ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1), 0);
}

}  // namespace forms
