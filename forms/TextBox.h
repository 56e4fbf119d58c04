// The text box, single-line or multi-line, and its selection.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "forms/Controls.h"

namespace forms {

class TextBox : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "TextBox"; }
  std::function<void()> Change;
  // A text box paints its own ground in the window colour.
  OleColor BackColor() const override { return SystemColor(COLOR_WINDOW); }

  // The text as it stands in the window (Caption before it is made).
  std::wstring Text() const;
  void SetText(const std::wstring& text) { SetCaption(text); }
  // Several lines with a vertical scroll bar (before the window is made).
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool value) { multiLine_ = value; }
  // 0: no limit.
  int32_t MaxLength() const { return maxLength_; }
  void SetMaxLength(int32_t value);
  bool Locked() const { return locked_; }
  void SetLocked(bool value);
  // The selection in characters from 0.
  int32_t SelStart() const;
  void SetSelStart(int32_t value);
  int32_t SelLength() const;
  void SetSelLength(int32_t value);
  // The bound field name.
  std::wstring DataField;

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  void OnCommand(UINT code) override;
  // The window class and extra style of the kind.
  virtual const char* WindowClass() const { return "EDIT"; }
  DWORD EditStyle() const;

 private:
  // The selection in characters, as the platform counts them (ANSI bytes).
  void GetSel(int32_t& start, int32_t& end) const;
  bool multiLine_ = false;
  bool locked_ = false;
  int32_t maxLength_ = 0;
};

// The platform's rich edit control (version 2) as a text box.
class RichTextBox : public TextBox {
 public:
  RichTextBox(Form& form, std::string name, Bounds design, Control* container = nullptr,
              int index = -1);
  const char* TypeName() const override { return "RichTextBox"; }
  // A link clicked in the text (with links enabled), with its text.
  std::function<void(const std::wstring&)> LinkClick;

 protected:
  const char* WindowClass() const override;
  bool OnNotify(NMHDR& hdr, LRESULT& result) override;
};

}  // namespace forms
