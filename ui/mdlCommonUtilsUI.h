// Helpers for forms and their controls: kinds of controls, lists, trees,
// list views, grids, text boxes and the options dialog's list.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/ComboBox.h"
#include "forms/DataGrid.h"
#include "forms/Form.h"
#include "forms/ImageList.h"
#include "forms/ListBox.h"
#include "forms/ListView.h"
#include "forms/OptionButton.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "forms/TreeView.h"
#include "rt/Variant.h"

// ---- Control helpers: kinds, loaded forms, lists, trees, text boxes, tabs --
// Sizes and positions in twips; row heights of the platform in pixels. Each
// step goes on after its own failure unless a message is named.
namespace mdlCommonUtilsUI {

// Kinds of controls, by the kind's name; false for nullptr.
bool IsLabelControl(const forms::Object* ctl);
bool IsCommandButtonControl(const forms::Object* ctl);
bool IsGridColumn(const forms::Object* ctl);
bool IsTextBoxControl(const forms::Object* ctl);  // "*TextBox"
bool IsTabControl(const forms::Object* ctl);      // "TabStrip", "SSTab"
bool IsDataGridControl(const forms::Object* ctl); // "TDBGrid", "TDBGridS"

// Loaded forms by name (letter case counts).
bool IsFormLoaded(const std::wstring& sFormName);
forms::Form* GetLoadedForm(const std::wstring& sFormName);
// The first loaded, visible form that is a child of a multiple-document
// main window (WS_EX_MDICHILD), or nullptr.
forms::Form* GetVisibleMDIChild();
bool HasVisibleMDIChild();
// A minimised form is left alone. Otherwise the form is put to the normal
// state, set again to its own place and size (its controls follow its
// client area again and it is redrawn), and its old state is set again.
void RefreshFormState(forms::Form& frm);

// Row heights in pixels, with the fallbacks 16, 13, 13 and 17; a failed
// query shows "Ошибка при определении высоты элемента списка".
int32_t GetTreeItemHeight(const forms::Control& tvw);
int32_t GetListboxItemHeight(const forms::Control& lst);
int32_t GetComboboxItemHeight(const forms::Control& cbo);
// Item lItem counted from 1.
int32_t GetListViewItemHeight(const forms::ListView& lvw, int32_t lItem);

// Heights in twips for iRows rows (all rows when iRows is 0 or not below
// the count), lRowHeight set to the row height in pixels with its border.
int32_t CalcListBoxHeight(const forms::ListControl& lst, int16_t iRows, int32_t& lRowHeight,
                          bool bExtraRow);
int32_t CalcTreeHeight(const forms::TreeView& tvw, int16_t iRows, int32_t& lRowHeight, bool bExtraRow);
// Sets the height, raising it by half rows until the control reports at least
// lHeight; lRowHeight below 0 asks the control.
void ApplyListBoxHeight(forms::ListControl& lst, int32_t lHeight, int32_t lRowHeight = -1);
void ApplyTreeHeight(forms::TreeView& tvw, int32_t lHeight, int32_t lRowHeight = -1);
void FitListBoxHeight(forms::ListControl& lst, int16_t iRows, bool bExtraRow);
void FitTreeHeight(forms::TreeView& tvw, int16_t iRows, bool bExtraRow);
void SetComboDropDownRows(forms::ComboBox& cbo, int16_t iRows);

// Lists and combo boxes by text (the platform's searches, letter case
// ignored, from iStart on) and by item data; -1 when not found, and for a
// text that no item can hold (a character outside the ANSI code page, a NUL).
// Indexes are the platform's 32-bit ones: a list of more than 32 767 items
// gives the true index.
int32_t FindListIndexByItemText(const forms::Control* ctl, const std::wstring& sText, bool bExact,
                                int32_t iStart = 0);
void SelectListItemByText(forms::Control* ctl, const std::wstring& sText, bool bExact, int32_t iStart = 0);
int32_t FindListIndexByItemData(const forms::Control* ctl, int32_t lData);
void SelectListItemByData(forms::Control* ctl, int32_t lData);
// The item at x, y (twips in the box); outside the items the current item,
// or -1 for an empty list.
int32_t GetListboxItemIndexFromPoint(const forms::ListBox& lst, float x, float y);
void SelectAllListItems(forms::ListBox& lst, bool bSelect);

// Ticks every item or node (pending events run after each change).
void CheckAllListViewItems(forms::ListView& lvw, bool bCheck);
void CheckAllTreeNodes(forms::TreeView& tvw, bool bCheck);
// What ExpandAllTreeNodes tells its owner after collapsing.
class NodeClickOwner {
 public:
  virtual void OnNodeClick(forms::Node& node) = 0;

