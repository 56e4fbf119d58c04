// The system's own message box: the one way to show a message with a details
// button (or two), a "do not show again" check box, or an automatic close.
// Without any of the three extras the platform's standard box is shown.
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

// Shows the message and returns the answer. bCheckBoxChecked is the check
// box's initial state and, when the box is visible, receives its state after
// a standard button closed the box. Unused options: empty text, false, 0, and
// 60 for lAutoHideSeconds.
int32_t ShowMessageBox(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                       const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                       int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                       bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                       bool& bCheckBoxChecked, const std::wstring& sDlgCaption, bool bAutoHide,
                       int32_t lAutoHideSeconds, const std::wstring& sAddInfoToolTip,
                       const std::wstring& sAddInfo2Caption, const std::wstring& sAddInfo2ToolTip,
                       int32_t mbAddInfo2ModalResult);

// Always the system's own box (MsgBoxForm); same parameters and result.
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

// Everything one ShowMessageBox call was given (bCheckBoxChecked as passed in).
struct MessageBoxCall {
  std::wstring sMainInfo;
  int32_t iStyle = 0;
  bool bShowAddInfo = false;
  std::wstring sAddInfoCaption;
  std::wstring sAddInfo;
  int32_t mbAddInfoModalResult = 0;
  int32_t lAddInfoHelpTopicId = 0;
  bool bCheckBoxVisible = false;
  std::wstring sCheckBoxCaption;
  bool bCheckBoxChecked = false;
  std::wstring sDlgCaption;
  bool bAutoHide = false;
  int32_t lAutoHideSeconds = 60;
  std::wstring sAddInfoToolTip;
  std::wstring sAddInfo2Caption;
  std::wstring sAddInfo2ToolTip;
  int32_t mbAddInfo2ModalResult = 0;
};

// What the user answered: the result code and the check box's state (written
// back to the caller only when the check box was visible).
struct MessageBoxAnswer {
  int32_t Result = mbOK;
  bool CheckBoxChecked = false;
};

// For as long as it lives, ShowMessageBox shows nothing and asks answerer
// instead (both the plain and the own box); guards nest.
using MessageBoxAnswerer = std::function<MessageBoxAnswer(const MessageBoxCall&)>;
class ScopedMessageBoxAnswerer : public rt::ScopedHook<MessageBoxAnswerer> {
 public:
  explicit ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer);
};

}  // namespace mdlMsgBox
