// Generated bad input for the import of REGEDIT4 files: thousands of
// malformed lines in thousands of files never crash and never hang, each
// file ends with the import's result and messages, and nothing is written
// outside the keys the files name.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <random>
#include <set>

#include "RegistryTestSupport.h"
#include "lib/clsRegistry.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using namespace regtest;
using tavtest::Utf8;

namespace {

class Generator {
 public:
  Generator(std::string scratch, uint32_t seed) : scratch_(std::move(scratch)), rnd_(seed) {}

  // One file's bytes: an optional header and a few key and value lines.
  std::string File() {
    std::string file;
    orphan_ = true;  // before the first key line there is no current key
    if (Chance(50)) file += Chance(50) ? "REGEDIT4\r\n" : "Windows Registry Editor Version 5.00\r\n";
    const int lines = Between(1, 12);
    for (int i = 0; i < lines; ++i) {
      std::string line = Chance(25) ? KeyLine() : ValueLine();
      file += line;
      file += Chance(90) ? "\r\n" : "\r";
    }
    return file;
  }

  // The keys that the valid key lines may name, relative to the scratch key.
  static std::set<std::string> NamedKeys() {
    std::set<std::string> keys{""};
    for (int k = 0; k < 4; ++k) {
      const std::string key = std::string(1, 'k').append(std::to_string(k));
      keys.insert(key);
      for (int s = 0; s < 3; ++s) keys.insert(key + "\\s" + std::to_string(s));
    }
    return keys;
  }

 private:
  bool Chance(int percent) { return Between(0, 99) < percent; }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rnd_); }
  char AnyByteButCr() {
    char c;
    do c = static_cast<char>(Between(0, 255)); while (c == '\r');
    return c;
  }
  std::string HexDigits(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "0123456789abcdefABCDEF"[Between(0, 21)];
    return s;
  }

  std::string KeyLine() {
    switch (Between(0, 5)) {
      case 0:
      case 1: {  // a valid key below the scratch key, the root in any spelling
        orphan_ = false;
        static const char* roots[] = {"HKCU", "hkcu", "HKEY_CURRENT_USER", "HKEY_current_USER"};
        std::string key = std::string(roots[Between(0, 3)]) + "\\" + scratch_ + "\\k" + std::to_string(Between(0, 3));
        if (Chance(40)) key += "\\s" + std::to_string(Between(0, 2));
        return std::string(1, '[').append(Between(0, 2), ' ').append(key).append(Between(0, 2), ' ').append("]");
      }
      case 2: {  // an unknown root: what follows goes nowhere
        orphan_ = true;
        static const char* roots[] = {"HKXX", "HKEY_PERFORMANCE_DATA", "", "HKCU2", "SOFTWARE"};
        return std::string(1, '[').append(roots[Between(0, 4)]).append("\\").append(scratch_).append("\\k1]");
      }
      case 3: return "[ ]";  // skipped, the current key stays
      case 4:  // no closing bracket, or a blank after it: no usable key line, what follows goes nowhere
        orphan_ = true;
        return "[HKCU\\" + scratch_ + "\\k1" + (Chance(50) ? "" : "] ");
      default: return " [HKCU\\" + scratch_ + "\\k2]";  // not first: not a key line
    }
  }

  std::string Name() {
    std::string name = (orphan_ ? "orphan" : "v") + std::to_string(Between(0, 9));
    return "\"" + name + "\"";
  }

  std::string ValueLine() {
    switch (Between(0, 12)) {
      case 0: return Name() + "=\"text \\\\ " + HexDigits(Between(0, 8)) + "\"";
      case 1: return Name() + "=dword:" + HexDigits(Between(0, 12));
      case 2: {  // byte groups, a three-digit one only now and then
        std::string line = Name() + "=" + (Chance(50) ? "hex:" : "HEX:");
        const int groups = Between(0, 20);
        for (int g = 0; g < groups; ++g)
          line.append(g ? "," : "").append(HexDigits(Chance(1) ? 3 : Between(0, 2)));
        return line;
      }
      case 3: {  // unbalanced quotation marks
        static const char* forms[] = {"\"n=\"x\"", "n\"=\"x\"", "\"n\"=\"x", "\"\"\"=x", "\"=\"", "\"n\"\"=\"\"\""};
        return forms[Between(0, 5)];
      }
      case 4: return Name() + "=hex:zz,,g1, 0 1 ,-5,\\";
      case 5: return Name() + "=" + std::string(Chance(50) ? "dword:xyz" : "DWORD:  ffff ffff");
      case 6: {  // random bytes; never a key line
        std::string line;
        const int n = Between(1, 200);
        for (int i = 0; i < n; ++i) line += AnyByteButCr();
        if (line[0] == '[') line[0] = ' ';
        return line;
      }
      case 7: {  // a very long line
        if (!Chance(3)) return Name() + "=\"short\"";
        std::string line = Name() + "=\"";
        const int n = Between(5000, 100000);
        for (int i = 0; i < n; ++i) line += static_cast<char>(Between(32, 126));
        return line;
      }
      case 8: return Name() + "=" + std::string(Between(0, 3), '"');
      case 9: return Name() + "=hex(2):41,00,\\";
      default: {  // a good line with a few bytes changed, put in or taken out
        std::string line = Name() + (Chance(50) ? "=\"abc\\\\def\"" : "=dword:0000ffff");
        const int edits = Between(1, 4);
        for (int e = 0; e < edits && !line.empty(); ++e) {
          const size_t at = static_cast<size_t>(Between(0, static_cast<int>(line.size()) - 1));
          switch (Between(0, 2)) {
            case 0: line[at] = AnyByteButCr(); break;
            case 1: line.insert(line.begin() + static_cast<ptrdiff_t>(at), AnyByteButCr()); break;
            default: line.erase(at, 1); break;
          }
        }
        if (!line.empty() && line[0] == '[') line[0] = ' ';
        return line;
      }
    }
  }

  std::string scratch_;
  std::mt19937 rnd_;
  bool orphan_ = true;
};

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
