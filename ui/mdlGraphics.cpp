/*
 * Gives controls and forms their pictures and icons from the image-list form, draws system icons
 * and gradients, and converts colours. Keys come from "~KEY~rest" text in a button's caption or a
 * picture box's tag (ParseImageKey). They are upper-cased and index caches of extracted bitmaps
 * and icons that last for the whole process, so each key yields the same handle every time and
 * controls never own it. ApplyFormImages walks a form's controls, styling buttons and picture
 * boxes, then sets the form's icon when the form gives an icon id. The colour helpers translate
 * OLE colours with OleTranslateColor and split an RGB value into bytes, with red in the low byte.
 */
#include "ui/mdlGraphics.h"

#include <olectl.h>

#include <map>
#include <utility>

#include "forms/Form.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "rt/App.h"
#include "rt/Handles.h"
#include "rt/Text.h"
#include "ui/ImageListContainerForm.h"

namespace mdlGraphics {

namespace {

// The ground colour that picture boxes of a form have replaced by their back colour.
constexpr int32_t kWhite = 0xFFFFFF;

// Pictures and icons handed to controls and windows, which do not own them:
// made once per key (and ground) and kept for the life of the process.
HBITMAP ListBitmap(const std::wstring& sKey, COLORREF ground) {
  // The cache is keyed by the upper-cased key and the ground colour, so one key can have bitmaps
  // on different grounds. operator[] makes an empty slot first; a failed extraction leaves it
  // empty, and the next call tries again.
  static std::map<std::pair<std::wstring, COLORREF>, rt::unique_hbitmap> made;
  const std::wstring key = rt::UCase(sKey);
  auto& slot = made[{key, ground}];
  if (!slot) slot.reset(ImageListContainerForm::Instance().ImageListMenuBitmaps().ExtractBitmap(key, ground));
  return slot.get();
}

HICON ListIcon(const std::wstring& sKey) {
  static std::map<std::wstring, rt::unique_hicon> made;
  const std::wstring key = rt::UCase(sKey);
  auto& slot = made[key];
  // Icons are cached by key alone, with the same retry on failure.
  if (!slot) slot.reset(ImageListContainerForm::Instance().ImageListIcons().ExtractIcon(key));
  return slot.get();
}

}  // namespace

// ---- System icons -----------------------------------------------------------

int32_t GetSystemIconId(int32_t iStyle) {
  // The style bits under mask 112 choose the id; any other value, 0 included, gives 32516.
  switch (iStyle & 112) {
    case 48: return 32515;
    case 16: return 32513;
    case 32: return 32514;
    default: return 32516;
  }
}

bool DrawSystemIcon(HDC hDC, int32_t x, int32_t y, int32_t lIconId) {
  // -1 asks DrawSystemIconEx for the icon's default size.
  int32_t width = -1, height = -1;
  return DrawSystemIconEx(hDC, x, y, lIconId, width, height);
}

bool DrawSystemIconEx(HDC hDC, int32_t x, int32_t y, int32_t lIconId, int32_t& lWidth,
                      int32_t& lHeight) {
  // The system's own icon is shared: it is never destroyed.
  HICON icon = ::LoadIconA(nullptr, MAKEINTRESOURCEA(lIconId));
  if (!icon) return false;
  UINT flags = DI_NORMAL;
  // A negative width or height draws the icon at its default size and passes back 0 for both, not
  // the size drawn.
  if (lWidth < 0 || lHeight < 0) {
    lWidth = 0;
    lHeight = 0;
    flags |= DI_DEFAULTSIZE;
  }
  return ::DrawIconEx(hDC, x, y, icon, lWidth, lHeight, 0, nullptr, flags) != FALSE;
}

// ---- Image lists and forms --------------------------------------------------

void ApplyFormImages(forms::Form& frm) {
  for (forms::Control* control : frm.Controls()) {
    if (auto* cmd = dynamic_cast<forms::Button*>(control))
      StyleCommandButton(*cmd);
    else if (auto* pct = dynamic_cast<forms::PictureBox*>(control))
      StylePictureBox(*pct, kWhite);
  }
  if (auto* named = dynamic_cast<const FormWithIconId*>(&frm)) {
    const std::wstring id = named->IconId();
    if (!id.empty()) SetFormIcon(frm, id);
  }
}

void StyleCommandButton(forms::Button& cmd) {
  // Only buttons of style 1 that have no picture yet are styled, so a second call does not redo a
  // button.
  if (cmd.Style() != 1 || cmd.Picture()) return;
  std::wstring rest;
  // E.g. the caption "~SAVE~Save" gives the picture key "SAVE" and the caption "Save".
  const std::wstring key = ParseImageKey(cmd.Caption(), rest);
  if (key.empty()) return;
  SetButtonPicture(cmd, key);
  cmd.SetCaption(rest);
}

void StylePictureBox(forms::PictureBox& pct, int32_t lColor) {
  if (pct.Picture()) return;
  std::wstring rest;
  const std::wstring key = ParseImageKey(pct.Tag(), rest);
  if (!key.empty()) SetPictureFromList(pct, key, lColor);
}

void SetPictureFromList(forms::PictureBox& pct, const std::wstring& sKey, int32_t lColor) {
  if (sKey.empty()) return;
  // The bitmap is always extracted on a white ground, whatever lColor is; the replacement then
  // turns pixels of lColor into the box's back colour, which with kWhite hides the ground.
  pct.SetPicture(ListBitmap(sKey, RGB(255, 255, 255)));
  ReplaceColorWithBackColor(pct, lColor);
}

void SetButtonPicture(forms::Button& cmd, const std::wstring& sKey) {
  // The button-face ground makes the bitmap's background match the button.
  cmd.SetPicture(ListBitmap(sKey, ::GetSysColor(COLOR_BTNFACE)));
}

void DrawListImage(forms::PictureBox& pct, const std::wstring& sKey) {
  // The box is cleared first so nothing of an earlier image remains; Refresh then shows the new
  // drawing.
  pct.Cls();
  if (HDC dc = pct.hDC()) ImageListContainerForm::Instance().ImageListMenuBitmaps().Draw(sKey, dc, 0, 0);
  pct.Refresh();
}

void SetFormIcon(forms::Form& frm, const std::wstring& sKey) {
  // The cached icon serves as both the small and the big icon.
  HICON icon = ListIcon(sKey);
  if (!icon || !frm.hWnd()) return;
  ::SendMessageA(frm.hWnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  ::SendMessageA(frm.hWnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
}

std::wstring ParseImageKey(const std::wstring& sText, std::wstring& sRest) {
  // "~*~*": a "~" first and another one after it.
  if (sText.size() < 2 || sText[0] != L'~') return {};
  // The last "~" ends the key, so "~A~B~c" gives the key "A~B" and the rest "c"; "~~x" gives an
  // empty key but still sets sRest to "x".
  const size_t last = sText.rfind(L'~');
  if (last == 0) return {};
  sRest = sText.substr(last + 1);
  return rt::UCase(sText.substr(1, last - 1));
}

void SetFormIconFromExe(forms::Form& frm) {
  // The icon is extracted once per process; a failure leaves it empty and the next call tries
  // again. Only the small icon is set.
  static rt::unique_hicon exeIcon;
  if (!exeIcon) {
    const std::string path = rt::ToAnsi(mdlDirAndFileUtilities::AddBackslash(rt::AppPath()) +
                                        rt::AppExeName() + L".exe");
    HICON icon = ::ExtractIconA(::GetModuleHandleA(nullptr), path.c_str(), 0);
    // 1: the file is no program; nullptr: it has no icon.
    if (reinterpret_cast<UINT_PTR>(icon) > 1) exeIcon.reset(icon);
  }
  if (exeIcon && frm.hWnd())
    ::SendMessageA(frm.hWnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(exeIcon.get()));
}

void UnloadImageListContainer() {
  ImageListContainerForm& form = ImageListContainerForm::Instance();
  // The form is unloaded only when it is loaded; bitmaps and icons already cached stay in their
  // maps.
  if (form.IsLoaded()) form.Unload();
}

// ---- Icon keys of the customs documents ------------------------------------

std::wstring GetDeclarationIconKey(bool bPlain, bool bKind, bool bSecondVersion) {
  // E.g. not plain, of the kind, second version: "DT" + "D" + "_V2" gives "DTD_V2".
  std::wstring key = bKind ? L"DT" : L"GTD";
  if (!bPlain) key += L"D";
  if (bSecondVersion) key += L"_V2";
  return key;
}

std::wstring GetTransitIconKey(bool bPlain) { return bPlain ? L"TD" : L"TDD"; }
std::wstring GetCorrectionIconKey(bool bPlain) { return bPlain ? L"KDT" : L"KDTD"; }
std::wstring GetPreliminaryIconKey(bool bPlain) { return bPlain ? L"PI" : L"PID"; }

// ---- Colours ----------------------------------------------------------------

int32_t TranslateColor(int32_t lColor, HPALETTE hPal) {
  COLORREF rgb = 0;
  // -1 marks failure, and GradientFillRect and ReplaceColorWithBackColor check for it.
  if (FAILED(::OleTranslateColor(static_cast<OLE_COLOR>(lColor), hPal, &rgb))) return -1;
  return static_cast<int32_t>(rgb);
}

std::wstring ColorToHex8(int32_t lColor) {
  wchar_t digits[9];
  // Eight digits and the NUL fill the buffer; the value is printed as unsigned, so -1 gives
  // "FFFFFFFF".
  swprintf(digits, 9, L"%08X", static_cast<uint32_t>(lColor));
  return digits;
}

uint8_t GetRedByte(int32_t lColor) { return static_cast<uint8_t>(lColor & 0xFF); }
uint8_t GetGreenByte(int32_t lColor) { return static_cast<uint8_t>((lColor >> 8) & 0xFF); }
uint8_t GetBlueByte(int32_t lColor) { return static_cast<uint8_t>((lColor >> 16) & 0xFF); }

// TRIVERTEX channels are 16-bit with the byte in the high half: 255 gives 65280.
COLOR16 ByteToColor16(uint8_t bChannel) { return static_cast<COLOR16>(bChannel * 256); }

bool ColorToTriVertex(TRIVERTEX& vert, int32_t lColor) {
  // Only an RGB value has channels: a system colour or -1 (none) is refused.
  if (static_cast<uint32_t>(lColor) > 0xFFFFFF) return false;
  vert.Red = ByteToColor16(GetRedByte(lColor));
  vert.Green = ByteToColor16(GetGreenByte(lColor));
  vert.Blue = ByteToColor16(GetBlueByte(lColor));
  return true;
}

bool GradientFillRect(HDC hDC, const RECT& rc, int32_t lMode, int32_t lColor1, int32_t lColor2) {
  // One rectangle is drawn; the triangle mode would read a third vertex
  // index past it.
  if (lMode != GRADIENT_FILL_RECT_H && lMode != GRADIENT_FILL_RECT_V) return false;
  // System colours become RGB values here, so ColorToTriVertex sees channels.
  const int32_t color1 = TranslateColor(lColor1), color2 = TranslateColor(lColor2);
  if (color1 == -1 || color2 == -1) return false;
  TRIVERTEX vert[2] = {};
  vert[0].x = rc.left;
  vert[0].y = rc.top;
  vert[1].x = rc.right;
  vert[1].y = rc.bottom;
  if (!ColorToTriVertex(vert[0], color1) || !ColorToTriVertex(vert[1], color2)) return false;
  // The upper-left vertex is 0 and the lower-right vertex is 1.
  GRADIENT_RECT gradient{0, 1};
  return ::GradientFill(hDC, vert, 2, &gradient, 1, static_cast<ULONG>(lMode)) != FALSE;
}

bool GradientFillControl(forms::PictureBox& ctl, int32_t lMode, int32_t lColor1, int32_t lColor2) {
  // A zero scale size falls back to the control's width or height, and the value is divided by
  // twips per pixel to give pixels.
  const int width = ctl.ScaleWidth() ? ctl.ScaleWidth() : ctl.Width();
  const int height = ctl.ScaleHeight() ? ctl.ScaleHeight() : ctl.Height();
  const RECT rc{0, 0, static_cast<LONG>(width / forms::TwipsPerPixelX()),
                static_cast<LONG>(height / forms::TwipsPerPixelY())};
  HDC dc = ctl.hDC();
  return dc && GradientFillRect(dc, rc, lMode, lColor1, lColor2);
}

void ReplaceColorWithBackColor(forms::PictureBox& pct, int32_t lColor) {
  // -1 means there is no colour to replace.
  if (lColor == -1) return;
  // AutoRedraw keeps what is drawn on hDC in the persistent picture.
  if (!pct.AutoRedraw()) pct.SetAutoRedraw(true);
  const int savedMode = pct.ScaleMode();
  // The scale mode is switched to 3 for the scan and restored afterwards, so the caller's mode is
  // left unchanged.
  pct.SetScaleMode(3);
  const int width = pct.ScaleWidth(), height = pct.ScaleHeight();
  const int32_t back = TranslateColor(static_cast<int32_t>(pct.BackColor()));
  if (HDC dc = pct.hDC(); dc && back != -1) {
    // The bounds are inclusive, so width + 1 columns and height + 1 rows are read. Every pixel
    // exactly equal to lColor is replaced, and CLR_INVALID from outside the picture is skipped.
    for (int x = 0; x <= width; ++x)
      for (int y = 0; y <= height; ++y) {
        const COLORREF pixel = ::GetPixel(dc, x, y);
        if (pixel != CLR_INVALID && pixel == static_cast<COLORREF>(lColor)) ::SetPixelV(dc, x, y, static_cast<COLORREF>(back));
      }
  }
  pct.SetScaleMode(savedMode);
  pct.Refresh();
}

}  // namespace mdlGraphics
