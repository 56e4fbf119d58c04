#include <gtest/gtest.h>

#include "lib/clsVersionInfo.h"
#include "support/TestSupport.h"

namespace {
std::wstring Fixture(const wchar_t* name) { return tavtest::ExeDir() + L"fixtures\\" + name; }
}  // namespace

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
