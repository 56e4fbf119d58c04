/*
 * Keeps the program-wide pointer number in a function-local static, which SetScreenMousePointer
 * writes and GetScreenMousePointer and ScreenCursor read. PointerCursor maps a pointer number to a
 * system cursor, so setting the number shows its cursor at once.
 */
#include "rt/MousePointer.h"

namespace rt {

namespace {

int32_t& ScreenPointer() {
  static int32_t value = pointer::Default;
  return value;
}

}  // namespace

HCURSOR ScreenCursor() { return PointerCursor(ScreenPointer()); }

HCURSOR PointerCursor(int32_t value) {
  switch (value) {
    // No cursor here, so each window shows its own.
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
    // Every number not listed gives the arrow, Arrow and Custom among them.
    default: return ::LoadCursor(nullptr, IDC_ARROW);
  }
}

void SetScreenMousePointer(int32_t value) {
  ScreenPointer() = value;
  // ScreenCursor is null for Default, so the arrow is set instead, because SetCursor with null
  // would hide the cursor.
  HCURSOR cursor = ScreenCursor();
  ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
}

int32_t GetScreenMousePointer() { return ScreenPointer(); }

}  // namespace rt
