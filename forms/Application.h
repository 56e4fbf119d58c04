// What the forms layer keeps for the whole process, in one object that owns
// it and frees it at its end.
//
// The application holds only what must be process-wide: the table that finds
// the object of each window of ours (Window::FromHandle), the loaded forms
// and the active one, the hidden window that owns forms kept out of the task
// bar, the solid brushes of RGB colours, the message font, the window classes
// registered and the screen's DPI. Everything else belongs to the object that
// uses it: a form's menu commands are the form's, an option button keeps the
// button's own procedure, and another object that wants to see a window's
// messages sets a hook on that window's object (Window::SetMessageHook).
//
// It is made at first use and every Window's constructor asks for it, so it
// is made before any window object, static ones too, and ends after all of
// them: its destructor destroys the parking window, deletes the brushes and
// the font and unregisters the classes.
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "rt/Handles.h"

namespace forms {

class Form;
class Window;

class Application {
 public:
  static Application& Current();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The table of windows: the object behind each window the forms layer
  // made. A table in the process rather than the window's user data or a
  // property (docs/forms.md has the figures): every message to one of our
  // windows looks its object up.
  void AddWindow(HWND hwnd, Window* window);
  void RemoveWindow(HWND hwnd);
  Window* Lookup(HWND hwnd);

  // The loaded forms in load order, and the form that last became active
  // (its Activate event fires when the active form changes, not on every
  // switch of applications).
  std::vector<Form*>& LoadedForms() { return loadedForms_; }
  Form* ActiveForm() const { return activeForm_; }
  void SetActiveForm(Form* form) { activeForm_ = form; }

  // The hidden top-level window that owns forms kept out of the task bar.
  HWND ParkingWindow();
  // A solid brush of an RGB colour, kept until the end.
  HBRUSH SolidBrush(COLORREF color);
  // The system's message font, read once.
  HFONT MessageFont();
  // Registers a window class of ours once; true when it is registered.
  bool RegisterOnce(const WNDCLASSEXA& wc);
  // The screen's logical DPI, read once.
  int DpiX() const { return dpiX_; }
  int DpiY() const { return dpiY_; }

  // Frees what the application made (parking window, brushes, font,
  // classes) as its end does, when no window of ours is left; false, with
  // nothing freed, while one is. What is asked for afterwards is made anew.
  bool Release();

 private:
  Application();
  void FreeAll();

  CRITICAL_SECTION lock_;  // the table: windows may be made on any thread
  std::unordered_map<HWND, Window*> windows_;
  std::vector<Form*> loadedForms_;
  Form* activeForm_ = nullptr;
  rt::unique_hwnd parking_;
  std::map<COLORREF, rt::unique_hgdiobj> brushes_;
  rt::unique_hgdiobj font_;
  std::set<std::string> classes_;
  int dpiX_ = 96, dpiY_ = 96;
};

}  // namespace forms
