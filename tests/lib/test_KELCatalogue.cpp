/*
 * Tests mdlKELUtils' search for an installed product. A catalogue file lists products as sections
 * with ProductID and InstallPath, and each install folder may hold a SETUP.INI whose product
 * section gives Version and ProductName1. MakeInstallation and Section write these files under a
 * Cyrillic folder, Search runs FindProductInCatalogue for TAV, and the cases compare the chosen
 * path, version and name. The Catalogues fixture then checks the order in which
 * GetProductInstallPath consults the two catalogue files that PrefixCatalogues provides.
 */
#include <gtest/gtest.h>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlKELUtils.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

using tavtest::TempDir;
using tavtest::Utf8;

namespace {

// An installation folder with its SETUP.INI (no file when setupIni is null),
// below a Cyrillic folder as on Russian users' machines.
std::wstring MakeInstallation(const TempDir& dir, const std::wstring& name, const wchar_t* setupIni) {
  // The returned folder ends in a backslash, the form in which found paths are expected back.
  std::wstring folder = dir / (L"Программы КЕЛ\\" + name) + L"\\";
  tavtest::MakeDirs(folder);
  if (setupIni) tavtest::WriteTextFile(folder + L"SETUP.INI", setupIni);
  return folder;
}

std::wstring Section(const std::wstring& name, const std::wstring& id, const std::wstring& path) {
  return L"[" + name + L"]\r\nProductID=" + id + L"\r\nInstallPath=" + path + L"\r\n";
}

struct Found {
  std::wstring path;
  // These start values differ from every result, so the checks show the search overwrote them.
  double version = -1;
  std::wstring name = L"untouched";
};

Found Search(const std::wstring& catalogue) {
  Found f;
  f.path = mdlKELUtils::FindProductInCatalogue(catalogue, L"TAV", f.version, f.name);
  return f;
}

}  // namespace

