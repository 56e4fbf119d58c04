// An image list of the common controls with a text key per image, as the
// forms keep their pictures: added in order, found by key (letter case does
// not count), drawn or handed out as a bitmap or an icon.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "rt/Handles.h"

namespace forms {

class ImageList {
 public:
  // Images of width x height pixels, 32-bit colour with a mask.
  ImageList(int width, int height);
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  HIMAGELIST Handle() const { return list_.get(); }
  int ImageWidth() const { return width_; }
  int ImageHeight() const { return height_; }
  int Count() const { return static_cast<int>(keys_.size()); }
  const std::wstring& Key(int index) const { return keys_.at(index); }
  // The 0-based index of key, or -1.
  int IndexOf(const std::wstring& key) const;

  // Adds a bitmap (copied; mask: the colour that is transparent, CLR_NONE for
  // none) or an icon (copied) under key; the new index, or -1.
  int AddBitmap(const std::wstring& key, HBITMAP bitmap, COLORREF mask = CLR_NONE);
  int AddIcon(const std::wstring& key, HICON icon);
  // Moves the image at from (with its key) to index to, the images between
  // shifting by one; false when either is out of range.
  bool MoveImage(int from, int to);

  // Draws the image of key at x,y (ILD_TRANSPARENT by default); false when
  // there is no such key.
  bool Draw(const std::wstring& key, HDC dc, int x, int y, UINT style = ILD_TRANSPARENT) const;
  // A new icon of the image (the caller destroys it); nullptr when missing.
  HICON ExtractIcon(const std::wstring& key) const;
  // A new bitmap of the image on the given background (the caller deletes
  // it); nullptr when missing.
  HBITMAP ExtractBitmap(const std::wstring& key, COLORREF background) const;

 private:
  rt::unique_himagelist list_;
  int width_, height_;
  std::vector<std::wstring> keys_;
};

}  // namespace forms
