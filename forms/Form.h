// Forms: top-level windows of ours whose geometry is read and set in twips,
// with the events and the modal showing of the old forms package.
//
// How to write a form:
//
//   class MyForm : public forms::Form {
//    public:
//     MyForm() : Form("MyForm", {0, 0, 5130, 2955}) {   // outer size in twips
//       SetBorderStyle(forms::BorderStyle::FixedDialog);
//       SetShowInTaskbar(false);
//       cmdOK.SetCaption(L"ОК");
//       cmdOK.SetDefault(true);                 // Enter
//       cmdOK.Click = [this] { Unload(); };
//     }
//    protected:
//     void Form_Load() override { ... }          // controls exist, window hidden
//     void Form_Activate() override { ... }      // each time it becomes the active form
//     void Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) override { ... }
//     void Form_Unload(bool& Cancel) override { ... }
//    private:
//     // Members are made in declaration order: a container before what it holds.
//     forms::PictureBox pctMain{*this, "pctMain", {0, 0, 5130, 945}};
//     forms::Label lblInfo{*this, "lblInfo", {795, 375, 1845, 195}, &pctMain};
//     forms::Button cmdOK{*this, "cmdOK", {3495, 990, 1170, 375}};
//     forms::ControlArray<forms::Button> cmdButton{*this, "cmdButton"};  // .Add(i, {...})
//     forms::Timer tmrTick{*this, 100};
//   };
//
//   MyForm f;                 // made: design values only, no window
//   f.Show(forms::ShowMode::Modal);   // Load (window + controls, Form_Load), show,
//                                     // own message loop until unloaded
//   f.SomeResult ...          // the object outlives its window
//
// * Load() makes the window and the controls and fires Form_Load; Show() loads
//   when needed. Unload() asks Form_QueryUnload (the close guard: set Cancel),
//   then Form_Unload, then destroys the windows. The close box, Alt+F4 and the
//   system menu arrive as Unload(UnloadMode::FormControlMenu).
// * Modal showing disables every enabled top-level window of the thread (as
//   the platform's task-modal box does), runs the library's message loop
//   (rt::DispatchThreadMessage through PreTranslateMessage: Tab, Enter for
//   the default button, Esc for the cancel button, Alt+letter for "&" access
//   keys) and returns once the form is unloaded, the windows enabled again.
//   Its owner is the given window, else the thread's active window; a modal
//   form without either has a task bar button of its own and comes to the
//   front.
// * Tab and the arrow keys follow the controls in visual order (top to
//   bottom, then left to right within each container), set when the form is
//   shown.
// * Geometry: Left/Top/Width/Height are the outer window, ScaleWidth and
//   ScaleHeight the client area, all in twips (forms::TwipsPerPixelX/Y).
//   Before load they are the design values.
// * forms::LoadedForms() is the application's list of loaded forms in load
//   order; Form::FromHandle finds the form of a window.
// * Every form honours the screen-wide mouse pointer of rt/MousePointer.h.
// * Image lists are in forms/ImageList.h; tool tips through
//   Control::SetToolTipText.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "forms/Controls.h"
#include "forms/Window.h"
#include "rt/Handles.h"

namespace forms {

enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3 };
enum class ShowMode { Modeless = 0, Modal = 1 };
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2 };
// Why a form is asked to unload (the old package's numbers).
enum class UnloadMode { FormControlMenu = 0, FormCode = 1, AppWindows = 2, AppTaskManager = 3 };

class MenuItem;

class Form : public Window {
 public:
  Form(std::string name, Bounds design);
  ~Form() override;

  const std::string& Name() const { return name_; }
  static Form* FromHandle(HWND hwnd);

  // Settings that take effect at load.
  void SetBorderStyle(BorderStyle style) { borderStyle_ = style; }
  void SetShowInTaskbar(bool value) { showInTaskbar_ = value; }
  void SetStartUpPosition(StartUpPosition value) { startUpPosition_ = value; }
  // Esc with no cancel button asks to close the form (as its close box does).
  void SetEscapeCloses(bool value) { escapeCloses_ = value; }
  // The close item of the system menu, and with it the close box, enabled or
  // greyed (for a form that refuses to close until it is answered).
  void SetCloseEnabled(bool value);
  bool CloseEnabled() const { return closeEnabled_; }

