// The list view over the platform's control, in report view, with its column
// headers and list items (both numbered from 1). Columns and items are kept
// by the control object and handed to the window when it is made.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/Controls.h"

namespace forms {

class ListView;

class ColumnHeader {
 public:
  const std::wstring& Key() const { return key_; }
  const std::wstring& Text() const { return text_; }
  int Index() const { return index_; }
  // Twips.
  int Width() const;
  void SetWidth(int twips);

 private:
  friend class ListView;
  ColumnHeader(ListView& view, std::wstring key, std::wstring text, int width)
      : view_(view), key_(std::move(key)), text_(std::move(text)), width_(width) {}
  ListView& view_;
  std::wstring key_, text_;
  int width_;
  int index_ = 0;
};

class ListItem {
 public:
  const std::wstring& Key() const { return key_; }
  int Index() const { return index_; }
  const std::wstring& Text() const { return text_; }
  void SetText(const std::wstring& text) { SetSubItem(0, text); }
  // The text of column i + 1 (i from 1); SubItem(0) is the item's own text.
  std::wstring SubItem(int i) const;
  void SetSubItem(int i, const std::wstring& text);
  bool Checked() const;
  void SetChecked(bool value);
  bool Selected() const;
  void SetSelected(bool value);
  void EnsureVisible();

 private:
  friend class ListView;
  ListItem(ListView& view, std::wstring key, std::wstring text)
      : view_(view), key_(std::move(key)), text_(std::move(text)) {}
  ListView& view_;
  std::wstring key_, text_;
  std::vector<std::wstring> subItems_;
  int index_ = 0;
  bool checked_ = false, selected_ = false;
};

class ListView : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "ListView"; }

  // Settings that take effect when the window is made.
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool value) { checkboxes_ = value; }
  bool FullRowSelect() const { return fullRowSelect_; }
  void SetFullRowSelect(bool value) { fullRowSelect_ = value; }
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool value) { gridLines_ = value; }

  // The ColumnHeaders collection; width in twips.
  ColumnHeader& AddColumn(const std::wstring& key, const std::wstring& text, int width);
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  ColumnHeader* Column(int index) const;

  // The ListItems collection.
  ListItem& AddItem(const std::wstring& key, const std::wstring& text);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  ListItem* Item(int index) const;
  void RemoveItem(int index);
  void ClearItems();
  ListItem* SelectedItem() const;

  // The user ticked or unticked an item; clicked one.
  std::function<void(ListItem&)> ItemCheck;
  std::function<void(ListItem&)> ItemClick;

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  bool OnNotify(NMHDR& hdr, LRESULT& result) override;
  virtual DWORD ViewStyle() const { return LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL; }

 private:
  friend class ColumnHeader;
  friend class ListItem;
  void InsertColumn(ColumnHeader& column);
  void InsertItem(ListItem& item);
  std::vector<std::unique_ptr<ColumnHeader>> columns_;
  std::vector<std::unique_ptr<ListItem>> items_;
  bool checkboxes_ = false, fullRowSelect_ = false, gridLines_ = false;
  bool settingState_ = false;  // a change made by the program, not the user
};

}  // namespace forms
