/*
 * Draws a group frame that holds child controls in a window class of its own, painted whole in
 * WM_PAINT: the ground filled, an etched border, and the caption set into the border's top edge. A
 * new caption, set through the property or by WM_SETTEXT, invalidates the window so the next paint
 * shows it. Messages it does not handle are offered to the contained controls through Reflect
 * before default processing.
 */
#include "forms/Frame.h"

#include <algorithm>
#include <string>

#include "forms/Form.h"
#include "rt/Handles.h"
#include "rt/Text.h"

namespace forms {

Frame::~Frame() { DestroyHandle(); }

bool Frame::CreateControlWindow(HWND parent, RECT px, UINT_PTR id) {
  return CreateOwnWindow("TavForms.Frame", false, 0, WS_EX_CONTROLPARENT,
                         CommonStyle() | WS_CLIPCHILDREN, Caption(), px, parent, id);
}

void Frame::OnCaptionChanged() {
  if (hWnd()) ::InvalidateRect(hWnd(), nullptr, TRUE);
}

void Frame::Paint(HDC dc) {
  RECT r{};
  ::GetClientRect(hWnd(), &r);
  HBRUSH ground = BrushOf(BackColor());
  ::FillRect(dc, &r, ground);
  const std::string text = rt::ToAnsi(Caption());
  const rt::unique_selection font = rt::SelectInto(dc, ParentForm().Font());
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc, &tm);
  RECT border = r;
  // The border runs through the middle of the caption's line.
  if (!text.empty()) border.top = std::min<LONG>(tm.tmHeight / 2, std::max<LONG>(r.bottom - 2, 0));
  ::DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  if (!text.empty()) {
    // "&&" shows one "&", as on the option buttons and check boxes inside.
    const int inset = std::max<int>(tm.tmAveCharWidth, 6);
    RECT textRect{inset, 0, std::max<LONG>(inset, r.right - inset), tm.tmHeight};
    RECT measured = textRect;
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &measured,
                DT_CALCRECT | DT_SINGLELINE);
    // The caption's box shrinks to the measured text plus 2, and the ground is filled 2 pixels
    // further left, so the border is broken only around the text.
    textRect.right = std::min(textRect.right, measured.right + 2);
    textRect.left -= 2;
    ::FillRect(dc, &textRect, ground);
    textRect.left += 2;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Enabled() ? ResolveColor(TextColorFor(BackColor())) : ::GetSysColor(COLOR_GRAYTEXT));
    ::DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_END_ELLIPSIS);
  }
}

LRESULT Frame::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (const rt::unique_painting painting = rt::BeginPainting(hWnd(), ps)) Paint(ps.hdc);
      return 0;
    }
    // Draws into the device context the message supplies rather than the window's own.
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    // Default processing stores the new text; the repaint that follows shows it.
    case WM_SETTEXT: {
      LRESULT result = DefaultProc(msg, wParam, lParam);
      ::InvalidateRect(hWnd(), nullptr, TRUE);
      return result;
    }
    default: {
      // The controls inside report to their container: hand them on.
      LRESULT result = 0;
      if (Control::Reflect(msg, wParam, lParam, result)) return result;
      return DefaultProc(msg, wParam, lParam);
    }
  }
}

}  // namespace forms
