/*
 * Reads and writes control properties by name through one table of rows, each naming a property
 * and holding a getter and an optional setter typed to one kind of object. Prop turns typed
 * functions into rows whose calls fail quietly when the object is of another kind. GetProperty and
 * SetProperty walk the rows in order and stop at the first whose name matches, ignoring letter
 * case, and whose kind fits the object. The remaining functions are shortcuts over GetProperty.
 * Because the first fitting row wins, the order of the rows decides which kind answers a name that
 * several kinds share.
 */
#include "forms/Properties.h"

#include <functional>
#include <vector>

#include "forms/ComboBox.h"
#include "forms/DataGrid.h"
#include "forms/ListBox.h"
#include "forms/ListView.h"
#include "forms/TabStrip.h"
#include "forms/TextBox.h"
#include "forms/TreeView.h"
#include "rt/Text.h"

namespace forms {

namespace {

using rt::Variant;

// One property of every object of kind T (and the kinds derived from it).
struct Row {
  // Compared against the caller's name with letter case ignored, so "text" and "Text" find the
  // same rows.
  const wchar_t* Name;
  // Returns false and leaves the Variant untouched when the object is not of the row's kind, so
  // the search goes on to the next row.
  std::function<bool(const Object&, int, Variant&)> Get;
  // Both functions take an index, which only the indexed properties use; the others ignore it.
  std::function<bool(Object&, int, const Variant&)> Set;  // empty: read-only
};

// Wraps a typed getter, and a setter when one is given, into a row; a call on an object of another
// kind returns false instead of casting wrongly.
template <class T>
Row Prop(const wchar_t* name, Variant (*get)(const T&, int), void (*set)(T&, int, const Variant&) = nullptr) {
  Row row{name, [get](const Object& obj, int index, Variant& out) {
            // The dynamic_cast also accepts every kind derived from T, so a RichTextBox is
            // answered by the TextBox rows.
            auto* t = dynamic_cast<const T*>(&obj);
            if (!t) return false;
            out = get(*t, index);
            return true;
          },
          nullptr};
  // With no setter, Set stays empty; SetProperty skips such rows, and a later row with the same
  // name and a setter can still take the write.
  if (set) {
    row.Set = [set](Object& obj, int index, const Variant& value) {
      auto* t = dynamic_cast<T*>(&obj);
      if (!t) return false;
      set(*t, index, value);
      return true;
    };
  }
  return row;
}

// Narrows to 32 bits by a plain cast, so a value beyond the int32_t range wraps and is not
// clamped.
Variant L(int64_t value) { return Variant(static_cast<int32_t>(value)); }
// The handle goes through intptr_t and then keeps only its low 32 bits, matching the 32-bit Long
// the script side uses.
Variant Handle(HWND hwnd) { return L(static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd))); }
// Conversions through the runtime library, so a property receives the same coercion as any other
// assignment from a Variant.
int32_t Long(const Variant& v) { return rt::CLng(v); }
std::wstring Text(const Variant& v) { return rt::CStr(v); }

