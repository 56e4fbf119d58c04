// The tab strip over the platform's tab control; tabs are numbered from 0.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Controls.h"

namespace forms {

class TabStrip : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "TabStrip"; }
  void AddTab(const std::wstring& caption);
  int Tabs() const { return static_cast<int>(captions_.size()); }
  // The selected tab (-1 when none).
  int Tab() const;
  void SetTab(int index);
  // Another tab was selected, by the user or the program.
  std::function<void()> Click;

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  bool OnNotify(NMHDR& hdr, LRESULT& result) override;

 private:
  void InsertTab(int index);
  std::vector<std::wstring> captions_;
  int tab_ = 0;
};

// The tabbed dialog: the same tabs under the kind's own name.
class SSTab : public TabStrip {
 public:
  using TabStrip::TabStrip;
  const char* TypeName() const override { return "SSTab"; }
};

}  // namespace forms
