// The catalogue search over 1000 sections, 10 of them installations of the
// product: the median time of a whole search and the time per section.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "lib/mdlKELUtils.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"
#include "Timing.h"

int main() {
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  // root ends in a backslash so that names can be appended; the cleanup at the end strips it
  // again.
  const std::wstring root = rt::FromAnsiZ(temp) + L"tav_bench_catalogue\\";
  ::CreateDirectoryA(rt::ToAnsi(root).c_str(), nullptr);
  const int sections = 1000, installations = 10;
  std::wstring catalogue;
  for (int i = 0; i < sections; ++i) {
    std::wstring name = L"P" + std::to_wstring(i);
    // sections / installations is 100, so sections 0, 100, …, 900 are the ten installations, and
    // only these get a folder and a SETUP.INI.
    bool ours = i % (sections / installations) == 0;
    std::wstring folder = root + name + L"\\";
    if (ours) {
      ::CreateDirectoryA(rt::ToAnsi(folder).c_str(), nullptr);
      rt::File setup;
      setup.Open(folder + L"SETUP.INI", rt::OpenMode::Output);
      // The minor version is i / 100; for example, section 300 writes Version=7.3.
      setup.Print(L"[TAV]\r\nVersion=7." + std::to_wstring(i / 100) + L"\r\nProductName1=TAV");
    }
    // Every section has a ProductID, and the other ones name ABC with an InstallPath that is never
    // created.
    catalogue += L"[" + name + L"]\r\nProductID=" + (ours ? L"TAV" : L"ABC") +
                 L"\r\nInstallPath=" + folder + L"\r\nComment=section " + name + L"\r\n\r\n";
  }
  const std::wstring file = root + L"KEL.CFG";
  rt::File out;
  out.Open(file, rt::OpenMode::Output);
  out.Print(catalogue, false);
  out.Close();

  std::vector<double> ms;
  LARGE_INTEGER f, a, b;
  ::QueryPerformanceFrequency(&f);
  std::wstring found;
  // Bench::Median of seven sorted times takes index 3, the exact middle.
  for (int r = 0; r < 7; ++r) {
    double version = 0;
    std::wstring name;
    ::QueryPerformanceCounter(&a);
    // found keeps the last run's result, which is the one printed.
    found = mdlKELUtils::FindProductInCatalogue(file, L"TAV", version, name);
    ::QueryPerformanceCounter(&b);
    ms.push_back(1000.0 * static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart));
  }
  const double median = bench::Median(ms);
  std::printf("catalogue of %d sections (%d installations): median %.1f ms, %.1f us per section; found %s\n",
              sections, installations, median, 1000.0 * median / sections,
              rt::ToAnsi(found).c_str());
  SHFILEOPSTRUCTA op{};
  // pFrom must be a list ending in two zeros; the added '\0' plus c_str's own terminator supply
  // them.
  std::string from = rt::ToAnsi(root.substr(0, root.size() - 1)) + '\0';
  op.wFunc = FO_DELETE;
  op.pFrom = from.c_str();
  op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  ::SHFileOperationA(&op);
  return 0;
}
