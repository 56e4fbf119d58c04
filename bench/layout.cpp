// WrapText with no line limit on texts of 100 KB, 300 KB and 1 MB: the time
// of a wrap should grow in step with the text. For each size it prints the
// median time, the time per KB and its ratio to the 100 KB one, beside the
// anchor: making a fresh text as long as the wrapped one (allocating and
// writing the output alone). Under Wine a buffer of a few hundred KB and more
// is a fresh mapping every time, whose first touch costs more than the
// wrapping itself; a smaller one is recycled by the heap.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/mdlStringUtils.h"
#include "Timing.h"

namespace {

constexpr int kRounds = 15;

// Words of 1 to 13 letters, a paragraph break after every 40 words, now and
// then a word longer than a line.
std::wstring MakeText(size_t characters) {
  std::wstring text;
  text.reserve(characters + 200);
  for (int i = 0; text.size() < characters; ++i) {
    if (i % 40 == 39)
      text += L"\r\n";
    else if (!text.empty())
      text += L' ';
    const size_t length = i % 997 == 500 ? 150 : 1 + (i * 7) % 13;
    text.append(length, static_cast<wchar_t>(L'а' + i % 32));
  }
  text.resize(characters);
  return text;
}


}  // namespace

int main() {
  struct Size {
    const char* name;
    size_t kilobytes;
  } sizes[] = {{"100 KB", 100}, {"300 KB", 300}, {"1 MB", 1024}};
  double firstPerKb = 0;
  for (const Size& size : sizes) {
    const std::wstring text = MakeText(size.kilobytes * 1024);
    size_t length = 0;
    const double wrap = bench::MedianMs(kRounds, [&](int) {
      std::wstring rest;
      int16_t firstLineWidth = 0;
      length = mdlStringUtils::WrapText(text, 0, 110, 0, true, false, rest, false, false, firstLineWidth,
                                        false)
                   .size();
    });
    volatile wchar_t sink = 0;
    const double fill = bench::MedianMs(kRounds, [&](int) { sink = std::wstring(length, L'x')[length / 2]; });
    const double perKb = wrap * 1000 / static_cast<double>(size.kilobytes);
    if (firstPerKb == 0) firstPerKb = perKb;
    std::printf("WrapText %-6s: median %7.2f ms, %5.2f us per KB (%.2fx the 100 KB per-KB time); "
                "anchor, a fresh text of the output's %zu characters: %7.2f ms\n",
                size.name, wrap, perKb, perKb / firstPerKb, length, fill);
  }
  return 0;
}
