/*
 * Tests the graphics helpers of mdlGraphics by drawing into memory bitmaps or live forms and
 * reading the pixels back. MemoryCanvas gives a known white ground, and each test then checks
 * which pixels changed. The helpers covered are system icons, colour channels and hex text, system
 * colour translation, gradient fills, parsing of "~KEY~text" captions, icon key composition, and
 * the styling that ApplyFormImages gives buttons and picture boxes. The last tests open and close
 * forms many times to check that GDI objects are freed and that a caller's selected font is
 * restored.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "forms/Form.h"
#include "forms/Frame.h"
#include "rt/Handles.h"
#include "rt/Text.h"
#include "rt/WindowText.h"
#include "support/HandleCount.h"
#include "support/TestSupport.h"
#include "ui/mdlGraphics.h"

using namespace mdlGraphics;

namespace {

// A 32-bit memory bitmap filled with one colour, to draw on and read back.
class MemoryCanvas {
 public:
  // A negative height makes the DIB top-down, so row y of GetPixel is row y of the bitmap. The DC
  // is created against the screen, and the section is selected into it before the fill so that
  // FillRect paints the bitmap.
  MemoryCanvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc_ = ::CreateCompatibleDC(nullptr);
    bitmap_ = ::CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The previous object is kept so the destructor can select it back before the bitmap is
    // deleted.
    old_ = ::SelectObject(dc_, bitmap_);
    HBRUSH brush = ::CreateSolidBrush(fill);
    RECT all{0, 0, width, height};
    ::FillRect(dc_, &all, brush);
    ::DeleteObject(brush);
  }
  // The bitmap is deselected first, then deleted, then the DC, which is the reverse of
  // construction.
  ~MemoryCanvas() {
    ::SelectObject(dc_, old_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // How many pixels of the rectangle differ from colour.
  int CountOtherThan(COLORREF colour, RECT r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += ::GetPixel(dc_, x, y) != colour;
    return n;
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace

// The cases show that only bits 16 and 32 of the style choose the icon. 292 = 256 + 32 + 4 gives
// 32514, and 2 + 16 + 512 gives 32513. When bit 64 is set, or none of the three bits is set, the
// result is 32516: this covers 0, 64, 80 = 64 + 16 and 112.
TEST(SystemIcon, IdFollowsTheIconGroupOfTheStyle) {
  const struct {
    int32_t style, id;
  } cases[] = {
      {0, 32516},  {64, 32516},         {16, 32513},  {32, 32514}, {48, 32515},
      {292, 32514}, {4 + 48 + 256, 32515}, {2 + 16 + 512, 32513}, {80, 32516}, {112, 32516},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(GetSystemIconId(c.style), c.id);
  }
}

TEST(SystemIcon, DrawsInTheDefaultSizeOrTheSizeAsked) {
  // This is the platform's default icon width, used as the expected drawn size when no size is
  // asked for.
  const int big = ::GetSystemMetrics(SM_CXICON);
  {
    MemoryCanvas canvas(96, 96, kWhite);
    // A width of -1 asks for the default size. The call writes 0 back into both width and height,
    // even though height started at 5.
    int32_t width = -1, height = 5;
    ASSERT_TRUE(DrawSystemIconEx(canvas.dc(), 4, 4, 32513, width, height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    // More than a quarter of the icon square must be non-white. The two checks that follow prove
    // nothing was drawn right of or below that square.
    EXPECT_GT(canvas.CountOtherThan(kWhite, {4, 4, 4 + big, 4 + big}), big * big / 4);
    EXPECT_EQ(canvas.CountOtherThan(kWhite, {4 + big, 0, 96, 96}), 0);
    EXPECT_EQ(canvas.CountOtherThan(kWhite, {0, 4 + big, 96, 96}), 0);
  }
  {
    MemoryCanvas canvas(96, 96, kWhite);
    // An explicit 16 by 16 is kept as given, and the drawing stays inside that square.
    int32_t width = 16, height = 16;
    ASSERT_TRUE(DrawSystemIconEx(canvas.dc(), 0, 0, 32516, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_GT(canvas.CountOtherThan(kWhite, {0, 0, 16, 16}), 16 * 16 / 4);
    EXPECT_EQ(canvas.CountOtherThan(kWhite, {16, 0, 96, 96}), 0);
    EXPECT_EQ(canvas.CountOtherThan(kWhite, {0, 16, 96, 96}), 0);
  }
  {
    MemoryCanvas canvas(96, 96, kWhite);
    EXPECT_TRUE(DrawSystemIcon(canvas.dc(), 0, 0, 32514));
    EXPECT_GT(canvas.CountOtherThan(kWhite, {0, 0, big, big}), 0);
    // An id that is not a system icon makes the call fail, not draw something else.
    EXPECT_FALSE(DrawSystemIcon(canvas.dc(), 0, 0, 12345)) << "no such system icon";
  }
}

TEST(Colours, ChannelsHexAndVertices) {
  // The value is read as 0x00BBGGRR, so red is the lowest byte. For 0x7FFEDCBA the blue byte is
  // 0xFE, and the top byte 0x7F is ignored.
  EXPECT_EQ(GetRedByte(0x00332211), 0x11);
  EXPECT_EQ(GetGreenByte(0x00332211), 0x22);
  EXPECT_EQ(GetBlueByte(0x00332211), 0x33);
  EXPECT_EQ(GetBlueByte(0x7FFEDCBA), 0xFE);
  // The output is always eight upper-case hex digits with zero padding, and it keeps the top byte,
  // so -1 gives "FFFFFFFF".
  EXPECT_EQ(ColorToHex8(0x332211), L"00332211");
  EXPECT_EQ(ColorToHex8(0xABCDEF), L"00ABCDEF");
  EXPECT_EQ(ColorToHex8(-1), L"FFFFFFFF");
  EXPECT_EQ(ColorToHex8(static_cast<int32_t>(0x8000000F)), L"8000000F");
  // A byte goes into the high half of a 16-bit channel, which is the byte times 256. 0xFF gives
  // 0xFF00, and 0 stays 0.
  EXPECT_EQ(ByteToColor16(0xFF), 0xFF00);
  EXPECT_EQ(ByteToColor16(0x01), 0x0100);
  EXPECT_EQ(ByteToColor16(0), 0);

  // The fields are x = 7, y = 8, and Red, Green, Blue, Alpha = 1, 2, 3, 4. Only the three colour
  // fields may change.
  TRIVERTEX v{7, 8, 1, 2, 3, 4};
  ASSERT_TRUE(ColorToTriVertex(v, 0x00332211));
  EXPECT_EQ(v.Red, 0x1100);
  EXPECT_EQ(v.Green, 0x2200);
  EXPECT_EQ(v.Blue, 0x3300);
  EXPECT_EQ(v.x, 7);
  EXPECT_EQ(v.Alpha, 4) << "only the colour channels change";
  ASSERT_TRUE(ColorToTriVertex(v, 0xFFFFFF));
  EXPECT_EQ(v.Red, 0xFF00);
  // Not RGB values: the vertex stays as it was.
  for (int32_t bad : {0x1000000, -1, static_cast<int32_t>(0x80000005)}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ColorToTriVertex(v, bad));
    EXPECT_EQ(v.Red, 0xFF00);
  }
}

TEST(Colours, TranslatesRgbAndSystemColours) {
  // Plain RGB values pass through unchanged. A value with the high bit set plus a system colour
  // index becomes that system colour. -1 and other non-zero top bytes give -1.
  EXPECT_EQ(TranslateColor(0x123456), 0x123456);
  EXPECT_EQ(TranslateColor(static_cast<int32_t>(0x80000000 | COLOR_WINDOW)),
            static_cast<int32_t>(::GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(TranslateColor(-1), -1);
  EXPECT_EQ(TranslateColor(0x03000000), -1);
}

TEST(GradientFill, HorizontalAndVerticalFillsReadBackPixelByPixel) {
  // Black to pure red (and to blue) across 256 pixels: each pixel has the
  // channel value of its place, within the rounding of the platform.
  MemoryCanvas canvas(256, 280, kWhite);
  // Mode 0 runs left to right. The COLORREF 0x0000FF is pure red, so pixel x should have a red
  // value of about x, and green and blue should stay 0.
  ASSERT_TRUE(GradientFillRect(canvas.dc(), {0, 0, 256, 8}, 0, 0x000000, 0x0000FF));
  for (int x = 0; x < 256; ++x) {
    const COLORREF p = ::GetPixel(canvas.dc(), x, 3);
    SCOPED_TRACE(x);
    EXPECT_LE(std::abs(static_cast<int>(GetRValue(p)) - x), 1);
    EXPECT_EQ(GetGValue(p), 0);
    EXPECT_EQ(GetBValue(p), 0);
  }
  EXPECT_EQ(canvas.CountOtherThan(kWhite, {0, 8, 256, 280}), 0) << "nothing below the rectangle";

  // Mode 1 runs top to bottom from blue to black, so row 16 + y should have a blue value of about
  // 255 - y. Column 15 lies inside the rectangle from 10 to 20.
  ASSERT_TRUE(GradientFillRect(canvas.dc(), {10, 16, 20, 16 + 256}, 1, 0xFF0000, 0x000000));
  for (int y = 0; y < 256; ++y) {
    const COLORREF p = ::GetPixel(canvas.dc(), 15, 16 + y);
    SCOPED_TRACE(y);
    EXPECT_LE(std::abs(static_cast<int>(GetBValue(p)) - (255 - y)), 1);
    EXPECT_EQ(GetRValue(p), 0);
  }
  // Columns 9 and 20 are just outside, which shows the rectangle's right edge is exclusive.
  EXPECT_EQ(::GetPixel(canvas.dc(), 9, 100), kWhite);
  EXPECT_EQ(::GetPixel(canvas.dc(), 20, 100), kWhite);

  // System colours are translated first.
  const int32_t window = static_cast<int32_t>(0x80000000 | COLOR_WINDOW);
  // Both ends are the same system colour, so every pixel should equal its translated RGB value.
  ASSERT_TRUE(GradientFillRect(canvas.dc(), {30, 20, 40, 30}, 0, window, window));
  EXPECT_EQ(::GetPixel(canvas.dc(), 35, 25), ::GetSysColor(COLOR_WINDOW));
}

TEST(GradientFill, AColourWithoutRgbOrAnUnknownModeDrawsNothing) {
  MemoryCanvas canvas(32, 32, kWhite);
  // The first two calls fail because one colour does not translate to RGB. The third fails on mode
  // 2, even with valid colours. None of them may touch the canvas.
  EXPECT_FALSE(GradientFillRect(canvas.dc(), {0, 0, 32, 32}, 0, 0x03000000, 0));
  EXPECT_FALSE(GradientFillRect(canvas.dc(), {0, 0, 32, 32}, 1, 0, -1));
  EXPECT_FALSE(GradientFillRect(canvas.dc(), {0, 0, 32, 32}, 2, 0, 0)) << "triangle mode";
  EXPECT_EQ(canvas.CountOtherThan(kWhite, {0, 0, 32, 32}), 0);
}

// The text must start with "~", and the key runs to the last "~". So "~A~B~c" gives the key "A~B"
// and the rest "c". The key is upper-cased, including Cyrillic letters. When the text has no such
// key, the key is empty and rest is left untouched. An empty key between the tildes still sets
// rest.
TEST(ImageKey, ParsesKeyAndRest) {
  const struct {
    const wchar_t* text;
    const wchar_t* key;
    const wchar_t* rest;  // nullptr: left as it was
  } cases[] = {
      {L"~COPY~Копировать", L"COPY", L"Копировать"},
      {L"~copy~x", L"COPY", L"x"},
      {L"~папка~Открыть", L"ПАПКА", L"Открыть"},
      {L"~A~B~c", L"A~B", L"c"},
      {L"~DB~", L"DB", L""},
      {L"~~rest", L"", L"rest"},
      {L"COPY", L"", nullptr},
      {L"~COPY", L"", nullptr},
      {L"x~COPY~y", L"", nullptr},
      {L"~", L"", nullptr},
      {L"", L"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    std::wstring rest = L"(as it was)";
    // rest is preset to a marker so the test can tell that the function did not write it.
    EXPECT_EQ(ParseImageKey(c.text, rest), c.key);
    EXPECT_EQ(rest, c.rest ? c.rest : L"(as it was)");
  }
}

TEST(DocumentIconKeys, ComposeFromTheFlags) {
  // The cases show the third flag adds "_V2". The second flag chooses "DT" over "GTD". A false
  // first flag adds a trailing "D".
  EXPECT_EQ(GetDeclarationIconKey(false, false, true), L"GTDD_V2");
  EXPECT_EQ(GetDeclarationIconKey(true, true, false), L"DT");
  EXPECT_EQ(GetDeclarationIconKey(false, true, false), L"DTD");
  EXPECT_EQ(GetDeclarationIconKey(true, false, true), L"GTD_V2");
  EXPECT_EQ(GetTransitIconKey(true), L"TD");
  EXPECT_EQ(GetTransitIconKey(false), L"TDD");
  EXPECT_EQ(GetCorrectionIconKey(false), L"KDTD");
  EXPECT_EQ(GetCorrectionIconKey(true), L"KDT");
  EXPECT_EQ(ICON_KEY_PI_CONSIGNMENT_DETAILS, L"PI_ConsignmentDetails");
  EXPECT_EQ(ICON_KEY_CARGO_LIST, L"CargoList");
  EXPECT_EQ(ICON_KEY_PI_CARGO_LIST, L"PI_CargoList");
  EXPECT_EQ(GetPreliminaryIconKey(true), L"PI");
  EXPECT_EQ(GetPreliminaryIconKey(false), L"PID");
}

namespace {

// A form whose load step styles its controls, as the product's forms do.
class StyledForm : public forms::Form, public FormWithIconId {
 public:
  // Each button with style 1 is graphical, and its caption carries a "~KEY~" prefix, so
  // ApplyFormImages can give it a list picture. cmdStandard has the same caption but the default
  // style, and must be left alone. The picture boxes take their key from the tag.
  StyledForm() : Form("StyledForm", {0, 0, 6000, 4000}) {
    SetShowInTaskbar(false);
    cmdGraphical.SetStyle(1);
    cmdGraphical.SetCaption(L"~COPY~Копировать");
    cmdPlainText.SetStyle(1);
    cmdPlainText.SetCaption(L"Просто текст");
    cmdStandard.SetCaption(L"~COPY~Копировать");
    cmdUnknownKey.SetStyle(1);
    cmdUnknownKey.SetCaption(L"~NO_SUCH_KEY~Текст");
    cmdWithPicture.SetStyle(1);
    cmdWithPicture.SetCaption(L"~CUT~Вырезать");
    pctTagged.SetTag(L"~CALENDAR~");
    // This colour must differ from white, so the test can see that the calendar's white ground was
    // replaced by it.
    pctTagged.SetBackColor(kBack);
    pctTagged.SetBorderStyle(0);
    pctPlain.SetBackColor(kBack);
    pctPlain.SetBorderStyle(0);
    pctWithPicture.SetTag(L"~DB~");
  }
  std::wstring IconId() const override { return L"Help"; }
  static constexpr COLORREF kBack = RGB(200, 220, 240);
  // A 4 by 4 bitmap owned by the form. It is set on two controls before ApplyFormImages runs, to
  // show that an existing picture is kept.
  const rt::unique_hbitmap ownPicture{::CreateBitmap(4, 4, 1, 32, nullptr)};

  forms::Button cmdGraphical{*this, "cmdGraphical", {120, 120, 1800, 450}};
  forms::Button cmdPlainText{*this, "cmdPlainText", {120, 690, 1800, 450}};
  forms::Button cmdStandard{*this, "cmdStandard", {120, 1260, 1800, 450}};
  forms::Button cmdUnknownKey{*this, "cmdUnknownKey", {120, 1830, 1800, 450}};
  forms::Button cmdWithPicture{*this, "cmdWithPicture", {120, 2400, 1800, 450}};
  forms::PictureBox pctTagged{*this, "pctTagged", {2400, 120, 600, 600}};
  forms::PictureBox pctPlain{*this, "pctPlain", {2400, 900, 1500, 600}};
  forms::PictureBox pctWithPicture{*this, "pctWithPicture", {2400, 1680, 600, 600}};

 protected:
  // The pictures are set before ApplyFormImages on purpose, so that it finds these controls
  // already holding a picture.
  void Form_Load() override {
    cmdWithPicture.SetPicture(ownPicture.get());
    pctWithPicture.SetPicture(ownPicture.get());
    ApplyFormImages(*this);
  }
};

using rt::WindowText;

}  // namespace

TEST(FormImages, GraphicalButtonsPictureBoxesAndTheFormIcon) {
  StyledForm form;
  form.Show();
  ASSERT_TRUE(form.IsLoaded());

  // A known key gives both a picture and the caption without its "~COPY~" prefix, in the control
  // and in the window text.
  EXPECT_NE(form.cmdGraphical.Picture(), nullptr);
  EXPECT_EQ(form.cmdGraphical.Caption(), L"Копировать");
  EXPECT_EQ(WindowText(form.cmdGraphical.hWnd()), L"Копировать");

  EXPECT_EQ(form.cmdPlainText.Picture(), nullptr);
  EXPECT_EQ(form.cmdPlainText.Caption(), L"Просто текст");
  EXPECT_EQ(form.cmdStandard.Picture(), nullptr) << "a standard button is never changed";
  EXPECT_EQ(form.cmdStandard.Caption(), L"~COPY~Копировать");
  EXPECT_EQ(form.cmdUnknownKey.Picture(), nullptr);
  // An unknown key still loses its prefix from the caption, but no picture is set.
  EXPECT_EQ(form.cmdUnknownKey.Caption(), L"Текст");
  EXPECT_EQ(form.cmdWithPicture.Picture(), form.ownPicture.get()) << "a button with a picture keeps it";
  // A button that already has a picture keeps its whole caption, prefix and all.
  EXPECT_EQ(form.cmdWithPicture.Caption(), L"~CUT~Вырезать");

  // The calendar's white ground took the picture box's colour; the picture
  // itself is there.
  ASSERT_NE(form.pctTagged.Picture(), nullptr);
  HDC dc = form.pctTagged.hDC();
  ASSERT_NE(dc, nullptr);
  int picture = 0, white = 0;
  // In the top-left 16 by 16 area, more than 100 pixels differ from the back colour and none are
  // white. Pixel (30, 30) lies outside the picture and must keep the back colour.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const COLORREF p = ::GetPixel(dc, x, y);
      picture += p != StyledForm::kBack;
      white += p == kWhite;
    }
  EXPECT_GT(picture, 100);
  EXPECT_EQ(white, 0);
  EXPECT_EQ(::GetPixel(dc, 30, 30), StyledForm::kBack);
  EXPECT_EQ(form.pctPlain.Picture(), nullptr) << "no tag, no picture";
  EXPECT_EQ(form.pctWithPicture.Picture(), form.ownPicture.get()) << "a picture box with a picture keeps it";

  // IconId returns "Help", and a small icon must be set from it.
  EXPECT_NE(::SendMessageA(form.hWnd(), WM_GETICON, ICON_SMALL, 0), 0) << "the icon Help";

  // The program's own first icon (this test program carries the list icons).
  ::SendMessageA(form.hWnd(), WM_SETICON, ICON_SMALL, 0);
  SetFormIconFromExe(form);
  EXPECT_NE(::SendMessageA(form.hWnd(), WM_GETICON, ICON_SMALL, 0), 0);
  form.Unload();
}

TEST(FormImages, ListImageAndGradientDrawnIntoPictureBoxes) {
  StyledForm form;
  form.Show();
  forms::PictureBox& pct = form.pctPlain;
  // AutoRedraw keeps the drawing, so hDC can be read back after the calls return.
  pct.SetAutoRedraw(true);

  // The key is given in lower case. More than 60 of the first 256 pixels change, while the corner
  // and a point outside the image keep the back colour.
  DrawListImage(pct, L"db");
  HDC dc = pct.hDC();
  int drawn = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) drawn += ::GetPixel(dc, x, y) != StyledForm::kBack;
  EXPECT_GT(drawn, 60);
  EXPECT_EQ(::GetPixel(dc, 0, 0), StyledForm::kBack) << "drawn transparently";
  EXPECT_EQ(::GetPixel(dc, 40, 20), StyledForm::kBack);

  // Red to blue over the whole box, left to right.
  ASSERT_TRUE(GradientFillControl(pct, 0, 0x0000FF, 0xFF0000));
  // The control's width is converted to pixels, and 1 is subtracted to get the last column.
  const int right = forms::PixelsX(pct.Width()) - 1;
  const COLORREF first = ::GetPixel(dc, 0, 10), last = ::GetPixel(dc, right, 10);
  EXPECT_GE(GetRValue(first), 250);
  EXPECT_LE(GetBValue(first), 5);
  EXPECT_LE(GetRValue(last), 5);
  EXPECT_GE(GetBValue(last), 245);

  // Then one colour of it taken by the back colour; -1 changes nothing.
  const COLORREF mid = ::GetPixel(dc, right / 2, 10);
  // -1 is a no-op. A real colour is replaced only where it matches, so the middle pixel changes
  // while the red end at column 0 stays as it was.
  ReplaceColorWithBackColor(pct, -1);
  EXPECT_EQ(::GetPixel(dc, right / 2, 10), mid);
  ReplaceColorWithBackColor(pct, static_cast<int32_t>(mid));
  EXPECT_EQ(::GetPixel(dc, right / 2, 10), StyledForm::kBack);
  EXPECT_EQ(::GetPixel(dc, 0, 10), first);
  // The scale mode that the call changes while it works must read 1 afterwards.
  EXPECT_EQ(pct.ScaleMode(), 1) << "the scale is set back";
  form.Unload();
}

namespace {

// Every kind of image a form keeps: a captioned frame, a picture box that
// keeps its drawing (and remakes it when resized), a picture box painted
// from a picture, list pictures on buttons, a tool tip.
class ImagesForm : public forms::Form {
 public:
  // These are one instance of each kind of image the form keeps, used below to count GDI objects
  // and test painting.
  ImagesForm() : Form("ImagesForm", {0, 0, 6000, 4000}) {
    SetShowInTaskbar(false);
    fraBox.SetCaption(L"Рамка");
    cmdGraphical.SetStyle(1);
    cmdGraphical.SetCaption(L"~COPY~Копировать");
    cmdGraphical.SetToolTipText(L"Подсказка");
    pctKept.SetAutoRedraw(true);
  }
  forms::Frame fraBox{*this, "fraBox", {120, 120, 2000, 1500}};
  forms::Button cmdGraphical{*this, "cmdGraphical", {120, 1800, 1800, 450}};
  forms::PictureBox pctKept{*this, "pctKept", {2400, 120, 1500, 600}};
  forms::PictureBox pctShown{*this, "pctShown", {2400, 900, 600, 600}};

 protected:
  void Form_Load() override { ApplyFormImages(*this); }
};

}  // namespace

TEST(FormImages, NoGdiObjectOutlivesTheFormsAndListsThatMadeIt) {
  const rt::unique_hbitmap picture(::CreateBitmap(4, 4, 1, 32, nullptr));
  // Each cycle builds and frees every kind of image, including a kept image remade by the resize.
  // It also empties the image list container, so the lists are built again on the next use.
  auto cycle = [&] {
    {
      ImagesForm form;
      form.Show();
      DrawListImage(form.pctKept, L"db");
      form.pctKept.Move(2400, 120, 1800, 900);  // a new kept image, the drawing copied over
      form.pctShown.SetPicture(picture.get());
      ::RedrawWindow(form.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      EXPECT_NE(form.cmdGraphical.Picture(), nullptr);
      form.Unload();
    }
    UnloadImageListContainer();  // its lists and pictures are made again on next use
  };
  // The first cycle makes the objects that live for the whole process. The count is taken only
  // after it, so ten more cycles must leave the count exactly the same.
  cycle();  // what is made once for the process: brushes, fonts, list pictures
  const size_t before = tavtest::OwnGdiObjectCount();
  ASSERT_GT(before, 0u);
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(tavtest::OwnGdiObjectCount(), before);
}

TEST(FormImages, AFramePaintedIntoACallersDcLeavesItsFontThere) {
  ImagesForm form;
  form.Show();
  const rt::unique_hdc dc(::CreateCompatibleDC(nullptr));
  const rt::unique_hbitmap canvas(::CreateCompatibleBitmap(dc.get(), 200, 100));
  const rt::unique_selection drawn = rt::SelectInto(dc.get(), canvas.get());
  // The font starts as the DC's default one, not the form's font. The test checks that the frame
  // puts it back after painting its caption.
  const HGDIOBJ font = ::GetCurrentObject(dc.get(), OBJ_FONT);
  ASSERT_NE(font, form.Font());
  ::SendMessageA(form.fraBox.hWnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_FONT), font);
  form.Unload();
}

TEST(FormImages, APictureBoxWithoutAKeptImagePaintsItsPicture) {
  // In memory each DWORD is blue, green, red, then an unused byte, so 0xFF0000 is red in every
  // pixel of the 4 by 4 bitmap.
  const DWORD red[16] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000,
                         0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
  const rt::unique_hbitmap picture(::CreateBitmap(4, 4, 1, 32, red));
  ImagesForm form;
  form.Show();
  form.pctShown.SetPicture(picture.get());
  ::RedrawWindow(form.pctShown.hWnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const rt::window_dc dc(form.pctShown.hWnd());
  // Pixel (1, 1) lies inside the 4 by 4 picture, so it must be red. Pixel (10, 10) lies outside it
  // and must not be red, which shows the picture is painted at its own size and not stretched.
  EXPECT_EQ(::GetPixel(dc.get(), 1, 1), RGB(255, 0, 0));
  EXPECT_NE(::GetPixel(dc.get(), 10, 10), RGB(255, 0, 0)) << "only the picture";
  form.Unload();
}
