// Error texts and the questions asked after a failure.
#pragma once

#include <string>

namespace mdlErrorHandle {

// "Ошибка <number> <sWhere>:" CR LF CR LF <description> CR LF, the description
// being sDescription or else the one in the error state.
std::wstring GetErrorMessage(const std::wstring& sWhere, const std::wstring& sDescription = {});
// The general error text in the plain message box with the stop icon.
void ShowErrorMessage(const std::wstring& sWhere);
void ReportError(const std::wstring& sWhere);
// The file-error text of the error state's number, when it has one.
bool GetFileErrorText(std::wstring& sText);

}  // namespace mdlErrorHandle
