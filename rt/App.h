// The running application: its folder, executable name, title and version,
// the plain message box, pending window messages and the screen-wide mouse
// pointer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace rt {

// The folder of the executable, without a trailing backslash (unless a root).
std::wstring AppPath();
// The executable's file name without folder and extension.
std::wstring AppExeName();
// The application's title, the plain message box's caption.
std::wstring AppTitle();

// The executable's own version resource (VS_FIXEDFILEINFO), 0 when missing.
struct AppVersion {
  int32_t Major = 0, Minor = 0, Revision = 0;
};
AppVersion GetAppVersion();

// The whole text of a window (GetWindowTextA, from the code page).
std::wstring WindowText(HWND hwnd);

// One request to the plain message box.
struct MessageBoxRequest {
  std::wstring Text;
  UINT Style = MB_OK;   // button set + icon + default button, as MessageBoxA takes it
  std::wstring Caption;  // already resolved: the title when none was given
  HWND Owner = nullptr;
};

// The plain message box: MessageBoxA, modal, the application's title as the
// caption when caption is empty. Returns the platform's answer (IDOK, ...).
int MsgBox(const std::wstring& text, UINT style = MB_OK, const std::wstring& caption = {});

// Puts a replacement into a process-wide hook for as long as the guard
// lives, and the previous one back afterwards; guards nest.
template <typename Hook>
class ScopedHook {
 public:
  ScopedHook(Hook& slot, Hook replacement)
      : slot_(slot), previous_(std::exchange(slot, std::move(replacement))) {}
  ~ScopedHook() { slot_ = std::move(previous_); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

 private:
  Hook& slot_;
  Hook previous_;
};

// Tests replace the platform's box by an answerer for as long as the guard
// lives; an empty answerer lets the platform's box appear.
using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;
class ScopedMessageBoxAnswerer : public ScopedHook<MessageBoxAnswerer> {
 public:
  explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer);
};

// ---- The thread's message pump ----
// A filter that sees every message of the thread's loops before it is
// dispatched (the forms layer's keyboard handling: Tab, Enter, Esc, access
// keys); true when it has handled the message. The forms layer sets it.
using MessageFilter = bool (*)(MSG& msg);
void SetMessageFilter(MessageFilter filter);
// Hands one message of a loop on: to the filter, else translated and
// dispatched. DoEvents and every modal loop of the library use it, so that a
// message meets the same handling wherever it is taken off the queue.
void DispatchThreadMessage(MSG& msg);
// Runs the window messages waiting for this thread, then returns. A WM_QUIT
// is not dispatched: it ends the run and is posted again, with its code, for
// the program's own loop; true then.
bool DoEvents();
// The one blocking wait of the library: until the object is signalled or
// timeoutMs has passed (INFINITE: no limit; a null object: only the time).
// Meanwhile the messages that other threads and processes send to this
// thread's windows are answered, so that a program that sends to every
// top-level window (a broadcast of WM_SETTINGCHANGE) is never blocked by the
// waiting thread; with runEvents the thread's other messages run as they
// arrive (DoEvents), without it nothing else of the interface runs. A WM_QUIT
// stays for the program's loop. The result is WaitForSingleObject's:
// WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitAnsweringMessages(HANDLE object, DWORD timeoutMs, bool runEvents);

// The application-wide mouse pointer: 0 default, 11 hourglass (others as the
// forms know them). Setting it changes the cursor at once.
namespace pointer {
inline constexpr int32_t Default = 0;
inline constexpr int32_t Arrow = 1;
inline constexpr int32_t Hourglass = 11;
inline constexpr int32_t Custom = 99;
}  // namespace pointer
void SetScreenMousePointer(int32_t value);
int32_t GetScreenMousePointer();
// The cursor that the screen-wide pointer stands for; nullptr for Default
// (each window then shows its own).
HCURSOR ScreenCursor();
// The system cursor of a pointer number; nullptr for Default, the arrow for
// Custom and unknown numbers (their icon is the caller's).
HCURSOR PointerCursor(int32_t value);

}  // namespace rt
