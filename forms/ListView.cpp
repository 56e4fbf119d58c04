/*
 * Keeps columns and list items as objects owned by the ListView, numbered from 1 while the
 * platform counts from 0, and mirrors them into the report-view control. Each setter stores its
 * value in the object and, if the window exists, sends it on; getters ask the window when there is
 * one. CreateControlWindow replays the stored columns and items into the new window. settingState_
 * is raised around state changes the program makes, so OnNotify can tell them from the user's
 * ticks and raise ItemCheck only for the latter.
 */
#include "forms/ListView.h"

#include <utility>

#include "rt/Text.h"

namespace forms {

namespace {

// Only the state bits named in mask change for the item at this 0-based index; the others stay as
// they are.
void SetItemState(HWND view, int index, UINT state, UINT mask) {
  LVITEMA lvi{};
  lvi.state = state;
  lvi.stateMask = mask;
  ::SendMessageA(view, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&lvi));
}
}  // namespace

// ---- ColumnHeader ---------------------------------------------------------

int ColumnHeader::Width() const {
  // Widths are kept in twips and converted to or from pixels at the window; index_ - 1 turns the
  // 1-based column number into the control's.
  if (!view_.hWnd()) return width_;
  return TwipsX(static_cast<int>(
      ::SendMessageA(view_.hWnd(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(index_ - 1), 0)));
}

void ColumnHeader::SetWidth(int twips) {
  width_ = twips;
  if (view_.hWnd())
    ::SendMessageA(view_.hWnd(), LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(index_ - 1), PixelsX(twips));
}

// ---- ListItem -------------------------------------------------------------

std::wstring ListItem::SubItem(int i) const {
  // Subitem i is stored at i - 1, since 0 is the item's own text; a negative index or one beyond
  // the stored texts gives an empty string.
  if (i == 0) return text_;
  return i > 0 && i <= static_cast<int>(subItems_.size()) ? subItems_[static_cast<size_t>(i - 1)]
                                                            : std::wstring();
}

void ListItem::SetSubItem(int i, const std::wstring& text) {
  if (i < 0) return;
  if (i == 0) {
    text_ = text;
  } else {
    // Setting a column beyond the stored ones grows the vector with empty texts; e.g.
    // SetSubItem(3, ...) on an item with none makes three entries, the first two empty.
    if (static_cast<int>(subItems_.size()) < i) subItems_.resize(static_cast<size_t>(i));
    subItems_[static_cast<size_t>(i - 1)] = text;
  }
  if (!view_.hWnd()) return;
  std::string ansi = rt::ToAnsi(text);
  LVITEMA lvi{};
  lvi.iSubItem = i;
  lvi.pszText = ansi.data();
  ::SendMessageA(view_.hWnd(), LVM_SETITEMTEXTA, static_cast<WPARAM>(index_ - 1),
                 reinterpret_cast<LPARAM>(&lvi));
}

bool ListItem::Checked() const {
  if (!view_.hWnd()) return checked_;
  // The state image index sits in the LVIS_STATEIMAGEMASK bits; only the checked image counts, so
  // an item without a state image reads as unchecked.
  return (::SendMessageA(view_.hWnd(), LVM_GETITEMSTATE, static_cast<WPARAM>(index_ - 1),
                         LVIS_STATEIMAGEMASK) & LVIS_STATEIMAGEMASK) == kCheckedStateImage;
}

void ListItem::SetChecked(bool value) {
  checked_ = value;
  // Without the checkbox style only the flag is stored. settingState_ is restored to its old value
  // rather than cleared, so a call made inside InsertItem leaves it raised for the rest of that
  // insertion.
  if (!view_.hWnd() || !view_.checkboxes_) return;
  bool was = std::exchange(view_.settingState_, true);
  SetItemState(view_.hWnd(), index_ - 1, value ? kCheckedStateImage : kUncheckedStateImage,
               LVIS_STATEIMAGEMASK);
  view_.settingState_ = was;
}

bool ListItem::Selected() const {
  if (!view_.hWnd()) return selected_;
  return ::SendMessageA(view_.hWnd(), LVM_GETITEMSTATE, static_cast<WPARAM>(index_ - 1),
                        LVIS_SELECTED) != 0;
}

void ListItem::SetSelected(bool value) {
  selected_ = value;
  // Selecting also gives the item the focus; deselecting clears both.
  if (view_.hWnd())
    SetItemState(view_.hWnd(), index_ - 1, value ? LVIS_SELECTED | LVIS_FOCUSED : 0,
                 LVIS_SELECTED | LVIS_FOCUSED);
}

void ListItem::EnsureVisible() {
  if (view_.hWnd()) ::SendMessageA(view_.hWnd(), LVM_ENSUREVISIBLE, static_cast<WPARAM>(index_ - 1), FALSE);
}

// ---- ListView -------------------------------------------------------------

bool ListView::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  if (!CreateSystemWindow(WC_LISTVIEWA, WS_EX_CLIENTEDGE, CommonStyle() | WS_TABSTOP | ViewStyle(), L"",
                          px, parent, id))
    return false;
  // With the same value as the mask, only the chosen bits are set; on a new window the others are
  // off already.
  DWORD ex = (checkboxes_ ? LVS_EX_CHECKBOXES : 0) | (fullRowSelect_ ? LVS_EX_FULLROWSELECT : 0) |
             (gridLines_ ? LVS_EX_GRIDLINES : 0);
  ::SendMessageA(hWnd(), LVM_SETEXTENDEDLISTVIEWSTYLE, ex, ex);
  // Columns go in before items so the subitem texts have columns to land in; LVM_SETITEMCOUNT lets
  // the control make room for all the items before they are inserted one by one.
  for (auto& column : columns_) InsertColumn(*column);
  ::SendMessageA(hWnd(), LVM_SETITEMCOUNT, items_.size(), 0);
  for (auto& item : items_) InsertItem(*item);
  return true;
}

