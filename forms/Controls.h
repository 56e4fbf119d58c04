// The controls of a form: the standard controls of the platform (buttons,
// check boxes, labels) and our own picture box, each measured in twips
// relative to its container, plus the interval timer and control arrays.
// See forms/Form.h for how a form declares and uses them.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "forms/Properties.h"
#include "forms/Window.h"
#include "rt/Handles.h"

namespace forms {

// The state images of a list view's or a tree view's tick box.
inline constexpr UINT kCheckedStateImage = INDEXTOSTATEIMAGEMASK(2);
inline constexpr UINT kUncheckedStateImage = INDEXTOSTATEIMAGEMASK(1);

class Form;

// Where a control sits in its container, in twips.
struct Bounds {
  int Left = 0, Top = 0, Width = 0, Height = 0;
};

class Control : public Window, public Object {
 public:
  // A control of form, inside container (nullptr: the form itself), with its
  // design place and size. index >= 0 makes it an element of a control array.
  Control(Form& form, std::string name, Bounds design, Control* container = nullptr,
          int index = -1);
  ~Control() override;

  Form& ParentForm() const { return form_; }
  Control* Container() const { return container_; }
  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  // The kind of control as the old forms package named it ("CommandButton", ...).
  virtual const char* TypeName() const = 0;

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width; }
  int Height() const { return bounds_.Height; }
  void SetLeft(int twips);
  void SetTop(int twips);
  void SetWidth(int twips);
  void SetHeight(int twips);
  void Move(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  const std::wstring& Caption() const { return caption_; }
  void SetCaption(const std::wstring& caption);
  const std::wstring& Tag() const { return tag_; }
  void SetTag(const std::wstring& tag) { tag_ = tag; }
  const std::wstring& ToolTipText() const { return toolTip_; }
  void SetToolTipText(const std::wstring& text);

  // The mouse pointer over the control: 0 the window's own, else a number
  // as the screen-wide pointer takes (rt/MousePointer.h); 99 shows MouseIcon (not
  // owned). The screen-wide pointer, when set, wins.
  int32_t MousePointer() const { return mousePointer_; }
  void SetMousePointer(int32_t value) { mousePointer_ = value; }
  HCURSOR MouseIcon() const { return mouseIcon_; }
  void SetMouseIcon(HCURSOR icon) { mouseIcon_ = icon; }

  void SetFocus();
  // Repaints at once.
  void Refresh();

  // The colour the control's contents are drawn on: by default the ground
  // of its container (a picture box's back colour, the form's button face).
  // A control that paints a ground of its own (a picture box; a text or list
  // box: the window colour) answers that.
  virtual OleColor BackColor() const;

  // Makes the window (the form does so for its controls at load; a control
  // added to a loaded form is made at once by its array).
  bool CreateHandle();
  // Hands a notification of a child window to the control it belongs to;
  // forms and containers call it from their window procedures.
  static bool Reflect(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  virtual bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) = 0;
  virtual void OnCommand(UINT code) {}
  // A WM_NOTIFY of the control's window; true when handled, with its result.
  virtual bool OnNotify(NMHDR& hdr, LRESULT& result) { return false; }
  // WM_CTLCOLOR* of the control's window: text in the system colour that
  // goes with BackColor, on BackColor (TextColorFor), and its brush. Every
  // control of ours answers so; override only to add to it (a transparent
  // label).
  virtual HBRUSH OnCtlColor(HDC dc);
  virtual void OnCaptionChanged() {}
  virtual void OnResized() {}
  // The form's client area changed size (for controls aligned to its edges).
  virtual void OnFormResized() {}
  friend class Form;
  // The window style bits for Visible and Enabled.
  DWORD CommonStyle() const;
  HWND ContainerHandle() const;

 private:
  void ApplyBounds();
  // The cursor of MousePointer; nullptr for 0.
  HCURSOR Cursor() const;
  // The cursor of the control under the mouse inside hwnd (hwnd itself when
  // none is); nullptr when that is not a control or keeps its own.
  static HCURSOR CursorOver(HWND hwnd);

  Form& form_;
  std::string name_;
  Control* container_;
  int index_;
  Bounds bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  std::wstring caption_;
  std::wstring tag_;
  std::wstring toolTip_;
  int32_t mousePointer_ = 0;
  HCURSOR mouseIcon_ = nullptr;
};

class Button : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "CommandButton"; }
  std::function<void()> Click;

  // The default button (Enter) and the cancel button (Esc) of the form.
  bool Default() const;
  void SetDefault(bool value);
  bool Cancel() const;
  void SetCancel(bool value);
  // 0 standard, 1 graphical (shows Picture beside its caption).
  int Style() const { return style_; }
  void SetStyle(int style) { style_ = style; }
  HBITMAP Picture() const { return picture_; }
  void SetPicture(HBITMAP picture);  // not owned

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  void OnCommand(UINT code) override;

 private:
  int style_ = 0;
  HBITMAP picture_ = nullptr;
};

