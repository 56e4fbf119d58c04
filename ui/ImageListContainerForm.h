// The hidden form that holds the pictures of the other forms: the image
// lists of button and menu bitmaps and of window and document icons, and the
// hand-shaped mouse cursor. It is never shown; it loads on first use of its
// image lists and stays loaded until mdlGraphics::UnloadImageListContainer.
//
// The pictures are resources of the program (ui/art/art.cmake puts them in):
// ILB_<key> bitmaps, ILI_<key> icons and HAND_CURSOR. A program without them
// gets empty lists and no cursor.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string_view>

#include "forms/Form.h"
#include "forms/ImageList.h"

class ImageListContainerForm : public forms::Form {
 public:
  // The keys of the two lists, in list order.
  static const std::array<std::wstring_view, 64> MenuBitmapKeys;
  static const std::array<std::wstring_view, 64> IconKeys;
  // The size of every picture of both lists, in pixels.
  static constexpr int ImageSize = 16;

  ImageListContainerForm();
  ~ImageListContainerForm() override;

  // The application's one instance (not loaded by asking for it).
  static ImageListContainerForm& Instance();

  // The lists; using them loads the form.
  forms::ImageList& ImageListMenuBitmaps();
  forms::ImageList& ImageListIcons();
  // The hand cursor carried by lblMouseIconStorage_Hand (shared; never
  // destroyed); nullptr when the program has none. Loads the form.
  HCURSOR HandCursor();

  forms::Label lblMouseIconStorage_Hand{*this, "lblMouseIconStorage_Hand", {120, 120, 3000, 255}};

 protected:
  void Form_Load() override;
  void Form_Unload(bool& Cancel) override;

 private:
  void EnsureLoaded();
  std::unique_ptr<forms::ImageList> menuBitmaps_;
  std::unique_ptr<forms::ImageList> icons_;
  HCURSOR handCursor_ = nullptr;
};
