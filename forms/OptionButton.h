// The option button: one choice of a group. The option buttons of one
// container are one group: checking one clears the others, the arrow keys
// move the check among the enabled ones, and Tab reaches the group at its
// checked button.
#pragma once

#include <windows.h>

#include <functional>

#include "forms/Controls.h"

namespace forms {

class OptionButton : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "OptionButton"; }
  // The user checked it (mouse, keyboard or SetValue(true) on an unchecked one).
  std::function<void()> Click;
  std::function<void()> DblClick;

  bool Value() const;
  // true checks it and clears the other option buttons of its container.
  void SetValue(bool value);

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  void OnCommand(UINT code) override;
  // The button is subclassed: the arrow keys move the check.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // The other option buttons of the same container, in the order they were made.
  template <class F>
  void ForEachInGroup(F f) const;
  // Checks (or clears) the button; a check clears the rest of its group.
  void Check(bool value);
  // Moves the check to the next (or previous) enabled, visible button of the group.
  void MoveCheck(bool forward);
  // Only the checked button of the group is a Tab stop (the first usable one
  // while none is checked).
  void UpdateTabStops() const;
  bool value_ = false;  // until the window exists
};

}  // namespace forms
