// The one window base class of the forms layer, the screen's twips and the
// shared font. Our own window classes (forms, picture boxes) hand every
// message to the virtual HandleMessage; the standard and common controls
// keep their system window procedures and are only held by handle, unless
// their object subclasses them (SubclassSystemWindow).
//
// One way to find a window's object and to see its messages: the
// application's table (forms/Application.h) finds the object of every
// window of ours; a class that handles a system control's messages puts
// Window's procedure in front of the control's (SubclassSystemWindow); any
// other object that wants to see a window's messages sets a hook on the
// window's object (SetMessageHook). Nothing else replaces a window
// procedure or subclasses through the common controls.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace forms {

// Twips per pixel of the screen (1440 / logical DPI), separately for x and y.
double TwipsPerPixelX();
double TwipsPerPixelY();
// Twips to whole pixels (rounded) and back.
int PixelsX(int twips);
int PixelsY(int twips);
int TwipsX(int pixels);
int TwipsY(int pixels);

// The font of every form and control: the system's message font.
HFONT DefaultFont();
// The size in pixels of text drawn with font by DrawTextA (flags as DrawText
// takes them; DT_CALCRECT is added). With DT_WORDBREAK, width limits lines.
SIZE MeasureText(HFONT font, const std::wstring& text, UINT flags, int width = 0);

// A colour as the forms keep it: an RGB value, or a system colour with the
// high bit set (0x80000000 + COLOR_xxx), as OleTranslateColor understands it.
using OleColor = uint32_t;
inline constexpr OleColor SystemColor(int index) { return 0x80000000u | static_cast<uint32_t>(index); }
COLORREF ResolveColor(OleColor color);
// The colour text is drawn in on a ground of that colour: the system colour
// paired with a system ground (window text on window, button text on button
// face, ...), else black or white, whichever stands out from an RGB ground.
// So a dark high-contrast scheme gets light text wherever its grounds are
// dark.
OleColor TextColorFor(OleColor ground);
// A solid brush of the colour: the system's own for a system colour, else
// one the application keeps until its end (never to be deleted by the caller).
HBRUSH BrushOf(OleColor color);

class Window {
 public:
  Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  HWND hWnd() const { return hwnd_; }
  // The object behind a window of ours; nullptr for other windows.
  static Window* FromHandle(HWND hwnd);

  // Another object's look at this window's messages (a window of our
  // classes or a subclassed control): the hook sees each message before
  // HandleMessage and answers it by returning true with result set. One hook per key (the hooking object); setting a key again
  // replaces its hook. Hooks stay with the object across its windows.
  using MessageHook = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
  void SetMessageHook(const void* key, MessageHook hook);
  void RemoveMessageHook(const void* key);

 protected:
  // Creates a window of one of our classes (registered once; dialogExtra
  // gives it the dialog manager's extra bytes so DefDlgProc can serve it).
  bool CreateOwnWindow(const char* className, bool dialogExtra, UINT classStyle, DWORD exStyle,
                       DWORD style, const std::wstring& text, RECT pixels, HWND parent,
                       UINT_PTR id);
  // Creates a system control (BUTTON, STATIC, ...); its procedure stays the system's.
  bool CreateSystemWindow(const char* className, DWORD exStyle, DWORD style,
                          const std::wstring& text, RECT pixels, HWND parent, UINT_PTR id);
  // Puts Window's procedure in front of the system control just made, so
  // that HandleMessage sees its messages; DefaultProc hands them on to the
  // control's own procedure, which this object keeps.
  void SubclassSystemWindow();
  // Destroys the window (if any) and forgets the handle. The object is the
  // owner of its window and this its closer, not an rt::unique_hwnd: the
  // platform destroys a child window with its parent, and the object learns
  // of it only through the application's table (WM_NCDESTROY forgets the
  // handle), so no second owner may hold the handle.
  void DestroyHandle();

  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // What the class does by default: the system control's own procedure for
  // a subclassed one, DefDlgProcA for dialog-extra classes, DefWindowProcA
  // otherwise.
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
  bool dialogProc_ = false;
  bool ownClass_ = false;
  WNDPROC systemProc_ = nullptr;  // a subclassed system control's own procedure
  std::vector<std::pair<const void*, MessageHook>> hooks_;
};

}  // namespace forms
