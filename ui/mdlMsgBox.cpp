#include "ui/mdlMsgBox.h"

#include <utility>

#include "rt/Error.h"
#include "rt/Hook.h"
#include "rt/MsgBox.h"
#include "ui/MsgBoxForm.h"

namespace mdlMsgBox {

namespace {
MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}
}  // namespace

ScopedMessageBoxAnswerer::ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer)
    : ScopedHook(Answerer(), std::move(answerer)) {}

int32_t ShowMessageBox(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                       const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                       int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                       bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                       bool& bCheckBoxChecked, const std::wstring& sDlgCaption, bool bAutoHide,
                       int32_t lAutoHideSeconds, const std::wstring& sAddInfoToolTip,
                       const std::wstring& sAddInfo2Caption, const std::wstring& sAddInfo2ToolTip,
                       int32_t mbAddInfo2ModalResult) {
  if (Answerer()) {
    MessageBoxAnswer answer = Answerer()(MessageBoxCall{
        sMainInfo, iStyle, bShowAddInfo, sAddInfoCaption, sAddInfo, mbAddInfoModalResult,
        lAddInfoHelpTopicId, bCheckBoxVisible, sCheckBoxCaption, bCheckBoxChecked, sDlgCaption,
        bAutoHide, lAutoHideSeconds, sAddInfoToolTip, sAddInfo2Caption, sAddInfo2ToolTip,
        mbAddInfo2ModalResult});
    if (bCheckBoxVisible) bCheckBoxChecked = answer.CheckBoxChecked;
    return answer.Result;
  }
  if (!bShowAddInfo && !bCheckBoxVisible && !bAutoHide)
    return rt::MsgBox(sMainInfo, static_cast<UINT>(iStyle), sDlgCaption);
  return ShowMsgBoxForm(sMainInfo, iStyle, bShowAddInfo, sAddInfoCaption, sAddInfo,
                        mbAddInfoModalResult, lAddInfoHelpTopicId, bCheckBoxVisible,
                        sCheckBoxCaption, bCheckBoxChecked, sDlgCaption, bAutoHide,
                        lAutoHideSeconds, sAddInfoToolTip, sAddInfo2Caption, sAddInfo2ToolTip,
                        mbAddInfo2ModalResult);
}

int32_t ShowMsgBoxForm(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                       const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                       int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                       bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                       bool& bCheckBoxChecked, const std::wstring& sDlgCaption, bool bAutoHide,
                       int32_t lAutoHideSeconds, const std::wstring& sAddInfoToolTip,
                       const std::wstring& sAddInfo2Caption, const std::wstring& sAddInfo2ToolTip,
                       int32_t mbAddInfo2ModalResult) {
  // The caller's pending error survives the box, in number.
  const int32_t savedError = rt::ErrorState().Number;
  if (savedError != 0) rt::ClearError();

  int32_t result = 0;
  {
    MsgBoxForm form;
    form.sMainInfo = sMainInfo;
    form.iStyle = iStyle;
    form.bNoAddInfo = !bShowAddInfo;
    form.sAddInfoCaption = sAddInfoCaption;
    form.sAddInfoToolTip = sAddInfoToolTip;
    form.sAddInfo = sAddInfo;
    form.mbAddInfoModalResult = mbAddInfoModalResult;
    form.lAddInfoHelpTopicId = lAddInfoHelpTopicId;
    form.sAddInfo2Caption = sAddInfo2Caption;
    form.mbAddInfo2ModalResult = mbAddInfo2ModalResult;
    form.sAddInfo2ToolTip = sAddInfo2ToolTip;
    form.bCheckBoxVisible = bCheckBoxVisible;
    if (bCheckBoxVisible) {
      form.bCheckBoxChecked = bCheckBoxChecked;
      if (!sCheckBoxCaption.empty()) form.sCheckBoxCaption = sCheckBoxCaption;
    }
    if (!sDlgCaption.empty()) form.sDlgCaption = sDlgCaption;
    form.bAutoHide = bAutoHide;
    form.lAutoHideSeconds = lAutoHideSeconds;

    form.Show(forms::ShowMode::Modal);

    if (bCheckBoxVisible) bCheckBoxChecked = form.bCheckBoxChecked;
    result = form.mbResult;
  }

  rt::ClearError();
  if (savedError != 0) rt::RaiseError(savedError);
  return result;
}

int32_t ShowWarning(const std::wstring& sText) {
  return rt::MsgBox(sText, MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace mdlMsgBox