// The table: the first row that names the property and fits the object's
// kind answers, so rows of a derived kind stand before those of its base.
const std::vector<Row>& Table() {
  // Built once, on the first call from any of the functions below; C++ makes that first
  // initialisation happen exactly once, and later calls share the same vector.
  static const std::vector<Row> rows = {
      // The data grid and its columns.
      Prop<DataGrid>(L"hWndEditor", [](const DataGrid& g, int) { return Handle(g.hWndEditor()); }),
      Prop<DataGrid>(L"Text", [](const DataGrid& g, int) { return Variant(g.Text()); },
                     [](DataGrid& g, int, const Variant& v) { g.SetText(Text(v)); }),
      Prop<DataGrid>(L"SelStart", [](const DataGrid& g, int) { return L(g.SelStart()); },
                     [](DataGrid& g, int, const Variant& v) { g.SetSelStart(Long(v)); }),
      Prop<DataGrid>(L"SelLength", [](const DataGrid& g, int) { return L(g.SelLength()); },
                     [](DataGrid& g, int, const Variant& v) { g.SetSelLength(Long(v)); }),
      Prop<DataGrid>(L"Row", [](const DataGrid& g, int) { return L(g.Row()); }),
      Prop<DataGrid>(L"Col", [](const DataGrid& g, int) { return L(g.Col()); }),
      Prop<DataGrid>(L"Columns", [](const DataGrid& g, int) { return L(g.ColumnsCount()); }),
      Prop<GridColumn>(L"DataWidth", [](const GridColumn& c, int) { return L(c.DataWidth); },
                       [](GridColumn& c, int, const Variant& v) { c.DataWidth = Long(v); }),
      Prop<GridColumn>(L"DataField", [](const GridColumn& c, int) { return Variant(c.DataField); },
                       [](GridColumn& c, int, const Variant& v) { c.DataField = Text(v); }),
      Prop<GridColumn>(L"Caption", [](const GridColumn& c, int) { return Variant(c.Caption()); }),
      Prop<GridColumn>(L"Width", [](const GridColumn& c, int) { return L(c.Width()); },
                       [](GridColumn& c, int, const Variant& v) { c.SetWidth(Long(v)); }),
      // Lists and combo boxes.
      Prop<ListControl>(L"ListCount", [](const ListControl& l, int) { return L(l.ListCount()); }),
      Prop<ListControl>(L"ListIndex", [](const ListControl& l, int) { return L(l.ListIndex()); },
                        [](ListControl& l, int, const Variant& v) { l.SetListIndex(Long(v)); }),
      Prop<ListControl>(L"ItemData", [](const ListControl& l, int i) { return L(l.ItemData(i)); },
                        [](ListControl& l, int i, const Variant& v) { l.SetItemData(i, Long(v)); }),
      Prop<ListControl>(L"List", [](const ListControl& l, int i) { return Variant(l.List(i)); }),
      Prop<ListControl>(L"NewIndex", [](const ListControl& l, int) { return L(l.NewIndex()); }),
      Prop<ListBox>(L"Selected", [](const ListBox& l, int i) { return Variant(l.Selected(i)); },
                    [](ListBox& l, int i, const Variant& v) { l.SetSelected(i, Long(v) != 0); }),
      Prop<ListBox>(L"Text", [](const ListBox& l, int) { return Variant(l.List(l.ListIndex())); }),
      Prop<ComboBox>(L"Text", [](const ComboBox& c, int) { return Variant(c.Text()); },
                     [](ComboBox& c, int, const Variant& v) { c.SetText(Text(v)); }),
      // Text boxes (the rich text box too).
      Prop<TextBox>(L"Text", [](const TextBox& t, int) { return Variant(t.Text()); },
                    [](TextBox& t, int, const Variant& v) { t.SetText(Text(v)); }),
      Prop<TextBox>(L"SelStart", [](const TextBox& t, int) { return L(t.SelStart()); },
                    [](TextBox& t, int, const Variant& v) { t.SetSelStart(Long(v)); }),
      Prop<TextBox>(L"SelLength", [](const TextBox& t, int) { return L(t.SelLength()); },
                    [](TextBox& t, int, const Variant& v) { t.SetSelLength(Long(v)); }),
      Prop<TextBox>(L"MultiLine", [](const TextBox& t, int) { return Variant(t.MultiLine()); }),
      Prop<TextBox>(L"MaxLength", [](const TextBox& t, int) { return L(t.MaxLength()); },
                    [](TextBox& t, int, const Variant& v) { t.SetMaxLength(Long(v)); }),
      Prop<TextBox>(L"Locked", [](const TextBox& t, int) { return Variant(t.Locked()); },
                    [](TextBox& t, int, const Variant& v) { t.SetLocked(Long(v) != 0); }),
      Prop<TextBox>(L"DataField", [](const TextBox& t, int) { return Variant(t.DataField); },
                    [](TextBox& t, int, const Variant& v) { t.DataField = Text(v); }),
      Prop<CheckBox>(L"DataField", [](const CheckBox& c, int) { return Variant(c.DataField); },
                     [](CheckBox& c, int, const Variant& v) { c.DataField = Text(v); }),
      Prop<CheckBox>(L"Value", [](const CheckBox& c, int) { return L(c.Value()); },
                     [](CheckBox& c, int, const Variant& v) { c.SetValue(Long(v)); }),
      // Trees, list views and tabs: their collections by count.
      Prop<TreeView>(L"Nodes", [](const TreeView& t, int) { return L(t.NodeCount()); }),
      Prop<TreeView>(L"Checkboxes", [](const TreeView& t, int) { return Variant(t.Checkboxes()); }),
      Prop<ListView>(L"ListItems", [](const ListView& l, int) { return L(l.ItemCount()); }),
      Prop<ListView>(L"ColumnHeaders", [](const ListView& l, int) { return L(l.ColumnCount()); }),
      Prop<ListView>(L"Checkboxes", [](const ListView& l, int) { return Variant(l.Checkboxes()); }),
      Prop<TabStrip>(L"Tabs", [](const TabStrip& t, int) { return L(t.Tabs()); }),
      Prop<TabStrip>(L"Tab", [](const TabStrip& t, int) { return L(t.Tab()); },
                     [](TabStrip& t, int, const Variant& v) { t.SetTab(Long(v)); }),
      // Every control.
      Prop<Control>(L"Name", [](const Control& c, int) { return Variant(rt::FromAnsi(c.Name())); }),
      Prop<Control>(L"Tag", [](const Control& c, int) { return Variant(c.Tag()); },
                    [](Control& c, int, const Variant& v) { c.SetTag(Text(v)); }),
      Prop<Control>(L"hWnd", [](const Control& c, int) { return Handle(c.hWnd()); }),
      Prop<Control>(L"Index", [](const Control& c, int) { return L(c.Index()); }),
      Prop<Control>(L"Caption", [](const Control& c, int) { return Variant(c.Caption()); },
                    [](Control& c, int, const Variant& v) { c.SetCaption(Text(v)); }),
      Prop<Control>(L"Left", [](const Control& c, int) { return L(c.Left()); },
                    [](Control& c, int, const Variant& v) { c.SetLeft(Long(v)); }),
      Prop<Control>(L"Top", [](const Control& c, int) { return L(c.Top()); },
                    [](Control& c, int, const Variant& v) { c.SetTop(Long(v)); }),
      Prop<Control>(L"Width", [](const Control& c, int) { return L(c.Width()); },
                    [](Control& c, int, const Variant& v) { c.SetWidth(Long(v)); }),
      Prop<Control>(L"Height", [](const Control& c, int) { return L(c.Height()); },
                    [](Control& c, int, const Variant& v) { c.SetHeight(Long(v)); }),
      Prop<Control>(L"Visible", [](const Control& c, int) { return Variant(c.Visible()); },
                    [](Control& c, int, const Variant& v) { c.SetVisible(Long(v) != 0); }),
      Prop<Control>(L"Enabled", [](const Control& c, int) { return Variant(c.Enabled()); },
                    [](Control& c, int, const Variant& v) { c.SetEnabled(Long(v) != 0); }),
      Prop<Control>(L"MousePointer", [](const Control& c, int) { return L(c.MousePointer()); },
                    [](Control& c, int, const Variant& v) { c.SetMousePointer(Long(v)); }),
      // A handle of the platform keeps its value in 32 bits.
      Prop<Control>(L"MouseIcon", [](const Control& c, int) { return L(reinterpret_cast<intptr_t>(c.MouseIcon())); },
                    [](Control& c, int, const Variant& v) {
                      // Inverse of the getter: the 32-bit value is widened back to a pointer-sized
                      // integer and then cast to a cursor handle.
                      c.SetMouseIcon(reinterpret_cast<HCURSOR>(static_cast<intptr_t>(Long(v))));
                    }),
  };
  return rows;
}

}  // namespace

