// Test helper: makes one visible top-level window of the class named first
// for every further argument, captioned with it, and ends when the last of
// them is closed. With --hang it takes no messages for its first 30 s, as a
// program that does not answer.
//   TopWindows.exe <class name> [--hang] <caption> [<caption> ...]
#include <windows.h>

#include <string>

namespace {
int open = 0;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DESTROY && --open == 0) ::PostQuitMessage(0);
  return ::DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  WNDCLASSA wc{};
  wc.lpfnWndProc = &Proc;
  wc.hInstance = ::GetModuleHandleA(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = argv[1];
  if (!::RegisterClassA(&wc)) return 3;
  const bool hang = std::string(argv[2]) == "--hang";
  for (int i = hang ? 3 : 2; i < argc; ++i) {
    // The captions arrive in the ANSI code page, as the tests pass them.
    HWND hwnd = ::CreateWindowExA(0, argv[1], argv[i], WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40 * i, 30 * i, 320,
                                  160, nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd) ++open;
  }
  if (hang) ::Sleep(30000);
  MSG msg;
  while (open > 0 && ::GetMessageA(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return 0;
}
