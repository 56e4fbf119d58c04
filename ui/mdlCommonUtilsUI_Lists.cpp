// Row heights, list and tree sizing, searches and ticks of lists, trees and
// list views.
#include <windows.h>
#include <commctrl.h>

#include <cmath>

#include "lib/mdlTypesUtils.h"
#include "rt/MessagePump.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"
#include "ui/mdlCommonUtilsUI.h"

namespace mdlCommonUtilsUI {

namespace {

// The message box text for a row height that cannot be read; list heights show it only for -1,
// tree heights for any answer of zero or below.
const wchar_t kItemHeightError[] = L"Ошибка при определении высоты элемента списка";

// A control without a window handle gets 0 and no message is sent, so callers read 0 as "no
// answer". The ANSI SendMessageA is used throughout.
LRESULT Send(const forms::Control& ctl, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ctl.hWnd() ? ::SendMessageA(ctl.hWnd(), msg, wParam, lParam) : 0;
}

// The row height of a list box or a combo box, by its own message.
int32_t ListItemHeight(const forms::Control& ctl, UINT msg) {
  // -1 is the list's error answer and brings up the error box; 0, which also comes from a control
  // without a window, falls back silently.
  LRESULT height = Send(ctl, msg);
  if (height == -1) rt::MsgBox(kItemHeightError, MB_ICONERROR);
  // Both failures give 13 pixels, so callers always get a positive row height.
  return height == -1 || height == 0 ? 13 : static_cast<int32_t>(height);
}

int32_t RowHeightOf(const forms::ListControl& lst) {
  // Combo boxes are asked with CB_GETITEMHEIGHT; every other list control is asked with
  // LB_GETITEMHEIGHT.
  return dynamic_cast<const forms::ComboBox*>(&lst) ? GetComboboxItemHeight(lst) : GetListboxItemHeight(lst);
}

// The height of the rows in twips plus two border widths. The row count is the item count, plus
// one with bExtraRow, capped by iRows when iRows is positive and smaller; iRows never adds rows.
// Example: row 17 px, 10 items, iRows 5, 15 twips per pixel, border 1: 17 * 15 * 5 + 2 = 1277. An
// empty list without the extra row gets only the border term.
int32_t HeightInTwips(int32_t rowHeight, int32_t count, int16_t iRows, bool bExtraRow) {
  int32_t rows = count + (bExtraRow ? 1 : 0);
  if (iRows > 0 && iRows < rows) rows = iRows;
  double twips = rowHeight * forms::TwipsPerPixelY() * rows + 2 * ::GetSystemMetrics(SM_CYBORDER);
  return static_cast<int32_t>(std::nearbyint(twips));
}

// The control's height as its window has it, in pixels.
int ReportedPixels(const forms::Control& ctl) {
  RECT r{};
  // Without a window, or when its rectangle cannot be read, the control's own height is converted
  // instead.
  if (!ctl.hWnd() || !::GetWindowRect(ctl.hWnd(), &r)) return forms::PixelsY(ctl.Height());
  return r.bottom - r.top;
}

void ApplyHeight(forms::Control& ctl, int32_t lHeight, int32_t lRowHeight) {
  // Half a row in twips is the step by which the height grows; e.g. 17 px at 15 twips per pixel is
  // 127.5, rounded to even as 128. A row height of 0 gives 0 and skips the loop.
  int32_t halfRow = static_cast<int32_t>(std::nearbyint(lRowHeight * forms::TwipsPerPixelY() / 2));
  int32_t height = lHeight;
  ctl.SetHeight(height);
  // A list that shows whole rows only comes out lower than asked; compared
  // in whole pixels, as the window can be no finer.
  const int wanted = forms::PixelsY(lHeight);
  // There are at most four steps: the loop stops once height reaches lHeight + 4 * halfRow, so a
  // list that never reports enough pixels grows by no more than two rows.
  while (halfRow > 0 && ReportedPixels(ctl) < wanted && height < lHeight + 4 * halfRow) {
    height += halfRow;
    ctl.SetHeight(height);
  }
}

}  // namespace

// ---- Row heights ----------------------------------------------------------

int32_t GetTreeItemHeight(const forms::Control& tvw) {
  // A control without a window yields 0 here, which counts as a failure just like a negative
  // answer.
  LRESULT height = Send(tvw, TVM_GETITEMHEIGHT);
  if (height <= 0) {
    rt::MsgBox(kItemHeightError, MB_ICONERROR);
    return 16;
  }
  return static_cast<int32_t>(height);
}

int32_t GetListboxItemHeight(const forms::Control& lst) { return ListItemHeight(lst, LB_GETITEMHEIGHT); }

int32_t GetComboboxItemHeight(const forms::Control& cbo) { return ListItemHeight(cbo, CB_GETITEMHEIGHT); }

int32_t GetListViewItemHeight(const forms::ListView& lvw, int32_t lItem) {
  // lItem is 1-based; an index out of range, no window, a failed message or an empty rectangle all
  // give 17 pixels.
  if (lItem < 1 || lItem > lvw.ItemCount() || !lvw.hWnd()) return 17;
  RECT r{};
  // LVM_GETITEMRECT reads from left which part of the item to measure, so left must be set before
  // the message is sent.
  r.left = LVIR_BOUNDS;
  if (!::SendMessageA(lvw.hWnd(), LVM_GETITEMRECT, static_cast<WPARAM>(lItem - 1), reinterpret_cast<LPARAM>(&r)))
    return 17;
  return r.bottom - r.top > 0 ? r.bottom - r.top : 17;
}

// ---- Sizing ---------------------------------------------------------------

int32_t CalcListBoxHeight(const forms::ListControl& lst, int16_t iRows, int32_t& lRowHeight, bool bExtraRow) {
  // One border width is added to each row, and the result is handed back in lRowHeight so that the
  // Apply call grows the control in steps of that height.
  lRowHeight = RowHeightOf(lst) + ::GetSystemMetrics(SM_CYBORDER);
  return HeightInTwips(lRowHeight, lst.ListCount(), iRows, bExtraRow);
}

int32_t CalcTreeHeight(const forms::TreeView& tvw, int16_t iRows, int32_t& lRowHeight, bool bExtraRow) {
  lRowHeight = GetTreeItemHeight(tvw) + ::GetSystemMetrics(SM_CYBORDER);
  return HeightInTwips(lRowHeight, tvw.NodeCount(), iRows, bExtraRow);
}

void ApplyListBoxHeight(forms::ListControl& lst, int32_t lHeight, int32_t lRowHeight) {
  // A negative lRowHeight means the row is measured now; that measured height has no border width
  // added, unlike the one the Calc call hands back.
  ApplyHeight(lst, lHeight, lRowHeight < 0 ? RowHeightOf(lst) : lRowHeight);
}

void ApplyTreeHeight(forms::TreeView& tvw, int32_t lHeight, int32_t lRowHeight) {
  ApplyHeight(tvw, lHeight, lRowHeight < 0 ? GetTreeItemHeight(tvw) : lRowHeight);
}

void FitListBoxHeight(forms::ListControl& lst, int16_t iRows, bool bExtraRow) {
  int32_t rowHeight = 0;
  int32_t height = CalcListBoxHeight(lst, iRows, rowHeight, bExtraRow);
  // The row height from the calculation is passed on, so the growth steps match the rows that were
  // counted.
  ApplyListBoxHeight(lst, height, rowHeight);
}

void FitTreeHeight(forms::TreeView& tvw, int16_t iRows, bool bExtraRow) {
  int32_t rowHeight = 0;
  int32_t height = CalcTreeHeight(tvw, iRows, rowHeight, bExtraRow);
  ApplyTreeHeight(tvw, height, rowHeight);
}

void SetComboDropDownRows(forms::ComboBox& cbo, int16_t iRows) {
  HWND hwnd = cbo.hWnd();
  RECT r{};
  // Without a window or its rectangle, nothing is changed.
  if (!hwnd || !::GetWindowRect(hwnd, &r)) return;
  // GetWindowRect gives screen coordinates; MoveWindow on a child window needs the parent's client
  // coordinates.
  POINT topLeft{r.left, r.top};
  ::ScreenToClient(::GetParent(hwnd), &topLeft);
  // A drop-down combo's window rectangle is its box; the height given to
  // MoveWindow is that of the box with its dropped list.
  int boxHeight = r.bottom - r.top;
  // There is room for iRows + 1 items below the box; e.g. box 21 px, items 15 px, 8 rows: 21 + 15
  // * 9 = 156. The width and place stay as they were.
  int height = boxHeight + GetComboboxItemHeight(cbo) * (iRows + 1);
  ::MoveWindow(hwnd, topLeft.x, topLeft.y, r.right - r.left, height, TRUE);
}

// ---- Lists by text, data and point ------------------------------------------

int32_t FindListIndexByItemText(const forms::Control* ctl, const std::wstring& sText, bool bExact, int32_t iStart) {
  auto* lst = dynamic_cast<const forms::ListControl*>(ctl);
  // Anything but a list control with a window gives -1.
  if (!lst || !lst->hWnd()) return -1;
  // A stand-in for a character the code page lacks, or a text cut at a NUL,
  // would find another item.
  std::string ansi;
  if (!rt::TryToAnsi(sText, ansi, true)) return -1;
  // Msg() supplies the message pair for the control's own kind; the non-exact search matches items
  // that begin with the text, ignoring case.
  UINT msg = bExact ? lst->Msg().FindStringExact : lst->Msg().FindString;
  // The start parameter names the item before the first one searched, so iStart - 1 starts at
  // iStart. iStart 0 passes -1, which searches from the top; the search wraps past the end.
  LRESULT found = ::SendMessageA(lst->hWnd(), msg, static_cast<WPARAM>(iStart - 1), reinterpret_cast<LPARAM>(ansi.c_str()));
  return found < 0 ? -1 : static_cast<int32_t>(found);
}

void SelectListItemByText(forms::Control* ctl, const std::wstring& sText, bool bExact, int32_t iStart) {
  auto* lst = dynamic_cast<forms::ListControl*>(ctl);
  if (!lst) return;
  int32_t index = FindListIndexByItemText(ctl, sText, bExact, iStart);
  // No match selects the first item rather than clearing the selection.
  lst->SetListIndex(index < 0 ? 0 : index);
}

int32_t FindListIndexByItemData(const forms::Control* ctl, int32_t lData) {
  auto* lst = dynamic_cast<const forms::ListControl*>(ctl);
  if (!lst) return -1;
  // A linear scan: with duplicate data, the lowest index wins.
  for (int i = 0, n = lst->ListCount(); i < n; ++i)
    if (lst->ItemData(i) == lData) return i;
  return -1;
}

void SelectListItemByData(forms::Control* ctl, int32_t lData) {
  auto* lst = dynamic_cast<forms::ListControl*>(ctl);
  if (!lst) return;
  int32_t index = FindListIndexByItemData(ctl, lData);
  lst->SetListIndex(index < 0 ? 0 : index);
}

int32_t GetListboxItemIndexFromPoint(const forms::ListBox& lst, float x, float y) {
  if (lst.hWnd()) {
    // The point in twips is turned into client pixels, with y floored and x rounded.
    auto py = static_cast<int32_t>(std::floor(y / forms::TwipsPerPixelY()));
    auto px = static_cast<int32_t>(std::nearbyint(x / forms::TwipsPerPixelX()));
    auto answer = static_cast<int32_t>(::SendMessageA(lst.hWnd(), LB_ITEMFROMPOINT, 0, MAKELPARAM(px, py)));
    // A high word of 0 means the point lies in the client area. Outside it, or without a window,
    // the current selection is returned, or -1 for an empty list.
    if (mdlTypesUtils::HiWord(answer) == 0) {
      // The answer's lower word holds the index's lower 16 bits only; the
      // items in view follow the top one, which gives the rest.
      auto top = static_cast<int32_t>(::SendMessageA(lst.hWnd(), LB_GETTOPINDEX, 0, 0));
      // Example: top 65530 and item 65540 give a lower word of 4; (4 - 65530) mod 65536 is 10, and
      // 65530 + 10 is 65540.
      return top + static_cast<uint16_t>(static_cast<uint16_t>(answer) - static_cast<uint16_t>(top));
    }
  }
  return lst.ListCount() > 0 ? lst.ListIndex() : -1;
}

void SelectAllListItems(forms::ListBox& lst, bool bSelect) {
  if (!lst.hWnd()) return;
  // The caret is saved because selecting items moves it; it is put back after the loop.
  auto current = static_cast<int>(::SendMessageA(lst.hWnd(), LB_GETCARETINDEX, 0, 0));
  for (int i = 0, n = lst.ListCount(); i < n; ++i) {
    // Items already in the wanted state are left alone, and the count is read only once, before
    // the loop.
    if (lst.Selected(i) == bSelect) continue;
    lst.SetSelected(i, bSelect);
    // Messages are pumped after each change, so other event handlers can run in the middle of the
    // loop.
    rt::DoEvents();
  }
  if (current >= 0) ::SendMessageA(lst.hWnd(), LB_SETCARETINDEX, static_cast<WPARAM>(current), FALSE);
  lst.SetFocus();
}

// ---- Ticks ------------------------------------------------------------------

void CheckAllListViewItems(forms::ListView& lvw, bool bCheck) {
  // Items are 1-based, the count is read anew on each pass, and null items are skipped.
  for (int i = 1; i <= lvw.ItemCount(); ++i) {
    forms::ListItem* item = lvw.Item(i);
    if (!item || item->Checked() == bCheck) continue;
    item->SetChecked(bCheck);
    rt::DoEvents();
  }
  lvw.SetFocus();
}

void CheckAllTreeNodes(forms::TreeView& tvw, bool bCheck) {
  // The same walk, over the tree's 1-based node list.
  for (int i = 1; i <= tvw.NodeCount(); ++i) {
    forms::Node* node = tvw.NodeAt(i);
    if (!node || node->Checked() == bCheck) continue;
    node->SetChecked(bCheck);
    rt::DoEvents();
  }
  tvw.SetFocus();
}

// ---- Trees ------------------------------------------------------------------

void ExpandAllTreeNodes(NodeClickOwner* owner, forms::TreeView& tvw, bool bExpand) {
  // Every node, reached by index, is expanded or collapsed whatever its depth.
  for (int i = 1; i <= tvw.NodeCount(); ++i) tvw.NodeAt(i)->SetExpanded(bExpand);
  if (bExpand) {
    // After expanding, only the selected node is scrolled into view.
    if (forms::Node* selected = tvw.SelectedItem()) selected->EnsureVisible();
    return;
  }
  forms::Node* first = tvw.NodeAt(1);
  if (!first) return;
  // After collapsing, the first node is selected and the owner, when one is given, is told as if
  // the node had been clicked, so its click handling runs.
  first->SetSelected(true);
  if (owner) owner->OnNodeClick(*first);
}

namespace {
// Every node below node takes its tick: the branch itself is walked, each
// node once and without recursion (equal texts elsewhere in the tree play no
// part, and no depth of nesting exhausts the stack).
void PropagateDown(forms::Node& node) {
  // The branch root's tick is read once and given to every descendant.
  const bool checked = node.Checked();
  forms::Node* at = node.Child();
  // A preorder walk: go down to a child when there is one; otherwise climb until an ancestor has a
  // next sibling, stopping on reaching node, so node's own siblings are never touched.
  while (at) {
    at->SetChecked(checked);
    if (forms::Node* down = at->Child()) {
      at = down;
      continue;
    }
    while (at != &node && !at->Next()) at = at->Parent();
    at = at == &node ? nullptr : at->Next();
  }
}
}  // namespace

void PropagateNodeCheck(forms::TreeView&, forms::Node& node) {
  PropagateDown(node);
  forms::Node* parent = node.Parent();
  if (!parent) return;
  // The parent is ticked only when every one of its children is. An unticked node unticks the
  // parent at once, because the loop then does not run. The parent's own parent is not revisited
  // here.
  bool all = node.Checked();
  for (forms::Node* child = parent->Child(); all && child; child = child->Next()) all = child->Checked();
  parent->SetChecked(all);
}

namespace {
forms::Node* StepAfter(const forms::TreeView& tvw, forms::Node* node, bool bDescend) {
  // With no node, the walk starts at what Root() gives for the first node by index, or nullptr for
  // an empty tree.
  if (!node) {
    forms::Node* first = tvw.NodeAt(1);
    return first ? first->Root() : nullptr;
  }
  // Children are entered only when bDescend is set and the node is expanded.
  if (bDescend && node->Children() > 0 && node->Expanded()) return node->Child();
  // Otherwise the result is the next sibling of the node or of its nearest ancestor that has one,
  // and nullptr past the last node.
  for (forms::Node* at = node; at; at = at->Parent())
    if (forms::Node* next = at->Next()) return next;
  return nullptr;
}
}  // namespace

forms::Node* GetNextVisibleNode(const forms::TreeView& tvw, forms::Node* node, bool bDescend) {
  forms::Node* next = StepAfter(tvw, node, bDescend);
  while (next && !next->Visible()) next = StepAfter(tvw, next, true);
  return next;
}

int32_t GetNodeIndexAtY(const forms::TreeView& tvw, const rt::Variant&, float y) {
  if (tvw.NodeCount() == 0) return 0;
  // y in twips becomes pixels and then rows, rounded up: y 500 at 15 twips per pixel is 33.3 px,
  // which with rows of 16 px is 2.08, so the third visible node.
  double rows = y / forms::TwipsPerPixelY() / GetTreeItemHeight(tvw);
  int32_t count = rt::CLng(mdlTypesUtils::RoundUp(rt::Variant(rows), 0));
  forms::Node* last = nullptr;
  // The walk always starts from the top; a y past the last row gives the last visible node, and a
  // y of zero or less gives 0.
  for (forms::Node* node = nullptr; count > 0; --count) {
    node = GetNextVisibleNode(tvw, node, true);
    if (!node) break;
    last = node;
  }
  return last ? last->Index() : 0;
}

forms::Node* GetNodeAtY(const forms::TreeView& tvw, const rt::Variant& vUnused, float y, forms::Node* nodDefault) {
  int32_t index = GetNodeIndexAtY(tvw, vUnused, y);
  // Index 0 means no node, and the default is returned.
  return index > 0 ? tvw.NodeAt(index) : nodDefault;
}

int32_t GetNodeIndexUnsigned(const forms::Node& node) {
  // Only the low 16 bits of the index are kept, and a negative short becomes index + 65536. For
  // example, 40000 is read as -25536 and comes back as 40000, while 70000 comes back as 4464.
  auto index = static_cast<int16_t>(node.Index());
  return index < 0 ? 65536 - std::abs(static_cast<int32_t>(index)) : index;
}

void EnableTreeToolTips(forms::TreeView& tvw) {
  // The message answers with the tree's tooltip window, or 0 when there is none or no tree window.
  auto tip = reinterpret_cast<HWND>(Send(tvw, TVM_GETTOOLTIPS));
  if (tip && !::IsWindowEnabled(tip)) ::EnableWindow(tip, TRUE);
}

void SetTreeBackColor(forms::TreeView& tvw, forms::OleColor lColor) {
  // The OLE colour is resolved to a plain colour before it is sent.
  Send(tvw, TVM_SETBKCOLOR, 0, static_cast<LPARAM>(forms::ResolveColor(lColor)));
}

// Any negative index becomes -1; every other index is shifted by iOffset.
int32_t OffsetIndex(int32_t lIndex, int16_t iOffset) { return lIndex >= 0 ? lIndex + iOffset : -1; }

int32_t IndexFromValue(const rt::Variant& vValue, int16_t iBase) {
  // Null, Empty and values whose text is empty give -1.
  if (vValue.IsNull() || vValue.IsEmpty()) return -1;
  std::wstring text = rt::CStr(vValue);
  if (text.empty()) return -1;
  int32_t value = rt::CLng(vValue, iBase - 1);
  // Values below iBase give -1; e.g. base 1 and value 3 give 2.
  return value >= iBase ? value - iBase : -1;
}

// ---- List views ---------------------------------------------------------------

int32_t GetListViewCellFromPoint(const forms::ListView& lvw, float x, float y, int32_t* lColumn) {
  // Every row is taken to be as high as item 1, in twips; with no items this is 17 px.
  int32_t rowTwips = forms::TwipsY(GetListViewItemHeight(lvw, 1));
  // The row is zero-based, by whole division from y 0: rows of 17 px at 15 twips per pixel are 255
  // twips high, so y 600 gives row 2.
  int32_t row = rowTwips > 0 ? static_cast<int32_t>(std::nearbyint(y)) / rowTwips : 0;
  if (lColumn) {
    *lColumn = 1;
    int32_t sum = 0;
    // Column widths are added until the sum reaches x; e.g. widths 1000 and 1500 with x 1800 give
    // column 2. An x past all the columns leaves column 1.
    for (int i = 1; i <= lvw.ColumnCount(); ++i) {
      sum += lvw.Column(i)->Width();
      if (sum >= x) {
        *lColumn = i;
        break;
      }
    }
  }
  return row;
}

}  // namespace mdlCommonUtilsUI
