/*
 * Wraps an image list of the common controls together with a vector of keys kept at the same
 * indices as the images, so each image can be reached by a text key. Adding stores the key at the
 * index the platform returns. Moving swaps images and keys together, one neighbour at a time.
 * Drawing and extraction first look the key up, then act on the found index.
 */
#include "forms/ImageList.h"

#include <utility>

#include "rt/Handles.h"
#include "rt/Text.h"

namespace forms {

ImageList::ImageList(int width, int height)
    : list_(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, 0, 16)), width_(width), height_(height) {}

int ImageList::IndexOf(const std::wstring& key) const {
  // A linear search that ignores letter case: the first match wins, so with duplicate keys the
  // lower index is found.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (rt::TextEquals(keys_[i], key, rt::Compare::Text)) return static_cast<int>(i);
  return -1;
}

int ImageList::AddBitmap(const std::wstring& key, HBITMAP bitmap, COLORREF mask) {
  if (!list_ || !bitmap) return -1;
  int index = mask == CLR_NONE ? ::ImageList_Add(list_.get(), bitmap, nullptr)
                               : ::ImageList_AddMasked(list_.get(), bitmap, mask);
  if (index < 0) return -1;
  // Resizing to the returned index plus one, rather than pushing back, keeps each key at its
  // image's index.
  keys_.resize(index + 1);
  keys_[index] = key;
  return index;
}

int ImageList::AddIcon(const std::wstring& key, HICON icon) {
  if (!list_ || !icon) return -1;
  int index = ::ImageList_AddIcon(list_.get(), icon);
  if (index < 0) return -1;
  keys_.resize(index + 1);
  keys_[index] = key;
  return index;
}

bool ImageList::MoveImage(int from, int to) {
  if (from < 0 || from >= Count() || to < 0 || to >= Count()) return false;
  // Moves by repeated adjacent swaps: moving 0 to 2 of A B C swaps 0 with 1 (B A C), then 1 with 2
  // (B C A); a failed swap stops midway with the earlier swaps kept.
  for (int at = from; at != to; at += to > from ? 1 : -1) {
    int next = to > from ? at + 1 : at - 1;
    if (!::ImageList_Copy(list_.get(), next, list_.get(), at, ILCF_SWAP)) return false;
    std::swap(keys_[static_cast<size_t>(at)], keys_[static_cast<size_t>(next)]);
  }
  return true;
}

bool ImageList::Draw(const std::wstring& key, HDC dc, int x, int y, UINT style) const {
  int index = IndexOf(key);
  return index >= 0 && ::ImageList_Draw(list_.get(), index, dc, x, y, style);
}

HICON ImageList::ExtractIcon(const std::wstring& key) const {
  int index = IndexOf(key);
  return index < 0 ? nullptr : ::ImageList_GetIcon(list_.get(), index, ILD_TRANSPARENT);
}

HBITMAP ImageList::ExtractBitmap(const std::wstring& key, COLORREF background) const {
  int index = IndexOf(key);
  if (index < 0) return nullptr;
  rt::window_dc screen(nullptr);
  // The bitmap is made compatible with the screen, not with the memory DC, which starts with a
  // monochrome bitmap; it is filled with the background first so the image's transparent pixels
  // show that colour.
  rt::unique_hbitmap bitmap(::CreateCompatibleBitmap(screen.get(), width_, height_));
  rt::unique_hdc dc(::CreateCompatibleDC(screen.get()));
  if (!bitmap || !dc) return nullptr;
  const rt::unique_selection drawn = rt::SelectInto(dc.get(), bitmap.get());
  const rt::unique_hbrush brush(::CreateSolidBrush(background));
  RECT all{0, 0, width_, height_};
  ::FillRect(dc.get(), &all, brush.get());
  ::ImageList_Draw(list_.get(), index, dc.get(), 0, 0, ILD_TRANSPARENT);
  // Locals are destroyed in reverse order, so the selection holder goes before the memory DC it
  // was made on; release leaves the bitmap to the caller.
  return bitmap.release();
}

}  // namespace forms
