// The data grid: rows and columns shown by a list view in report view, with
// columns that know their bound field and data width, and an editor window
// (hWndEditor) laid over the current cell while it is edited.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/ListView.h"

namespace forms {

class DataGrid;

class GridColumn : public Object {
 public:
  const char* TypeName() const override { return "Column"; }
  const std::wstring& Caption() const { return header_.Text(); }
  std::wstring DataField;
  // The longest text the field takes (0: no limit).
  int32_t DataWidth = 0;
  // Twips.
  int Width() const { return header_.Width(); }
  void SetWidth(int twips) { header_.SetWidth(twips); }
  // From 0, as the grid counts its columns.
  int ColIndex() const { return header_.Index() - 1; }

 private:
  friend class DataGrid;
  explicit GridColumn(ColumnHeader& header) : header_(header) {}
  ColumnHeader& header_;
};

class DataGrid : public ListView {
 public:
  DataGrid(Form& form, std::string name, Bounds design, Control* container = nullptr,
           int index = -1);
  ~DataGrid() override;
  const char* TypeName() const override { return "TDBGrid"; }

  GridColumn& AddGridColumn(const std::wstring& caption, const std::wstring& dataField,
                            int32_t dataWidth, int width);
  int ColumnsCount() const { return static_cast<int>(gridColumns_.size()); }
  // From 0; nullptr when there is none.
  GridColumn* Columns(int index) const;
  // Adds a row with the texts of its cells.
  void AddRow(const std::vector<std::wstring>& cells);

  // The current cell, both from 0.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetCurrentCell(int row, int col);
  // The editor over the current cell, made and shown with the cell's text,
  // its length limited by the column's data width.
  bool BeginEdit();
  // The editor's text goes back into the cell and the editor is hidden.
  void EndEdit();
  bool EditActive() const;
  // The editor window while the current cell is edited, else 0.
  HWND hWndEditor() const { return EditActive() ? editor_ : nullptr; }
  // The text of the current cell (the editor's while editing) and its
  // selection, as a text box has them.
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  int32_t SelStart() const;
  void SetSelStart(int32_t value);
  int32_t SelLength() const;
  void SetSelLength(int32_t value);

 protected:
  DWORD ViewStyle() const override { return LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL; }
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;

 private:
  std::vector<std::unique_ptr<GridColumn>> gridColumns_;
  HWND editor_ = nullptr;  // a child of the grid's window, destroyed with it
  int row_ = 0, col_ = 0;
};

// The same grid under the kind's other name.
class DataGridS : public DataGrid {
 public:
  using DataGrid::DataGrid;
  const char* TypeName() const override { return "TDBGridS"; }
};

}  // namespace forms
