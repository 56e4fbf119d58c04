// Kinds of controls, loaded forms, text boxes, properties by name, labels,
// rich text links and tabs.
#include <windows.h>
#include <richedit.h>

#include <cmath>
#include <cstring>

#include "forms/Properties.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlStringUtils.h"
#include "rt/Error.h"
#include "rt/MessagePump.h"
#include "rt/Text.h"
#include "ui/mdlCommonUtilsUI.h"

namespace mdlCommonUtilsUI {

namespace {
// The type name must match exactly, letter case included. A nullptr gives false, which is why
// every kind test built on this one is false for nullptr.
bool TypeIs(const forms::Object* ctl, const char* name) {
  return ctl && std::strcmp(ctl->TypeName(), name) == 0;
}
}  // namespace

// ---- Kinds --------------------------------------------------------------------

bool IsLabelControl(const forms::Object* ctl) { return TypeIs(ctl, "Label"); }
bool IsCommandButtonControl(const forms::Object* ctl) { return TypeIs(ctl, "CommandButton"); }
bool IsGridColumn(const forms::Object* ctl) { return TypeIs(ctl, "Column"); }

bool IsTextBoxControl(const forms::Object* ctl) {
  if (!ctl) return false;
  std::string_view name = ctl->TypeName();
  // Any type name that ends in "TextBox" counts: for "RichTextBox" only the last 7 characters are
  // compared.
  return name.size() >= 7 && name.substr(name.size() - 7) == "TextBox";
}

bool IsTabControl(const forms::Object* ctl) { return TypeIs(ctl, "TabStrip") || TypeIs(ctl, "SSTab"); }
bool IsDataGridControl(const forms::Object* ctl) { return TypeIs(ctl, "TDBGridS") || TypeIs(ctl, "TDBGrid"); }

// ---- Forms --------------------------------------------------------------------

forms::Form* GetLoadedForm(const std::wstring& sFormName) {
  // The name is converted to ANSI and compared exactly, so letter case counts. When several forms
  // match, the first one in LoadedForms order is returned.
  std::string name = rt::ToAnsi(sFormName);
  for (forms::Form* form : forms::LoadedForms())
    if (form->Name() == name) return form;
  return nullptr;
}

bool IsFormLoaded(const std::wstring& sFormName) { return GetLoadedForm(sFormName) != nullptr; }

forms::Form* GetVisibleMDIChild() {
  for (forms::Form* form : forms::LoadedForms()) {
    // Only the extended window style decides, so a visible form of any other kind is passed over.
    if (form->Visible() && (::GetWindowLongPtrA(form->hWnd(), GWL_EXSTYLE) & WS_EX_MDICHILD)) return form;
  }
  return nullptr;
}

bool HasVisibleMDIChild() { return GetVisibleMDIChild() != nullptr; }

void RefreshFormState(forms::Form& frm) {
  HWND hwnd = frm.hWnd();
  // A form that has no window, or one that is minimised, is left as it is.
  if (!hwnd || ::IsIconic(hwnd)) return;
  const bool maximized = ::IsZoomed(hwnd) != FALSE;
  // A maximised form is restored first, so that GetWindowRect reads its normal rectangle, and that
  // rectangle is the one set again.
  if (maximized) ::ShowWindow(hwnd, SW_RESTORE);
  // Its own place and size again: the client area is laid out anew.
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top + 1,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  // Only a form that was maximised before is maximised again; a normal form stays in its normal
  // state.
  if (maximized) ::ShowWindow(hwnd, SW_MAXIMIZE);
}

// ---- Text boxes -------------------------------------------------------------

void SetTextKeepSelection(forms::Control& ctl, const std::wstring& sText, bool bKeepSelection) {
  // The selection is read before the new text is sent and is set back afterwards. Without
  // bKeepSelection, the selection is whatever WM_SETTEXT leaves.
  int32_t start = 0, length = 0;
  if (bKeepSelection) {
    start = forms::GetLongProperty(ctl, L"SelStart");
    length = forms::GetLongProperty(ctl, L"SelLength");
  }
  // The text goes to the window as ANSI. With no window, no text is set, but the selection is
  // still written back.
  if (HWND hwnd = ctl.hWnd()) ::SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(rt::ToAnsi(sText).c_str()));
  if (bKeepSelection) {
    forms::SetProperty(ctl, L"SelStart", start);
    forms::SetProperty(ctl, L"SelLength", length);
  }
}

