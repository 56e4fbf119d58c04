// The frame: an etched border with an optional caption on its top edge,
// holding other controls (their container). Without a caption and only a
// pixel or two high it is a separator line.
#pragma once

#include <windows.h>

#include "forms/Controls.h"

namespace forms {

class Frame : public Control {
 public:
  using Control::Control;
  ~Frame() override;
  const char* TypeName() const override { return "Frame"; }

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnCaptionChanged() override;

 private:
  void Paint(HDC dc);
};

}  // namespace forms
