#include "rt/Like.h"

#include <cstddef>

namespace rt {

namespace {
// Matches one pattern element at p against ch; next receives the position
// after the element. A "[" without its "]" stands for itself.
bool MatchOne(std::wstring_view pattern, size_t p, wchar_t ch, size_t& next) {
  const wchar_t c = pattern[p];
  next = p + 1;
  if (c == L'?') return true;
  if (c == L'#') return ch >= L'0' && ch <= L'9';
  if (c != L'[') return c == ch;
  const size_t close = pattern.find(L']', p + 1);
  if (close == std::wstring_view::npos) return ch == L'[';
  next = close + 1;
  size_t i = p + 1;
  const bool negate = i < close && pattern[i] == L'!';
  if (negate) ++i;
  bool in = false;
  for (; i < close; ++i) {
    if (i + 2 < close && pattern[i + 1] == L'-') {
      if (ch >= pattern[i] && ch <= pattern[i + 2]) in = true;
      i += 2;
    } else if (pattern[i] == ch) {
      in = true;
    }
  }
  return in != negate;
}
}  // namespace

bool Like(std::wstring_view text, std::wstring_view pattern) {
  // Greedy match that returns to the latest "*" on a mismatch: each "*"
  // is revisited at most once per text position, so the work stays
  // proportional to text times pattern at worst.
  size_t t = 0, p = 0;
  size_t starP = std::wstring_view::npos, starT = 0;
  while (t < text.size()) {
    size_t next = 0;
    if (p < pattern.size() && pattern[p] == L'*') {
      starP = ++p;
      starT = t;
    } else if (p < pattern.size() && MatchOne(pattern, p, text[t], next)) {
      p = next;
      ++t;
    } else if (starP != std::wstring_view::npos) {
      p = starP;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

}  // namespace rt