TEST(FindProductInCatalogue, ChoosesTheHighestVersionByTheLeadingNumberRule) {
  TempDir dir;
  std::wstring v79 = MakeInstallation(dir, L"v79", L"[TAV]\r\nVersion=7.9\r\nProductName1=Семь девять\r\n");
  std::wstring v710 = MakeInstallation(dir, L"v710", L"[TAV]\r\nVersion=7.10\r\nProductName1=Семь десять\r\n");
  std::wstring first = MakeInstallation(dir, L"first", L"[TAV]\r\nVersion=5\r\nProductName1=Первая\r\n");
  std::wstring second = MakeInstallation(dir, L"second", L"[TAV]\r\nVersion=5.0\r\nProductName1=Вторая\r\n");
  std::wstring noVersion = MakeInstallation(dir, L"nover", L"[TAV]\r\nProductName1=Без версии\r\n");
  std::wstring noName = MakeInstallation(dir, L"noname", L"[TAV]\r\nVersion=3\r\n");
  std::wstring noSetup = MakeInstallation(dir, L"nosetup", nullptr);
  std::wstring lower = MakeInstallation(dir, L"lower", L"[tav]\r\nversion=2\r\n");
  // Drops the trailing backslash to show that a path given without one still comes back with it.
  auto noSlash = [](std::wstring p) { return p.substr(0, p.size() - 1); };

  // 7.9 beats 7.10 because 7.10 counts as 7.1. Equal versions keep the earlier entry. A SETUP.INI
  // without Version never wins, and one without ProductName1 names the product by its ID. Any
  // failure gives an empty path, version 0 and an empty name.
  struct Case {
    const char* what;
    std::wstring catalogue;
    std::wstring path;
    double version;
    std::wstring name;
  } cases[] = {
      {"7.9 beats 7.10", Section(L"a", L"TAV", v710) + Section(L"b", L"TAV", v79), v79, 7.9, L"Семь девять"},
      {"equal versions keep the first", Section(L"a", L"TAV", first) + Section(L"b", L"TAV", second), first, 5, L"Первая"},
      {"no Version never wins", Section(L"a", L"TAV", noVersion), L"", 0, L""},
      {"no Version beside a real one", Section(L"a", L"TAV", noVersion) + Section(L"b", L"TAV", noName), noName, 3, L"TAV"},
      {"tav in lower case, path without backslash", Section(L"x", L"tav", noSlash(lower)), lower, 2, L"TAV"},
      {"another product", Section(L"a", L"XYZ", v79), L"", 0, L""},
      {"no SETUP.INI", Section(L"a", L"TAV", noSetup), L"", 0, L""},
      {"missing folder", Section(L"a", L"TAV", dir / L"gone\\"), L"", 0, L""},
      {"blank before [ is no header", L" [a]\r\nProductID=TAV\r\nInstallPath=" + v79 + L"\r\n", L"", 0, L""},
      {"blank after ] is no header", L"[a] \r\nProductID=TAV\r\nInstallPath=" + v79 + L"\r\n", L"", 0, L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes its own catalogue, named by its index in the array.
    std::wstring file = dir / (L"Каталог " + std::to_wstring(&c - cases) + L".cfg");
    tavtest::WriteTextFile(file, c.catalogue);
    Found f = Search(file);
    EXPECT_EQ(f.path, c.path);
    // The expected versions are exact decimal literals, compared to within a few units in the last
    // place.
    EXPECT_DOUBLE_EQ(f.version, c.version);
    EXPECT_EQ(f.name, c.name);
  }
}

TEST(FindProductInCatalogue, MissingOrUnreadableCatalogueYieldsNothing) {
  TempDir dir;
  // With no catalogue the version is reset to 0, not left at the -1 that Found starts with.
  Found missing = Search(dir / L"none.cfg");
  EXPECT_EQ(missing.path, L"");
  EXPECT_EQ(missing.version, 0);
  EXPECT_EQ(missing.name, L"");

  // A catalogue that another program holds open for exclusive use.
  std::wstring locked = dir / L"locked.cfg";
  tavtest::WriteTextFile(locked, L"[a]\r\nProductID=TAV\r\n");
  // Share mode 0 refuses every other open while hold lives, so the library cannot read the file.
  rt::unique_hfile hold(::CreateFileA(rt::ToAnsi(locked).c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(hold);
  EXPECT_EQ(Search(locked).path, L"");
}

TEST(ReadProductSetupInfo, LeavesOutValuesAloneWithoutSetupIni) {
  TempDir dir;
  double version = 9;
  std::wstring name = L"keep";
  // With no SETUP.INI in the folder the call returns false, and the version and name keep 9 and
  // keep.
  EXPECT_FALSE(mdlKELUtils::ReadProductSetupInfo(L"TAV", dir.Path(), version, name));
  EXPECT_EQ(version, 9);
  EXPECT_EQ(name, L"keep");
  // A comma in Version stops the number at 7, and an empty ProductName1 falls back to the product
  // ID.
  tavtest::WriteTextFile(dir / L"SETUP.INI", L"[TAV]\r\nVersion=7,5\r\nProductName1=\r\n");
  EXPECT_TRUE(mdlKELUtils::ReadProductSetupInfo(L"TAV", dir.Path(), version, name));
  EXPECT_EQ(version, 7);
  EXPECT_EQ(name, L"TAV");
}

class Catalogues : public ::testing::Test {
 protected:
  // Each version gets its own folder, v5 or v9, whose SETUP.INI names only the version.
  std::wstring Install(const std::wstring& version) {
    return MakeInstallation(dir_, L"v" + version, (L"[TAV]\r\nVersion=" + version + L"\r\n").c_str());
  }
  std::wstring Lookup() {
    double version = 0;
    std::wstring name;
    return mdlKELUtils::GetProductInstallPath(L"TAV", version, name);
  }
  TempDir dir_;
  tavtest::PrefixCatalogues catalogues_;
  // These references into catalogues_ rely on members being built in declaration order, after
  // catalogues_.
  const std::wstring& cfg_ = catalogues_.Cfg();
  const std::wstring& ini_ = catalogues_.Ini();
};

TEST_F(Catalogues, KelCfgDecidesBeforeKelIni) {
  std::wstring low = Install(L"5"), high = Install(L"9");
  tavtest::WriteTextFile(cfg_, Section(L"p", L"TAV", low));
  tavtest::WriteTextFile(ini_, Section(L"p", L"TAV", high));
  // The cfg catalogue lists only version 5 and still wins over version 9 in the ini catalogue, so
  // the first catalogue that lists the product decides.
  EXPECT_EQ(Lookup(), low);
}

TEST_F(Catalogues, FallsBackToKelIniOfTheWindowsFolder) {
  std::wstring high = Install(L"9");
  // The cfg catalogue lists only another product, so the answer comes from the ini one. Deleting
  // cfg changes nothing, and with both gone the path is empty.
  tavtest::WriteTextFile(cfg_, Section(L"p", L"OTHER", high));
  tavtest::WriteTextFile(ini_, Section(L"p", L"TAV", high));
  EXPECT_EQ(Lookup(), high);
  ::DeleteFileA(rt::ToAnsi(cfg_).c_str());
  EXPECT_EQ(Lookup(), high);
  ::DeleteFileA(rt::ToAnsi(ini_).c_str());
  EXPECT_EQ(Lookup(), L"");
}
