// Menu items of a form. An item that has items under it holds the platform's
// drop-down menu with them; an item without any is a command whose Click runs
// when it is chosen from a menu owned by the form's window. Top-level items
// are the form's menus for pop-up use; the forms have no menu bar.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "rt/Handles.h"

namespace forms {

class Form;

class MenuItem {
 public:
  MenuItem(Form& form, std::string name, std::wstring caption, MenuItem* parent = nullptr);
  ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  Form& ParentForm() const { return form_; }
  MenuItem* Parent() const { return parent_; }
  const std::string& Name() const { return name_; }
  const std::wstring& Caption() const { return caption_; }
  // The drop-down menu of the items under this one; nullptr while it has none.
  HMENU SubMenu() const { return subMenu_.get(); }
  // The command identifier of a menu of this item's form.
  UINT CommandId() const { return id_; }
  // Runs when the item is chosen (the form finds it by its command identifier).
  std::function<void()> Click;

 private:
  Form& form_;
  std::string name_;
  std::wstring caption_;
  MenuItem* parent_;
  std::vector<MenuItem*> children_;
  // Never inserted into the parent's menu (the item stands there as a
  // command), so each item alone destroys its own.
  rt::unique_hmenu subMenu_;
  UINT id_;
};

// The one pop-up menu of the forms: shows the item's drop-down menu, or the item
// alone, at the mouse position, owned by its form's window; returns once it
// is closed, the chosen command having arrived as the form's menu command.
void PopupMenu(MenuItem& item);

}  // namespace forms
