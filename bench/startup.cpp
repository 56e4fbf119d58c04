// Start-up cost: runs each program given on the command line as a process,
// again and again in turns, and prints the median wall time of each and its
// ratio to the first (the anchor).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "rt/Process.h"
#include "rt/Text.h"

namespace {

double RunOnceMs(const std::string& exe) {
  LARGE_INTEGER f, a, b;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&a);
  if (rt::RunAndWait(L"\"" + rt::FromAnsi(exe) + L"\"") < 0) {
    std::printf("cannot run %s\n", exe.c_str());
    std::exit(1);
  }
  ::QueryPerformanceCounter(&b);
  return 1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = 21;
  std::vector<std::vector<double>> times(static_cast<size_t>(argc - 1));
  for (int i = 1; i < argc; ++i) RunOnceMs(argv[i]);  // warm the caches
  for (int r = 0; r < runs; ++r)
    for (int i = 1; i < argc; ++i) times[static_cast<size_t>(i - 1)].push_back(RunOnceMs(argv[i]));
  const double anchor = Median(times[0]);
  for (int i = 1; i < argc; ++i) {
    double m = Median(times[static_cast<size_t>(i - 1)]);
    std::printf("%-28s median %8.1f ms   ratio %.2f\n",
                std::string(argv[i]).substr(std::string(argv[i]).find_last_of("\\/") + 1).c_str(), m,
                m / anchor);
  }
  return 0;
}
