// The questions of the error handling that show the library's message box
// (mdlMsgBox): the database lock questions and the plain error box.
#pragma once

#include <cstdint>
#include <string>

namespace mdlErrorHandle {

// For a database lock error: the busy text in the system's own box, with the
// lock text behind the details button "Сведения" and the buttons of
// AskErrorAction; any other error: AskErrorAction.
int32_t AskDbErrorAction(const std::wstring& sWhere, bool bAllowIgnore);
// The busy question with Retry, Cancel and the exclamation icon (3 or 4), or
// 0 with nothing shown for an error that is no lock error.
int32_t AskDbLockRetry(const std::wstring& sWhere);
// mdlMsgBox::ShowMessageBox with its first eleven arguments and no automatic
// close, tool tips or second details button.
int32_t ShowErrorMsgBox(const std::wstring& sMainInfo, int32_t iStyle, bool bShowAddInfo,
                        const std::wstring& sAddInfoCaption, const std::wstring& sAddInfo,
                        int32_t mbAddInfoModalResult, int32_t lAddInfoHelpTopicId,
                        bool bCheckBoxVisible, const std::wstring& sCheckBoxCaption,
                        bool& bCheckBoxChecked, const std::wstring& sDlgCaption);

}  // namespace mdlErrorHandle
