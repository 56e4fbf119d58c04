// What the UI test programs share: running the thread's messages for a while,
// the size of one screen pixel in twips, and screenshots of windows.
#pragma once

#include <windows.h>

#include <cmath>
#include <fstream>
#include <string>

#include "forms/Form.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

namespace formstest {

// Runs the thread's messages (through the forms' keyboard handling) for ms
// milliseconds, or until done() holds.
template <class F>
void PumpUntil(DWORD ms, F done) {
  const DWORD start = ::GetTickCount();
  while (::GetTickCount() - start < ms && !done()) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (forms::PreTranslateMessage(msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
  }
}

inline void PumpFor(DWORD ms) {
  PumpUntil(ms, [] { return false; });
}

// A click of the mouse as the window gets it: posted to the window.
inline void Click(HWND hwnd) {
  ::PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  ::PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}
// A real click of the mouse at the middle of the window, through the
// platform's input queue (a disabled window gets none).
inline void MouseClick(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  INPUT in[3]{};
  for (INPUT& i : in) i.type = INPUT_MOUSE;
  in[0].mi.dx = x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
  in[0].mi.dy = y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
  in[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(3, in, sizeof(INPUT));
}

// One pixel of the screen in twips: figures in twips are met to the pixel.
inline int Tpp() { return static_cast<int>(std::lround(forms::TwipsPerPixelX())); }

// Writes what the screen shows of the window (frame included) as a BMP file
// in screenshots\ beside the test program.
inline void SaveScreenshot(HWND box, const std::string& name) {
  RECT r;
  ::GetWindowRect(box, &r);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP dib = ::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(mem, dib);
  ::BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  ::GdiFlush();
  const int stride = (w * 3 + 3) & ~3;
  BITMAPFILEHEADER fh{};
  fh.bfType = 0x4D42;
  fh.bfOffBits = sizeof fh + sizeof(BITMAPINFOHEADER);
  fh.bfSize = fh.bfOffBits + stride * h;
  std::string dir = rt::ToAnsi(tavtest::ExeDir()) + "screenshots";
  ::CreateDirectoryA(dir.c_str(), nullptr);
  std::ofstream out(dir + "\\" + name + ".bmp", std::ios::binary);
  out.write(reinterpret_cast<const char*>(&fh), sizeof fh);
  out.write(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
  out.write(static_cast<const char*>(bits), stride * h);
  ::SelectObject(mem, old);
  ::DeleteObject(dib);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

}  // namespace formstest
