#include "forms/OptionButton.h"

#include <vector>

#include "forms/Form.h"

namespace forms {

template <class F>
void OptionButton::ForEachInGroup(F f) const {
  for (Control* control : ParentForm().Controls())
    if (auto* option = dynamic_cast<OptionButton*>(control); option && option->Container() == Container())
      f(*option);
}

bool OptionButton::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  // A plain radio button, not an automatic one: the platform's group walk
  // (an automatic button's, on every check) passes into a frame, a control
  // parent, and would clear its buttons; the button checks nothing itself
  // and the object checks its own container's group (Check).
  if (!CreateSystemWindow("BUTTON", 0, CommonStyle() | BS_RADIOBUTTON | BS_NOTIFY | BS_MULTILINE, Caption(), px,
                          parent, id))
    return false;
  ::SendMessageA(hWnd(), BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED, 0);
  // The group is ours to walk (the dialog manager's groups would need group
  // marks on every other control of the form): HandleMessage sees the keys.
  SubclassSystemWindow();
  UpdateTabStops();
  return true;
}

bool OptionButton::Value() const {
  if (!hWnd()) return value_;
  return ::SendMessageA(hWnd(), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void OptionButton::Check(bool value) {
  value_ = value;
  if (hWnd()) ::SendMessageA(hWnd(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
  if (value) {
    ForEachInGroup([this](OptionButton& other) {
      if (&other == this) return;
      other.value_ = false;
      if (other.hWnd() && other.Value()) ::SendMessageA(other.hWnd(), BM_SETCHECK, BST_UNCHECKED, 0);
    });
  }
  UpdateTabStops();
}

void OptionButton::SetValue(bool value) {
  const bool was = Value();
  Check(value);
  if (value && !was && Click) Click();
}

void OptionButton::OnCommand(UINT code) {
  if (code == BN_CLICKED) {
    Check(true);
    if (Click) Click();
  } else if (code == BN_DOUBLECLICKED) {
    if (DblClick) DblClick();
  }
}

void OptionButton::UpdateTabStops() const {
  std::vector<const OptionButton*> group;
  const OptionButton* stop = nullptr;
  ForEachInGroup([&](const OptionButton& option) {
    group.push_back(&option);
    if (!stop && option.Value()) stop = &option;
  });
  if (!stop) {
    for (const OptionButton* option : group)
      if (option->Enabled() && option->Visible()) {
        stop = option;
        break;
      }
  }
  for (const OptionButton* option : group) {
    if (!option->hWnd()) continue;
    LONG_PTR style = ::GetWindowLongPtrA(option->hWnd(), GWL_STYLE);
    LONG_PTR wanted = option == stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    if (wanted != style) ::SetWindowLongPtrA(option->hWnd(), GWL_STYLE, wanted);
  }
}

void OptionButton::MoveCheck(bool forward) {
  std::vector<OptionButton*> usable;
  size_t self = 0;
  ForEachInGroup([&](OptionButton& option) {
    if (&option == this) self = usable.size();
    if (&option == this || (option.hWnd() && ::IsWindowVisible(option.hWnd()) &&
                            ::IsWindowEnabled(option.hWnd())))
      usable.push_back(&option);
  });
  if (usable.size() < 2) return;
  const size_t n = usable.size();
  OptionButton* next = usable[forward ? (self + 1) % n : (self + n - 1) % n];
  next->SetFocus();
  next->SetValue(true);
}

LRESULT OptionButton::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool arrow = wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT;
  switch (msg) {
    case WM_GETDLGCODE:
      if (lParam && arrow) return DefaultProc(msg, wParam, lParam) | DLGC_WANTARROWS;
      break;
    case WM_KEYDOWN:
      if (arrow) {
        MoveCheck(wParam == VK_DOWN || wParam == VK_RIGHT);
        return 0;
      }
      break;
    default: break;
  }
  return DefaultProc(msg, wParam, lParam);
}

}  // namespace forms
