// The program-wide mouse pointer and the cursors of the pointer numbers.
#pragma once

#include <windows.h>

#include <cstdint>

namespace rt {

// The program-wide mouse pointer: 0 default, 11 hourglass (others as the
// forms know them). Setting it changes the cursor at once.
namespace pointer {
inline constexpr int32_t Default = 0;
inline constexpr int32_t Arrow = 1;
inline constexpr int32_t Hourglass = 11;
inline constexpr int32_t Custom = 99;
}  // namespace pointer
void SetScreenMousePointer(int32_t value);
int32_t GetScreenMousePointer();
// The cursor that the screen-wide pointer stands for; nullptr for Default
// (each window then shows its own).
HCURSOR ScreenCursor();
// The system cursor of a pointer number; nullptr for Default, the arrow for
// Custom and unknown numbers (their icon is the caller's).
HCURSOR PointerCursor(int32_t value);

}  // namespace rt
