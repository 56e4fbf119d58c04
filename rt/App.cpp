#include "rt/App.h"

#include <utility>
#include <vector>

#include "rt/Error.h"
#include "rt/Text.h"

namespace rt {

namespace {

std::wstring ModuleFileName() {
  char buf[MAX_PATH * 4];
  DWORD n = ::GetModuleFileNameA(nullptr, buf, sizeof buf);
  return FromAnsi(std::string_view(buf, n));
}

MessageBoxAnswerer& Answerer() {
  static MessageBoxAnswerer answerer;
  return answerer;
}

int32_t& ScreenPointer() {
  static int32_t value = pointer::Default;
  return value;
}

}  // namespace

std::wstring AppPath() {
  std::wstring path = ModuleFileName();
  size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return {};
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, slash);
}

std::wstring AppExeName() {
  std::wstring path = ModuleFileName();
  path = path.substr(path.find_last_of(L'\\') + 1);
  size_t dot = path.find_last_of(L'.');
  return dot == std::wstring::npos ? path : path.substr(0, dot);
}

std::wstring AppTitle() { return L"TavBeforeInstall"; }

AppVersion GetAppVersion() {
  AppVersion v;
  std::string name = ToAnsi(ModuleFileName());
  DWORD handle = 0;
  DWORD size = ::GetFileVersionInfoSizeA(name.c_str(), &handle);
  if (size == 0) return v;
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!::GetFileVersionInfoA(name.c_str(), 0, size, block.data()) ||
      !::VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &len) || !info)
    return v;
  v.Major = HIWORD(info->dwFileVersionMS);
  v.Minor = LOWORD(info->dwFileVersionMS);
  v.Revision = LOWORD(info->dwFileVersionLS);
  return v;
}

int MsgBox(const std::wstring& text, UINT style, const std::wstring& caption) {
  MessageBoxRequest request{text, style, caption.empty() ? AppTitle() : caption,
                            ::GetActiveWindow()};
  if (Answerer()) return Answerer()(request);
  int answer = ::MessageBoxA(request.Owner, ToAnsi(request.Text).c_str(),
                             ToAnsi(request.Caption).c_str(), request.Style);
  CaptureLastDllError();
  return answer;
}

ScopedMessageBoxAnswerer::ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer)
    : ScopedHook(Answerer(), std::move(answerer)) {}

namespace {
MessageFilter messageFilter = nullptr;
}  // namespace

void SetMessageFilter(MessageFilter filter) { messageFilter = filter; }

void DispatchThreadMessage(MSG& msg) {
  if (messageFilter && messageFilter(msg)) return;
  ::TranslateMessage(&msg);
  ::DispatchMessageA(&msg);
}

bool DoEvents() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return true;
    }
    DispatchThreadMessage(msg);
  }
  return false;
}

DWORD WaitAnsweringMessages(HANDLE object, DWORD timeoutMs, bool runEvents) {
  const ULONGLONG start = ::GetTickCount64();
  const DWORD count = object ? 1 : 0;
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG spent = ::GetTickCount64() - start;
      left = spent >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - spent);
    }
    // With runEvents every message already waiting wakes the wait too, not
    // only one that came after the last look at the queue.
    const DWORD r = ::MsgWaitForMultipleObjectsEx(count, &object, left,
                                                  runEvents ? QS_ALLINPUT : QS_SENDMESSAGE,
                                                  runEvents ? MWMO_INPUTAVAILABLE : 0);
    if (r != WAIT_OBJECT_0 + count) return r;
    if (runEvents) {
      // After a WM_QUIT (posted again) only sent messages are answered:
      // the quit would otherwise wake the wait at once, again and again.
      if (DoEvents()) runEvents = false;
    } else {
      // Looking at the queue for sent messages only handles them, and
      // takes nothing off it.
      MSG msg;
      ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
}

HCURSOR ScreenCursor() { return PointerCursor(ScreenPointer()); }

HCURSOR PointerCursor(int32_t value) {
  switch (value) {
    case pointer::Default: return nullptr;
    case 2: return ::LoadCursor(nullptr, IDC_CROSS);
    case 3: return ::LoadCursor(nullptr, IDC_IBEAM);
    case 5: return ::LoadCursor(nullptr, IDC_SIZEALL);
    case 6: return ::LoadCursor(nullptr, IDC_SIZENESW);
    case 7: return ::LoadCursor(nullptr, IDC_SIZENS);
    case 8: return ::LoadCursor(nullptr, IDC_SIZENWSE);
    case 9: return ::LoadCursor(nullptr, IDC_SIZEWE);
    case 10: return ::LoadCursor(nullptr, IDC_UPARROW);
    case pointer::Hourglass: return ::LoadCursor(nullptr, IDC_WAIT);
    case 12: return ::LoadCursor(nullptr, IDC_NO);
    case 13: return ::LoadCursor(nullptr, IDC_APPSTARTING);
    case 14: return ::LoadCursor(nullptr, IDC_HELP);
    default: return ::LoadCursor(nullptr, IDC_ARROW);
  }
}

void SetScreenMousePointer(int32_t value) {
  ScreenPointer() = value;
  HCURSOR cursor = ScreenCursor();
  ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
}

int32_t GetScreenMousePointer() { return ScreenPointer(); }

std::wstring WindowText(HWND hwnd) {
  const int length = ::GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  buffer.resize(static_cast<size_t>(::GetWindowTextA(hwnd, buffer.data(), length + 1)));
  return FromAnsi(buffer);
}

}  // namespace rt