class CheckBox : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "CheckBox"; }
  std::function<void()> Click;
  // The bound field name.
  std::wstring DataField;
  // 0 unchecked, 1 checked.
  int Value() const;
  void SetValue(int value);

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  void OnCommand(UINT code) override;

 private:
  int value_ = 0;  // until the window exists
};

class Label : public Control {
 public:
  using Control::Control;
  const char* TypeName() const override { return "Label"; }
  // Sizes itself to its text: to the longest line and the number of lines,
  // or, with WordWrap, to the height of its text wrapped at its width.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // false: "&" is drawn as it stands instead of marking an access key.
  bool UseMnemonic() const { return useMnemonic_; }
  void SetUseMnemonic(bool value);
  // true: the container's background shows through.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value) { transparent_ = value; }
  // The text colour (an RGB value or a system colour).
  OleColor ForeColor() const { return foreColor_; }
  void SetForeColor(OleColor color);

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  HBRUSH OnCtlColor(HDC dc) override;
  void OnCaptionChanged() override { FitToText(); }

 private:
  UINT DrawFlags() const;
  DWORD LabelStyle() const;
  void FitToText();
  bool autoSize_ = false, wordWrap_ = false, useMnemonic_ = true, transparent_ = false;
  OleColor foreColor_ = SystemColor(COLOR_BTNTEXT);
};

// A window of ours that holds a drawing and may hold other controls.
class PictureBox : public Control {
 public:
  using Control::Control;
  ~PictureBox() override;
  const char* TypeName() const override { return "PictureBox"; }

  OleColor BackColor() const override { return backColor_; }
  void SetBackColor(OleColor color);
  HBRUSH BackBrush() const;
  // 0 none, 1 fixed single.
  void SetBorderStyle(int style) { borderStyle_ = style; }
  // Docked to the top edge of the form: as wide as its client area, at 0,0.
  bool AlignTop() const { return alignTop_; }
  void SetAlignTop(bool value);
  // Keeps what is drawn on it in an image of its own, repainted from there.
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool value);
  // The picture shown at 0,0 under the drawing (not owned).
  HBITMAP Picture() const { return picture_; }
  void SetPicture(HBITMAP picture);
  // The device context to draw on: the kept image with AutoRedraw, else the
  // window's own (class) device context.
  HDC hDC();
  // Clears the drawing to the back colour (and the picture).
  void Cls();
  // 1 twips, 3 pixels: the unit of ScaleWidth and ScaleHeight.
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode) { scaleMode_ = mode; }
  int ScaleWidth() const;
  int ScaleHeight() const;

 protected:
  bool CreateControlWindow(HWND parent, RECT pixels, UINT_PTR id) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnResized() override;
  void OnFormResized() override;

 private:
  SIZE ClientPixels() const;
  bool alignTop_ = false;
  void EnsureImage();
  OleColor backColor_ = SystemColor(COLOR_BTNFACE);
  int borderStyle_ = 1;
  bool autoRedraw_ = false;
  HBITMAP picture_ = nullptr;
  int scaleMode_ = 1;
  // The kept image: a bitmap selected into a memory DC, undone in reverse.
  rt::unique_hbitmap image_;
  rt::unique_hdc imageDc_;
  rt::unique_selection imageSelection_;
  SIZE imageSize_{0, 0};
};

// The interval timer of a form: Tick every Interval milliseconds while Enabled
// and the form is loaded.
class Timer {
 public:
  Timer(Form& form, int interval = 0);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::function<void()> Tick;

 private:
  friend class Form;
  void Apply();  // starts or stops the platform timer as the state says
  Form& form_;
  UINT_PTR id_;
  int interval_;
  bool enabled_ = false;
};

// Controls of one name told apart by index: cmdButton(1) ... cmdButton(7).
template <class T>
class ControlArray {
 public:
  ControlArray(Form& form, std::string name) : form_(form), name_(std::move(name)) {}
  // Adds element index (made at once when the form is loaded already).
  T& Add(int index, Bounds design, Control* container = nullptr) {
    auto control = std::make_unique<T>(form_, name_, design, container, index);
    control->CreateHandle();
    T& added = *control;
    items_[index] = std::move(control);
    return added;
  }
  void Remove(int index) { items_.erase(index); }
  T& operator()(int index) const { return *items_.at(index); }
  bool Contains(int index) const { return items_.count(index) != 0; }
  int Count() const { return static_cast<int>(items_.size()); }
  int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
  // In index order.
  template <class F>
  void ForEach(F f) const {
    for (auto& [index, control] : items_) f(*control);
  }

 private:
  Form& form_;
  std::string name_;
  std::map<int, std::unique_ptr<T>> items_;
};

}  // namespace forms
