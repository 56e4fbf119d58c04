// Generated bad input for the import of REGEDIT4 files: thousands of
// malformed lines in thousands of files never crash and never hang, each
// file ends with the import's result and messages, and nothing is written
// outside the keys the files name.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>

#include "RegFileGenerator.h"
#include "RegistryTestSupport.h"
#include "lib/clsRegistry.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace regtest;
using tavtest::Utf8;

namespace {

// The texts the import may show while it reads such files.
bool Expected(const std::wstring& text) {
  static const wchar_t* prefixes[] = {
      L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = ",
      L"Ошибка №234 при вызове функции RegQueryEx (lKeyValueExists): sKeyValueName=",
      L"Ошибка №6 в функции ImportKeysFromRegFile: Overflow",
      L"Ошибка в функции ImportKeysFromRegFile: имя содержит управляющий символ, строка ",
      L"Ошибка в функции ImportKeysFromRegFile: список байтов параметра ",
  };
  for (const wchar_t* prefix : prefixes)
    if (text.rfind(prefix, 0) == 0) return true;
  return false;
}

std::vector<std::string> SubKeys(HKEY root, const std::string& path) {
  std::vector<std::string> names;
  rt::unique_hkey key;
  if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, key.addressof()) != ERROR_SUCCESS) return names;
  char name[512];
  for (DWORD i = 0;; ++i) {
    DWORD length = sizeof name;
    if (::RegEnumKeyExA(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace

TEST(RegistryImportFuzz, MalformedFilesEndWithTheResultAndTouchOnlyTheirKeys) {
  ScratchKey scratch("Fuzz");
  const std::vector<std::string> softwareBefore = SubKeys(HKEY_CURRENT_USER, "Software");
  const std::vector<std::string> rootBefore = SubKeys(HKEY_CURRENT_USER, "");
  tavtest::TempDir dir;
  const std::wstring file = dir / L"f.reg";
  Generator generator(A(scratch.Path()), 20261213);
  int failures = 0, lines = 0;
  for (int i = 0; i < 2500; ++i) {
    const std::string generated = generator.File();
    tavtest::WriteBytes(file, generated);
    lines += static_cast<int>(std::count(generated.begin(), generated.end(), '\r'));
    clsRegistry reg;
    tavtest::MessageBoxRecorder boxes;
    const bool result = reg.ImportKeysFromRegFile(file);
    SCOPED_TRACE("file " + std::to_string(i) + ": " + generated.substr(0, 2000));
    for (const rt::MessageBoxRequest& box : boxes.Calls) EXPECT_TRUE(Expected(box.Text)) << Utf8(box.Text);
    const bool stopped = !boxes.Calls.empty() &&
                         boxes.Calls.back().Text == L"Ошибка №6 в функции ImportKeysFromRegFile: Overflow";
    const bool broken = std::any_of(boxes.Calls.begin(), boxes.Calls.end(), [](const rt::MessageBoxRequest& box) {
      return box.Text.find(L"список байтов параметра") != std::wstring::npos;
    });
    EXPECT_EQ(result, !stopped && !broken);
    EXPECT_FALSE(reg.CurrentKeyExists());
    failures += !result;
    if (HasFailure()) break;
  }
  EXPECT_GT(lines, 10000);
  EXPECT_GT(failures, 0);  // the generator did reach a group above 255

  // A missing file.
  {
    clsRegistry reg;
    tavtest::MessageBoxRecorder boxes;
    EXPECT_FALSE(reg.ImportKeysFromRegFile(dir / L"missing.reg"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].Text, L"Ошибка в функции ImportKeysFromRegFile: файл " + (dir / L"missing.reg") + L" не найден.");
  }

  // Only the keys the files name exist, and nothing that followed an unknown
  // root or came before the first key line was written.
  const std::set<std::string> named = Generator::NamedKeys();
  const Snapshot after = TakeSnapshot(scratch.Path());
  EXPECT_GT(after.size(), 1u);
  for (const auto& [key, values] : after) {
    EXPECT_TRUE(named.count(key)) << key;
    for (const auto& [name, value] : values) EXPECT_NE(name.rfind("orphan", 0), 0u) << key << "\\" << name;
  }
  EXPECT_EQ(SubKeys(HKEY_CURRENT_USER, "Software"), softwareBefore);
  EXPECT_EQ(SubKeys(HKEY_CURRENT_USER, ""), rootBefore);
}
