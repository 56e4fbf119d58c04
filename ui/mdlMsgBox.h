// The system's own message box: the one way to show a message with a details
// button (or two), a "do not show again" check box, or an automatic close.
// Without any of the three extras the platform's standard box is shown.
//
// A call is one MessageBoxCall, its fields named at the call site, and gives
// back one MessageBoxAnswer; what the call leaves out keeps the default:
//
//   const mdlMsgBox::MessageBoxAnswer answer = mdlMsgBox::ShowMessageBox(
//       {.sMainInfo = L"...", .iStyle = MB_YESNO, .bCheckBoxVisible = true});
//
// The positional forms (seventeen parameters, bCheckBoxChecked by reference)
// stay for the callers that use them; each only packs its parameters into a
// MessageBoxCall.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "rt/MsgBox.h"
#include "rt/Hook.h"

namespace mdlMsgBox {

// Result codes: the platform message box's answers; 0 = no answer recorded.
inline constexpr int32_t mbOK = 1, mbCancel = 2, mbAbort = 3, mbRetry = 4, mbIgnore = 5,
                         mbYes = 6, mbNo = 7;

// Everything one message box is given, in the order of the positional
// parameters (designated initialisers must keep it). Unused options: empty
// text, false, 0, and 60 for lAutoHideSeconds. Every field has an
// initialiser, so that a call may leave out any of them.
struct MessageBoxCall {
  std::wstring sMainInfo{};
  int32_t iStyle = 0;                // button set + icon + default button, as the platform's box
  bool bShowAddInfo = false;         // the first additional button ("Сведения")
  std::wstring sAddInfoCaption{};    // its caption; empty keeps the default
  std::wstring sAddInfo{};           // what it shows when it neither helps nor closes
  int32_t mbAddInfoModalResult = 0;  // not 0: it closes the box with this code
  int32_t lAddInfoHelpTopicId = 0;   // above 0 with no caption: it reads "Помощь"
  bool bCheckBoxVisible = false;     // the "do not show again" check box
  std::wstring sCheckBoxCaption{};   // its caption; empty keeps the default
  bool bCheckBoxChecked = false;     // its initial state
  std::wstring sDlgCaption{};        // the window caption; empty: the application title
  bool bAutoHide = false;            // closes by itself (as Cancel) ...
  int32_t lAutoHideSeconds = 60;     // ... after this many seconds (0: never)
  std::wstring sAddInfoToolTip{};    // applied only with sAddInfoCaption
  std::wstring sAddInfo2Caption{};   // the second additional button; empty hides it
  std::wstring sAddInfo2ToolTip{};   // applied only with sAddInfo2Caption
  int32_t mbAddInfo2ModalResult = 0; // not 0: it closes the box with this code
};

// What the user answered: the result code, and the check box's state after a
// standard button closed the box (as passed in otherwise, and always when
// the check box was not shown).
struct MessageBoxAnswer {
  int32_t Result = mbOK;
  bool CheckBoxChecked = false;
};

// Shows the message: the system's own box when an extra is asked for
// (bShowAddInfo, bCheckBoxVisible or bAutoHide), else the platform's box
// with sMainInfo, the whole iStyle and sDlgCaption.
MessageBoxAnswer ShowMessageBox(const MessageBoxCall& call);
// Always the system's own box (MsgBoxForm). The caller's pending error
// number survives the box.
MessageBoxAnswer ShowMsgBoxForm(const MessageBoxCall& call);

// The positional forms: the same call, parameter by parameter;
// bCheckBoxChecked receives the answer's check box state.
int32_t ShowMessageBox(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                       const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                       int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                       bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                       bool& bCheckBoxChecked, const std::wstring& sDlgCaption, bool bAutoHide,
                       int32_t lAutoHideSeconds, const std::wstring& sAddInfoToolTip,
                       const std::wstring& sAddInfo2Caption, const std::wstring& sAddInfo2ToolTip,
                       int32_t mbAddInfo2ModalResult);
int32_t ShowMsgBoxForm(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                       const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                       int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                       bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                       bool& bCheckBoxChecked, const std::wstring& sDlgCaption, bool bAutoHide,
                       int32_t lAutoHideSeconds, const std::wstring& sAddInfoToolTip,
                       const std::wstring& sAddInfo2Caption, const std::wstring& sAddInfo2ToolTip,
                       int32_t mbAddInfo2ModalResult);

// The platform's standard box: the text, the exclamation icon, OK only.
int32_t ShowWarning(const std::wstring& sText);

// ---- Test seam ------------------------------------------------------------

// For as long as it lives, ShowMessageBox shows nothing and asks answerer
// instead (both the plain and the own box); guards nest. The answer's check
// box state reaches the caller only when the check box was visible.
using MessageBoxAnswerer = std::function<MessageBoxAnswer(const MessageBoxCall&)>;
class ScopedMessageBoxAnswerer : public rt::ScopedHook<MessageBoxAnswerer> {
 public:
  explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer);
};

}  // namespace mdlMsgBox
