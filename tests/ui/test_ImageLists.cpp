/*
 * Checks the image-list container form, which holds the menu bitmaps, the icons and a hand cursor.
 * One helper compares each list against its key array: count, icon size, key order, lookup by
 * upper-cased key, and whether each picture actually draws. Other tests check the cursor's hotspot
 * and that the form loads hidden on first use, unloads on request and reloads without doubling its
 * lists. A child process checks that a program whose first form is this one exits with code 0.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "rt/Handles.h"
#include "rt/Text.h"
#include "support/TestSupport.h"
#include "ui/ImageListContainerForm.h"
#include "ui/mdlGraphics.h"

namespace {

// How many pixels of image index show: drawn over white they are not white,
// or they look the same over white and over black (opaque).
int ShownPixels(HIMAGELIST list, int index) {
  int shown = 0;
  const rt::unique_hdc canvasDc(::CreateCompatibleDC(nullptr));
  const HDC dc = canvasDc.get();
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 16;
  // A negative height makes the bitmap top-down, so rows 0 to 15 are the white half and rows 16 to
  // 31 the black half.
  bi.bmiHeader.biHeight = -32;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const rt::unique_hbitmap canvas(::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  const rt::unique_selection drawn = rt::SelectInto(dc, canvas.get());
  RECT top{0, 0, 16, 16}, bottom{0, 16, 16, 32};
  ::FillRect(dc, &top, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  ::FillRect(dc, &bottom, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  ::ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
  ::ImageList_Draw(list, index, dc, 0, 16, ILD_TRANSPARENT);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const COLORREF overWhite = ::GetPixel(dc, x, y), overBlack = ::GetPixel(dc, x, y + 16);
      // The boolean adds 0 or 1. A fully transparent pixel reads white over white and black over
      // black, so it is not counted. An opaque white pixel reads the same over both grounds, so it
      // is counted.
      shown += overWhite != RGB(255, 255, 255) || overWhite == overBlack;
    }
  return shown;
}

template <size_t N>
void ExpectEveryKeyWithAPicture(forms::ImageList& list, const std::array<std::wstring_view, N>& keys) {
  // An ASSERT failure here returns only from this helper, and the caller goes on to the next list.
  ASSERT_EQ(list.Count(), static_cast<int>(N));
  int cx = 0, cy = 0;
  ASSERT_TRUE(::ImageList_GetIconSize(list.Handle(), &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  EXPECT_EQ(::ImageList_GetImageCount(list.Handle()), static_cast<int>(N));
  for (size_t i = 0; i < N; ++i) {
    const std::wstring key(keys[i]);
    SCOPED_TRACE(tavtest::Utf8(key));
    EXPECT_EQ(list.Key(static_cast<int>(i)), key) << "in list order";
    // The lookup uses the upper-cased key, so it passes only if IndexOf ignores case.
    EXPECT_EQ(list.IndexOf(rt::UCase(key)), static_cast<int>(i)) << "found whatever the case";
    const int shown = ShownPixels(list.Handle(), static_cast<int>(i));
    if (key == L"EMPTY")
      EXPECT_EQ(shown, 0) << "the empty picture";
    else
      EXPECT_GE(shown, 40) << "a picture, not a blank";
  }
}

}  // namespace

TEST(ImageListContainer, HoldsEveryKeyWithAPictureOfTheListSize) {
  ImageListContainerForm& container = ImageListContainerForm::Instance();
  ExpectEveryKeyWithAPicture(container.ImageListMenuBitmaps(), ImageListContainerForm::MenuBitmapKeys);
  ExpectEveryKeyWithAPicture(container.ImageListIcons(), ImageListContainerForm::IconKeys);
}

TEST(ImageListContainer, CarriesTheHandCursor) {
  ImageListContainerForm& container = ImageListContainerForm::Instance();
  HCURSOR hand = container.HandCursor();
  ASSERT_NE(hand, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(::GetIconInfo(hand, &info));
  EXPECT_FALSE(info.fIcon) << "a cursor";
  EXPECT_EQ(info.xHotspot, 5u) << "the tip of the index finger";
  EXPECT_EQ(info.yHotspot, 0u);
  // GetIconInfo hands back bitmaps that the caller owns, so both are deleted to avoid leaking GDI
  // objects.
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  EXPECT_EQ(container.lblMouseIconStorage_Hand.Caption(), L"Хранилище для MouseIcon = Hand");
  EXPECT_FALSE(container.lblMouseIconStorage_Hand.Visible());
}

TEST(ImageListContainer, HiddenLoadedOnFirstUseAndUnloadedOnRequest) {
  ImageListContainerForm& container = ImageListContainerForm::Instance();
  mdlGraphics::UnloadImageListContainer();
  EXPECT_FALSE(container.IsLoaded());
  // A second unload while nothing is loaded must be harmless.
  mdlGraphics::UnloadImageListContainer();  // not loaded: nothing to do

  // Reading a list loads the form implicitly, which the next check confirms.
  EXPECT_EQ(container.ImageListIcons().Count(), 64);
  EXPECT_TRUE(container.IsLoaded());
  ASSERT_NE(container.hWnd(), nullptr);
  EXPECT_FALSE(::IsWindowVisible(container.hWnd()));
  EXPECT_EQ(container.Caption(), L"Form1");

  mdlGraphics::UnloadImageListContainer();
  EXPECT_FALSE(container.IsLoaded());
  EXPECT_EQ(container.hWnd(), nullptr);
  // Reading the other list reloads the form. A count of 64 rather than 128 shows the reload
  // rebuilt the lists instead of adding to them.
  EXPECT_EQ(container.ImageListMenuBitmaps().Count(), 64) << "loaded again, not doubled";
}

// A process whose first loaded form is the image-list form ends cleanly: the
// list of loaded forms is made before any form and outlives the static form.
TEST(ImageListContainer, AsTheFirstFormOfAProcessItEndsWithItCleanly) {
  const std::string helper = rt::ToAnsi(tavtest::ExeDir()) + "imagelist_first_form.exe";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // The path is quoted so that spaces in the directory do not split the command line.
  std::string command = "\"" + helper + "\"";
  ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      << helper;
  // A helper that hangs fails the test after 60 seconds instead of blocking the run.
  ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
  // The code starts nonzero, so a failed GetExitCodeProcess still fails the check.
  DWORD code = 1;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  EXPECT_EQ(code, 0u);
}