 protected:
  ~NodeClickOwner() = default;
};
void ExpandAllTreeNodes(NodeClickOwner* owner, forms::TreeView& tvw, bool bExpand);
// A node's tick goes to every node of its branch, and its parent is ticked
// when all the parent's children are. Nodes are taken as themselves, never
// by their texts: equal texts in other branches are left alone.
void PropagateNodeCheck(forms::TreeView& tvw, forms::Node& node);
// The next node shown after node (nullptr: the first) in display order.
forms::Node* GetNextVisibleNode(const forms::TreeView& tvw, forms::Node* node, bool bDescend);
// The index of the node in the row at y (twips), the tree scrolled to its top.
int32_t GetNodeIndexAtY(const forms::TreeView& tvw, const rt::Variant& vUnused, float y);
forms::Node* GetNodeAtY(const forms::TreeView& tvw, const rt::Variant& vUnused, float y,
                        forms::Node* nodDefault);
int32_t GetNodeIndexUnsigned(const forms::Node& node);
void EnableTreeToolTips(forms::TreeView& tvw);
void SetTreeBackColor(forms::TreeView& tvw, forms::OleColor lColor);
int32_t OffsetIndex(int32_t lIndex, int16_t iOffset);
int32_t IndexFromValue(const rt::Variant& vValue, int16_t iBase);
// The row (from 0) at x, y (twips); lColumn (when given) the column from 1.
int32_t GetListViewCellFromPoint(const forms::ListView& lvw, float x, float y, int32_t* lColumn = nullptr);

// Text boxes and other controls.
void SetTextKeepSelection(forms::Control& ctl, const std::wstring& sText, bool bKeepSelection);
void SelectAllText(forms::Control& ctl);
void SetTextAndSelectAll(forms::Control& txt, const std::wstring& sText);
bool GetTextBoxParams(const forms::TextBox& txt, int32_t& lLine, int32_t& lLineCount, int32_t& lColumn,
                      int32_t& lLineLen);
// "Строка 2 / 3          Колонка 1 / 7" (only the column part for one line).
std::wstring GetTextBoxPositionText(const forms::TextBox& txt);
int32_t GetControlTextWidth(forms::Control& ctl, const std::wstring& sText);
HWND GetEditorHWnd(const forms::Control& ctl);
int32_t GetMaxTextLength(const forms::Object* ctl);
std::wstring GetDataFieldName(const forms::Object* ctl);
// "NAME", "DATAFIELD" or "TAG" (letter case ignored); else empty.
std::wstring GetControlProperty(const forms::Object* ctl, const std::wstring& sPropName);
std::vector<forms::Control*> FindControlsByProperty(const forms::Form& frm, const std::wstring& sPropName,
                                                    const std::vector<std::wstring>& vPatterns,
                                                    bool bExpected, int32_t iMode, bool bCaseSensitive);
int32_t GetButtonsRowWidth(const forms::Form& frm, int32_t lTop, int32_t lGap, int32_t lMargin);
// Adds the picture under sKey (when not empty) at iIndex (when 0 or more).
void AddImageToList(forms::ImageList& iml, HBITMAP picture, int16_t iIndex, const std::wstring& sKey);
void SetControlsEnabled(bool bEnabled, const std::vector<forms::Control*>& controls);
void SetLabelColorByEnabled(forms::Control* ctl);
void EnableRichTextLinks(forms::RichTextBox& rtb);
void DisableRichTextLinks(forms::RichTextBox& rtb);
// Ctrl+Tab, Ctrl+PageDown (and the right arrow when allowed) to the next
// tab, Ctrl+PageUp (and the left arrow) to the previous, wrapping; a handled
// key sets KeyCode to 0.
void HandleTabKeys(forms::TabStrip& tabs, int16_t& KeyCode, int16_t Shift, bool bAllowArrows);

}  // namespace mdlCommonUtilsUI

namespace mdlCommonUtilsUI {

// ---- Option buttons ---------------------------------------------------------

// The index of the first checked option button of the array, in index order;
// -1 when none is checked.
int16_t GetCheckedOptionIndex(const forms::ControlArray<forms::OptionButton>& opt);

}  // namespace mdlCommonUtilsUI
