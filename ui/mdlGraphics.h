// Pictures and colours of the forms: the system icon of a message, pictures
// and window icons taken by key from the image lists of
// ImageListContainerForm, icon keys of the kinds of customs documents,
// colour channels and two-colour gradient fills.
//
// Image keys in captions and tags: "~COPY~Копировать" names the picture COPY
// and leaves the text "Копировать" (ParseImageKey).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace forms {
class Button;
class Form;
class PictureBox;
}  // namespace forms

namespace mdlGraphics {

// ---- System icons -----------------------------------------------------------

// The system icon of a message box style: icon group 48 gives 32515
// (exclamation), 16 gives 32513 (error), 32 gives 32514 (question), anything
// else 32516 (information).
int32_t GetSystemIconId(int32_t iStyle);
// Draws the system icon lIconId at x,y in the default icon size.
bool DrawSystemIcon(HDC hDC, int32_t x, int32_t y, int32_t lIconId);
// Draws the system icon lIconId at x,y, lWidth x lHeight pixels; a width or
// height below 0 asks for the default size and makes both 0. False when there
// is no such icon or it could not be drawn.
bool DrawSystemIconEx(HDC hDC, int32_t x, int32_t y, int32_t lIconId, int32_t& lWidth,
                      int32_t& lHeight);

// ---- Image lists and forms --------------------------------------------------

// A form that names its window icon (a key of ImageListIcons) shows it so;
// ApplyFormImages sets that icon.
class FormWithIconId {
 public:
  virtual std::wstring IconId() const = 0;

 protected:
  ~FormWithIconId() = default;
};

// The load step of a form: its graphical buttons and picture boxes take the
// pictures named in their captions and tags, and the form its icon (IconId).
void ApplyFormImages(forms::Form& frm);
// A graphical button (style 1) without a picture whose caption names an
// image gets that picture, and its caption becomes the rest of the text.
void StyleCommandButton(forms::Button& cmd);
// A picture box without a picture whose tag names an image gets that picture
// (SetPictureFromList with lColor).
void StylePictureBox(forms::PictureBox& pct, int32_t lColor);
// The picture sKey of ImageListMenuBitmaps on its white ground, whose colour
// lColor then becomes the picture box's back colour.
void SetPictureFromList(forms::PictureBox& pct, const std::wstring& sKey, int32_t lColor);
// The picture sKey of ImageListMenuBitmaps on the button.
void SetButtonPicture(forms::Button& cmd, const std::wstring& sKey);
// Clears the picture box and draws the image sKey at 0,0, transparently.
void DrawListImage(forms::PictureBox& pct, const std::wstring& sKey);
// The window icon sKey of ImageListIcons.
void SetFormIcon(forms::Form& frm, const std::wstring& sKey);
// The image key of a text "~" key "~" rest, in upper case, with the rest in
// sRest; empty (sRest untouched) when the text is not of that form.
std::wstring ParseImageKey(const std::wstring& sText, std::wstring& sRest);
// The first icon of the program's own executable as the window's small icon.
void SetFormIconFromExe(forms::Form& frm);
// Unloads ImageListContainerForm when it is loaded.
void UnloadImageListContainer();

// ---- Icon keys of the customs documents ------------------------------------

// "DT" for the kind flag, else "GTD"; "D" added unless plain; "_V2" added for
// the second version.
std::wstring GetDeclarationIconKey(bool bPlain, bool bKind, bool bSecondVersion);
std::wstring GetTransitIconKey(bool bPlain);       // "TD", "TDD"
std::wstring GetCorrectionIconKey(bool bPlain);    // "KDT", "KDTD"
std::wstring GetPreliminaryIconKey(bool bPlain);   // "PI", "PID"
inline const std::wstring ICON_KEY_PI_CONSIGNMENT_DETAILS = L"PI_ConsignmentDetails";
inline const std::wstring ICON_KEY_CARGO_LIST = L"CargoList";
inline const std::wstring ICON_KEY_PI_CARGO_LIST = L"PI_CargoList";

// ---- Colours ----------------------------------------------------------------
// Colours are RGB values (red in the low byte) or, with the high bit set,
// system colours (0x80000000 + COLOR_xxx).

// The RGB value of a colour (OleTranslateColor), -1 when it has none.
int32_t TranslateColor(int32_t lColor, HPALETTE hPal = nullptr);
// Eight upper-case hexadecimal digits.
std::wstring ColorToHex8(int32_t lColor);
uint8_t GetRedByte(int32_t lColor);
uint8_t GetGreenByte(int32_t lColor);
uint8_t GetBlueByte(int32_t lColor);
// The 16-bit channel of a gradient vertex: the byte times 256.
COLOR16 ByteToColor16(uint8_t bChannel);
// The vertex's red, green and blue from an RGB value; false (vertex
// untouched) for anything that is not one (above 0xFFFFFF, or negative).
bool ColorToTriVertex(TRIVERTEX& vert, int32_t lColor);
// Fills rc (pixels) from lColor1 to lColor2: lMode 0 left to right, 1 top to
// bottom; any other mode draws nothing. False when a colour cannot be
// translated or nothing was drawn.
bool GradientFillRect(HDC hDC, const RECT& rc, int32_t lMode, int32_t lColor1, int32_t lColor2);
// GradientFillRect over the whole picture box (its scale size read as twips).
bool GradientFillControl(forms::PictureBox& ctl, int32_t lMode, int32_t lColor1, int32_t lColor2);
// Every pixel of the picture box's drawing that is lColor takes the picture
// box's back colour; -1 does nothing. The picture box keeps its drawing after.
void ReplaceColorWithBackColor(forms::PictureBox& pct, int32_t lColor);

}  // namespace mdlGraphics
