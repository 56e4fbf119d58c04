// The combo box: an edit field or a fixed text over a drop-down list.
#pragma once

#include "forms/ListBox.h"

namespace forms {

class ComboBox : public ListControl {
 public:
  ComboBox(Form& form, std::string name, Bounds design, Control* container = nullptr,
           int index = -1);
  const char* TypeName() const override { return "ComboBox"; }
  // 0 drop-down combo (editable), 2 drop-down list (before the window is made).
  int Style() const { return style_; }
  void SetStyle(int style) { style_ = style; }
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  std::function<void()> Change;

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  void OnCommand(UINT code) override;

 private:
  int style_ = 0;
};

}  // namespace forms
