// Files and texts: CopyDir and DeleteDirTree of 10 000 small files in 100
// folders against xcopy and rd; CopyFileChecked of 200 MB against CopyFileA
// with the memory it takes; whole-file reads of 50 MB against ReadFile; the
// toolbox's replace and split from 100 KB to 3 MB beside a bare copy
// (medians).
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlStringUtils.h"
#include "rt/Process.h"
#include "rt/Text.h"
#include "Timing.h"

using namespace mdlDirAndFileUtilities;

namespace {
double Seconds(const std::chrono::steady_clock::time_point& from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}
template <typename F>
double Time(F f) {
  auto t = std::chrono::steady_clock::now();
  f();
  return Seconds(t);
}
// The median of runs timings.
template <typename F>
double Median(int runs, F f) {
  return bench::MedianMs(runs, [&](int) { f(); }) / 1000;
}
std::string A(const std::wstring& s) { return rt::ToAnsi(s); }
void MakeTree(const std::wstring& root) {
  ::CreateDirectoryA(A(root).c_str(), nullptr);
  for (int d = 0; d < 100; ++d) {
    const std::wstring folder = root + L"\\d" + std::to_wstring(d);
    ::CreateDirectoryA(A(folder).c_str(), nullptr);
    for (int f = 0; f < 100; ++f) {
      HANDLE h = ::CreateFileA(A(folder + L"\\f" + std::to_wstring(f) + L".txt").c_str(), GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, 0, nullptr);
      DWORD w;
      ::WriteFile(h, "small file\r\n", 12, &w, nullptr);
      ::CloseHandle(h);
    }
  }
}
void WriteBig(const std::wstring& path, size_t mb, bool lines) {
  HANDLE h = ::CreateFileA(A(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  std::string chunk;
  while (chunk.size() < (1 << 20)) chunk += lines ? "Строка текста номер такая-то, довольно длинная.\r\n" : "x";
  chunk.resize(1 << 20);
  DWORD w;
  for (size_t i = 0; i < mb; ++i) ::WriteFile(h, chunk.data(), static_cast<DWORD>(chunk.size()), &w, nullptr);
  ::CloseHandle(h);
}
size_t PeakMb() {
  PROCESS_MEMORY_COUNTERS pmc{};
  ::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof pmc);
  return pmc.PeakWorkingSetSize >> 20;
}
}  // namespace

int main() {
  const std::wstring base = GetTempPath() + L"tav_bench_files";
  std::wstring scratch = base;
  DeleteDirTree(scratch);
  ::CreateDirectoryA(A(base).c_str(), nullptr);
  const std::wstring src = base + L"\\tree";
  MakeTree(src);

  const double xcopy = Time([&] { rt::RunAndWait(L"xcopy \"" + src + L"\" \"" + base + L"\\x\\tree\" /E /I /Q"); });
  ::CreateDirectoryA(A(base + L"\\c").c_str(), nullptr);
  std::wstring s = src;
  const double copyDir = Time([&] { CopyDir(s, base + L"\\c"); });
  std::printf("CopyDir 10000 files: %.2f s, xcopy /E /I: %.2f s, ratio %.2f (goal < 1.2)\n", copyDir, xcopy,
              copyDir / xcopy);
  const double rd = Time([&] { rt::RunAndWait(L"cmd /c rd /s /q \"" + base + L"\\x\""); });
  std::wstring c = base + L"\\c";
  const double del = Time([&] { DeleteDirTree(c); });
  std::printf("DeleteDirTree 10000 files: %.2f s, rd /s /q: %.2f s, ratio %.2f (goal < 1.2)\n", del, rd, del / rd);

  const std::wstring big = base + L"\\big.bin";
  WriteBig(big, 200, false);
  const size_t before = PeakMb();
  const double api = Median(3, [&] { ::CopyFileA(A(big).c_str(), A(base + L"\\api.bin").c_str(), FALSE); });
  const double checked = Median(3, [&] { CopyFileChecked(big, base + L"\\chk.bin", false); });
  std::printf("CopyFileChecked 200 MB: %.2f s, CopyFileA: %.2f s, ratio %.2f (goal < 1.1); peak working set %zu MB -> %zu MB\n",
              checked, api, checked / api, before, PeakMb());
  ::DeleteFileA(A(big).c_str());
  ::DeleteFileA(A(base + L"\\api.bin").c_str());
  ::DeleteFileA(A(base + L"\\chk.bin").c_str());

  const std::wstring text = base + L"\\text.txt";
  WriteBig(text, 50, true);
  const double raw = Time([&] {
    HANDLE h = ::CreateFileA(A(text).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    std::string bytes(50u << 20, '\0');
    DWORD got;
    ::ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    ::CloseHandle(h);
  });
  size_t n1 = 0, n2 = 0;
  const double lines = Time([&] { n1 = ReadFileToString(text).size(); });
  const double whole = Time([&] { n2 = ReadFileToBigString(text).size(); });
  std::printf("50 MB text: ReadFile %.2f s, ReadFileToString %.2f s (%.2fx), ReadFileToBigString %.2f s (%.2fx); %zu, %zu characters\n",
              raw, lines, lines / raw, whole, whole / raw, n1, n2);

  // Time per KB of each text operation, beside a bare copy of the text with
  // one pass over it: past about 500 KB the platform's heap gives every block
  // fresh pages, a cost per KB that the copy pays as much as the operations.
  // A cost growing faster than the text shows as a step (time per KB at one
  // size over the size before) above the copy's.
  const wchar_t* const names[] = {L"bare copy", L"ReplaceDelimiters", L"ReplaceAll", L"SplitToArray"};
  const size_t sizes[] = {100, 300, 1000, 3000};
  double perKb[4][4];
  for (size_t i = 0; i < 4; ++i) {
    const size_t kb = sizes[i];
    std::wstring t;
    while (t.size() < kb * 1024) t += L"слово, другое; третье. ";
    std::wstring delims;
    const double times[] = {
        Median(7, [&] {
          std::wstring copy(t);
          for (wchar_t& ch : copy)
            if (ch == L',') ch = L'_';
          volatile wchar_t keep = copy[0];
          (void)keep;
        }),
        Median(7, [&] { mdlStringUtils::ReplaceDelimiters(t, delims, L"_"); }),
        Median(7, [&] { mdlStringUtils::ReplaceAll(t, L"-", {L"слово", L"другое"}); }),
        Median(7, [&] { mdlStringUtils::SplitToArray(t, L", "); }),
    };
    std::printf("%zu KB:", kb);
    for (size_t op = 0; op < 4; ++op) {
      perKb[op][i] = times[op] * 1e6 / kb;
      std::printf(" %ls %.2f us/KB%s", names[op], perKb[op][i], op < 3 ? "," : "\n");
    }
  }
  for (size_t i = 1; i < 4; ++i) {
    std::printf("step %zu KB -> %zu KB:", sizes[i - 1], sizes[i]);
    for (size_t op = 0; op < 4; ++op)
      std::printf(" %ls %.2fx%s", names[op], perKb[op][i] / perKb[op][i - 1], op < 3 ? "," : "\n");
  }
  scratch = base;
  DeleteDirTree(scratch);
  return 0;
}
