// The list box, and what it shares with the combo box: items with a text and
// an item data number, the current item and the platform's searches.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/Controls.h"

namespace forms {

// Items of a list box or combo box. Items added before the window exists
// are kept and handed to it when it is made; afterwards the platform's
// control holds them.
class ListControl : public Control {
 public:
  using Control::Control;
  std::function<void()> Click;
  // A list paints its own ground in the window colour.
  OleColor BackColor() const override { return SystemColor(COLOR_WINDOW); }

  // Adds an item at index (-1: at the end, or in order for a sorted list).
  void AddItem(const std::wstring& text, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const;
  std::wstring List(int index) const;
  // -1 when no item is current.
  int ListIndex() const;
  void SetListIndex(int index);
  int32_t ItemData(int index) const;
  void SetItemData(int index, int32_t data);
  // The index of the item added last.
  int NewIndex() const { return newIndex_; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool value) { sorted_ = value; }  // before the window is made

  // The messages of the platform's control.
  struct Messages {
    UINT AddString, InsertString, DeleteString, ResetContent, GetCount, GetText, GetTextLen,
        GetCurSel, SetCurSel, GetItemData, SetItemData, FindString, FindStringExact,
        GetItemHeight, Error;
  };
  const Messages& Msg() const { return msgs_; }

 protected:
  explicit ListControl(Form& form, std::string name, Bounds design, Control* container, int index,
                       const Messages& msgs)
      : Control(form, std::move(name), design, container, index), msgs_(msgs) {}
  // Hands the kept items to the new window.
  void FillWindow();

 private:
  struct Item {
    std::wstring Text;
    int32_t Data = 0;
  };
  const Messages& msgs_;
  std::vector<Item> pending_;
  int pendingIndex_ = -1;
  int newIndex_ = -1;
  bool sorted_ = false;
};

class ListBox : public ListControl {
 public:
  ListBox(Form& form, std::string name, Bounds design, Control* container = nullptr,
          int index = -1);
  const char* TypeName() const override { return "ListBox"; }
  // Several items may be selected (before the window is made).
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool value) { multiSelect_ = value; }
  bool Selected(int index) const;
  void SetSelected(int index, bool value);

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  void OnCommand(UINT code) override;

 private:
  bool multiSelect_ = false;
};

}  // namespace forms
