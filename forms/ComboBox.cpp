/*
 * Wraps the system COMBOBOX window as a list control. The shared ListControl code drives it
 * through a table of combo-box messages, and this class adds window creation, text access and two
 * events.
 */
#include "forms/ComboBox.h"

#include <algorithm>

#include "rt/WindowText.h"

namespace forms {

namespace {
// Hands ListControl the CB_ message for each list operation, so the shared list code works on a
// combo box. CB_ERR is the failure value those messages return.
const ListControl::Messages kComboBoxMessages{
    CB_ADDSTRING,  CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
    CB_GETLBTEXT,  CB_GETLBTEXTLEN, CB_GETCURSEL,    CB_SETCURSEL,    CB_GETITEMDATA,
    CB_SETITEMDATA, CB_FINDSTRING,  CB_FINDSTRINGEXACT, CB_GETITEMHEIGHT, static_cast<UINT>(CB_ERR)};
}  // namespace

ComboBox::ComboBox(Form& form, std::string name, Bounds design, Control* container, int index)
    : ListControl(form, std::move(name), design, container, index, kComboBoxMessages) {}

bool ComboBox::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  // The height of the window is that of the dropped list; the box itself
  // takes the height its font gives it.
  px.bottom = px.top + std::max<LONG>(px.bottom - px.top, 200);
  DWORD style = CommonStyle() | WS_TABSTOP | WS_VSCROLL | CBS_AUTOHSCROLL |
                (style_ == 2 ? CBS_DROPDOWNLIST : CBS_DROPDOWN) | (Sorted() ? CBS_SORT : 0);
  if (!CreateSystemWindow("COMBOBOX", 0, style, Caption(), px, parent, id)) return false;
  FillWindow();
  return true;
}

std::wstring ComboBox::Text() const {
  // Before the window exists the caption is the text. Afterwards the window's own text is read,
  // which includes what the user typed.
  return hWnd() ? rt::WindowText(hWnd()) : Caption();
}

void ComboBox::SetText(const std::wstring& text) { SetCaption(text); }

void ComboBox::OnCommand(UINT code) {
  // A selection change raises Click and typing raises Change. Either handler may be empty.
  if ((code == CBN_SELCHANGE) && Click) Click();
  if ((code == CBN_EDITCHANGE) && Change) Change();
}

}  // namespace forms
