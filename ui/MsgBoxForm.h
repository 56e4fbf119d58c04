// The system's own message box: the message with its icon, up to three
// standard buttons, up to two additional buttons, a "do not show again"
// check box and an optional automatic close. Made anew for every message by
// mdlMsgBox::ShowMsgBoxForm from the call: Show it modally, read mbResult
// and bCheckBoxChecked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "forms/Form.h"
#include "ui/clsTimer.h"
#include "ui/mdlMsgBox.h"
#include "ui/mdlTimer.h"

class MsgBoxForm : public forms::Form, public mdlTimer::TimerOwner {
 public:
  // The properties below are taken from the call: bNoAddInfo is the
  // opposite of bShowAddInfo, the check box's state and caption count only
  // with a visible check box, an empty caption keeps the default.
  explicit MsgBoxForm(const mdlMsgBox::MessageBoxCall& call);
  ~MsgBoxForm() override;

  // What the box shows.
  std::wstring sMainInfo;
  std::wstring sAddInfo;
  int32_t iStyle = 0;
  bool bNoAddInfo = false;
  std::wstring sAddInfoCaption;
  std::wstring sAddInfoToolTip;
  int32_t lAddInfoHelpTopicId = 0;
  int32_t mbAddInfoModalResult = 0;
  std::wstring sAddInfo2Caption;
  std::wstring sAddInfo2ToolTip;
  int32_t mbAddInfo2ModalResult = 0;
  bool bCheckBoxVisible = false;
  std::wstring sCheckBoxCaption;
  std::wstring sDlgCaption;
  bool bAutoHide = false;
  int32_t lAutoHideSeconds = 0;
  // Read after it has closed (bCheckBoxChecked is also the initial state).
  int32_t mbResult = 0;
  bool bCheckBoxChecked = false;

  // Called by the window timer: identifier 1 arms the automatic close.
  void OnTimer(int32_t& TimerId) override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(bool& Cancel, forms::UnloadMode mode) override;
  void Form_Unload(bool& Cancel) override;

 private:
  // Puts caption and tool tip on additional button index; returns how much
  // wider than the standard button beside it a long caption made it.
  int32_t SetAddInfoCaption(int index, const std::wstring& caption, const std::wstring& toolTip);
  void SetButtonSet();
  void SetMainText();
  void ArrangeControls();
  // The width the row of buttons is reckoned at, twips.
  int RowWidth(int buttonWidth) const;
  // The client width the message, the row of buttons and the check box need.
  int NeededClientWidth(int buttonWidth) const;
  void FitCheckBoxToCaption(const std::wstring& caption);
  void FitIntoWorkArea();
  void StandardButtonClick(int index);
  void AddInfoClick(int index);
  void AutoHideTick();

  bool bCanClose = false;
  // The standard buttons of the row, left to right, by index (the result
  // code; 0 where the row has no button there), and the default one (0: none).
  std::array<int, 3> iRowButtons{};
  int iDefaultButton = 0;
  // The buttons in the row: the standard ones, and each shown additional one.
  int16_t iButtonsCount = 0;
  int32_t lAddInfoExtraWidth = 0;
  int32_t lAddInfo2ExtraWidth = 0;
  int32_t lIconId = 0;
  std::unique_ptr<clsTimer> oAutoHideTimer;
  int32_t lSavedMousePointer = 0;

  forms::PictureBox pctMain{*this, "pctMain", {0, 0, 5130, 945}};
  forms::PictureBox pctStyle{*this, "pctStyle", {150, 210, 615, 615}, &pctMain};
  forms::Label lblMainInfo{*this, "lblMainInfo", {795, 375, 1845, 195}, &pctMain};
  forms::ControlArray<forms::Button> cmdButton{*this, "cmdButton"};
  forms::ControlArray<forms::Button> cmdAddInfo{*this, "cmdAddInfo"};
  forms::CheckBox chkNoMsgInFuture{*this, "chkNoMsgInFuture", {180, 2265, 4596, 390}};
  forms::Timer tmrAutoHide{*this, 100};
};
