// Generated REGEDIT4 files for the fuzz tests of the import and of its
// reader: key lines with known, unknown and unusable roots, value lines of
// every data form, broken ones among them, random bytes and good lines with
// a few bytes changed. Value names begin with "orphan" where no key line
// before them names a usable key.
#pragma once

#include <random>
#include <set>
#include <string>

namespace regtest {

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

  // The file with a few bytes changed, put in or taken out anywhere, the
  // characters that give a line its form (line ends among them) more often
  // than others.
  std::string Mutated(std::string file) {
    static const char syntax[] = "\r\n[]\\\"=,: \t\0";
    const int edits = Between(1, 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = static_cast<size_t>(Between(0, static_cast<int>(file.size())));
      const char c = Chance(60) ? syntax[Between(0, static_cast<int>(sizeof syntax) - 1)]
                                : static_cast<char>(Between(0, 255));
      switch (Between(0, 2)) {
        case 0:
          if (at < file.size()) file[at] = c;
          break;
        case 1: file.insert(file.begin() + static_cast<ptrdiff_t>(at), c); break;
        default:
          if (at < file.size()) file.erase(at, 1);
          break;
      }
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

}  // namespace regtest
