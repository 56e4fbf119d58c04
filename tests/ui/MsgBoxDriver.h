// Drives the real message box from the test's own thread: a thread timer
// runs a script of steps while the box's modal loop is running, finds the
// box's window and its controls, and presses buttons and keys by posting the
// messages that a user's input would produce.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "rt/Text.h"
#include "rt/WindowText.h"
#include "TimerScript.h"
#include "support/TestSupport.h"
#include "ui/MsgBoxForm.h"
#include "ui/mdlMsgBox.h"

namespace msgboxtest {

// One ShowMessageBox call; the defaults ask for the system's own box with
// nothing but an automatic close that never comes.
struct Call : mdlMsgBox::MessageBoxCall {
  Call() {
    sMainInfo = L"Сообщение";
    bAutoHide = true;
    lAutoHideSeconds = 0;
  }
  // Shows the box through the call record, or (positional) through the
  // seventeen-parameter form; either way bCheckBoxChecked takes the answer.
  int32_t Show(bool positional = false) {
    if (positional)
      return mdlMsgBox::ShowMessageBox(sMainInfo, iStyle, bShowAddInfo, sAddInfoCaption, sAddInfo,
                                       mbAddInfoModalResult, lAddInfoHelpTopicId, bCheckBoxVisible,
                                       sCheckBoxCaption, bCheckBoxChecked, sDlgCaption, bAutoHide,
                                       lAutoHideSeconds, sAddInfoToolTip, sAddInfo2Caption,
                                       sAddInfo2ToolTip, mbAddInfo2ModalResult);
    const mdlMsgBox::MessageBoxAnswer answer = mdlMsgBox::ShowMessageBox(*this);
    bCheckBoxChecked = answer.CheckBoxChecked;
    return answer.Result;
  }
};

// The box on the screen, or nullptr.
inline HWND FindBox() {
  for (forms::Form* form : forms::LoadedForms())
    if (dynamic_cast<MsgBoxForm*>(form) && form->Visible()) return form->hWnd();
  return nullptr;
}

using rt::WindowText;

// A child window of the box (at any depth) by its text, or nullptr.
inline HWND Child(HWND box, const std::wstring& text) {
  struct Search {
    std::wstring text;
    HWND found = nullptr;
  } search{text};
  ::EnumChildWindows(
      box,
      [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (WindowText(hwnd) != s->text) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The texts of the visible buttons, left to right.
inline std::vector<std::wstring> VisibleButtons(HWND box) {
  struct Item {
    int left;
    std::wstring text;
  };
  std::vector<Item> items;
  ::EnumChildWindows(
      box,
      [](HWND hwnd, LPARAM lp) CALLBACK -> BOOL {
        char cls[32];
        ::GetClassNameA(hwnd, cls, sizeof cls);
        LONG style = ::GetWindowLongA(hwnd, GWL_STYLE);
        if (lstrcmpiA(cls, "Button") == 0 && ::IsWindowVisible(hwnd) &&
            (style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
          RECT r;
          ::GetWindowRect(hwnd, &r);
          reinterpret_cast<std::vector<Item>*>(lp)->push_back({r.left, WindowText(hwnd)});
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&items));
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.left < b.left; });
  std::vector<std::wstring> texts;
  for (auto& item : items) texts.push_back(item.text);
  return texts;
}

// A rectangle of a child in the box's client pixels.
inline RECT ClientRectOf(HWND box, HWND child) {
  RECT r;
  ::GetWindowRect(child, &r);
  ::MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// User input, as posted messages.
inline void Press(HWND box, const std::wstring& caption) {
  HWND button = Child(box, caption);
  ASSERT_NE(button, nullptr) << tavtest::Utf8(caption);
  ::PostMessageA(button, BM_CLICK, 0, 0);
}
inline void Key(UINT vk) {
  HWND focus = ::GetFocus();
  ::PostMessageA(focus, WM_KEYDOWN, vk, 1);
  ::PostMessageA(focus, WM_KEYUP, vk, 0xC0000001);
}
inline void CloseBox(HWND box) { ::PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0); }
inline void AltF4() {
  HWND focus = ::GetFocus();
  ::PostMessageA(focus, WM_SYSKEYDOWN, VK_F4, 1 | (1 << 29));
  ::PostMessageA(focus, WM_SYSKEYUP, VK_F4, 0xC0000001 | (1 << 29));
}

// A script of steps run while a box is shown.
class Script : public tavtest::TimerScript<Script> {
 public:
  // Waits until the box is up and active.
  Script& Shown() {
    return Until([this] {
      box_ = FindBox();
      return box_ && ::GetActiveWindow() == box_;
    });
  }
  Script& Do(std::function<void(HWND box)> action) {
    return Until([this, action] {
      action(box_);
      return true;
    });
  }
  // The box must still be up (a refused close).
  Script& StillOpen() {
    return Do([](HWND box) { EXPECT_TRUE(::IsWindow(box) && FindBox() == box) << "the box closed"; });
  }

  // Shows through show() with the script running; a box still up when the
  // script times out is closed by its first button.
  template <class F>
  auto Run(F show) {
    return RunScript(show, [] { return true; }, [] {
      if (HWND box = FindBox()) {
        auto buttons = VisibleButtons(box);
        if (!buttons.empty()) ::PostMessageA(Child(box, buttons.front()), BM_CLICK, 0, 0);
      }
    });
  }

 private:
  HWND box_ = nullptr;
};

}  // namespace msgboxtest
