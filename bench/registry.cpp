// Export and import of a registry tree of 20 000 values in 2 000 keys
// (texts, numbers, binaries) with clsRegistry, beside Wine's regedit on the
// same tree in the same prefix and beside a bare loop that only enumerates
// the tree.
//
//   bench_registry.exe run [repetitions]   timings: medians and ratios
//   bench_registry.exe prepare <file>      a small tree exported to <file>, ready to import
//   bench_registry.exe export <file> [key] only the export of the small tree, or of key below the
//                                          benchmark's own (for call counting)
//   bench_registry.exe import <file>       only the import of <file> (for call counting)
//   bench_registry.exe clear               removes the import's target tree
//   bench_registry.exe cleanup             removes everything the benchmark made
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ValueTree.h"
#include "lib/clsRegFileReader.h"
#include "lib/clsRegistry.h"
#include "rt/Handles.h"
#include "rt/MsgBox.h"
#include "rt/Process.h"
#include "rt/Text.h"

namespace {

const char kBase[] = "Software\\TavBenchRegistry";
const char kSource[] = "Software\\TavBenchRegistry\\src";
const char kTarget[] = "Software\\TavBenchRegistry\\dst";

// The anchor: open, list every value and every sub-key, close; with the
// buffers the export uses. Returns the number of values seen.
int BareEnumerate(HKEY parent, const char* path) {
  rt::unique_hkey key;
  if (::RegOpenKeyExA(parent, path, 0, 0x3F, key.addressof()) != ERROR_SUCCESS) return 0;
  static char name[4096], keyClass[4096];
  static BYTE data[8192];
  int values = 0;
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = sizeof name, dataLength = sizeof data, type = 0;
    if (::RegEnumValueA(key.get(), i, name, &nameLength, nullptr, &type, data, &dataLength) != ERROR_SUCCESS)
      break;
    ++values;
  }
  for (DWORD i = 0;; ++i) {
    DWORD nameLength = sizeof name, classLength = sizeof keyClass;
    FILETIME lastWrite;
    if (::RegEnumKeyExA(key.get(), i, name, &nameLength, nullptr, keyClass, &classLength, &lastWrite) !=
        ERROR_SUCCESS)
      break;
    std::string child(name, nameLength);
    values += BareEnumerate(key.get(), child.c_str());
  }
  return values;
}

void RunProcess(const std::string& commandLine) { rt::RunAndWait(rt::FromAnsi(commandLine)); }