void SelectAllText(forms::Control& ctl) {
  // Only text boxes and data grids are handled. The selection length is the size of the Text
  // property.
  if (!IsTextBoxControl(&ctl) && !IsDataGridControl(&ctl)) return;
  forms::SetProperty(ctl, L"SelStart", int32_t{0});
  forms::SetProperty(ctl, L"SelLength", static_cast<int32_t>(forms::GetTextProperty(ctl, L"Text").size()));
}

void SetTextAndSelectAll(forms::Control& txt, const std::wstring& sText) {
  forms::SetProperty(txt, L"Text", sText);
  SelectAllText(txt);
}

bool GetTextBoxParams(const forms::TextBox& txt, int32_t& lLine, int32_t& lLineCount, int32_t& lColumn,
                      int32_t& lLineLen) {
  // Pending events run first, so the text and caret read below follow any input still queued.
  rt::DoEvents();
  HWND hwnd = txt.hWnd();
  if (!hwnd) {
    rt::RaiseError(rt::err::ObjectRequired);
    mdlErrorHandle::ShowErrorMessage(L"GetTextBoxParams");
    return false;
  }
  if (txt.Text().empty()) {
    lLine = 1, lLineCount = 1, lColumn = 1, lLineLen = 0;
    return true;
  }
  const int32_t start = txt.SelStart();
  int32_t lineStart = 0;
  if (txt.MultiLine()) {
    // EM_LINEFROMCHAR counts lines from 0, hence the +1. EM_LINEINDEX with -1 gives the start of
    // the caret's line, and EM_LINELENGTH gives the length of the line that holds the character at
    // start.
    lLine = static_cast<int32_t>(::SendMessageA(hwnd, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0)) + 1;
    lineStart = static_cast<int32_t>(::SendMessageA(hwnd, EM_LINEINDEX, static_cast<WPARAM>(-1), 0));
    lLineLen = static_cast<int32_t>(::SendMessageA(hwnd, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    lLineCount = static_cast<int32_t>(::SendMessageA(hwnd, EM_GETLINECOUNT, 0, 0));
  } else {
    lLine = 1, lLineCount = 1;
    lLineLen = static_cast<int32_t>(txt.Text().size());
  }
  // A caret at 12 on a line that starts at 10 gives column 3. For one line, lineStart stays 0, so
  // the column is SelStart + 1.
  lColumn = start - lineStart + 1;
  // Any negative answer from the platform is clipped to 0.
  for (int32_t* value : {&lLine, &lLineCount, &lColumn, &lLineLen})
    if (*value < 0) *value = 0;
  return true;
}

std::wstring GetTextBoxPositionText(const forms::TextBox& txt) {
  int32_t line = 0, count = 0, column = 0, length = 0;
  if (!GetTextBoxParams(txt, line, count, column, length)) return {};
  // The result is, for example, "Колонка 3 / 7". A multi-line box puts "Строка 2 / 3" and ten
  // spaces in front of it.
  std::wstring columnPart = L"Колонка " + rt::ToText(column) + L" / " + rt::ToText(length);
  if (!txt.MultiLine()) return columnPart;
  return L"Строка " + rt::ToText(line) + L" / " + rt::ToText(count) + std::wstring(10, L' ') + columnPart;
}

int32_t GetControlTextWidth(forms::Control& ctl, const std::wstring& sText) {
  forms::Form& form = ctl.ParentForm();
  HFONT font = ctl.hWnd() ? reinterpret_cast<HFONT>(::SendMessageA(ctl.hWnd(), WM_GETFONT, 0, 0)) : nullptr;
  LOGFONTA mine{}, forms{};
  // The form's own TextWidth is used in four cases: the control has no window, it has no font, its
  // font is the form's font, or its font equals the form's in height, weight, style, character set
  // and face. Otherwise the text is measured with the control's font, and the pixel width is
  // converted to twips.
  const bool same = !font || font == form.Font() ||
                    (::GetObjectA(font, sizeof mine, &mine) && ::GetObjectA(form.Font(), sizeof forms, &forms) &&
                     mine.lfHeight == forms.lfHeight && mine.lfWeight == forms.lfWeight &&
                     mine.lfItalic == forms.lfItalic && mine.lfUnderline == forms.lfUnderline &&
                     mine.lfStrikeOut == forms.lfStrikeOut && mine.lfCharSet == forms.lfCharSet &&
                     std::strcmp(mine.lfFaceName, forms.lfFaceName) == 0);
  if (same) return form.TextWidth(sText);
  SIZE size = forms::MeasureText(font, sText, DT_NOPREFIX | DT_EXPANDTABS);
  return forms::TwipsX(size.cx);
}

// ---- Properties by name -------------------------------------------------------

HWND GetEditorHWnd(const forms::Control& ctl) {
  // A data grid gives its editor's window; any other control gives its own window.
  if (auto* grid = dynamic_cast<const forms::DataGrid*>(&ctl)) return grid->hWndEditor();
  return ctl.hWnd();
}

int32_t GetMaxTextLength(const forms::Object* ctl) {
  // Text boxes give MaxLength and grid columns give DataWidth; other kinds and nullptr give 0.
  if (IsTextBoxControl(ctl)) return forms::GetLongProperty(*ctl, L"MaxLength");
  if (IsGridColumn(ctl)) return forms::GetLongProperty(*ctl, L"DataWidth");
  return 0;
}

std::wstring GetDataFieldName(const forms::Object* ctl) {
  if (!ctl) return {};
  // Text boxes and check boxes hold the field in DataField, while buttons and data grids hold it
  // in Tag.
  if (IsTextBoxControl(ctl) || TypeIs(ctl, "CheckBox")) return forms::GetTextProperty(*ctl, L"DataField");
  if (IsCommandButtonControl(ctl) || IsDataGridControl(ctl)) return forms::GetTextProperty(*ctl, L"Tag");
  return {};
}

std::wstring GetControlProperty(const forms::Object* ctl, const std::wstring& sPropName) {
  if (!ctl) return {};
  // The requested name is matched against the three names without letter case, then read by the
  // upper-case name. Any other name gives an empty text.
  for (const wchar_t* name : {L"NAME", L"DATAFIELD", L"TAG"})
    if (rt::TextEquals(sPropName, name, rt::Compare::Text)) return forms::GetTextProperty(*ctl, name);
  return {};
}

std::vector<forms::Control*> FindControlsByProperty(const forms::Form& frm, const std::wstring& sPropName,
                                                    const std::vector<std::wstring>& vPatterns,
                                                    bool bExpected, int32_t iMode, bool bCaseSensitive) {
  std::vector<forms::Control*> found;
  for (forms::Control* ctl : frm.Controls()) {
    const std::wstring value = GetControlProperty(ctl, sPropName);
    // Controls with an empty value are skipped. A control is added once for each non-empty pattern
    // it matches, so it may appear several times.
    if (value.empty()) continue;
    for (const std::wstring& pattern : vPatterns) {
      if (!pattern.empty() && mdlStringUtils::CompareTexts(value, pattern, bExpected, iMode, bCaseSensitive))
        found.push_back(ctl);
    }
  }
  return found;
}

int32_t GetButtonsRowWidth(const forms::Form& frm, int32_t lTop, int32_t lGap, int32_t lMargin) {
  int32_t sum = 0, count = 0;
  for (forms::Control* ctl : frm.Controls()) {
    // Only visible command buttons whose Top equals lTop exactly are counted.
    if (!IsCommandButtonControl(ctl) || !ctl->Visible() || ctl->Top() != lTop) continue;
    sum += ctl->Width();
    ++count;
  }
  // The width is the buttons' widths, plus the gaps between them, plus a margin on each side, plus
  // 120. Three buttons 1200 wide, with gap 120 and margin 240, give 3600 + 240 + 480 + 120 = 4440.
  return sum + lGap * (count - 1) + 2 * lMargin + 120;
}

void AddImageToList(forms::ImageList& iml, HBITMAP picture, int16_t iIndex, const std::wstring& sKey) {
  int added = iml.AddBitmap(sKey, picture);
  // The picture moves to iIndex only when that index lies before the added one. A larger iIndex
  // leaves the picture appended, and a negative answer from AddBitmap moves nothing.
  if (added >= 0 && iIndex >= 0 && iIndex < added) iml.MoveImage(added, iIndex);
}

// ---- Enabled state and label colours --------------------------------------

void SetControlsEnabled(bool bEnabled, const std::vector<forms::Control*>& controls) {
  for (forms::Control* ctl : controls) {
    if (!ctl) continue;
    // Null entries are skipped. The enabled state is set first, so that a label's colour follows
    // it.
    ctl->SetEnabled(bEnabled);
    SetLabelColorByEnabled(ctl);
  }
}

void SetLabelColorByEnabled(forms::Control* ctl) {
  auto* label = dynamic_cast<forms::Label*>(ctl);
  if (!label) return;
  // Only labels are coloured: the window text colour when enabled, the grey text colour when
  // disabled.
  label->SetForeColor(label->Enabled() ? forms::SystemColor(COLOR_WINDOWTEXT) : forms::SystemColor(COLOR_GRAYTEXT));
}

// ---- Rich text links and tabs -------------------------------------------------

void EnableRichTextLinks(forms::RichTextBox& rtb) {
  HWND hwnd = rtb.hWnd();
  if (!hwnd) return;
  // ENM_LINK is added to the present event mask, so the other notifications stay on. Automatic URL
  // detection is then turned on.
  LRESULT mask = ::SendMessageA(hwnd, EM_GETEVENTMASK, 0, 0);
  ::SendMessageA(hwnd, EM_SETEVENTMASK, 0, mask | ENM_LINK);
  ::SendMessageA(hwnd, EM_AUTOURLDETECT, TRUE, 0);
}

void DisableRichTextLinks(forms::RichTextBox& rtb) {
  // Only URL detection is turned off; the event mask keeps ENM_LINK.
  if (HWND hwnd = rtb.hWnd()) ::SendMessageA(hwnd, EM_AUTOURLDETECT, FALSE, 0);
}

void HandleTabKeys(forms::TabStrip& tabs, int16_t& KeyCode, int16_t Shift, bool bAllowArrows) {
  // Shift is a bit mask in which 2 is Ctrl. Ctrl must be the only modifier, so Ctrl+Shift+Tab is
  // not handled. The arrows work either with no modifier or with Ctrl alone.
  constexpr int16_t kCtrl = 2;
  const int last = tabs.Tabs() - 1;
  // With no tabs, nothing happens and KeyCode keeps its key.
  if (last < 0) return;
  const bool ctrl = Shift == kCtrl;
  const bool next = (ctrl && (KeyCode == VK_TAB || KeyCode == VK_NEXT)) ||
                    (bAllowArrows && KeyCode == VK_RIGHT && (Shift == 0 || ctrl));
  const bool previous = (ctrl && KeyCode == VK_PRIOR) || (bAllowArrows && KeyCode == VK_LEFT && (Shift == 0 || ctrl));
  if (!next && !previous) return;
  // For Ctrl+Tab, pending events run before the tab changes.
  if (KeyCode == VK_TAB) rt::DoEvents();
  const int tab = tabs.Tab();
  // Tabs are numbered from 0 and wrap round. With four tabs, next from 3 goes to 0 and previous
  // from 0 goes to 3.
  if (next)
    tabs.SetTab(tab >= last ? 0 : tab + 1);
  else
    tabs.SetTab(tab <= 0 ? last : tab - 1);
  // The key is cleared only after a tab change has been made.
  KeyCode = 0;
}

}  // namespace mdlCommonUtilsUI