// Example: for a TextBox and "text", the DataGrid, ListBox and ComboBox "Text" rows fail their
// casts, and the TextBox row answers. index is passed unchanged to the getter.
bool GetProperty(const Object& obj, std::wstring_view name, rt::Variant& value, int index) {
  for (const Row& row : Table()) {
    // The name is tested first, so the dynamic_cast runs only for rows that carry the requested
    // name.
    if (rt::TextEquals(row.Name, name, rt::Compare::Text) && row.Get(obj, index, value)) return true;
  }
  // Reached when no row has the name or no row with it fits the object's kind.
  return false;
}

bool SetProperty(Object& obj, std::wstring_view name, const rt::Variant& value, int index) {
  for (const Row& row : Table()) {
    // Rows without a setter are skipped before the name is compared; a false result therefore
    // means the name is missing or read-only for every kind that fits.
    if (row.Set && rt::TextEquals(row.Name, name, rt::Compare::Text) && row.Set(obj, index, value)) return true;
  }
  return false;
}

bool HasProperty(const Object& obj, std::wstring_view name) {
  rt::Variant ignored;
  // Asks through a full read with element 0, so an indexed getter runs for its first element.
  return GetProperty(obj, name, ignored, 0);
}

int32_t GetLongProperty(const Object& obj, std::wstring_view name, int32_t fallback, int index) {
  rt::Variant value;
  // fallback is returned when the property is missing, and it is also passed to the conversion of
  // the value that was read.
  return GetProperty(obj, name, value, index) ? rt::CLng(value, fallback) : fallback;
}

std::wstring GetTextProperty(const Object& obj, std::wstring_view name, int index) {
  rt::Variant value;
  // A missing property yields an empty string, the same as a property whose value is empty.
  return GetProperty(obj, name, value, index) ? rt::CStr(value) : std::wstring();
}

}  // namespace forms
