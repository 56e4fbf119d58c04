// mdlCommonUtils: the error state, the development marker, waiting, fonts
// and the event log.
#include <vector>

#include "lib/mdlCommonUtils.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/MessagePump.h"
#include "rt/Text.h"

namespace mdlCommonUtils {

// Reports whether an error was pending: true only when the error number was nonzero and has now
// been cleared; false with nothing changed.
bool ClearError() {
  if (rt::ErrorState().Number == 0) return false;
  rt::ClearError();
  return true;
}

bool IsDevelopmentRun(bool bIgnoreErrors) {
  std::wstring folder = rt::AppPath();
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  std::vector<std::wstring> names;
  // A failed listing gives false; without bIgnoreErrors its error stays in the error state for the
  // caller to see.
  if (!rt::ListDir(folder + L"*.vbp", rt::attr::Normal, names)) {
    if (bIgnoreErrors) rt::ClearError();
    return false;
  }
  return !names.empty();
}

void Wait(float sngSeconds) {
  // Written as a negated comparison so that NaN, zero and negative values all return without
  // waiting.
  if (!(sngSeconds > 0)) return;
  const double ms = static_cast<double>(sngSeconds) * 1000.0;
  // One millisecond is added after truncation, so 0.0015 seconds gives 1.5 ms, then 1, then 2;
  // values at or above 0xFFFFFFFE are capped there before the cast.
  rt::WaitAnsweringMessages(nullptr, ms >= 0xFFFFFFFE ? 0xFFFFFFFE : static_cast<DWORD>(ms) + 1, true);
}

void CopyFont(const StdFontRef& oSource, const StdFontRef& oTarget) {
  // A null source or target leaves everything unchanged.
  if (!oSource || !oTarget) return;
  oTarget->Name = oSource->Name;
  oTarget->Size = oSource->Size;
  oTarget->Bold = oSource->Bold;
  oTarget->Weight = oSource->Weight;
  oTarget->Italic = oSource->Italic;
  oTarget->Strikethrough = oSource->Strikethrough;
  oTarget->Underline = oSource->Underline;
  oTarget->Charset = oSource->Charset;
}

bool FontsEqual(const StdFontRef& oFont1, const StdFontRef& oFont2) {
  // Any null reference gives false, two nulls included.
  if (!oFont1 || !oFont2) return false;
  return oFont1->Name == oFont2->Name && oFont1->Size == oFont2->Size &&
         oFont1->Bold == oFont2->Bold && oFont1->Weight == oFont2->Weight &&
         oFont1->Italic == oFont2->Italic && oFont1->Strikethrough == oFont2->Strikethrough &&
         oFont1->Underline == oFont2->Underline && oFont1->Charset == oFont2->Charset;
}

namespace detail {
EventLogCalls& EventLogHook() {
  // One function-local static built on first use; callers get a reference to it, so replacing a
  // member changes what every later WriteEventLog call invokes.
  static EventLogCalls calls{
      [](const char* server, const char* source) { return ::RegisterEventSourceA(server, source); },
      [](HANDLE log, WORD type, WORD category, DWORD eventId, PSID user, WORD stringCount,
         DWORD dataSize, const char** strings, void* data) {
        return ::ReportEventA(log, type, category, eventId, user, stringCount, dataSize, strings,
                              data);
      },
      [](HANDLE log) { return ::DeregisterEventSource(log); }};
  return calls;
}
}  // namespace detail

void WriteEventLog(const std::wstring& sSource, int32_t lEventId, const std::wstring& sMessage,
                   int16_t iType) {
  detail::EventLogCalls& calls = detail::EventLogHook();
  HANDLE log = calls.Register(nullptr, rt::ToAnsi(sSource).c_str());
  // Without a registered source nothing is reported or deregistered; the failure goes to the error
  // state.
  if (!log) {
    rt::RecordWin32Error(rt::FileOp::Access);
    return;
  }
  const std::string message = rt::ToAnsi(sMessage);
  const char* strings[] = {message.c_str()};
  if (!calls.Report(log, static_cast<WORD>(iType), 0, static_cast<DWORD>(lEventId), nullptr, 1, 0,
                    strings, nullptr))
    rt::RecordWin32Error(rt::FileOp::Access);
  // Runs whether or not the report succeeded, so the handle is released on both paths.
  calls.Deregister(log);
}

}  // namespace mdlCommonUtils