  // false when the window could not be made (recorded in rt::ErrorState())
  // or Form_Load unloaded the form.
  bool Load();
  bool IsLoaded() const { return loaded_; }
  // A form that cannot be loaded is not shown, and the failure is recorded:
  // the window's, or "object was unloaded" (364) when Form_Load unloaded it.
  void Show(ShowMode mode = ShowMode::Modeless, HWND owner = nullptr);
  void Hide();
  // true when the form is unloaded (or was not loaded).
  bool Unload(UnloadMode mode = UnloadMode::FormCode);
  bool Visible() const;

  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int twips);
  void SetTop(int twips);
  void SetWidth(int twips);
  void SetHeight(int twips);
  void Move(int left, int top, int width, int height);
  int ScaleWidth() const;
  int ScaleHeight() const;

  HFONT Font() const { return DefaultFont(); }
  // The form's ground, which its controls are drawn on: the button face.
  OleColor BackColor() const { return SystemColor(COLOR_BTNFACE); }
  // The size of a text in the form's font, in twips (the longest line; the
  // height of all lines).
  int TextWidth(const std::wstring& text) const;
  int TextHeight(const std::wstring& text) const;

  // The controls in the order they were made.
  const std::vector<Control*>& Controls() const { return controls_; }
  Button* DefaultButton() const { return defaultButton_; }
  Button* CancelButton() const { return cancelButton_; }
  HWND ToolTipWindow();
  // Presses the button or check box whose caption marks key (an ANSI
  // character) with "&"; false when there is none.
  bool PressAccessKey(char key);

  // ---- Window state, keys and help ----
  // 0 normal, 1 minimised, 2 maximised. Set on a hidden form, it is the
  // state the form is shown in.
  int WindowState() const;
  void SetWindowState(int state);
  // The form sees key presses before its controls (Form_KeyDown; a KeyCode
  // set to 0 there swallows the key).
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool value) { keyPreview_ = value; }
  // The platform's context help identifier of the form's window (what F1
  // hands to the help system in WM_HELP).
  int32_t HelpContextID() const { return helpContextId_; }
  void SetHelpContextID(int32_t id);

 protected:
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_QueryUnload(bool& Cancel, UnloadMode mode) {}
  virtual void Form_Unload(bool& Cancel) {}
  // With KeyPreview: KeyCode is the virtual key, Shift 1 Shift + 2 Ctrl + 4 Alt.
  virtual void Form_KeyDown(int& KeyCode, int Shift) {}
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class Control;
  friend class Button;
  friend class Timer;
  friend class MenuItem;
  friend bool PreTranslateMessage(MSG& msg);
  // Makes the window and the controls (no Form_Load); false, recorded, when
  // the window could not be made.
  bool MakeWindows();
  // Takes a loaded form down: its timers, the windows its modal showing
  // disabled, its place among the loaded forms, the controls' windows, the
  // tool tip and the window.
  void Teardown();
  // The menu items of this form by command identifier.
  UINT AddMenuItem(MenuItem* item);
  void RemoveMenuItem(UINT id) { menuItems_.erase(id); }
  bool DispatchMenuCommand(UINT id);
  void AddControl(Control* control);
  void RemoveControl(Control* control);
  UINT_PTR NextControlId() { return nextControlId_++; }
  void SetDefaultButton(Button* button);
  void SetCancelButton(Button* button) { cancelButton_ = button; }
  void AddTimer(Timer* timer) { timers_.push_back(timer); }
  void RemoveTimer(Timer* timer);
  UINT_PTR NextTimerId() { return nextTimerId_++; }
  void PlaceAtStartUp(HWND owner);
  int ShowCommand() const;  // ShowWindow command of windowState_
  void ArrangeTabOrder();
  void DisableThreadWindows();
  void EnableThreadWindows();
  void ApplyCloseEnabled();
  void RunModalLoop();
  void OnActivated();

  std::string name_;
  Bounds design_;
  std::wstring caption_;
  BorderStyle borderStyle_ = BorderStyle::Sizable;
  bool showInTaskbar_ = true;
  StartUpPosition startUpPosition_ = StartUpPosition::CenterOwner;
  bool escapeCloses_ = false;
  bool keyPreview_ = false;
  int windowState_ = 0;  // the state to show a hidden form in
  int32_t helpContextId_ = 0;
  bool closeEnabled_ = true;
  bool loaded_ = false;
  bool placed_ = false;
  std::vector<HWND> disabledByModal_;  // the thread's windows our modal showing disabled
  std::vector<Control*> controls_;
  std::vector<Timer*> timers_;
  Button* defaultButton_ = nullptr;
  Button* cancelButton_ = nullptr;
  rt::unique_hwnd toolTip_;
  UINT_PTR nextControlId_ = 1000;
  UINT_PTR nextTimerId_ = 0x10000;  // above the 16-bit identifiers of window timers
  std::map<UINT, MenuItem*> menuItems_;
  UINT nextMenuCommand_ = 0x8000;
};

// The application's loaded forms, in the order they were loaded.
const std::vector<Form*>& LoadedForms();

// Routes a message of the thread's loop to the dialog manager of the form it
// belongs to (keyboard navigation); true when it was handled there.
bool PreTranslateMessage(MSG& msg);

}  // namespace forms
