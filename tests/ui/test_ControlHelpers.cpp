// The forms layer's lists, trees, list views, text boxes, tabs and grid on a
// real form, and the control helpers that work on them.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cmath>
#include <string>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/Properties.h"
#include "rt/Text.h"
#include "support/TestSupport.h"
#include "ui/mdlCommonUtilsUI.h"

using formstest::PumpFor;
using formstest::Tpp;
using namespace mdlCommonUtilsUI;

namespace {

// A private message posted to the form; the count of those handled shows whether pending messages
// ran.
constexpr UINT kPosted = WM_APP + 7;

// Every kind of control of the layer on one form.
class ControlsForm : public forms::Form {
 public:
  // Lists get four texts where one is a lower-case prefix match of another, so search by case and
  // prefix can be told apart; item data runs 100 to 103, so data 102 is index 2.
  ControlsForm() : Form("ControlsForm", {0, 0, 9600, 7200}) {
    SetBorderStyle(forms::BorderStyle::Sizable);
    SetCaption(L"Элементы");
    for (const wchar_t* text : {L"Москва", L"Минск", L"москва-сити", L"Kiev"}) {
      lst.AddItem(text);
      cbo.AddItem(text);
    }
    for (int i = 0; i < 4; ++i) {
      lst.SetItemData(i, 100 + i);
      cbo.SetItemData(i, 100 + i);
    }
    txtMulti.SetMultiLine(true);
    tvw.SetCheckboxes(true);
    lvw.SetCheckboxes(true);
    lvw.AddColumn(L"name", L"Имя", 1500);
    lvw.AddColumn(L"size", L"Размер", 1200);
    lvw.AddColumn(L"date", L"Дата", 2000);
    for (const wchar_t* text : {L"один", L"два", L"три"}) lvw.AddItem(L"", text);
    for (const wchar_t* text : {L"Общие", L"Вид", L"Печать", L"Сеть"}) tabs.AddTab(text);
    grid.AddGridColumn(L"Код", L"CODE", 6, 900);
    grid.AddGridColumn(L"Наименование", L"NAME", 40, 2400);
    grid.AddRow({L"001", L"Товар"});
    grid.AddRow({L"002", L"Услуга"});
    grid.SetTag(L"GRID_TAG");
  }
  int Posted = 0;

  forms::ListBox lst{*this, "lst", {120, 120, 2000, 1200}};
  forms::ComboBox cbo{*this, "cbo", {2300, 120, 2000, 315}};
  forms::TextBox txtMulti{*this, "txtMulti", {4500, 120, 2400, 900}};
  forms::TextBox txtOne{*this, "txtOne", {4500, 1100, 2400, 315}};
  forms::RichTextBox rtb{*this, "rtb", {7000, 120, 2400, 900}};
  forms::TreeView tvw{*this, "tvw", {120, 1500, 3000, 2400}};
  forms::ListView lvw{*this, "lvw", {3300, 1500, 5000, 1800}};
  forms::TabStrip tabs{*this, "tabs", {120, 4000, 5000, 600}};
  forms::DataGrid grid{*this, "grid", {120, 4700, 5000, 1500}};
  forms::Label lbl{*this, "lbl", {5300, 4000, 1500, 255}};
  forms::Button cmdA{*this, "cmdA", {5300, 6300, 1200, 375}};
  forms::Button cmdB{*this, "cmdB", {6600, 6300, 1500, 375}};
  forms::CheckBox chk{*this, "chk", {5300, 4400, 1500, 255}};

 protected:
  // kPosted is counted and answered with 0 instead of reaching Form; every other message goes on
  // to Form.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kPosted) return ++Posted, 0;
    return Form::HandleMessage(msg, wParam, lParam);
  }
};

class ControlHelpers : public ::testing::Test {
 protected:
  // Loads and shows the form and pumps 50 ms, so every control has its window before a test asks
  // it anything.
  void SetUp() override {
    ASSERT_TRUE(form.Load());
    form.Show();
    PumpFor(50);
  }
  ControlsForm form;
};

// Height of the client area in pixels; its top is 0, so bottom is the height.
int ClientHeight(HWND hwnd) {
  RECT r{};
  ::GetClientRect(hwnd, &r);
  return r.bottom;
}

// A tree of nodes named by their keys: A{A1, A2{A2a}}, B{B1}, C.
void FillTree(forms::TreeView& tvw) {
  forms::Node* a = tvw.AddNode(nullptr, L"A", L"A");
  tvw.AddNode(a, L"A1", L"A1");
  forms::Node* a2 = tvw.AddNode(a, L"A2", L"A2");
  tvw.AddNode(a2, L"A2a", L"A2a");
  forms::Node* b = tvw.AddNode(nullptr, L"B", L"B");
  tvw.AddNode(b, L"B1", L"B1");
  tvw.AddNode(nullptr, L"C", L"C");
  // Only A is expanded: A2 stays collapsed, so A2a is hidden, which the tree-walk and row tests
  // rely on.
  a->SetExpanded(true);
}

}  // namespace