double Seconds(const std::function<void()>& work) {
  LARGE_INTEGER f, a, b;
  ::QueryPerformanceFrequency(&f);
  ::QueryPerformanceCounter(&a);
  work();
  ::QueryPerformanceCounter(&b);
  return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string ExeDir() {
  char path[MAX_PATH];
  DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string dir(path, n);
  return dir.substr(0, dir.find_last_of('\\') + 1);
}

std::string TempFile(const char* name) {
  char temp[MAX_PATH];
  ::GetTempPathA(MAX_PATH, temp);
  return std::string(temp) + name;
}

std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Exports the source tree with clsRegistry and rewrites the file so that it
// names the target tree.
void WriteImportFile(clsRegistry& reg, const std::string& file) {
  reg.ExportKey(HKEY_CURRENT_USER, rt::FromAnsi(kSource), rt::FromAnsi(file));
  std::string text = ReadFileBytes(file);
  const std::string from = std::string(kSource) + "\\", to = std::string(kTarget) + "\\";
  const std::string fromTop = std::string(kSource) + "]", toTop = std::string(kTarget) + "]";
  for (auto [a, b] : {std::pair{from, to}, std::pair{fromTop, toTop}})
    for (size_t at = 0; (at = text.find(a, at)) != std::string::npos; at += b.size()) text.replace(at, a.size(), b);
  WriteFileBytes(file, text);
}

void Clear(const char* path) {
  ::RegDeleteTreeA(HKEY_CURRENT_USER, path);
  ::RegDeleteKeyA(HKEY_CURRENT_USER, path);
}

// Message boxes are answered and counted, never shown.
int boxes = 0;

int Run(int repetitions) {
  Clear(kBase);
  bench::BuildValueTree(kSource, 40, 49);
  clsRegistry reg;
  const std::string ours = TempFile("tav_bench_ours.reg"), theirs = TempFile("tav_bench_theirs.reg"),
                    import = TempFile("tav_bench_import.reg");
  WriteImportFile(reg, import);
  const std::string regedit = "regedit.exe";
  const std::string nothing = std::string("\"").append(ExeDir()).append("bench_nothing.exe\"");
  const std::string sourceName = std::string("HKEY_CURRENT_USER\\") + kSource;

  // Imports into a fresh tree (the target removed first) and into the
  // existing tree the previous import left.
  std::vector<double> bare, exportOurs, exportTheirs, importOurs, importTheirs, start, importOursAgain,
      importTheirsAgain, reading;
  int valuesSeen = 0, importedOurs = 0, importedTheirs = 0, records = 0;
  // The import's share that is no registry work: its reader over the file.
  const std::string importBytes = ReadFileBytes(import);
  for (int r = 0; r < repetitions; ++r) {
    bare.push_back(Seconds([&] { valuesSeen = BareEnumerate(HKEY_CURRENT_USER, kSource); }));
    exportOurs.push_back(Seconds([&] { reg.ExportKey(HKEY_CURRENT_USER, rt::FromAnsi(kSource), rt::FromAnsi(ours)); }));
    ::DeleteFileA(theirs.c_str());
    exportTheirs.push_back(Seconds([&] { RunProcess(regedit + " /E \"" + theirs + "\" \"" + sourceName + "\""); }));
    Clear(kTarget);
    importOurs.push_back(Seconds([&] { reg.ImportKeysFromRegFile(rt::FromAnsi(import)); }));
    importOursAgain.push_back(Seconds([&] { reg.ImportKeysFromRegFile(rt::FromAnsi(import)); }));
    importedOurs = BareEnumerate(HKEY_CURRENT_USER, kTarget);
    Clear(kTarget);
    importTheirs.push_back(Seconds([&] { RunProcess(regedit + " /S \"" + import + "\""); }));
    importTheirsAgain.push_back(Seconds([&] { RunProcess(regedit + " /S \"" + import + "\""); }));
    importedTheirs = BareEnumerate(HKEY_CURRENT_USER, kTarget);
    start.push_back(Seconds([&] { RunProcess(nothing); }));
    reading.push_back(Seconds([&] {
      records = 0;
      clsRegFileReader reader(importBytes);
      for (clsRegFileReader::Record record; reader.Next(record);) ++records;
    }));
  }

  const double mBare = Median(bare), mExport = Median(exportOurs), mExportR = Median(exportTheirs),
               mImport = Median(importOurs), mImportR = Median(importTheirs), mStart = Median(start),
               mImportAgain = Median(importOursAgain), mImportAgainR = Median(importTheirsAgain);
  std::printf("tree: 2000 keys, %d values (ours imported %d, regedit imported %d), %d repetitions, %d message boxes\n",
              valuesSeen, importedOurs, importedTheirs, repetitions, boxes);
  std::printf("file: ExportKey %zu bytes ANSI, regedit /E %zu bytes UTF-16\n", ReadFileBytes(ours).size(),
              ReadFileBytes(theirs).size());
  std::printf("%-38s %9.1f ms\n", "bare enumeration (anchor)", mBare * 1000);
  std::printf("%-38s %9.1f ms\n", "ExportKey", mExport * 1000);
  std::printf("%-38s %9.1f ms\n", "regedit /E (process included)", mExportR * 1000);
  std::printf("%-38s %9s    %9s\n", "import into", "fresh tree", "existing tree");
  std::printf("%-38s %9.1f ms %9.1f ms\n", "ImportKeysFromRegFile", mImport * 1000, mImportAgain * 1000);
  std::printf("%-38s %9.1f ms %9.1f ms\n", "regedit /S (process included)", mImportR * 1000, mImportAgainR * 1000);
  std::printf("%-38s %9.1f ms (%d records)\n", "the import's reading alone", Median(reading) * 1000, records);
  std::printf("%-38s %9.1f ms\n", "empty process start and end", mStart * 1000);
  std::printf("ratio ExportKey / bare enumeration        %5.2f  (goal <= 1.5)\n", mExport / mBare);
  std::printf("ratio ExportKey / regedit /E              %5.2f  (goal <= 1.1)\n", mExport / mExportR);
  std::printf("ratio ImportKeysFromRegFile / regedit /S  %5.2f fresh (goal <= 1.1), %5.2f existing (goal <= 1.5)\n",
              mImport / mImportR, mImportAgain / mImportAgainR);
  std::printf("ratio without the process start: export %5.2f, import %5.2f\n", mExport / (mExportR - mStart),
              mImport / (mImportR - mStart));
  Clear(kBase);
  ::DeleteFileA(ours.c_str());
  ::DeleteFileA(theirs.c_str());
  ::DeleteFileA(import.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  rt::ScopedMessageBoxAnswerer answerer([](const rt::MessageBoxRequest& box) {
    ++boxes;
    std::fprintf(stderr, "message: %s\n", rt::ToAnsi(box.Text).c_str());
    return IDOK;
  });
  const std::string mode = argc > 1 ? argv[1] : "run";
  if (mode == "run") return Run(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
  if (mode == "prepare" && argc > 2) {
    Clear(kBase);
    bench::BuildValueTree(kSource, 2, 9);  // 20 keys, 200 values
    rt::unique_hkey empty;  // the export of an empty key counts what every export costs
    ::RegCreateKeyExA(HKEY_CURRENT_USER, (std::string(kBase) + "\\empty").c_str(), 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, empty.addressof(), nullptr);
    clsRegistry reg;
    WriteImportFile(reg, argv[2]);
    return 0;
  }
  if (mode == "export" && argc > 2) {
    clsRegistry reg;
    const std::string key = argc > 3 ? std::string(kBase) + "\\" + argv[3] : kSource;
    return reg.ExportKey(HKEY_CURRENT_USER, rt::FromAnsi(key), rt::FromAnsi(argv[2])) ? 0 : 1;
  }
  if (mode == "import" && argc > 2) {
    clsRegistry reg;
    return reg.ImportKeysFromRegFile(rt::FromAnsi(argv[2])) ? 0 : 1;
  }
  if (mode == "clear" || mode == "cleanup") {
    Clear(mode == "clear" ? kTarget : kBase);
    return 0;
  }
  std::fprintf(stderr, "usage: bench_registry.exe run [n] | prepare <file> | import <file> | clear | cleanup\n");
  return 2;
}
