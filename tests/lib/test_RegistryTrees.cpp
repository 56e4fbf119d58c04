// Whole keys: INI files loaded into key trees, copies, merges and renames,
// the current user's key below HKEY_USERS and the write test of the
// program's own root, against the real registry of the test prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include "RegistryTestSupport.h"
#include "lib/clsRegistry.h"
#include "support/TestSupport.h"

using namespace regtest;
using tavtest::Utf8;

namespace {

std::string AllBytes() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  return bytes;
}

// A tree three levels deep with every type the copy knows.
void FillTree(const std::wstring& root) {
  SetRaw(root, "", Sz(A(L"корень")));
  SetRaw(root, "text", Sz(A(L"Текст")));
  SetRaw(root, "number", Dword(0xDEADBEEF));
  SetRaw(root, "bytes", Bin(AllBytes()));
  SetRaw(root, "empty", Bin(""));
  SetRaw(root + L"\\Уровень1", "n", Dword(1));
  SetRaw(root + L"\\Уровень1\\L2", "s", Sz("two"));
  SetRaw(root + L"\\Уровень1\\L2\\L3", "s", Sz("three"));
  MakeKey(root + L"\\Уровень1\\Empty");
}

}  // namespace

TEST(KeyTrees, IniFileBecomesKeysWithYesNoMapped) {
  ScratchKey scratch("Ini");
  tavtest::TempDir dir;
  // Lines before the first section, an empty section name, names of one
  // character, empty values, a comment and blanks around "=". The file
  // mixes CR LF and LF-only line ends.
  tavtest::WriteTextFile(dir / L"настройки.ini",
                         L"Before=1\r\n[Options]\r\nSound=ДА\r\nMode=off\r\nName=Сервер\r\nPath=\r\n"
                         L"a=1\r\n;x=1\r\nKey = Yes\r\n  Flag=нет  \r\n[]\r\nLost=1\r\n"
                         L"[Second]\nOn=ON\nText=[x]\n");
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(reg.ImportKeyFromINI(HKCU, scratch.Path(), dir / L"настройки.ini"));
  Snapshot expected = {
      {"", {}},
      {"Options",
       {{"Sound", Sz("1")}, {"Mode", Sz("0")}, {"Name", Sz(A(L"Сервер"))}, {";x", Sz("1")},
        {"Key ", Sz(" Yes")}, {"Flag", Sz("0")}}},
      {"Second", {{"On", Sz("1")}, {"Text", Sz("[x]")}}},
  };
  EXPECT_EQ(TakeSnapshot(scratch.Path()), expected);
  EXPECT_TRUE(boxes.Calls.empty());

  // A path ending with "\" is not doubled; a missing file reads nothing.
  EXPECT_TRUE(reg.ImportKeyFromINI(HKCU, scratch / L"Again\\", dir / L"настройки.ini"));
  EXPECT_EQ(GetRaw(scratch / L"Again\\Second", "On"), Sz("1"));
  EXPECT_FALSE(reg.ImportKeyFromINI(HKCU, scratch.Path(), dir / L"нет.ini"));
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(KeyTrees, CopyKeyGivesAnIdenticalTreeAndMergesIntoAnExistingOne) {
  ScratchKey scratch("Copy");
  const std::wstring source = scratch / L"Источник";
  FillTree(source);
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;

  EXPECT_TRUE(reg.CopyKey(HKCU, source, scratch / L"Copy", false));
  EXPECT_EQ(TakeSnapshot(scratch / L"Copy"), TakeSnapshot(source));

  // Merge: the target's own values and keys stay, same-named ones are replaced.
  SetRaw(scratch / L"Merge", "own", Sz("mine"));
  SetRaw(scratch / L"Merge", "text", Sz("old"));
  MakeKey(scratch / L"Merge\\OwnKey");
  EXPECT_TRUE(reg.CopyKey(HKCU, source, scratch / L"Merge", false));
  Snapshot merged = TakeSnapshot(scratch / L"Merge");
  EXPECT_EQ(merged[""]["own"], Sz("mine"));
  EXPECT_EQ(merged[""]["text"], Sz(A(L"Текст")));
  EXPECT_EQ(merged.count("OwnKey"), 1u);

  // bOverwrite removes the target tree first.
  EXPECT_TRUE(reg.CopyKey(HKCU, source, scratch / L"Merge", true));
  EXPECT_EQ(TakeSnapshot(scratch / L"Merge"), TakeSnapshot(source));
  EXPECT_TRUE(boxes.Calls.empty());

  // The types the writer does not keep arrive as their family's own.
  SetRaw(scratch / L"Types", "expand", {REG_EXPAND_SZ, std::string("%TEMP%\\x", 9) + '\0'});
  SetRaw(scratch / L"Types", "big", {REG_DWORD_BIG_ENDIAN, std::string("\x01\x02\x03\x04", 4)});
  EXPECT_TRUE(reg.CopyKey(HKCU, scratch / L"Types", scratch / L"Types2", false));
  EXPECT_EQ(GetRaw(scratch / L"Types2", "expand"), Sz("%TEMP%\\x"));
  EXPECT_EQ(GetRaw(scratch / L"Types2", "big"), (RawValue{REG_DWORD, "\x01\x02\x03\x04"}));
}

TEST(KeyTrees, CopyValuesCopiesOneLevelAndOverwriteClearsTheTarget) {
  ScratchKey scratch("Values");
  FillTree(scratch / L"S");
  SetRaw(scratch / L"T", "own", Sz("mine"));
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  reg.CopyValues(HKCU, scratch / L"S", scratch / L"T", false);
  Snapshot copied = TakeSnapshot(scratch / L"T");
  EXPECT_EQ(copied.size(), 1u);  // no sub-keys
  EXPECT_EQ(copied[""].size(), 6u);
  EXPECT_EQ(copied[""]["bytes"], Bin(AllBytes()));
  reg.CopyValues(HKCU, scratch / L"S", scratch / L"T", true);
  EXPECT_EQ(TakeSnapshot(scratch / L"T")[""].count("own"), 0u);
  reg.CopyValues(HKCU, scratch / L"Missing", scratch / L"U", false);
  EXPECT_FALSE(KeyExists(scratch / L"U"));
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(KeyTrees, CopyIntoItselfOrBelowIsRefusedWithNothingCopied) {
  ScratchKey scratch("Self");
  FillTree(scratch / L"A");
  const Snapshot before = TakeSnapshot(scratch.Path());
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  struct {
    std::wstring target;
    bool overwrite;
  } cases[] = {
      {scratch / L"A\\Inside", false}, {scratch / L"a\\Уровень1\\Deeper", true},
      {scratch / L"A", false},         {scratch / L"a\\", true},
      // Deleting an ancestor first would delete the source.
      {scratch.Path(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.target));
    EXPECT_FALSE(reg.CopyKey(HKCU, scratch / L"A", c.target, c.overwrite));
    EXPECT_EQ(TakeSnapshot(scratch.Path()), before);
  }
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(KeyTrees, RenameKeyMovesTheTreeOrDoesNothing) {
  ScratchKey scratch("Rename");
  FillTree(scratch / L"A\\B");
  const Snapshot b = TakeSnapshot(scratch / L"A\\B");
  SetRaw(scratch / L"A\\C", "old", Sz("replaced"));
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;

  EXPECT_TRUE(reg.RenameKey(HKCU, scratch / L"A\\B\\", L"C"));
  EXPECT_FALSE(KeyExists(scratch / L"A\\B"));
  EXPECT_EQ(TakeSnapshot(scratch / L"A\\C"), b);  // the key that had the name is gone first

  // The same name in another case, a key directly below the root, and new
  // names that are no last part.
  EXPECT_TRUE(reg.RenameKey(HKCU, scratch / L"A\\C", L"c"));
  EXPECT_EQ(TakeSnapshot(scratch / L"A\\C"), b);
  EXPECT_FALSE(reg.RenameKey(HKCU, L"Software", L"Other"));
  EXPECT_FALSE(reg.RenameKey(HKCU, scratch / L"A\\C", L""));
  EXPECT_FALSE(reg.RenameKey(HKCU, scratch / L"A\\C", L"C\\D"));
  EXPECT_EQ(TakeSnapshot(scratch / L"A\\C"), b);
  EXPECT_TRUE(KeyExists(L"Software"));
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(KeyTrees, RenameKeepsTheSourceWhenPartOfItCannotBeCopied) {
  // Values the primitives cannot read: data over 4096 bytes (which also
  // ends the listing of that key's values) and a type they do not know.
  struct {
    const char* name;
    RawValue value;
  } unreadable[] = {
      {"long", Bin(std::string(5000, 'x'))},
      {"multi", {REG_MULTI_SZ, std::string("a\0b\0\0", 5)}},
  };
  for (const auto& c : unreadable) {
    SCOPED_TRACE(c.name);
    ScratchKey scratch("Lossy");
    FillTree(scratch / L"A\\B");
    SetRaw(scratch / L"A\\B\\Уровень1\\L2", c.name, c.value);
    const Snapshot before = TakeSnapshot(scratch.Path());
    clsRegistry reg;
    tavtest::MessageBoxRecorder boxes;
    EXPECT_FALSE(reg.CopyKey(HKCU, scratch / L"A\\B", scratch / L"Copy", false));
    EXPECT_FALSE(boxes.Calls.empty());  // the primitives said why
    EXPECT_FALSE(reg.RenameKey(HKCU, scratch / L"A\\B", L"C"));
    EXPECT_FALSE(KeyExists(scratch / L"A\\C"));
    RegDeleteTreeA(HKCU, A(scratch / L"Copy").c_str());
    EXPECT_EQ(TakeSnapshot(scratch.Path()), before);
  }
}

TEST(KeyTrees, CurrentUserKeyExistsBelowHkeyUsers) {
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  const std::wstring sid = reg.GetCurrentUserHKUSubKey();
  ASSERT_EQ(sid.rfind(L"S-1-5-", 0), 0u) << Utf8(sid);
  rt::unique_hkey key;
  EXPECT_EQ(ERROR_SUCCESS,
            ::RegOpenKeyExA(HKEY_USERS, A(sid).c_str(), 0, KEY_READ, key.addressof()));

  // A storage-provider key that names the user is taken as it stands; one
  // whose first sub-key names nobody falls back to the token.
  const std::wstring provider = L"Software\\Microsoft\\Protected Storage System Provider";
  struct {
    const wchar_t* subKey;
    std::wstring expected;
  } cases[] = {{L"s-1-5-21-9-9-9-1234", L"s-1-5-21-9-9-9-1234"}, {L"Пользователь", sid}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.subKey));
    MakeKey(provider + L"\\" + c.subKey);
    EXPECT_EQ(reg.GetCurrentUserHKUSubKey(), c.expected);
    ::RegDeleteKeyA(HKCU, A(provider + L"\\" + c.subKey).c_str());
  }
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(KeyTrees, WriteAccessCreatesTheProgramsOwnRoot) {
  const std::wstring root = L"Software\\KEL\\TEST_REGISTRYTREES";
  ::RegDeleteTreeA(HKCU, A(root).c_str());
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(reg.CheckWriteAccess(HKCU));
  EXPECT_TRUE(KeyExists(root + L"\\MAIN"));
  EXPECT_TRUE(reg.CheckWriteAccess(HKCU));
  ::RegDeleteTreeA(HKCU, A(root).c_str());
  EXPECT_TRUE(boxes.Calls.empty());
}