TEST_F(ControlHelpers, ListBoxRowsAreFittedToWholeRows) {
  const int row = static_cast<int>(::SendMessageA(form.lst.hWnd(), LB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(GetListboxItemHeight(form.lst), row);
  EXPECT_EQ(GetComboboxItemHeight(form.cbo), ::SendMessageA(form.cbo.hWnd(), CB_GETITEMHEIGHT, 0, 0));
  form.lst.RemoveItem(3);  // three items
  int32_t rowHeight = 0;
  // Five rows are asked but three items exist, so the height covers three. rowHeight is the item
  // height plus one border pixel, and the height is rowHeight in twips times rows plus two
  // borders; with a 16-pixel row, a 1-pixel border and 15 twips per pixel that is 17 * 15 * 3 + 2
  // = 767.
  const int32_t three = CalcListBoxHeight(form.lst, 5, rowHeight, false);
  EXPECT_EQ(rowHeight, row + ::GetSystemMetrics(SM_CYBORDER));
  EXPECT_EQ(three, std::lround(rowHeight * forms::TwipsPerPixelY() * 3 + 2 * ::GetSystemMetrics(SM_CYBORDER)));
  // Zero rows asked measures one row more than two rows asked, as three items would.
  EXPECT_EQ(CalcListBoxHeight(form.lst, 2, rowHeight, false), CalcListBoxHeight(form.lst, 0, rowHeight, false) - std::lround(rowHeight * forms::TwipsPerPixelY()));

  // Five rows over three items shows three; extra adds one blank row, giving four; two rows with
  // extra shows only two, as there are more items than rows.
  struct Case { int16_t rows; bool extra; int shown; } cases[] = {{5, false, 3}, {5, true, 4}, {2, true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    FitListBoxHeight(form.lst, c.rows, c.extra);
    EXPECT_EQ(ClientHeight(form.lst.hWnd()) / row, c.shown);
  }
  // 100 twips short of four whole rows: the list ends at the fourth row.
  RECT window{};
  ::GetWindowRect(form.lst.hWnd(), &window);
  const int border = (window.bottom - window.top) - ClientHeight(form.lst.hWnd());
  // Four whole rows plus the frame, less 100 twips; ApplyListBoxHeight rounds up to four whole
  // rows, so the window ends at least as tall as asked.
  const int32_t wanted = forms::TwipsY(4 * row + border) - 100;
  ApplyListBoxHeight(form.lst, wanted, row);
  EXPECT_EQ(ClientHeight(form.lst.hWnd()), 4 * row);
  ::GetWindowRect(form.lst.hWnd(), &window);
  EXPECT_GE(forms::TwipsY(window.bottom - window.top), wanted);
}

TEST_F(ControlHelpers, RowHeightFallsBackTo13) {
  // A row height the control cannot give (0, or an error reported with its
  // box) is taken as 13 pixels; any other answer as it stands.
  struct Case { LRESULT answer; int32_t height; size_t boxes; } cases[] = {{0, 13, 0}, {-1, 13, 1}, {17, 17, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The subclass reads the answer through its data pointer, so each case installs its own with
    // id 1 on both windows and removes it before the next.
    LRESULT answer = c.answer;
    auto proc = [](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) CALLBACK -> LRESULT {
      if (msg == LB_GETITEMHEIGHT || msg == CB_GETITEMHEIGHT) return *reinterpret_cast<LRESULT*>(data);
      return ::DefSubclassProc(hwnd, msg, wParam, lParam);
    };
    for (HWND hwnd : {form.lst.hWnd(), form.cbo.hWnd()})
      ::SetWindowSubclass(hwnd, proc, 1, reinterpret_cast<DWORD_PTR>(&answer));
    tavtest::MessageBoxRecorder boxes;
    EXPECT_EQ(GetListboxItemHeight(form.lst), c.height);
    EXPECT_EQ(GetComboboxItemHeight(form.cbo), c.height);
    // Both the list and the combo report, so each error case gives two boxes.
    EXPECT_EQ(boxes.Calls.size(), 2 * c.boxes);
    for (const rt::MessageBoxRequest& box : boxes.Calls)
      EXPECT_EQ(box.Text, L"Ошибка при определении высоты элемента списка");
    for (HWND hwnd : {form.lst.hWnd(), form.cbo.hWnd()}) ::RemoveWindowSubclass(hwnd, proc, 1);
  }
  // A form never loaded has no windows; both getters return 13.
  ControlsForm unloaded;  // no windows: nothing to ask
  EXPECT_EQ(GetListboxItemHeight(unloaded.lst), 13);
  EXPECT_EQ(GetComboboxItemHeight(unloaded.cbo), 13);
}

TEST_F(ControlHelpers, TreeAndListViewRowHeights) {
  FillTree(form.tvw);
  const int treeRow = static_cast<int>(::SendMessageA(form.tvw.hWnd(), TVM_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(treeRow, 0);
  EXPECT_EQ(GetTreeItemHeight(form.tvw), treeRow);
  FitTreeHeight(form.tvw, 3, false);
  // FitTreeHeight counts each row as the item height plus one pixel, in twips, times three rows,
  // plus two borders.
  EXPECT_EQ(form.tvw.Height(), std::lround((treeRow + 1) * forms::TwipsPerPixelY() * 3 + 2 * ::GetSystemMetrics(SM_CYBORDER)));

  RECT item{};
  // LVIR_BOUNDS goes in left to choose which rectangle LVM_GETITEMRECT returns. Index 1 there is
  // the second item, which GetListViewItemHeight calls 2, so its index is one-based.
  item.left = LVIR_BOUNDS;
  ::SendMessageA(form.lvw.hWnd(), LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(GetListViewItemHeight(form.lvw, 2), item.bottom - item.top);
  // Indexes 0 and 4 lie outside the three items and give 17.
  EXPECT_EQ(GetListViewItemHeight(form.lvw, 0), 17);
  EXPECT_EQ(GetListViewItemHeight(form.lvw, 4), 17);

  // A tree without its window answers 0: the fallback and the message.
  forms::TreeView orphan(form, "orphan", {0, 0, 100, 100});
  tavtest::MessageBoxRecorder recorder;
  EXPECT_EQ(GetTreeItemHeight(orphan), 16);
  ASSERT_EQ(recorder.Calls.size(), 1u);
  EXPECT_EQ(recorder.Calls[0].Text, L"Ошибка при определении высоты элемента списка");
  EXPECT_EQ(recorder.Calls[0].Style, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(ControlHelpers, ListsAreSearchedByTextAndData) {
  // Wine's prefix search tells Cyrillic capitals from small letters (its
  // whole-text search and Windows do not): the letter-case cases of the
  // prefix search are Latin.
  struct Case { const wchar_t* text; bool exact; int16_t start; int16_t found; } cases[] = {
      {L"Мин", false, 0, 1},     {L"МОСКВА", true, 0, 0},   {L"Москва", false, 0, 0},
      {L"москва", false, 1, 2},  {L"Мос", true, 0, -1},     {L"москва-сити", true, 0, 2},
      {L"ki", false, 0, 3},      {L"KIEV", true, 0, 3},     {L"Мин", false, 2, 1},
      {L"Рига", false, 0, -1},
  };
  for (forms::ListControl* list : std::vector<forms::ListControl*>{&form.lst, &form.cbo}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(tavtest::Utf8(c.text) + " in " + list->Name());
      EXPECT_EQ(FindListIndexByItemText(list, c.text, c.exact, c.start), c.found);
    }
    list->SetListIndex(3);
    SelectListItemByText(list, L"Рига", false);
    // Not found selects index 0 rather than leaving index 3 or clearing the selection.
    EXPECT_EQ(list->ListIndex(), 0) << "a text not in the list selects the first item";
    SelectListItemByText(list, L"минск", true);
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(FindListIndexByItemData(list, 102), 2);
    EXPECT_EQ(FindListIndexByItemData(list, 7), -1);
    SelectListItemByData(list, 103);
    EXPECT_EQ(list->ListIndex(), 3);
  }
  // A text box is not searched, and a null list gives -1.
  EXPECT_EQ(FindListIndexByItemText(&form.txtOne, L"Москва", false), -1);
  EXPECT_EQ(FindListIndexByItemData(nullptr, 100), -1);
}

TEST_F(ControlHelpers, LongListsGiveTheTrueIndex) {
  // Past 32 767 and 65 535 items an index cut to 16 bits names another item.
  constexpr int kItems = 70000;
  auto text = [](int i) { return L"Позиция " + std::to_wstring(i); };
  for (forms::ListControl* list : std::vector<forms::ListControl*>{&form.lst, &form.cbo}) {
    SCOPED_TRACE(list->Name());
    list->Clear();
    ::SendMessageA(list->hWnd(), WM_SETREDRAW, FALSE, 0);
    for (int i = 0; i < kItems; ++i) {
      list->AddItem(text(i));
      list->SetItemData(i, 1000000 + i);
    }
    ::SendMessageA(list->hWnd(), WM_SETREDRAW, TRUE, 0);
    ASSERT_EQ(list->ListCount(), kItems);
    // These indexes lie past the signed and the unsigned 16-bit range, where a cut index would
    // name another item.
    for (int i : {40000, 65535, 65536, 69999}) {
      SCOPED_TRACE(i);
      EXPECT_EQ(FindListIndexByItemText(list, text(i), true), i);
      EXPECT_EQ(FindListIndexByItemText(list, text(i), false, 40000), i);
      EXPECT_EQ(FindListIndexByItemData(list, 1000000 + i), i);
      list->SetListIndex(3);
      SelectListItemByText(list, text(i), true);
      EXPECT_EQ(list->ListIndex(), i);
      list->SetListIndex(3);
      SelectListItemByData(list, 1000000 + i);
      EXPECT_EQ(list->ListIndex(), i);
    }
  }
  // The rows in view run on across 65 536.
  const int row = GetListboxItemHeight(form.lst);
  ::SendMessageA(form.lst.hWnd(), LB_SETTOPINDEX, 65534, 0);
  const auto top = static_cast<int>(::SendMessageA(form.lst.hWnd(), LB_GETTOPINDEX, 0, 0));
  EXPECT_EQ(GetListboxItemIndexFromPoint(form.lst, 300, static_cast<float>(forms::TwipsY(3 * row + row / 2))),
            top + 3);
}

TEST_F(ControlHelpers, TextsNoItemCanHoldFindNone) {
  // A stand-in for a letter outside the code page, or a text cut at its NUL,
  // would name another item.
  form.lst.AddItem(L"Muller");
  form.cbo.AddItem(L"Muller");
  for (forms::ListControl* list : std::vector<forms::ListControl*>{&form.lst, &form.cbo}) {
    SCOPED_TRACE(list->Name());
    // The second text keeps its NUL and the "x" (length 5); cut at the NUL it would be "Мос", a
    // prefix of Москва at index 0.
    for (const std::wstring& text : {std::wstring(L"M\u00fcller"), std::wstring(L"Мос\0x", 5)}) {
      EXPECT_EQ(FindListIndexByItemText(list, text, true), -1);
      EXPECT_EQ(FindListIndexByItemText(list, text, false), -1);
    }
    // The added item follows the four first ones, so it is index 4; whole-text search ignores
    // case.
    EXPECT_EQ(FindListIndexByItemText(list, L"muller", true), 4);
  }
}

TEST_F(ControlHelpers, PointsHitListItemsAndListViewCells) {
  const int row = GetListboxItemHeight(form.lst);
  const float middleOfRow2 = static_cast<float>(forms::TwipsY(2 * row + row / 2));
  EXPECT_EQ(GetListboxItemIndexFromPoint(form.lst, 300, middleOfRow2), 2);
  form.lst.SetListIndex(1);
  // A point below the last item gives the current item, 1, not -1.
  EXPECT_EQ(GetListboxItemIndexFromPoint(form.lst, 300, static_cast<float>(forms::TwipsY(10 * row))), 1)
      << "below the items: the current item";
  form.lst.Clear();
  // An empty list gives -1.
  EXPECT_EQ(GetListboxItemIndexFromPoint(form.lst, 300, 30), -1);

  const int rowTwips = forms::TwipsY(GetListViewItemHeight(form.lvw, 1));
  int32_t column = 0;
  // x at 1600 twips is past the 1500 of the first column, so the column is 2; the returned row
  // index starts at 0, the column at 1.
  EXPECT_EQ(GetListViewCellFromPoint(form.lvw, 1600, static_cast<float>(2 * rowTwips + 5), &column), 2);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(GetListViewCellFromPoint(form.lvw, 0, 5, &column), 0);
  EXPECT_EQ(column, 1);
  // Ten twips past the right edge of the second column gives column 3.
  GetListViewCellFromPoint(form.lvw, static_cast<float>(form.lvw.Column(1)->Width() + form.lvw.Column(2)->Width() + 10), 0, &column);
  EXPECT_EQ(column, 3);
}

TEST_F(ControlHelpers, TickingAllItemsRunsPendingEventsBetween) {
  FillTree(form.tvw);
  // Three messages wait in the queue; the count after the call shows the ticking let them run.
  for (int i = 0; i < 3; ++i) ::PostMessageA(form.hWnd(), kPosted, 0, 0);
  CheckAllListViewItems(form.lvw, true);
  EXPECT_EQ(form.Posted, 3) << "pending events ran while ticking";
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(form.lvw.Item(i)->Checked()) << i;
    // State image 2 is the ticked box of a list view with check boxes, so the window itself shows
    // each tick.
    EXPECT_EQ(::SendMessageA(form.lvw.hWnd(), LVM_GETITEMSTATE, i - 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
  }
  // Ticking leaves the focus on the control that was ticked.
  EXPECT_EQ(::GetFocus(), form.lvw.hWnd());

  ::PostMessageA(form.hWnd(), kPosted, 0, 0);
  CheckAllTreeNodes(form.tvw, true);
  EXPECT_EQ(form.Posted, 4);
  // NodeAt runs from 1 to NodeCount and reaches A2a too, though it is hidden.
  for (int i = 1; i <= form.tvw.NodeCount(); ++i) EXPECT_TRUE(form.tvw.NodeAt(i)->Checked()) << i;
  EXPECT_EQ(::GetFocus(), form.tvw.hWnd());
  CheckAllTreeNodes(form.tvw, false);
  CheckAllListViewItems(form.lvw, false);
  for (int i = 1; i <= form.tvw.NodeCount(); ++i) EXPECT_FALSE(form.tvw.NodeAt(i)->Checked()) << i;
  for (int i = 1; i <= 3; ++i) EXPECT_FALSE(form.lvw.Item(i)->Checked()) << i;
}

TEST_F(ControlHelpers, UserTicksAreReported) {
  FillTree(form.tvw);
  std::vector<std::wstring> ticked;
  form.tvw.NodeCheck = [&](forms::Node& node) { ticked.push_back(node.Key() + (node.Checked() ? L"+" : L"-")); };
  form.lvw.ItemCheck = [&](forms::ListItem& item) { ticked.push_back(item.Text() + (item.Checked() ? L"+" : L"-")); };
  // Ticks set by the program raise no NodeCheck or ItemCheck.
  form.tvw.NodeAt(1)->SetChecked(true);  // by the program: no event
  form.lvw.Item(1)->SetChecked(true);
  EXPECT_TRUE(ticked.empty());
  // The space key ticks the selected node and item as a click on the box does.
  form.tvw.NodeByKey(L"c")->SetSelected(true);
  form.tvw.SetFocus();
  ::SendMessageA(form.tvw.hWnd(), WM_KEYDOWN, VK_SPACE, 0);
  ::SendMessageA(form.tvw.hWnd(), WM_KEYUP, VK_SPACE, 0xC0000001);
  form.lvw.Item(2)->SetSelected(true);
  form.lvw.SetFocus();
  ::SendMessageA(form.lvw.hWnd(), WM_KEYDOWN, VK_SPACE, 0);
  ::SendMessageA(form.lvw.hWnd(), WM_KEYUP, VK_SPACE, 0xC0000001);
  // Pumped so the notifications the keys caused are handled before the check.
  PumpFor(100);
  EXPECT_EQ(ticked, (std::vector<std::wstring>{L"два+", L"C+"}));
}

TEST_F(ControlHelpers, TreeWalkSkipsCollapsedBranches) {
  FillTree(form.tvw);
  std::vector<std::wstring> walk;
  // From null the walk starts at the first root; true goes into expanded children, so the
  // collapsed A2 hides A2a.
  for (forms::Node* node = GetNextVisibleNode(form.tvw, nullptr, true); node;
       node = GetNextVisibleNode(form.tvw, node, true))
    walk.push_back(node->Key());
  EXPECT_EQ(walk, (std::vector<std::wstring>{L"A", L"A1", L"A2", L"B", L"C"}));
  // With false the walk skips A's children and goes to B.
  EXPECT_EQ(GetNextVisibleNode(form.tvw, form.tvw.NodeByKey(L"A"), false)->Key(), L"B");
  // A2 is the last child of A and collapsed, so the next visible node is A's next sibling.
  EXPECT_EQ(GetNextVisibleNode(form.tvw, form.tvw.NodeByKey(L"A2"), true)->Key(), L"B") << "up and on";

  // One tree row in twips, so each case's y is counted in rows.
  const float row = static_cast<float>(GetTreeItemHeight(form.tvw) * forms::TwipsPerPixelY());
  forms::Node* fallback = form.tvw.NodeByKey(L"C");
  struct Case { float y; const wchar_t* key; } cases[] = {
      {row * 0.5f, L"A"}, {row * 2.5f, L"A2"}, {row * 3.0f, L"A2"}, {row * 3.2f, L"B"}, {row * 20, L"C"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_EQ(GetNodeAtY(form.tvw, {}, c.y, nullptr)->Key(), c.key);
  }
  // A y of 0 gives back the fallback passed, not the top node.
  EXPECT_EQ(GetNodeAtY(form.tvw, {}, 0, fallback), fallback);
  EXPECT_EQ(GetNodeIndexAtY(form.tvw, {}, row * 1.5f), form.tvw.NodeByKey(L"A1")->Index());

  ExpandAllTreeNodes(nullptr, form.tvw, true);
  EXPECT_TRUE(form.tvw.NodeByKey(L"A2a")->Visible());
  struct Owner : NodeClickOwner {
    forms::Node* clicked = nullptr;
    void OnNodeClick(forms::Node& node) override { clicked = &node; }
  } owner;
  // Collapsing with an owner reports a click on the first node and selects it; A1 is then hidden.
  ExpandAllTreeNodes(&owner, form.tvw, false);
  EXPECT_EQ(owner.clicked, form.tvw.NodeAt(1));
  EXPECT_EQ(form.tvw.SelectedItem(), form.tvw.NodeAt(1));
  EXPECT_FALSE(form.tvw.NodeByKey(L"A1")->Visible());
}

TEST_F(ControlHelpers, NodeTicksGoDownTheBranchItself) {
  // Texts repeat along a branch and across branches: the tick goes to the
  // nodes below the one ticked, never to nodes elsewhere of the same text.
  forms::Node* y1 = form.tvw.AddNode(nullptr, L"y1", L"2023");
  forms::Node* y2 = form.tvw.AddNode(y1, L"y2", L"2023");
  forms::Node* jan = form.tvw.AddNode(y2, L"jan", L"Январь");
  forms::Node* s1 = form.tvw.AddNode(nullptr, L"s1", L"Склад");
  forms::Node* t1 = form.tvw.AddNode(s1, L"t1", L"Товары");
  forms::Node* x = form.tvw.AddNode(t1, L"x", L"x");
  forms::Node* t2 = form.tvw.AddNode(nullptr, L"t2", L"Товары");
  forms::Node* s2 = form.tvw.AddNode(t2, L"s2", L"Склад");
  forms::Node* y = form.tvw.AddNode(s2, L"y", L"y");
  forms::Node* z = form.tvw.AddNode(s2, L"z", L"z");
  const std::vector<forms::Node*> all = {y1, y2, jan, s1, t1, x, t2, s2, y, z};
  auto ticked = [&] {
    std::wstring keys;
    for (forms::Node* node : all)
      if (node->Checked()) keys += node->Key() + L" ";
    return tavtest::Utf8(keys);
  };
  // Ticking a node ticks everything below it, and only its direct parent follows: y2 ticks and
  // unticks y1, z completes s2's two children so s2 is ticked, yet t2 above s2 is not. Nodes with
  // the same text elsewhere are never touched.
  struct Case { forms::Node* node; bool tick; const char* after; } cases[] = {
      {y1, true, "y1 y2 jan "},
      {y2, false, ""},  // its parent loses the tick
      {y2, true, "y1 y2 jan "},
      {s1, true, "y1 y2 jan s1 t1 x "},
      {y, true, "y1 y2 jan s1 t1 x y "},  // one of two children: the parent stays
      {z, true, "y1 y2 jan s1 t1 x s2 y z "},
      {t2, false, "y1 y2 jan s1 t1 x "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.node->Key()));
    c.node->SetChecked(c.tick);
    PropagateNodeCheck(form.tvw, *c.node);
    EXPECT_EQ(ticked(), c.after);
  }
  // jan was the third node added, and its index is 3.
  EXPECT_EQ(GetNodeIndexUnsigned(*jan), 3);
}

TEST_F(ControlHelpers, CaretPositionAsStatusText) {
  form.txtMulti.SetText(L"Первая\r\n1234567\r\nТретья");
  const int32_t secondLine = static_cast<int32_t>(::SendMessageA(form.txtMulti.hWnd(), EM_LINEINDEX, 1, 0));
  form.txtMulti.SetSelStart(secondLine);
  // Line and column count from 1 and show their totals; the column total is the length of the
  // caret's line, 7 for "1234567".
  EXPECT_EQ(GetTextBoxPositionText(form.txtMulti), L"Строка 2 / 3          Колонка 1 / 7");
  form.txtMulti.SetSelStart(secondLine + 4);
  EXPECT_EQ(GetTextBoxPositionText(form.txtMulti), L"Строка 2 / 3          Колонка 5 / 7");

  form.txtOne.SetText(L"Десять букв");
  form.txtOne.SetSelStart(3);
  // A single-line box shows only the column: caret at 3 is column 4 of 11.
  EXPECT_EQ(GetTextBoxPositionText(form.txtOne), L"Колонка 4 / 11");
  form.txtOne.SetText(L"");
  int32_t line, count, column, length;
  EXPECT_TRUE(GetTextBoxParams(form.txtOne, line, count, column, length));
  EXPECT_EQ((std::vector<int32_t>{line, count, column, length}), (std::vector<int32_t>{1, 1, 1, 0}));
}

TEST_F(ControlHelpers, TabKeysMoveBetweenTabs) {
  // With shift 2, Tab from the last tab wraps to 0, VK_NEXT moves on, VK_PRIOR from 0 wraps to 3;
  // arrows move only when arrows is true, left from 0 wraps to 3. Shift 0 or 3 with Tab, and any
  // other key, do nothing. A handled key is set to 0 and raises one Click; an unhandled one is
  // left as it was.
  struct Case { int from; int16_t key, shift; bool arrows; int to; bool handled; } cases[] = {
      {3, VK_TAB, 2, false, 0, true},    {2, VK_NEXT, 2, false, 3, true},  {0, VK_PRIOR, 2, false, 3, true},
      {1, VK_RIGHT, 0, true, 2, true},   {1, VK_RIGHT, 2, true, 2, true},  {0, VK_LEFT, 0, true, 3, true},
      {1, VK_LEFT, 0, false, 1, false},  {1, VK_TAB, 0, false, 1, false},  {1, VK_TAB, 3, false, 1, false},
      {1, 'A', 2, true, 1, false},
  };
  int clicks = 0;
  form.tabs.Click = [&] { ++clicks; };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.from << " key " << c.key << " shift " << c.shift);
    form.tabs.SetTab(c.from);
    clicks = 0;
    int16_t key = c.key;
    HandleTabKeys(form.tabs, key, c.shift, c.arrows);
    EXPECT_EQ(form.tabs.Tab(), c.to);
    EXPECT_EQ(::SendMessageA(form.tabs.hWnd(), TCM_GETCURSEL, 0, 0), c.to);
    EXPECT_EQ(key, c.handled ? 0 : c.key);
    EXPECT_EQ(clicks, c.handled ? 1 : 0);
  }
}

TEST_F(ControlHelpers, KindsAndPropertiesByName) {
  forms::SSTab sstab(form, "sstab", {0, 0, 100, 100});
  forms::DataGridS gridS(form, "gridS", {0, 0, 100, 100});
  struct Case { const forms::Object* ctl; bool label, button, column, text, tab, grid; } cases[] = {
      {&form.lbl, true, false, false, false, false, false},
      {&form.cmdA, false, true, false, false, false, false},
      {form.grid.Columns(0), false, false, true, false, false, false},
      {&form.txtOne, false, false, false, true, false, false},
      {&form.rtb, false, false, false, true, false, false},
      {&form.tabs, false, false, false, false, true, false},
      {&sstab, false, false, false, false, true, false},
      {&form.grid, false, false, false, false, false, true},
      {&gridS, false, false, false, false, false, true},
      {nullptr, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ctl ? c.ctl->TypeName() : "nothing");
    EXPECT_EQ(IsLabelControl(c.ctl), c.label);
    EXPECT_EQ(IsCommandButtonControl(c.ctl), c.button);
    EXPECT_EQ(IsGridColumn(c.ctl), c.column);
    EXPECT_EQ(IsTextBoxControl(c.ctl), c.text);
    EXPECT_EQ(IsTabControl(c.ctl), c.tab);
    EXPECT_EQ(IsDataGridControl(c.ctl), c.grid);
  }

  // Text and check boxes answer with their DataField; the button and the grid, which have none
  // here, answer with their Tag.
  form.txtOne.DataField = L"CUSTOMER";
  form.chk.DataField = L"ACTIVE";
  form.cmdA.SetTag(L"SAVE");
  form.txtOne.SetMaxLength(12);
  EXPECT_EQ(GetDataFieldName(&form.txtOne), L"CUSTOMER");
  EXPECT_EQ(GetDataFieldName(&form.chk), L"ACTIVE");
  EXPECT_EQ(GetDataFieldName(&form.cmdA), L"SAVE");
  EXPECT_EQ(GetDataFieldName(&form.grid), L"GRID_TAG");
  EXPECT_EQ(GetDataFieldName(&form.lst), L"");
  EXPECT_EQ(GetControlProperty(&form.txtOne, L"datafield"), L"CUSTOMER");
  EXPECT_EQ(GetControlProperty(&form.txtOne, L"Name"), L"txtOne");
  EXPECT_EQ(GetControlProperty(&form.cmdA, L"TAG"), L"SAVE");
  // Only DataField, Name and Tag are looked up; other names give an empty text.
  EXPECT_EQ(GetControlProperty(&form.txtOne, L"MaxLength"), L"") << "only the three names";
  EXPECT_EQ(GetMaxTextLength(&form.txtOne), 12);
  EXPECT_EQ(GetMaxTextLength(form.grid.Columns(1)), 40);
  EXPECT_EQ(GetMaxTextLength(&form.lst), 0);
  // One name serves every kind that has it.
  EXPECT_EQ(forms::GetLongProperty(form.lst, L"ListCount"), 4);
  EXPECT_EQ(forms::GetLongProperty(form.cbo, L"listcount"), 4);
  EXPECT_EQ(forms::GetLongProperty(form.lst, L"ItemData", -1, 2), 102);
  EXPECT_EQ(forms::GetLongProperty(form.lvw, L"ColumnHeaders"), 3);
  EXPECT_EQ(forms::GetLongProperty(form.lvw, L"ListItems"), 3);
  EXPECT_EQ(forms::GetLongProperty(form.grid, L"hWnd"), static_cast<int32_t>(reinterpret_cast<intptr_t>(form.grid.hWnd())));
  // Controls by a property's text: in the form's order, once per pattern met.
  form.txtMulti.DataField = L"CUSTOMER_NOTE";
  struct Find { std::vector<std::wstring> patterns; bool expected; int32_t mode; bool caseSensitive;
                // Mode 0 compares the whole text: "customer" finds txtOne but not CUSTOMER_NOTE,
                // and with case sensitivity it finds nothing. With expected false, the text boxes,
                // whose DataField is not ACTIVE, come back and chk does not.
                std::vector<forms::Control*> found; } finds[] = {
      {{L"customer"}, true, 0, false, {&form.txtOne}},
      {{L"customer"}, true, 0, true, {}},
      {{L"CUSTOMER"}, true, 1, false, {&form.txtMulti}},
      {{L"CUSTOMER", L"", L"_NOTE"}, true, 3, false, {&form.txtMulti, &form.txtMulti, &form.txtOne}},
      {{L"ACTIVE"}, false, 0, false, {&form.txtMulti, &form.txtOne}},
  };
  for (const Find& f : finds) {
    SCOPED_TRACE(f.mode);
    EXPECT_EQ(FindControlsByProperty(form, L"DataField", f.patterns, f.expected, f.mode, f.caseSensitive), f.found);
  }
  EXPECT_EQ(FindControlsByProperty(form, L"Tag", {L"save"}, true, 0, false), (std::vector<forms::Control*>{&form.cmdA}));
  EXPECT_FALSE(forms::HasProperty(form.lbl, L"ListCount"));
  // ListCount cannot be written, so SetProperty fails.
  EXPECT_FALSE(forms::SetProperty(form.lst, L"ListCount", int32_t{3})) << "read-only";
}

TEST_F(ControlHelpers, TextsAndSelections) {
  form.txtOne.SetText(L"Начало");
  form.txtOne.SetSelStart(2);
  form.txtOne.SetSelLength(3);
  // The new text keeps the earlier selection of start 2 and length 3.
  SetTextKeepSelection(form.txtOne, L"Новый текст", true);
  EXPECT_EQ(form.txtOne.Text(), L"Новый текст");
  EXPECT_EQ(form.txtOne.SelStart(), 2);
  EXPECT_EQ(form.txtOne.SelLength(), 3);
  SetTextAndSelectAll(form.txtOne, L"Всё");
  EXPECT_EQ(form.txtOne.SelStart(), 0);
  EXPECT_EQ(form.txtOne.SelLength(), 3);

  // The grid's editor over its current cell.
  EXPECT_EQ(GetEditorHWnd(form.grid), nullptr) << "no editor while not editing";
  // A text box is its own editor.
  EXPECT_EQ(GetEditorHWnd(form.txtOne), form.txtOne.hWnd());
  // Cell (1, 1) is the second row's name column, "Услуга", which the grid reports as Item(2),
  // SubItem(1).
  form.grid.SetCurrentCell(1, 1);
  ASSERT_TRUE(form.grid.BeginEdit());
  HWND editor = GetEditorHWnd(form.grid);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(::GetParent(editor), form.grid.hWnd());
  // The editor's limit is the 40 given to the name column.
  EXPECT_EQ(::SendMessageA(editor, EM_GETLIMITTEXT, 0, 0), 40);
  SelectAllText(form.grid);
  EXPECT_EQ(form.grid.SelStart(), 0);
  EXPECT_EQ(form.grid.SelLength(), 6);  // "Услуга"
  ::SetWindowTextA(editor, rt::ToAnsi(L"Работа").c_str());
  form.grid.EndEdit();
  EXPECT_EQ(form.grid.Item(2)->SubItem(1), L"Работа");
  EXPECT_EQ(GetEditorHWnd(form.grid), nullptr);
}

TEST_F(ControlHelpers, TextWidthInTheControlsFont) {
  const std::wstring text = L"Ширина текста";
  EXPECT_EQ(GetControlTextWidth(form.txtOne, text), form.TextWidth(text));
  LOGFONTA lf{};
  ::GetObjectA(form.Font(), sizeof lf, &lf);
  lf.lfHeight *= 2;
  HFONT big = ::CreateFontIndirectA(&lf);
  ::SendMessageA(form.txtOne.hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
  // With the font doubled, the width must grow past half as much again and equal the text measured
  // in that font.
  const int32_t wide = GetControlTextWidth(form.txtOne, text);
  EXPECT_GT(wide, form.TextWidth(text) * 3 / 2);
  EXPECT_EQ(wide, forms::TwipsX(forms::MeasureText(big, text, DT_NOPREFIX).cx));
  ::SendMessageA(form.txtOne.hWnd(), WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
  ::DeleteObject(big);
}

TEST_F(ControlHelpers, FormsLabelsLinksAndOtherHelpers) {
  EXPECT_TRUE(IsFormLoaded(L"ControlsForm"));
  EXPECT_FALSE(IsFormLoaded(L"controlsform")) << "letter case counts";
  EXPECT_EQ(GetLoadedForm(L"ControlsForm"), &form);
  EXPECT_FALSE(HasVisibleMDIChild());

  // Refreshing keeps the form where it is, in its state.
  form.Move(600, 450, 9000, 7000);
  RECT before{}, after{};
  ::GetWindowRect(form.hWnd(), &before);
  RefreshFormState(form);
  ::GetWindowRect(form.hWnd(), &after);
  EXPECT_TRUE(::EqualRect(&before, &after));
  ::ShowWindow(form.hWnd(), SW_MAXIMIZE);
  RefreshFormState(form);
  EXPECT_TRUE(::IsZoomed(form.hWnd()));
  ::ShowWindow(form.hWnd(), SW_RESTORE);

  // A null entry in the list is passed over.
  SetControlsEnabled(false, {&form.lbl, &form.cmdA, nullptr});
  EXPECT_FALSE(form.cmdA.Enabled());
  // The label is greyed by changing its ForeColor value, which enabling sets to another value.
  EXPECT_EQ(form.lbl.ForeColor(), 0x80000011u);
  SetControlsEnabled(true, {&form.lbl, &form.cmdA});
  EXPECT_EQ(form.lbl.ForeColor(), 0x80000008u);

  // Visible buttons in the row at 6300: their widths, one gap of 100 between them, twice 200, and
  // 120. Hiding cmdB drops both its width and the gap.
  EXPECT_EQ(GetButtonsRowWidth(form, 6300, 100, 200), 1200 + 1500 + 100 + 400 + 120);
  form.cmdB.SetVisible(false);
  EXPECT_EQ(GetButtonsRowWidth(form, 6300, 100, 200), 1200 + 0 + 400 + 120);

  EnableRichTextLinks(form.rtb);
  EXPECT_TRUE(::SendMessageA(form.rtb.hWnd(), EM_GETEVENTMASK, 0, 0) & ENM_LINK);
  EXPECT_TRUE(::SendMessageA(form.rtb.hWnd(), EM_GETAUTOURLDETECT, 0, 0));
  DisableRichTextLinks(form.rtb);
  EXPECT_FALSE(::SendMessageA(form.rtb.hWnd(), EM_GETAUTOURLDETECT, 0, 0));

  SetComboDropDownRows(form.cbo, 3);
  RECT dropped{};
  ::SendMessageA(form.cbo.hWnd(), CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, GetComboboxItemHeight(form.cbo) * 4) << "the list below the box";

  SetTreeBackColor(form.tvw, 0x00FFEEDD);
  EXPECT_EQ(::SendMessageA(form.tvw.hWnd(), TVM_GETBKCOLOR, 0, 0), 0x00FFEEDD);
  HWND tip = reinterpret_cast<HWND>(::SendMessageA(form.tvw.hWnd(), TVM_GETTOOLTIPS, 0, 0));
  // The tree may have no tool tip window; the check runs only when it has one.
  if (tip) {
    ::EnableWindow(tip, FALSE);
    EnableTreeToolTips(form.tvw);
    EXPECT_TRUE(::IsWindowEnabled(tip));
  }

  // The index is the value less base: 5 with base 1 gives 4, "7" with base 2 gives 5. Zero, empty,
  // null and a non-number text give -1.
  struct Case { rt::Variant value; int16_t base; int32_t index; } cases[] = {
      {int32_t{5}, 1, 4}, {int32_t{1}, 1, 0}, {int32_t{0}, 1, -1}, {rt::Variant(), 1, -1},
      {rt::Variant::Null(), 1, -1}, {L"", 0, -1}, {L"7", 2, 5}, {L"абв", 0, -1}};
  for (const Case& c : cases) EXPECT_EQ(IndexFromValue(c.value, c.base), c.index);
  EXPECT_EQ(OffsetIndex(3, 2), 5);
  // -1 stays -1 whatever the offset.
  EXPECT_EQ(OffsetIndex(-1, 2), -1);

  forms::ImageList images(16, 16);
  HDC screen = ::GetDC(nullptr);
  HBITMAP picture = ::CreateCompatibleBitmap(screen, 16, 16);
  ::ReleaseDC(nullptr, screen);
  // -1 appends; images are found by key from index 1.
  AddImageToList(images, picture, -1, L"first");
  AddImageToList(images, picture, -1, L"second");
  AddImageToList(images, picture, 0, L"");
  EXPECT_EQ(images.Count(), 3);
  EXPECT_EQ(images.IndexOf(L"first"), 1);
  EXPECT_EQ(images.IndexOf(L"second"), 2);
  ::DeleteObject(picture);
}

// Pictures for the documentation only: tools/screenshots.sh runs it, CTest
// leaves it out.
TEST_F(ControlHelpers, Screenshot) {
  form.Move(0, 0, 9600, 7200);
  FillTree(form.tvw);
  form.tvw.NodeByKey(L"A2")->SetExpanded(true);
  form.tvw.NodeByKey(L"A1")->SetChecked(true);
  form.tvw.NodeByKey(L"A2a")->SetSelected(true);
  const wchar_t* rows[][2] = {{L"12 КБ", L"01.03.2024"}, {L"3 МБ", L"15.04.2024"}, {L"740 Б", L"30.05.2024"}};
  for (int i = 1; i <= 3; ++i) {
    form.lvw.Item(i)->SetSubItem(1, rows[i - 1][0]);
    form.lvw.Item(i)->SetSubItem(2, rows[i - 1][1]);
  }
  form.lvw.Item(2)->SetChecked(true);
  form.grid.AddRow({L"003", L"Перевозка"});
  form.grid.SetCurrentCell(2, 1);
  form.grid.BeginEdit();
  form.txtMulti.SetText(L"Первая строка\r\nВторая строка");
  form.txtOne.SetText(L"Одна строка");
  form.rtb.SetText(L"Ссылка: http://example.invalid/");
  EnableRichTextLinks(form.rtb);
  form.rtb.SetText(L"Ссылка: http://example.invalid/");
  form.lbl.SetCaption(L"Метка");
  form.cmdA.SetCaption(L"Сохранить");
  form.cmdB.SetCaption(L"Закрыть");
  form.chk.SetCaption(L"Флажок");
  form.lst.SetListIndex(1);
  form.cbo.SetListIndex(0);
  form.tabs.SetTab(1);
  ::SetForegroundWindow(form.hWnd());
  PumpFor(300);
  formstest::SaveScreenshot(form.hWnd(), "controls_tree_list_grid");
}
