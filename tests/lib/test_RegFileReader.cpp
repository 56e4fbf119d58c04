// The REGEDIT4 reader on its own, without the registry: what each form of
// line gives, and generated and mutated files that never crash it, never
// hang it and never give a record that means something else than its line.
// TAV_FUZZ_LINES and TAV_FUZZ_SEED set how many lines the fuzz test reads
// and from which seed (the long run of tools/fuzz-regfile.sh); the suite
// reads a short count from a fixed seed.
#include "lib/clsRegFileReader.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "RegFileGenerator.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using tavtest::Utf8;
using Record = clsRegFileReader::Record;
using Kind = Record::Kind;

namespace {

std::vector<Record> Read(std::string_view bytes) {
  std::vector<Record> records;
  clsRegFileReader reader(bytes);
  for (Record record; reader.Next(record);) records.push_back(record);
  return records;
}

// The records of the cases, by kind.
Record Broken(Kind kind, const wchar_t* name, int64_t line) {
  Record r;
  r.kind = kind;
  r.sName = name;
  r.lLine = line;
  return r;
}
Record Key(const wchar_t* path, int64_t line) { return Broken(Kind::Key, path, line); }
Record Value(const wchar_t* name, DWORD type, int64_t line) {
  Record r = Broken(Kind::Value, name, line);
  r.lType = type;
  return r;
}
Record Text(const wchar_t* name, const wchar_t* text, int64_t line) {
  Record r = Value(name, REG_SZ, line);
  r.sText = text;
  return r;
}
Record Number(const wchar_t* name, int32_t number, int64_t line) {
  Record r = Value(name, REG_DWORD, line);
  r.lNumber = number;
  return r;
}
Record Bytes(const wchar_t* name, std::vector<uint8_t> bytes, int64_t line) {
  Record r = Value(name, REG_BINARY, line);
  r.bytes = std::move(bytes);
  return r;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    char group[4];
    std::snprintf(group, sizeof group, " %02x", b);
    text += group;
  }
  return text;
}

std::string Describe(const Record& r) {
  return "kind " + std::to_string(static_cast<int>(r.kind)) + " line " + std::to_string(r.lLine) + " name [" +
         Utf8(r.sName) + "] type " + std::to_string(r.lType) + " text [" + Utf8(r.sText) + "] number " +
         std::to_string(r.lNumber) + " bytes" + Hex(r.bytes);
}

// The line a record stands for, written as the export writes it.
std::string AsLine(const Record& r) {
  if (r.kind == Kind::Key) return "[" + rt::ToAnsi(r.sName) + "]";
  // An empty name (from a name part of blanks in quotation marks) keeps a
  // blank, as two quotation marks alone are the default value.
  std::string line = "\"" + (r.sName.empty() ? std::string(" ") : rt::ToAnsi(r.sName)) + "\"=";
  if (r.lType == REG_DWORD) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(r.lNumber));
    return line + "dword:" + digits;
  }
  if (r.lType == REG_BINARY) {
    line += "hex:";
    for (size_t i = 0; i < r.bytes.size(); ++i) {
      char group[4];
      std::snprintf(group, sizeof group, i ? ",%02x" : "%02x", r.bytes[i]);
      line += group;
    }
    return line;
  }
  return line + "\"" + rt::ToAnsi(rt::ReplaceAll(r.sText, L"\\", L"\\\\")) + "\"";
}

// The lines the reader counts in bytes: each CR, CR LF or lone LF ends one,
// and a last line without an end counts too.
int64_t CountLines(std::string_view bytes) {
  int64_t lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    if (bytes[i] == '\r' || bytes[i] == '\n') ++lines;
  }
  if (!bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n') ++lines;
  return lines;
}

bool Trimmed(const std::wstring& s) { return s.empty() || (s.front() != L' ' && s.back() != L' '); }
bool HasControl(const std::wstring& s) {
  for (wchar_t c : s)
    if (c < L' ') return true;
  return false;
}

// What the apply loop relies on; an empty text when the record holds.
std::string Misread(const Record& r, const Record& previous, int64_t lines) {
  if (r.lLine < 1 || r.lLine > lines) return "line number outside the file";
  if (r.lLine < previous.lLine) return "line numbers go back";
  const bool bNamed = r.kind != Kind::NotAKey;
  if (bNamed && !Trimmed(r.sName)) return "name not trimmed";
  if ((r.kind == Kind::Key || r.kind == Kind::Value) && HasControl(r.sName)) return "control character in a name";
  if (r.kind == Kind::Key && r.sName.empty()) return "empty key path";
  if (r.kind != Kind::Value) {
    if (r.lType || !r.sText.empty() || r.lNumber || !r.bytes.empty()) return "data on a line without a value";
    if (r.kind == Kind::NotAKey && !r.sName.empty()) return "name on a line that is no key line";
    return {};
  }
  if (r.sName.find(L'=') != std::wstring::npos) return "\"=\" in a value name";
  switch (r.lType) {
    case REG_SZ:
      if (r.lNumber || !r.bytes.empty()) return "a text with other data";
      if (r.sText.find_first_of(L"\r\n") != std::wstring::npos) return "a line end in a text";
      return {};
    case REG_DWORD:
      if (!r.sText.empty() || !r.bytes.empty()) return "a number with other data";
      return {};
    case REG_BINARY:
      if (r.bytes.empty()) return "no bytes";
      if (!r.sText.empty() || r.lNumber) return "bytes with other data";
      return {};
    default: return "unknown type";
  }
}

}  // namespace

