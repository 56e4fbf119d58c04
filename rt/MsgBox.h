// The plain message box and the answerer that tests put in its place.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "rt/Hook.h"

namespace rt {

// One request to the plain message box.
struct MessageBoxRequest {
  std::wstring Text;
  UINT Style = MB_OK;   // button set + icon + default button, as MessageBoxA takes it
  std::wstring Caption;  // already resolved: the title when none was given
  HWND Owner = nullptr;
};

// The plain message box: MessageBoxA, modal, the program's title (AppTitle)
// as the caption when caption is empty. Returns the platform's answer (IDOK, ...).
int MsgBox(const std::wstring& text, UINT style = MB_OK, const std::wstring& caption = {});

// Tests replace the platform's box by an answerer for as long as the guard
// lives; an empty answerer lets the platform's box appear.
using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;
class ScopedMessageBoxAnswerer : public ScopedHook<MessageBoxAnswerer> {
 public:
  explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer);
};

}  // namespace rt