void ListView::InsertColumn(ColumnHeader& column) {
  std::string ansi = rt::ToAnsi(column.text_);
  LVCOLUMNA lvc{};
  lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  lvc.pszText = ansi.data();
  lvc.cx = PixelsX(column.width_);
  lvc.iSubItem = column.index_ - 1;
  ::SendMessageA(hWnd(), LVM_INSERTCOLUMNA, static_cast<WPARAM>(column.index_ - 1),
                 reinterpret_cast<LPARAM>(&lvc));
}

void ListView::InsertItem(ListItem& item) {
  std::string ansi = rt::ToAnsi(item.text_);
  LVITEMA lvi{};
  lvi.mask = LVIF_TEXT | LVIF_PARAM;
  lvi.iItem = item.index_ - 1;
  lvi.pszText = ansi.data();
  lvi.lParam = reinterpret_cast<LPARAM>(&item);
  // The whole insertion runs with settingState_ raised, because the insert, subitem texts, state
  // image and selection each can send LVN_ITEMCHANGED, which must not reach ItemCheck.
  bool was = std::exchange(settingState_, true);
  ::SendMessageA(hWnd(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&lvi));
  // Subitems go through SetSubItem, which also stores each text again in place; empty ones are
  // skipped because a new item shows none.
  for (size_t i = 0; i < item.subItems_.size(); ++i)
    if (!item.subItems_[i].empty()) item.SetSubItem(static_cast<int>(i + 1), item.subItems_[i]);
  if (checkboxes_)
    SetItemState(hWnd(), item.index_ - 1, item.checked_ ? kCheckedStateImage : kUncheckedStateImage,
                 LVIS_STATEIMAGEMASK);
  if (item.selected_) item.SetSelected(true);
  settingState_ = was;
}

ColumnHeader& ListView::AddColumn(const std::wstring& key, const std::wstring& text, int width) {
  columns_.push_back(std::unique_ptr<ColumnHeader>(new ColumnHeader(*this, key, text, width)));
  ColumnHeader& column = *columns_.back();
  // The new column's 1-based index is its position after the push, so index_ - 1 is its place in
  // the window.
  column.index_ = ColumnCount();
  if (hWnd()) InsertColumn(column);
  return column;
}

ColumnHeader* ListView::Column(int index) const {
  return index >= 1 && index <= ColumnCount() ? columns_[static_cast<size_t>(index - 1)].get() : nullptr;
}

ListItem& ListView::AddItem(const std::wstring& key, const std::wstring& text) {
  items_.push_back(std::unique_ptr<ListItem>(new ListItem(*this, key, text)));
  ListItem& item = *items_.back();
  item.index_ = ItemCount();
  if (hWnd()) InsertItem(item);
  return item;
}

ListItem* ListView::Item(int index) const {
  return index >= 1 && index <= ItemCount() ? items_[static_cast<size_t>(index - 1)].get() : nullptr;
}

void ListView::RemoveItem(int index) {
  if (!Item(index)) return;
  // The window's item is deleted before the object, then the objects after it are renumbered; e.g.
  // removing item 2 of 4 makes items 3 and 4 become 2 and 3.
  if (hWnd()) ::SendMessageA(hWnd(), LVM_DELETEITEM, static_cast<WPARAM>(index - 1), 0);
  items_.erase(items_.begin() + (index - 1));
  for (size_t i = static_cast<size_t>(index - 1); i < items_.size(); ++i) items_[i]->index_ = static_cast<int>(i + 1);
}

void ListView::ClearItems() {
  // The items go but the columns stay.
  if (hWnd()) ::SendMessageA(hWnd(), LVM_DELETEALLITEMS, 0, 0);
  items_.clear();
}

ListItem* ListView::SelectedItem() const {
  if (!hWnd()) return nullptr;
  // LVM_GETNEXTITEM from -1 finds the first selected item or returns -1 for none; plus one, that
  // gives 0 and so nullptr from Item.
  return Item(static_cast<int>(::SendMessageA(hWnd(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) + 1);
}

bool ListView::OnNotify(NMHDR& hdr, LRESULT& result) {
  result = 0;
  if (hdr.code == LVN_ITEMCHANGED) {
    auto& change = reinterpret_cast<NMLISTVIEW&>(hdr);
    UINT oldTick = change.uOldState & LVIS_STATEIMAGEMASK, newTick = change.uNewState & LVIS_STATEIMAGEMASK;
    // A user's tick shows as a state change where both the old and the new state image are set and
    // differ; a zero image means the item is only getting its first one. settingState_ filters out
    // changes the program made.
    if (!settingState_ && (change.uChanged & LVIF_STATE) && oldTick && newTick && oldTick != newTick) {
      if (ListItem* item = Item(change.iItem + 1)) {
        item->checked_ = newTick == kCheckedStateImage;
        if (ItemCheck) ItemCheck(*item);
      }
    }
    return true;
  }
  if (hdr.code == NM_CLICK) {
    auto& activate = reinterpret_cast<NMITEMACTIVATE&>(hdr);
    // iItem is -1 when the click lands on no item, so Item(0) gives nullptr and ItemClick does not
    // run.
    if (ListItem* item = Item(activate.iItem + 1); item && ItemClick) ItemClick(*item);
  }
  return false;
}

}  // namespace forms
