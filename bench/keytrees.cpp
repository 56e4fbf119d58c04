// Key trees, the setup wait and sorting.
//
//   bench_keytrees.exe copy [repetitions]  CopyKey of 2 000 keys with 20 000 values beside the
//                                          platform's RegCopyTreeA on the same tree: medians, ratio
//   bench_keytrees.exe copysmall           CopyKey of 20 keys with 200 values only (call counting)
//   bench_keytrees.exe copytreesmall       RegCopyTreeA of the same small tree (call counting)
//   bench_keytrees.exe wait                RunSetupProgram waiting 2 s for a setup program (a copy
//                                          of this program): processor time against wall time
//   bench_keytrees.exe sort                SortArray and Sort2DArray on 10 000 to 100 000 elements:
//                                          time per element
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

namespace {

const char kBase[] = "Software\\TavBenchKeyTrees";
const char kSource[] = "Software\\TavBenchKeyTrees\\src";

double Seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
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
  std::printf("CopyKey, 2000 keys / 20000 values: %.3f s (median of %d)%s\n", Median(ours),
              repetitions, ok ? "" : " (a copy failed)");
  std::printf("RegCopyTreeA, the same tree:        %.3f s\n", Median(theirs));
  std::printf("ratio CopyKey / RegCopyTreeA:       %.2f\n", Median(ours) / Median(theirs));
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
  for (int n : {10000, 30000, 100000}) {
    rt::VariantArray texts;
    texts.Allocated = true;
    rt::VariantArray2D records;
    records.ReDim(0, n - 1, 0, 2);
    for (int i = 0; i < n; ++i) {
      const std::wstring key = L"Номер " + std::to_wstring(random() % 1000000);
      texts.Items.emplace_back(key);
      records.At(i, 0) = key;
      records.At(i, 1) = static_cast<int32_t>(random() % 1000000);
      records.At(i, 2) = static_cast<int32_t>(i);
    }
    const double one = Seconds([&] { mdlCommonUtils::SortArray(texts, true); });
    const double two = Seconds([&] { mdlCommonUtils::Sort2DArray(records, 1, false, true, true); });
    std::printf("n=%6d  SortArray %.3f s (%.2f us/element)  Sort2DArray %.3f s (%.2f us/element)\n", n,
                one, 1e6 * one / n, two, 1e6 * two / n);
  }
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
