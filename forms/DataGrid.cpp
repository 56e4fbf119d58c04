/*
 * Turns a list view into an editable grid. Construction turns on full-row selection and grid
 * lines. Each added column is paired with a GridColumn that holds its data field and width, and
 * each row becomes an item with subitems. The current cell is row_ and col_, both zero-based, and
 * the matching item is read as Item(row_ + 1). One EDIT child is created on the first BeginEdit
 * and reused after that. While it is visible, Text, SetText and the selection methods work on it,
 * and EndEdit writes its text back into the cell.
 */
#include "forms/DataGrid.h"

#include "rt/Text.h"
#include "rt/WindowText.h"

namespace forms {

DataGrid::DataGrid(Form& form, std::string name, Bounds design, Control* container, int index)
    : ListView(form, std::move(name), design, container, index) {
  SetFullRowSelect(true);
  SetGridLines(true);
}

DataGrid::~DataGrid() = default;

bool DataGrid::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  // The editor is a child of the list view, so a newly made window starts without one.
  editor_ = nullptr;
  return ListView::CreateControlWindow(parent, px, id);
}

GridColumn& DataGrid::AddGridColumn(const std::wstring& caption, const std::wstring& dataField,
                                    int32_t dataWidth, int width) {
  ColumnHeader& header = AddColumn(L"", caption, width);
  gridColumns_.push_back(std::unique_ptr<GridColumn>(new GridColumn(header)));
  GridColumn& column = *gridColumns_.back();
  column.DataField = dataField;
  column.DataWidth = dataWidth;
  return column;
}

GridColumn* DataGrid::Columns(int index) const {
  // An out-of-range index gives nullptr.
  return index >= 0 && index < ColumnsCount() ? gridColumns_[static_cast<size_t>(index)].get() : nullptr;
}

void DataGrid::AddRow(const std::vector<std::wstring>& cells) {
  // The first cell is the item's text and the rest go to subitems 1, 2 and so on. For example,
  // {"a","b","c"} gives text a, subitem 1 b and subitem 2 c. With no cells the row is empty.
  ListItem& item = AddItem(L"", cells.empty() ? std::wstring() : cells[0]);
  for (size_t i = 1; i < cells.size(); ++i) item.SetSubItem(static_cast<int>(i), cells[i]);
}

void DataGrid::SetCurrentCell(int row, int col) {
  // A pending edit is committed to the old cell before the current cell moves.
  if (EditActive()) EndEdit();
  row_ = row;
  col_ = col;
  // Item counts from 1, so row 0 selects item 1.
  if (ListItem* item = Item(row + 1)) item->SetSelected(true);
}

bool DataGrid::EditActive() const { return editor_ && ::IsWindowVisible(editor_); }

bool DataGrid::BeginEdit() {
  ListItem* item = Item(row_ + 1);
  GridColumn* column = Columns(col_);
  if (!hWnd() || !item || !column) return false;
  RECT cell{};
  // LVM_GETSUBITEMRECT reads the subitem index from top and the part wanted from left, then
  // overwrites the rect with the cell's coordinates. row_ is passed as the list view's zero-based
  // item index.
  cell.top = col_;
  cell.left = LVIR_LABEL;
  if (!::SendMessageA(hWnd(), LVM_GETSUBITEMRECT, static_cast<WPARAM>(row_), reinterpret_cast<LPARAM>(&cell)))
    return false;
  // Created once as a child of the list view, it takes the list's font.
  if (!editor_) {
    editor_ = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, hWnd(),
                                nullptr, ::GetModuleHandleA(nullptr), nullptr);
    if (!editor_) return false;
    ::SendMessageA(editor_, WM_SETFONT, ::SendMessageA(hWnd(), WM_GETFONT, 0, 0), FALSE);
  }
  ::SendMessageA(editor_, EM_LIMITTEXT, column->DataWidth > 0 ? static_cast<WPARAM>(column->DataWidth) : 0, 0);
  ::SetWindowTextA(editor_, rt::ToAnsi(item->SubItem(col_)).c_str());
  ::MoveWindow(editor_, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, TRUE);
  ::ShowWindow(editor_, SW_SHOW);
  ::SetFocus(editor_);
  return true;
}

void DataGrid::EndEdit() {
  if (!EditActive()) return;
  // The text is read before hiding, because once the editor is hidden Text no longer reads it.
  std::wstring text = Text();
  ::ShowWindow(editor_, SW_HIDE);
  if (ListItem* item = Item(row_ + 1)) item->SetSubItem(col_, text);
}

std::wstring DataGrid::Text() const {
  // While the editor is visible, its text is what the user typed, not yet the cell's.
  if (EditActive()) return rt::WindowText(editor_);
  ListItem* item = Item(row_ + 1);
  return item ? item->SubItem(col_) : std::wstring();
}

void DataGrid::SetText(const std::wstring& text) {
  if (EditActive())
    ::SetWindowTextA(editor_, rt::ToAnsi(text).c_str());
  else if (ListItem* item = Item(row_ + 1))
    item->SetSubItem(col_, text);
}

int32_t DataGrid::SelStart() const {
  DWORD start = 0;
  // Without an active edit the selection reads as start 0 and length 0.
  if (EditActive()) ::SendMessageA(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int32_t>(start);
}

int32_t DataGrid::SelLength() const {
  DWORD start = 0, end = 0;
  if (EditActive())
    ::SendMessageA(editor_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int32_t>(end - start);
}

void DataGrid::SetSelStart(int32_t value) {
  // Setting the start collapses the selection to a caret there.
  if (EditActive()) ::SendMessageA(editor_, EM_SETSEL, static_cast<WPARAM>(value), static_cast<LPARAM>(value));
}

void DataGrid::SetSelLength(int32_t value) {
  // The length counts from the current start: start 2 and length 3 set the end to 5.
  int32_t start = SelStart();
  if (EditActive())
    ::SendMessageA(editor_, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + value));
}

}  // namespace forms
