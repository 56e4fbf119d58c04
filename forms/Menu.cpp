#include "forms/Menu.h"

#include <algorithm>
#include <map>

#include "forms/Form.h"
#include "rt/Text.h"

namespace forms {

namespace {
// Command identifiers of menu items, above those of the dialog manager's
// buttons (IDOK ...) and below the 16 bits a command carries.
std::map<UINT, MenuItem*>& Commands() {
  static std::map<UINT, MenuItem*> commands;
  return commands;
}
UINT NextCommandId() {
  static UINT next = 0x8000;
  if (next > 0xFFFF) next = 0x8000;
  while (Commands().count(next)) ++next;
  return next++;
}
}  // namespace

MenuItem::MenuItem(Form& form, std::string name, std::wstring caption, MenuItem* parent)
    : form_(form), name_(std::move(name)), caption_(std::move(caption)), parent_(parent),
      id_(NextCommandId()) {
  Commands()[id_] = this;
  if (!parent_) return;
  if (!parent_->subMenu_) parent_->subMenu_ = ::CreatePopupMenu();
  parent_->children_.push_back(this);
  ::AppendMenuA(parent_->subMenu_, MF_STRING, id_, rt::ToAnsi(caption_).c_str());
}

MenuItem::~MenuItem() {
  Commands().erase(id_);
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (parent_->subMenu_) ::DeleteMenu(parent_->subMenu_, id_, MF_BYCOMMAND);
  }
  for (MenuItem* child : children_) child->parent_ = nullptr;
  if (subMenu_) ::DestroyMenu(subMenu_);
}

bool MenuItem::DispatchCommand(UINT id) {
  auto it = Commands().find(id);
  if (it == Commands().end()) return false;
  if (it->second->Click) it->second->Click();
  return true;
}

void PopupMenu(MenuItem& item) {
  HWND owner = item.ParentForm().hWnd();
  if (!owner) return;
  HMENU menu = item.SubMenu();
  HMENU single = nullptr;
  if (!menu) {
    single = ::CreatePopupMenu();
    ::AppendMenuA(single, MF_STRING, item.CommandId(), rt::ToAnsi(item.Caption()).c_str());
    menu = single;
  }
  POINT pt{};
  ::GetCursorPos(&pt);
  ::TrackPopupMenu(menu, TPM_LEFTBUTTON, pt.x, pt.y, 0, owner, nullptr);
  if (single) ::DestroyMenu(single);
}

}  // namespace forms
