/*
 * Checks that clsVersionInfo reads strings from a file's version resource through its first
 * translation, splits version texts into numbers, and reads empty strings and zeros whenever a
 * load fails. Sound cases use fixture libraries. For corrupt ones, VersionNode serializes a node
 * tree, VersionBlock builds a sound tree and keeps pointers to the nodes a case damages, and
 * WithVersionResource writes the bytes into a fresh copy of a library that has no version block.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "lib/clsVersionInfo.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

namespace {
std::wstring Fixture(const wchar_t* name) { return tavtest::ExeDir() + L"fixtures\\" + name; }

// One node of a version block in the wide form: length, value length, type,
// name, value and children, each part on 4 bytes. Lengths given here
// replace the true ones, as a corrupt file has them.
struct VersionNode {
  VersionNode(std::wstring name, std::string value = {}, uint16_t type = 0, std::vector<VersionNode> children = {})
      : name(std::move(name)), value(std::move(value)), type(type), children(std::move(children)) {}
  std::wstring name;
  std::string value;  // the bytes; for a text node its UTF-16 text with the NUL
  uint16_t type;      // 1: a text, its value length counted in characters
  std::vector<VersionNode> children;
  int length = -1, valueLength = -1;

  // The header starts as six zero bytes and is filled in last, so an unset length counts
  // everything written, children included. Example: a Translation node with a 4-byte value is 6 +
  // 24 name bytes = 30, padded to 32, plus 4 = 36 bytes, giving length 36 and value length 4.
  std::string Bytes() const {
    std::string out(6, '\0');
    // Rounds the size up to a multiple of 4 with zero bytes, so 30 becomes 32 and 32 stays.
    auto pad = [&] { out.resize((out.size() + 3) & ~size_t{3}, '\0'); };
    for (wchar_t c : name + L'\0') out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    pad();
    out += value;
    for (const VersionNode& child : children) {
      pad();
      out += child.Bytes();
    }
    // Writes the low 16 bits of v little-endian at offset at.
    auto put = [&](size_t at, size_t v) { out[at] = static_cast<char>(v & 0xFF), out[at + 1] = static_cast<char>(v >> 8); };
    put(0, length >= 0 ? static_cast<size_t>(length) : out.size());
    // A nonzero type counts an unset value length in characters, NUL included, so the company text
    // "Тест" is 10 bytes and gets value length 5; any other type counts bytes.
    put(2, valueLength >= 0 ? static_cast<size_t>(valueLength) : type ? value.size() / 2 : value.size());
    put(4, type);
    return out;
  }
};

std::string Utf16(std::wstring_view text) {
  std::string out;
  for (wchar_t c : std::wstring(text) + L'\0') out += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
  return out;
}

// A sound block: company "Тест", translation Russian, code page 1251; the
// nodes that the cases below make corrupt are reached through the pointers.
struct VersionBlock {
  VersionNode root{L"VS_VERSION_INFO", std::string("\xBD\x04\xEF\xFE\0\0\x01\0", 8) + std::string(44, '\0')};
  VersionNode* table;
  VersionNode* company;
  VersionNode* translation;
  // The pointers lead into root's child vectors, so those vectors must not be reassigned or grown
  // after the constructor.
  VersionBlock() {
    root.children = {
        {L"StringFileInfo", "", 1, {{L"041904E3", "", 1, {{L"CompanyName", Utf16(L"Тест"), 1}}}}},
        {L"VarFileInfo", "", 1, {{L"Translation", std::string("\x19\x04\xE3\x04", 4)}}}};
    table = &root.children[0].children[0];
    company = &table->children[0];
    translation = &root.children[1].children[0];
  }
};

// A copy of the library without a version block that carries block as its
// version resource.
std::wstring WithVersionResource(const tavtest::TempDir& dir, const std::string& block) {
  // Every call uses the same path, so the old copy is deleted and each block lands in a fresh copy
  // of the fixture.
  const std::wstring path = dir / L"versioned.dll";
  const std::string ansi = rt::ToAnsi(path);
  ::DeleteFileA(ansi.c_str());
  EXPECT_TRUE(::CopyFileA(rt::ToAnsi(Fixture(L"no_version.dll")).c_str(), ansi.c_str(), FALSE));
  // These are EXPECT rather than ASSERT because gtest's fatal assertions need a function returning
  // void. A failure here is reported and the case goes on, failing later at IsValid.
  HANDLE update = ::BeginUpdateResourceA(ansi.c_str(), FALSE);
  EXPECT_NE(update, nullptr);
  EXPECT_TRUE(::UpdateResourceA(update, MAKEINTRESOURCEA(16), MAKEINTRESOURCEA(1), MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                const_cast<char*>(block.data()), static_cast<DWORD>(block.size())));
  // FALSE commits the changes to the file.
  EXPECT_TRUE(::EndUpdateResourceA(update, FALSE));
  return path;
}
}  // namespace

// The numeric getters read the first three fields of the version text, and
// FileVersion_MajorAndMinor keeps the first two as text.
TEST(clsVersionInfo, ReadsRussianStringsThroughTheFirstTranslation) {
  clsVersionInfo info;
  info.FileName(Fixture(L"russian.dll"));
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.CompanyName(), L"КЕЛ");
  EXPECT_EQ(info.FileDescription(), L"Общая сборка");
  EXPECT_EQ(info.ProductName(), L"ТАВ");
  EXPECT_EQ(info.LegalCopyright(), L"(c) КЕЛ");
  EXPECT_EQ(info.Comments(), L"padded") << "trailing NULs are cut";
  EXPECT_EQ(info.InternalName(), L"");
  EXPECT_EQ(info.FileVersion(), L"4.72.3110.1");
  EXPECT_EQ(info.FileVersion_MajorAndMinor(), L"4.72");
  EXPECT_EQ(info.FileVersion_Major(), 4);
  EXPECT_EQ(info.FileVersion_Minor(), 72);
  EXPECT_EQ(info.FileVersion_Revision(), 3110);
  EXPECT_EQ(info.ProductVersion_MajorAndMinor(), L"10.0");
  EXPECT_EQ(info.ProductVersion_Revision(), 19041);
}

TEST(clsVersionInfo, UsesOnlyTheFirstOfTwoTranslations) {
  clsVersionInfo info;
  info.FileName(Fixture(L"two_translations.dll"));
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.CompanyName(), L"English company");
  EXPECT_EQ(info.FileVersion_MajorAndMinor(), L"6.1");
  EXPECT_EQ(info.FileVersion_Revision(), 7601);
}

// Every way of failing gives empty texts and zero numbers, while the name stays as it was given.
TEST(clsVersionInfo, IsInvalidWithoutBlockTranslationOrFileAndReadsEmpty) {
  for (const std::wstring& name :
       {Fixture(L"no_version.dll"), Fixture(L"no_translation.dll"), Fixture(L"missing.dll"),
        std::wstring()}) {
    SCOPED_TRACE(tavtest::Utf8(name));
    clsVersionInfo info;
    info.FileName(name);
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(info.FileVersion(), L"");
    EXPECT_EQ(info.FileVersion_Major(), 0);
    EXPECT_EQ(info.FileName(), name);
  }
}

// A failed load drops what the earlier successful load found.
TEST(clsVersionInfo, ReadsNothingBeforeAFileIsSetAndAfterAFailedReload) {
  clsVersionInfo info;
  EXPECT_FALSE(info.IsValid());
  EXPECT_EQ(info.CompanyName(), L"");
  EXPECT_EQ(info.ProductVersion_Minor(), 0);
  info.FileName(Fixture(L"russian.dll"));
  ASSERT_TRUE(info.IsValid());
  info.FileName(Fixture(L"no_version.dll"));
  EXPECT_FALSE(info.IsValid());
  EXPECT_EQ(info.CompanyName(), L"");
}

// These take the text as a parameter and need no loaded file. Fields split at full stops, and a
// missing or non-numeric field reads 0, as "v1" does. Spaces around a number are allowed, so "7. 5
// .x" gives 7, 5, 0. Anything past the third field is ignored.
TEST(clsVersionInfo, SplitsVersionTextsFieldByField) {
  clsVersionInfo info;
  struct Case {
    const wchar_t* text;
    int32_t major, minor, revision;
  } cases[] = {
      {L"6", 6, 0, 0},
      {L"6.1", 6, 1, 0},
      {L"6.1.7601", 6, 1, 7601},
      {L"6.1.7601.17514", 6, 1, 7601},
      {L"6.00.2900.5512 (xpsp.080413-2111)", 6, 0, 2900},
      {L"10.0.19041.1", 10, 0, 19041},
      {L"", 0, 0, 0},
      {L"v1.2", 0, 2, 0},
      {L"7. 5 .x", 7, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tavtest::Utf8(c.text));
    EXPECT_EQ(info.GetVerMajor(c.text), c.major);
    EXPECT_EQ(info.GetVerMinor(c.text), c.minor);
    EXPECT_EQ(info.GetVerRevision(c.text), c.revision);
  }
}

// Any length or value length that reaches past its container must make the whole file invalid.
TEST(clsVersionInfo, RefusesABlockWhoseLengthsPointPastItsEnd) {
  tavtest::TempDir dir;
  {
    // The block as built is sound: the file reads.
    clsVersionInfo info;
    info.FileName(WithVersionResource(dir, VersionBlock().root.Bytes()));
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.CompanyName(), L"Тест");
  }
  struct Case {
    const char* what;
    void (*corrupt)(VersionBlock&);
  } cases[] = {
      {"the block longer than the resource", [](VersionBlock& b) { b.root.length = 0xFFF0; }},
      {"the translation's value past the end", [](VersionBlock& b) { b.translation->valueLength = 0x7FF0; }},
      {"a text value past the end", [](VersionBlock& b) { b.company->valueLength = 0x7FF0; }},
      {"a node past its parent's end", [](VersionBlock& b) { b.table->length = 0x4000; }},
      {"a node shorter than its own header", [](VersionBlock& b) { b.translation->length = 2; }},
      {"a name without its NUL", [](VersionBlock& b) {
         // Forty characters make 80 bytes. The length of 86 covers the header and the name but not
         // the NUL that Bytes still writes after them.
         b.company->name = std::wstring(40, L'N');
         b.company->value.clear();
         b.company->length = 6 + 40 * 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VersionBlock block;
    c.corrupt(block);
    clsVersionInfo info;
    info.FileName(WithVersionResource(dir, block.root.Bytes()));
    EXPECT_FALSE(info.IsValid());
    EXPECT_EQ(info.CompanyName(), L"");
  }
}
