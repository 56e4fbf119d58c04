// Error texts and the questions asked after a failure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rt/Error.h"

namespace mdlErrorHandle {

// "Ошибка <number> <sWhere>:" CR LF CR LF <description> CR LF, the description
// being sDescription or else the one in the error state.
std::wstring GetErrorMessage(const std::wstring& sWhere, const std::wstring& sDescription = {});
// The library's error messages. Every text "Ошибка №<number> ..." is built
// from ErrorNo (a failed platform call's with CallErrorText, a procedure's
// unexpected failure with ProcedureErrorText); the shorter "Ошибка <number>
// в функции <call>" of the API helpers by FunctionErrorText; and every plain
// error message is shown by ShowStop.
// "Ошибка №" and the number.
std::wstring ErrorNo(int64_t lCode);
// "Ошибка №<lCode> при вызове функции <sCall>": a failed platform call.
std::wstring CallErrorText(int64_t lCode, std::wstring_view sCall);
// "Ошибка №<number> в функции <sProcedure>: <description>", from the error
// state.
std::wstring ProcedureErrorText(std::wstring_view sProcedure);
// "Ошибка <lCode> в функции <sCall>" (no number sign): a failed platform
// call, as the API helpers' boxes name it.
std::wstring FunctionErrorText(int64_t lCode, std::wstring_view sCall);
// The plain message box with the stop icon and OK.
void ShowStop(const std::wstring& sText);
// The general error text in the plain message box with the stop icon.
void ShowErrorMessage(const std::wstring& sWhere);
void ReportError(const std::wstring& sWhere);
// The file-error text of the error state's number, when it has one.
bool GetFileErrorText(std::wstring& sText);

}  // namespace mdlErrorHandle

// ---- The questions asked after a failure, and database errors -------------
// The asking functions return 3 (give up: Abort, Cancel or the box closed),
// 4 (retry) or 5 (skip, offered only when bAllowIgnore).
namespace mdlErrorHandle {

// The general error text in the plain message box with Abort, Retry, Ignore
// (bAllowIgnore) or Retry, Cancel and the stop icon.
int32_t AskErrorAction(const std::wstring& sWhere, bool bAllowIgnore,
                       const std::wstring& sDescription = {});
// AskErrorAction with the file-error text (GetFileErrorText) as description.
int32_t AskFileErrorAction(const std::wstring& sWhere, bool bAllowIgnore);
// Runs step until it succeeds; after each failure asks AskFileErrorAction
// (without Ignore) with sWhere and gives up on any answer but retry (4).
template <typename Step>
bool RetryFileStep(const std::wstring& sWhere, Step step) {
  for (;;) {
    rt::ClearError();
    if (step()) return true;
    if (AskFileErrorAction(sWhere, false) != 4) return false;
  }
}
// The Russian text of a database lock error (numbers 3000 to 3700), naming
// the user and the computer from the description. lErrNumber 0 takes number
// and description from the error state and writes them back; an empty
// sDescription takes the error state's.
bool GetDbLockErrorText(std::wstring& sText, int32_t& lErrNumber, std::wstring& sDescription);
std::wstring GetDbBusyText();
// Shows the out-of-memory text when the error state's number is 7.
bool CheckOutOfMemory();
// The style code of the question: 274 (Abort, Retry, Ignore) or 21 (Retry, Cancel).
int32_t GetErrorButtons(bool bAllowIgnore);
int32_t CancelToAbort(int32_t lResult);
// The value in single quotes after sKeyword (any letter case) in
// sDescription, which is first filled from the error state when empty.
std::wstring GetQuotedValue(const std::wstring& sKeyword, std::wstring& sDescription);
std::wstring ExtractQuotedValue(const std::wstring& sDescription, const std::wstring& sKeyword);

}  // namespace mdlErrorHandle
