// Throughput of AmountToWords over one million varied amounts.
//
//   bench_words.exe AMOUNTS_FILE [ROUNDS]
//
// Makes the amounts (every magnitude from units to hundreds of milliards,
// with kopecks), writes them to AMOUNTS_FILE one a line ("1234.56") for the
// peer to spell the same ones, spells them ROUNDS times (5 by default) and
// prints the median time of a round.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "lib/mdlTypesUtils.h"
#include "Timing.h"

namespace {

constexpr int kAmounts = 1000000;

struct Amount {
  int64_t whole;
  int cents;
};

// The same million amounts in every run: the number of digits of the whole
// part goes round 1 to 12, the digits and the kopecks come from a fixed LCG.
std::vector<Amount> MakeAmounts() {
  uint64_t state = 20260412;
  auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  };
  std::vector<Amount> amounts;
  amounts.reserve(kAmounts);
  int64_t limit = 10;
  for (int i = 0; i < kAmounts; ++i) {
    if (i % 12 == 0) limit = 10;
    amounts.push_back({static_cast<int64_t>(next() % static_cast<uint64_t>(limit)),
                       static_cast<int>(next() % 100)});
    limit *= 10;
  }
  return amounts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_words AMOUNTS_FILE [ROUNDS]\n");
    return 2;
  }
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::vector<Amount> amounts = MakeAmounts();

  std::FILE* file = std::fopen(argv[1], "wb");
  if (!file) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  std::vector<double> values;
  values.reserve(amounts.size());
  for (const Amount& a : amounts) {
    std::fprintf(file, "%lld.%02d\n", static_cast<long long>(a.whole), a.cents);
    values.push_back(static_cast<double>(a.whole) + a.cents / 100.0);
  }
  std::fclose(file);

  const rt::Variant kopecks(L"коп.");
  size_t characters = 0;
  const double median = bench::MedianMs(rounds, [&](int) {
    characters = 0;
    for (double value : values) {
      const rt::Variant words = mdlTypesUtils::AmountToWords(value, L"руб.", true, 100, kopecks);
      characters += words.As<std::wstring>().size();
    }
  });
  std::printf("AmountToWords: %d amounts, median %.1f ms of %d rounds (%zu characters)\n", kAmounts,
              median, rounds, characters);
  return 0;
}