TEST(RegFileReader, EachFormOfLineGivesItsRecord) {
  struct Case {
    const char* file;
    std::vector<Record> records;
  } cases[] = {
      // The header, empty lines and lines without a quoted name give nothing.
      {"REGEDIT4\r\n\r\n[HKCU\\A]\r\nREGEDIT4\r\nplain\r\nx=1\r\n=\"v\"\r\n\"\"=\"d\"\r\n", {Key(L"HKCU\\A", 3)}},
      // Key lines: blanks inside the brackets go, "[ ]" gives nothing, a
      // line without its closing bracket (or with a blank after it) is no
      // key line, a blank before "[" makes a value line.
      {"[ HKEY_CURRENT_USER\\Software\\B ]\r[ ]\r[HKCU\\C\r[HKCU\\D] \r [HKCU\\E]\r",
       {Key(L"HKEY_CURRENT_USER\\Software\\B", 1), Broken(Kind::NotAKey, L"", 3), Broken(Kind::NotAKey, L"", 4)}},
      {"[HKCU\\a\x01]\n\"n\x09\"=\"x\"\n", {Broken(Kind::KeyWithControl, L"HKCU\\a\x01", 1),
                                          Broken(Kind::NameWithControl, L"n\x09", 2)}},
      // Names: a letter in quotation marks, blanks around and inside the
      // marks; the first "=" ends the name.
      {"\"a\"=\"1\"\r\n  \" b \" =\"2\"\r\n\"c=d\"=\"3\"\r\n\"e\"\"=\"4\"\r\n",
       {Text(L"a", L"1", 1), Text(L"b", L"2", 2), Text(L"e\"", L"4", 4)}},
      // Data: texts lose one pair of quotation marks and "\\" becomes "\";
      // bare data are texts unless they are numbers or bytes; quoted data are
      // always texts; other regedit notations are texts letter for letter.
      {"\"t\"=\"C:\\\\x\\\\\\\\y \"q\" \"\r\n\"u\"=bare\\\\text\r\n\"v\"=\"dword:2A\"\r\n\"w\"=\"\r\n"
       "\"x\"=hex(2):41,00\r\n\"y\"=\r\n",
       {Text(L"t", L"C:\\x\\\\y \"q\" ", 1), Text(L"u", L"bare\\text", 2), Text(L"v", L"dword:2A", 3),
        Text(L"w", L"\"", 4), Text(L"x", L"hex(2):41,00", 5), Text(L"y", L"", 6)}},
      // Numbers, any case, blanks skipped, too many digits giving 0.
      {"\"a\"=dword:2A\r\n\"b\"=DWORD:ffffffff\r\n\"c\"=dword: 0000 ffff\r\n\"d\"=dword:100000000\r\n"
       "\"e\"=dword:\r\n\"f\"=dword:12xyz\r\n",
       {Number(L"a", 42, 1), Number(L"b", -1, 2), Number(L"c", 65535, 3), Number(L"d", 0, 4), Number(L"e", 0, 5),
        Number(L"f", 0x12, 6)}},
      // Bytes: groups in any case, an empty group is 0, "hex:" alone gives
      // nothing, a group above ff makes the file unreadable.
      {"\"a\"=Hex:0A,0b\r\n\"b\"=hex:\r\n\"c\"=hex:1,,ff\r\n\"d\"=hex:100\r\n\"e\"=hex:ffffffff\r\n",
       {Bytes(L"a", {0x0A, 0x0B}, 1), Bytes(L"c", {1, 0, 0xFF}, 3), Broken(Kind::ByteOutOfRange, L"d", 4),
        Broken(Kind::ByteOutOfRange, L"e", 5)}},
      // A list continued on lines indented with blanks or tabs is one value
      // (a line of blanks adds nothing); one whose next line is not
      // indented, is empty or is missing is broken off, and the line that
      // broke it off is read on its own.
      {"\"a\"=hex:01,\\\r\n \t \r\n"
       "\"b\"=hex:02,\\\r\n \t \\\r\n  03\r\n",
       {Bytes(L"a", {1, 0}, 1), Bytes(L"b", {2, 3}, 3)}},
      {"\"a\"=hex:01,02,\\\r\n  03,04,\\  \r\n\t05\r\n\"b\"=hex(7):41,\\\r\n  00\r\n\"c\"=hex:01,\\\r\n\"d\"=dword:1\r\n"
       "\"e\"=hex:01,\\\r\n\r\n\"f\"=hex:02,\\\r\n",
       {Bytes(L"a", {1, 2, 3, 4, 5}, 1), Text(L"b", L"hex(7):41,00", 4), Broken(Kind::ListBrokenOff, L"c", 7),
        Number(L"d", 1, 7), Broken(Kind::ListBrokenOff, L"e", 9), Broken(Kind::ListBrokenOff, L"f", 10)}},
      // Line ends: CR, CR LF and a lone LF each end a line; the last line
      // needs none.
      {"\"a\"=\"1\"\r\"b\"=\"2\"\n\"c\"=\"3\"\r\n\r\n\"d\"=\"4\"",
       {Text(L"a", L"1", 1), Text(L"b", L"2", 2), Text(L"c", L"3", 3), Text(L"d", L"4", 5)}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::vector<Record> records = Read(c.file);
    EXPECT_EQ(records.size(), c.records.size());
    for (size_t i = 0; i < std::min(records.size(), c.records.size()); ++i)
      EXPECT_EQ(records[i], c.records[i]) << i << ": " << Describe(records[i]) << "\nexpected " << Describe(c.records[i]);
  }
}

TEST(RegFileReader, TextsOfTheCodePageArriveAsTheirCharacters) {
  // Cyrillic under 1251: the bytes of the code page, not of UTF-8.
  const std::string file = rt::ToAnsi(L"[HKCU\\Ключ]\r\n\"Имя\"=\"Текст\"\r\n");
  if (::GetACP() != 1251) GTEST_SKIP() << "code page " << ::GetACP();
  EXPECT_EQ(Read(file), (std::vector<Record>{Key(L"HKCU\\Ключ", 1), Text(L"Имя", L"Текст", 2)}));
}

TEST(RegFileReader, UnicodeFilesAreRecognisedByTheirMark) {
  EXPECT_TRUE(clsRegFileReader::IsUnicode("\xFF\xFEW\0i"));
  EXPECT_TRUE(clsRegFileReader::IsUnicode("\xFE\xFF\0W"));
  EXPECT_TRUE(clsRegFileReader::IsUnicode("\xEF\xBB\xBFREGEDIT4"));
  EXPECT_FALSE(clsRegFileReader::IsUnicode("REGEDIT4\r\n"));
  EXPECT_FALSE(clsRegFileReader::IsUnicode("\xFF"));
  EXPECT_FALSE(clsRegFileReader::IsUnicode(""));
}

// Generated files and the same files mutated: every record is one the apply
// loop reads as its line means it (written back as the export writes it, the
// line gives the same record again), no file gives more records than lines,
// and the whole run ends.
TEST(RegFileReader, FuzzedFilesGiveOnlyWellFormedRecords) {
  const char* count = std::getenv("TAV_FUZZ_LINES");
  const char* seed = std::getenv("TAV_FUZZ_SEED");
  const int64_t wanted = count ? std::atoll(count) : 200000;
  regtest::Generator generator("Software\\Fuzz",
                               seed ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 20261213);
  int64_t lines = 0, records = 0, files = 0;
  int64_t kinds[7] = {};
  const auto start = std::chrono::steady_clock::now();
  while (lines < wanted) {
    std::string file = generator.File();
    if (files % 2) file = generator.Mutated(file);
    ++files;
    const int64_t fileLines = CountLines(file);
    lines += fileLines;
    SCOPED_TRACE("file " + std::to_string(files) + ": " + file.substr(0, 2000));
    clsRegFileReader reader(file);
    Record record, previous;
    int64_t count = 0;
    while (reader.Next(record)) {
      ASSERT_LE(++count, fileLines) << "more records than lines";
      const std::string fault = Misread(record, previous, fileLines);
      ASSERT_EQ(fault, "") << Describe(record);
      ++kinds[static_cast<int>(record.kind)];
      if (record.kind == Kind::Key || record.kind == Kind::Value) {
        const std::string line = AsLine(record);
        const std::vector<Record> again = Read(line + "\r\n");
        Record expected = record;
        expected.lLine = 1;
        ASSERT_EQ(again, std::vector<Record>{expected}) << Describe(record) << "\nwritten as " << line;
      }
      previous = record;
    }
    records += count;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("reader fuzz: %lld files, %lld lines, %lld records in %.1f s\n", static_cast<long long>(files),
              static_cast<long long>(lines), static_cast<long long>(records), seconds);
  // Every kind of record was reached.
  for (int64_t n : kinds) EXPECT_GT(n, 0);
}
