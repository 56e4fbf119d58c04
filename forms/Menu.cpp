/*
 * Builds menu items that take a command identifier from their form and, when they have a parent,
 * add themselves as a string entry to the parent's drop-down menu, which is created with the first
 * child. The destructor undoes both steps and detaches the children. PopupMenu shows an item's
 * drop-down, or a one-entry menu for the item, at the cursor.
 */
#include "forms/Menu.h"

#include <algorithm>

#include "forms/Form.h"
#include "rt/Text.h"

namespace forms {

MenuItem::MenuItem(Form& form, std::string name, std::wstring caption, MenuItem* parent)
    : form_(form), name_(std::move(name)), caption_(std::move(caption)), parent_(parent),
      id_(form.AddMenuItem(this)) {
  if (!parent_) return;
  if (!parent_->subMenu_) parent_->subMenu_.reset(::CreatePopupMenu());
  parent_->children_.push_back(this);
  ::AppendMenuA(parent_->subMenu_.get(), MF_STRING, id_, rt::ToAnsi(caption_).c_str());
}

MenuItem::~MenuItem() {
  form_.RemoveMenuItem(id_);
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    if (parent_->subMenu_) ::DeleteMenu(parent_->subMenu_.get(), id_, MF_BYCOMMAND);
  }
  // Children are not destroyed here; they only lose their parent, so their own destructors later
  // skip the menu removal.
  for (MenuItem* child : children_) child->parent_ = nullptr;
}

void PopupMenu(MenuItem& item) {
  HWND owner = item.ParentForm().hWnd();
  if (!owner) return;
  HMENU menu = item.SubMenu();
  // single owns the temporary one-entry menu and destroys it once TrackPopupMenu has returned.
  rt::unique_hmenu single;
  if (!menu) {
    single.reset(::CreatePopupMenu());
    ::AppendMenuA(single.get(), MF_STRING, item.CommandId(), rt::ToAnsi(item.Caption()).c_str());
    menu = single.get();
  }
  POINT pt{};
  ::GetCursorPos(&pt);
  ::TrackPopupMenu(menu, TPM_LEFTBUTTON, pt.x, pt.y, 0, owner, nullptr);
}

}  // namespace forms
