// Key trees, the setup wait and sorting.
//
//   bench_keytrees.exe copy [repetitions]  CopyKey of 2 000 keys with 20 000 values beside the
//                                          platform's RegCopyTreeA on the same tree: medians, ratio
//   bench_keytrees.exe copysmall           CopyKey of 20 keys with 200 values only (call counting)
//   bench_keytrees.exe copytreesmall       RegCopyTreeA of the same small tree (call counting)
//   bench_keytrees.exe wait                RunSetupProgram waiting 2 s for a setup program (a copy
//                                          of this program): processor time against wall time
//   bench_keytrees.exe sort                SortArray and Sort2DArray on 10 000 to 100 000 elements:
//                                          time per element (medians of 5) beside
//                                          std::stable_sort of the same texts
//   bench_keytrees.exe cleanup             removes what the benchmark made
// Started as KELSETUP.EXE it only waits 2 s.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ValueTree.h"
#include "lib/clsRegistry.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlKELUtils.h"
#include "rt/App.h"
#include "rt/Handles.h"
#include "rt/Text.h"
#include "Timing.h"

namespace {

const char kBase[] = "Software\\TavBenchKeyTrees";
const char kSource[] = "Software\\TavBenchKeyTrees\\src";

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}


// The benchmark's tree made anew.
void BuildTree(int groups, int keysPerGroup) {
  ::RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
  bench::BuildValueTree(kSource, groups, keysPerGroup);
}

bool CopyOurs(const char* target) {
  clsRegistry reg;
  return reg.CopyKey(HKEY_CURRENT_USER, rt::FromAnsi(kSource), rt::FromAnsi(target), false);
}

bool CopyPlatform(const char* target) {
  rt::unique_hkey source, dest;
  ::RegOpenKeyExA(HKEY_CURRENT_USER, kSource, 0, KEY_READ, source.addressof());
  ::RegCreateKeyExA(HKEY_CURRENT_USER, target, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                    dest.addressof(), nullptr);
  return ::RegCopyTreeA(source.get(), nullptr, dest.get()) == ERROR_SUCCESS;
}

void Copy(int repetitions) {
  BuildTree(20, 99);  // 2 000 keys, 20 000 values
  std::vector<double> ours, theirs;
  bool ok = true;
  for (int r = 0; r < repetitions; ++r) {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TavBenchKeyTrees\\a");
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TavBenchKeyTrees\\b");
    ours.push_back(Seconds([&] { ok = CopyOurs("Software\\TavBenchKeyTrees\\a") && ok; }));
    theirs.push_back(Seconds([&] { ok = CopyPlatform("Software\\TavBenchKeyTrees\\b") && ok; }));
  }
  std::printf("CopyKey, 2000 keys / 20000 values: %.3f s (median of %d)%s\n", bench::Median(ours),
              repetitions, ok ? "" : " (a copy failed)");
  std::printf("RegCopyTreeA, the same tree:        %.3f s\n", bench::Median(theirs));
  std::printf("ratio CopyKey / RegCopyTreeA:       %.2f\n", bench::Median(ours) / bench::Median(theirs));
  ::RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
}

uint64_t ProcessorTime() {
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto ticks = [](const FILETIME& f) { return (uint64_t(f.dwHighDateTime) << 32) | f.dwLowDateTime; };
  return ticks(kernel) + ticks(user);
}

void Wait() {
  // The setup program is this program under the setup program's name.
  char self[MAX_PATH];
  ::GetModuleFileNameA(nullptr, self, MAX_PATH);
  const std::wstring setup = rt::AppPath() + L"\\KELSETUP.EXE";
  ::CopyFileA(self, rt::ToAnsi(setup).c_str(), FALSE);
  const uint64_t before = ProcessorTime();
  const double wall = Seconds([] { mdlKELUtils::RunSetupProgram(); });
  const double cpu = static_cast<double>(ProcessorTime() - before) / 1e7;
  ::DeleteFileA(rt::ToAnsi(setup).c_str());
  std::printf("RunSetupProgram with a 2 s setup: wall %.3f s, processor %.4f s (%.2f%%)\n", wall,
              cpu, 100.0 * cpu / wall);
}

void Sort() {
  std::mt19937 random(12345);
  const int sizes[] = {10000, 30000, 100000};
  double perElement[3][3];
  for (int s = 0; s < 3; ++s) {
    const int n = sizes[s];
    rt::VariantArray texts;
    texts.Allocated = true;
    rt::VariantArray2D records;
    records.ReDim(0, n - 1, 0, 2);
    std::vector<std::wstring> plain;
    for (int i = 0; i < n; ++i) {
      const std::wstring key = L"Номер " + std::to_wstring(random() % 1000000);
      texts.Items.emplace_back(key);
      plain.push_back(key);
      records.At(i, 0) = key;
      records.At(i, 1) = static_cast<int32_t>(random() % 1000000);
      records.At(i, 2) = static_cast<int32_t>(i);
    }
    // Each sort on a fresh copy of the unsorted data, median of 5; the
    // anchor sorts the same texts as a plain list with the library's own
    // stable sort.
    std::vector<double> times[3];
    for (int run = 0; run < 5; ++run) {
      rt::VariantArray textsCopy = texts;
      rt::VariantArray2D recordsCopy = records;
      std::vector<std::wstring> plainCopy = plain;
      times[0].push_back(Seconds([&] { mdlCommonUtils::SortArray(textsCopy, true); }));
      times[1].push_back(Seconds([&] { mdlCommonUtils::Sort2DArray(recordsCopy, 1, false, true, true); }));
      times[2].push_back(Seconds([&] { std::stable_sort(plainCopy.begin(), plainCopy.end()); }));
    }
    for (int k = 0; k < 3; ++k) perElement[k][s] = 1e6 * bench::Median(times[k]) / n;
    std::printf("n=%6d  SortArray %.2f us/element  Sort2DArray %.2f us/element  std::stable_sort %.2f us/element\n",
                n, perElement[0][s], perElement[1][s], perElement[2][s]);
  }
  std::printf("time per element, 100 000 / 10 000: SortArray %.2fx, Sort2DArray %.2fx, std::stable_sort %.2fx "
              "(goal: within 1.5)\n",
              perElement[0][2] / perElement[0][0], perElement[1][2] / perElement[1][0],
              perElement[2][2] / perElement[2][0]);
}

}  // namespace

int main(int argc, char** argv) {
  if (rt::UCase(rt::AppExeName()) == L"KELSETUP") {
    ::Sleep(2000);
    return 0;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "copy") {
    Copy(argc > 2 ? std::atoi(argv[2]) : 3);
  } else if (mode == "copysmall" || mode == "copytreesmall") {
    BuildTree(2, 9);  // 20 keys, 200 values
    const bool ok = mode == "copysmall" ? CopyOurs("Software\\TavBenchKeyTrees\\a")
                                        : CopyPlatform("Software\\TavBenchKeyTrees\\b");
    return ok ? 0 : 1;
  } else if (mode == "wait") {
    Wait();
  } else if (mode == "sort") {
    Sort();
  } else if (mode == "cleanup") {
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kBase);
  } else {
    std::fprintf(stderr, "usage: bench_keytrees copy|copysmall|copytreesmall|wait|sort|cleanup\n");
    return 2;
  }
  return 0;
}
