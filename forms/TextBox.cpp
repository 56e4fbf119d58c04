/*
 * Wraps the platform's edit control as a text box, with a rich edit variant that changes only the
 * window class and reports clicked links. The settings for multi-line, locked and maximum length
 * are kept in members and used when the window is created. Locked and the maximum length are also
 * pushed to an existing window. Text and the selection are read from the window whenever it
 * exists; before that, the text is the caption and the selection reads as 0.
 */
#include "forms/TextBox.h"

#include <richedit.h>

#include "rt/Text.h"
#include "rt/WindowText.h"

namespace forms {

DWORD TextBox::EditStyle() const {
  DWORD style = CommonStyle() | WS_TABSTOP | ES_AUTOHSCROLL | (locked_ ? ES_READONLY : 0);
  // ES_WANTRETURN lets Enter insert a line break in the box rather than go to the dialog;
  // ES_AUTOHSCROLL is kept on multi-line boxes too.
  if (multiLine_) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
  return style;
}

bool TextBox::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  if (!CreateSystemWindow(WindowClass(), WS_EX_CLIENTEDGE, EditStyle(), Caption(), px, parent, id))
    return false;
  // A limit set before the window existed has only been stored, so it is sent here.
  if (maxLength_ > 0) SetMaxLength(maxLength_);
  return true;
}

std::wstring TextBox::Text() const {
  // Before creation, SetText has only changed the caption, so the caption is what is returned.
  return hWnd() ? rt::WindowText(hWnd()) : Caption();
}

void TextBox::OnCommand(UINT code) {
  if (code == EN_CHANGE && Change) Change();
}

void TextBox::SetMaxLength(int32_t value) {
  maxLength_ = value;
  // Any value of 0 or less is sent to the edit control as 0.
  if (hWnd()) ::SendMessageA(hWnd(), EM_LIMITTEXT, value > 0 ? static_cast<WPARAM>(value) : 0, 0);
}

void TextBox::SetLocked(bool value) {
  locked_ = value;
  if (hWnd()) ::SendMessageA(hWnd(), EM_SETREADONLY, value, 0);
}

void TextBox::GetSel(int32_t& start, int32_t& end) const {
  DWORD s = 0, e = 0;
  // Without a window, s and e stay 0, so both SelStart and SelLength read 0.
  if (hWnd()) ::SendMessageA(hWnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  start = static_cast<int32_t>(s);
  end = static_cast<int32_t>(e);
}

int32_t TextBox::SelStart() const {
  int32_t start, end;
  GetSel(start, end);
  return start;
}

int32_t TextBox::SelLength() const {
  int32_t start, end;
  GetSel(start, end);
  return end - start;
}

// As in the old text box: a new start empties the selection; a new length
// keeps the start.
void TextBox::SetSelStart(int32_t value) {
  // Without a window the call does nothing; unlike the other settings, the selection is not stored
  // for later.
  if (hWnd()) ::SendMessageA(hWnd(), EM_SETSEL, static_cast<WPARAM>(value), static_cast<LPARAM>(value));
}

void TextBox::SetSelLength(int32_t value) {
  int32_t start = SelStart();
  // Example: with the start at 3 and a value of 4, characters 3 to 6 are selected, and the end
  // offset sent is 7.
  if (hWnd()) ::SendMessageA(hWnd(), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(start + value));
}

// ---- RichTextBox ----------------------------------------------------------

RichTextBox::RichTextBox(Form& form, std::string name, Bounds design, Control* container, int index)
    : TextBox(form, std::move(name), design, container, index) {
  // A rich text box always starts as multi-line; SetMultiLine can still change that before the
  // window is made.
  SetMultiLine(true);
}

const char* RichTextBox::WindowClass() const {
  // The static makes the library load only on the first call, before the window class name is
  // first used.
  static HMODULE library = ::LoadLibraryA("riched20.dll");  // registers the class; kept for the process
  (void)library;
  return RICHEDIT_CLASSA;
}

bool RichTextBox::OnNotify(NMHDR& hdr, LRESULT& result) {
  if (hdr.code != EN_LINK) return false;
  auto& link = reinterpret_cast<ENLINK&>(hdr);
  // Acts only on the button-up of a click and only on a range that is not empty.
  if (link.msg == WM_LBUTTONUP && LinkClick && link.chrg.cpMax > link.chrg.cpMin) {
    // One byte more than the range, for the terminating zero; for chrg 10..15 the buffer holds 6
    // bytes.
    std::string buffer(static_cast<size_t>(link.chrg.cpMax - link.chrg.cpMin) + 1, '\0');
    TEXTRANGEA range{link.chrg, buffer.data()};
    ::SendMessageA(hWnd(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    LinkClick(rt::FromAnsiZ(buffer.c_str()));
  }
  // Every EN_LINK notification is treated as handled, including those that raise no event.
  result = 0;
  return true;
}

}  // namespace forms
