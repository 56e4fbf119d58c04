/*
 * Sends each message box request one of three ways: to the test answerer when a
 * ScopedMessageBoxAnswerer has installed one, to the platform's standard box when no extra is
 * asked for, and otherwise to the modal MsgBoxForm. The positional overloads pack their parameters
 * into a MessageBoxCall, call the struct form, and write the answer's check box state back through
 * their reference parameter. ShowMsgBoxForm clears the caller's pending error number while the
 * form runs and raises it again afterwards.
 */
#include "ui/mdlMsgBox.h"

#include <utility>

#include "rt/Error.h"
#include "rt/Hook.h"
#include "rt/MsgBox.h"
#include "ui/MsgBoxForm.h"

namespace mdlMsgBox {

namespace {
// The function-local static holds the current answerer, which ScopedMessageBoxAnswerer swaps in
// through ScopedHook. An empty std::function tests false, and that means no hook is installed.
MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

// The positional forms' result: the code, with the check box's state
// written back.
int32_t ResultWrittenBack(const MessageBoxAnswer& answer, bool& bCheckBoxChecked) {
  // In the positional forms bCheckBoxChecked is both input and output: it is packed into the call
  // as the initial state and then overwritten here.
  bCheckBoxChecked = answer.CheckBoxChecked;
  return answer.Result;
}
}  // namespace

ScopedMessageBoxAnswerer::ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer)
    : ScopedHook(Answerer(), std::move(answerer)) {}

MessageBoxAnswer ShowMessageBox(const MessageBoxCall& call) {
  if (Answerer()) {
    MessageBoxAnswer answer = Answerer()(call);
    // A hidden check box cannot change, so whatever the answerer returned is replaced by the state
    // that was passed in.
    if (!call.bCheckBoxVisible) answer.CheckBoxChecked = call.bCheckBoxChecked;
    return answer;
  }
  // This path is taken only when none of the three extras is set. For example, MB_YESNO alone goes
  // to rt::MsgBox with the whole style, and the check box state comes back unchanged.
  if (!call.bShowAddInfo && !call.bCheckBoxVisible && !call.bAutoHide)
    return {rt::MsgBox(call.sMainInfo, static_cast<UINT>(call.iStyle), call.sDlgCaption),
            call.bCheckBoxChecked};
  return ShowMsgBoxForm(call);
}

MessageBoxAnswer ShowMsgBoxForm(const MessageBoxCall& call) {
  // The caller's pending error survives the box, in number.
  const int32_t savedError = rt::ErrorState().Number;
  if (savedError != 0) rt::ClearError();

  // The check box state starts as passed in, so it is kept when the check box is hidden.
  MessageBoxAnswer answer{0, call.bCheckBoxChecked};
  {
    MsgBoxForm form(call);
    form.Show(forms::ShowMode::Modal);
    if (call.bCheckBoxVisible) answer.CheckBoxChecked = form.bCheckBoxChecked;
    answer.Result = form.mbResult;
  }

  rt::ClearError();
  // Only the number is raised again, not any other part of the saved error.
  if (savedError != 0) rt::RaiseError(savedError);
  return answer;
}

int32_t ShowMessageBox(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                       const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                       int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                       bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                       bool& bCheckBoxChecked, const std::wstring& sDlgCaption, bool bAutoHide,
                       int32_t lAutoHideSeconds, const std::wstring& sAddInfoToolTip,
                       const std::wstring& sAddInfo2Caption, const std::wstring& sAddInfo2ToolTip,
                       int32_t mbAddInfo2ModalResult) {
  // Aggregate initialisation follows MessageBoxCall's field order, so the parameters must stay in
  // that order.
  return ResultWrittenBack(
      ShowMessageBox(MessageBoxCall{sMainInfo, iStyle, bShowAddInfo, sAddInfoCaption, sAddInfo,
                                    mbAddInfoModalResult, lAddInfoHelpTopicId, bCheckBoxVisible,
                                    sCheckBoxCaption, bCheckBoxChecked, sDlgCaption, bAutoHide,
                                    lAutoHideSeconds, sAddInfoToolTip, sAddInfo2Caption,
                                    sAddInfo2ToolTip, mbAddInfo2ModalResult}),
      bCheckBoxChecked);
}

int32_t ShowMsgBoxForm(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                       const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                       int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                       bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                       bool& bCheckBoxChecked, const std::wstring& sDlgCaption, bool bAutoHide,
                       int32_t lAutoHideSeconds, const std::wstring& sAddInfoToolTip,
                       const std::wstring& sAddInfo2Caption, const std::wstring& sAddInfo2ToolTip,
                       int32_t mbAddInfo2ModalResult) {
  return ResultWrittenBack(
      ShowMsgBoxForm(MessageBoxCall{sMainInfo, iStyle, bShowAddInfo, sAddInfoCaption, sAddInfo,
                                    mbAddInfoModalResult, lAddInfoHelpTopicId, bCheckBoxVisible,
                                    sCheckBoxCaption, bCheckBoxChecked, sDlgCaption, bAutoHide,
                                    lAutoHideSeconds, sAddInfoToolTip, sAddInfo2Caption,
                                    sAddInfo2ToolTip, mbAddInfo2ModalResult}),
      bCheckBoxChecked);
}

// This goes straight to rt::MsgBox with no caption argument, bypassing both the answerer hook and
// MsgBoxForm.
int32_t ShowWarning(const std::wstring& sText) {
  return rt::MsgBox(sText, MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace mdlMsgBox
