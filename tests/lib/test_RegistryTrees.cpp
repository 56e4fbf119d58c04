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

  // Every value arrives with its type and bytes as stored: types the typed
  // writers do not know, data over any fixed buffer, NUL inside a text.
  const Snapshot types = {{"",
                           {{"expand", {REG_EXPAND_SZ, std::string("%TEMP%\\x", 9) + '\0'}},
                            {"big", {REG_DWORD_BIG_ENDIAN, std::string("\x01\x02\x03\x04", 4)}},
                            {"multi", {REG_MULTI_SZ, std::string("a\0b\0\0", 5)}},
                            {"nul", Sz(std::string("first\0second", 12))},
                            {"long", Bin(std::string(60000, 'x'))}}}};
  for (const auto& [name, value] : types.at("")) SetRaw(scratch / L"Types", name, value);
  EXPECT_TRUE(reg.CopyKey(HKCU, scratch / L"Types", scratch / L"Types2", false));
  EXPECT_EQ(TakeSnapshot(scratch / L"Types2"), types);
  // A merge replaces a value of another type within its family.
  SetRaw(scratch / L"Types3", "expand", Sz("old"));
  EXPECT_TRUE(reg.CopyKey(HKCU, scratch / L"Types", scratch / L"Types3", false));
  EXPECT_EQ(TakeSnapshot(scratch / L"Types3"), types);
  EXPECT_TRUE(boxes.Calls.empty());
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
  // A key onto itself, however spelled, keeps its values.
  const Snapshot before = TakeSnapshot(scratch / L"S");
  for (const std::wstring& self : {scratch / L"S", scratch / L"s", scratch.Path() + L"\\\\S\\"}) {
    SCOPED_TRACE(Utf8(self));
    reg.CopyValues(HKCU, scratch / L"S", self, true);
    EXPECT_EQ(TakeSnapshot(scratch / L"S"), before);
  }
  EXPECT_TRUE(boxes.Calls.empty());
}

TEST(KeyTrees, CopyIntoItselfOrBelowIsRefusedWithNothingCopied) {
  ScratchKey scratch("Self");
  FillTree(scratch / L"A");
  const Snapshot before = TakeSnapshot(scratch.Path());
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // The registry reads a doubled "\\" as one: every spelling of the same
  // key is the same key.
  const std::wstring a = scratch / L"A", a2 = scratch.Path() + L"\\\\A";
  struct {
    std::wstring source, target;
    bool overwrite;
  } cases[] = {
      {a, scratch / L"A\\Inside", false}, {a, scratch / L"a\\Уровень1\\Deeper", true},
      {a, scratch / L"A", false},         {a, scratch / L"a\\", true},
      {a2 + L"\\", a, true},
      // Deleting an ancestor first would delete the source.
      {a, scratch.Path(), true},          {a2, scratch.Path() + L"\\", true},
      // Last: a copy below itself would not end.
      {a, a2 + L"\\\\B", false},          {a2, a + L"\\Self", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.source + L" -> " + c.target));
    EXPECT_FALSE(reg.CopyKey(HKCU, c.source, c.target, c.overwrite));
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

TEST(KeyTrees, AFailedCopyKeepsTheSourceAndTheKeyItWasToReplace) {
  // A sub-key the user may not read makes every copy of the tree incomplete.
  ScratchKey scratch("Lossy");
  FillTree(scratch / L"A\\B");
  SetRaw(scratch / L"A\\B", "long", Bin(std::string(5000, 'x')));
  MakeKey(scratch / L"A\\B\\Уровень1\\Secret");
  SetKeyAccess(scratch / L"A\\B\\Уровень1\\Secret", "D:P(A;;SDWD;;;WD)");
  SetRaw(scratch / L"A\\C", "own", Sz("mine"));
  SetRaw(scratch / L"A\\C\\Sub", "s", Sz("kept"));
  const Snapshot before = TakeSnapshot(scratch.Path());
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_FALSE(reg.CopyKey(HKCU, scratch / L"A\\B", scratch / L"A\\C", true));
  EXPECT_EQ(TakeSnapshot(scratch.Path()), before);
  EXPECT_FALSE(reg.RenameKey(HKCU, scratch / L"A\\B", L"C"));
  EXPECT_EQ(TakeSnapshot(scratch.Path()), before);
  EXPECT_FALSE(reg.RenameKey(HKCU, scratch / L"A\\B", L"New"));
  EXPECT_EQ(TakeSnapshot(scratch.Path()), before);
  EXPECT_FALSE(boxes.Calls.empty());  // the unreadable key was named
  SetKeyAccess(scratch / L"A\\B\\Уровень1\\Secret", "D:P(A;;KA;;;WD)");
}

TEST(KeyTrees, NamesOutsideTheCodePageAndNulInsideATextArriveExactly) {
  // Names the ANSI listing would give as other names ("Müller" as "Muller",
  // "Ü" as "U") and texts holding NUL.
  ScratchKey scratch("Wide");
  const std::wstring k = scratch / L"K";
  SetWide(k, L"Muller", L"plain");
  SetWide(k, L"Müller", L"umlaut");
  SetRaw(k, "nul", Sz(std::string("first\0second", 12)));
  for (const wchar_t* sub : {L"U", L"Ü", L"?", L"日"}) SetWide(k + L"\\" + sub, sub, sub);
  const WideSnapshot tree = TakeWideSnapshot(k);
  ASSERT_EQ(tree.size(), 5u);
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(reg.CopyKey(HKCU, k, scratch / L"Copy", false));
  EXPECT_EQ(TakeWideSnapshot(scratch / L"Copy"), tree);
  reg.CopyValues(HKCU, k, scratch / L"Values", false);
  EXPECT_EQ(TakeWideSnapshot(scratch / L"Values")[L""], tree.at(L""));
  EXPECT_TRUE(reg.RenameKey(HKCU, k, L"R"));
  EXPECT_EQ(TakeWideSnapshot(scratch / L"R"), tree);
  EXPECT_FALSE(KeyExists(k));
  EXPECT_TRUE(boxes.Calls.empty());

  // The export's file cannot hold such names: they are left out and named,
  // never written as the names they resemble.
  tavtest::TempDir dir;
  EXPECT_TRUE(reg.ExportKey(HKCU, scratch / L"R", dir / L"r.reg"));
  const std::wstring file = rt::FromAnsi(tavtest::ReadBytes(dir / L"r.reg"));
  EXPECT_NE(file.find(L"\"Muller\"=\"plain\""), std::wstring::npos) << Utf8(file);
  EXPECT_EQ(file.find(L"umlaut"), std::wstring::npos) << Utf8(file);
  EXPECT_EQ(file.find(L"R\\U]"), file.rfind(L"R\\U]")) << Utf8(file);
  EXPECT_EQ(boxes.Calls.size(), 3u);  // Müller, Ü and 日
}

TEST(KeyTrees, LinksAreCopiedAsLinksAndNeverFollowed) {
  ScratchKey scratch("Links");
  clsRegistry reg;
  const std::wstring sid = reg.GetCurrentUserHKUSubKey();
  SetRaw(scratch / L"Target\\Child", "c", Sz("child"));
  SetRaw(scratch / L"Src", "s", Sz("source"));
  MakeLink(scratch / L"Src\\L", scratch / L"Target", sid);
  MakeLink(scratch / L"Loop\\L", scratch / L"Loop", sid);
  const Snapshot target = TakeSnapshot(scratch / L"Target");
  tavtest::MessageBoxRecorder boxes;

  // A rename moves the link itself; its target stays where it was.
  EXPECT_TRUE(reg.RenameKey(HKCU, scratch / L"Src", L"Dst"));
  EXPECT_FALSE(KeyExists(scratch / L"Src"));
  EXPECT_TRUE(IsLink(scratch / L"Dst\\L"));
  EXPECT_EQ(GetRaw(scratch / L"Dst\\L\\Child", "c"), Sz("child"));  // through the copied link
  EXPECT_EQ(TakeSnapshot(scratch / L"Target"), target);

  // A link back to its own key is copied once, as a link; the export leaves it out.
  EXPECT_TRUE(reg.CopyKey(HKCU, scratch / L"Loop", scratch / L"Copy", false));
  EXPECT_TRUE(IsLink(scratch / L"Copy\\L"));
  // A path through a link names the key it leads to: a copy into the source
  // spelled so is refused as well, with nothing made.
  const Snapshot loop = TakeSnapshot(scratch / L"Loop");
  EXPECT_FALSE(reg.CopyKey(HKCU, scratch / L"Loop\\L", scratch / L"Loop", true));
  EXPECT_FALSE(reg.CopyKey(HKCU, scratch / L"Loop\\L", scratch / L"Loop\\Inside", false));
  EXPECT_FALSE(reg.CopyKey(HKCU, scratch / L"Loop", scratch / L"Loop\\L\\Inside", false));
  EXPECT_EQ(TakeSnapshot(scratch / L"Loop"), loop);
  tavtest::TempDir dir;
  EXPECT_TRUE(reg.ExportKey(HKCU, scratch / L"Loop", dir / L"loop.reg"));
  EXPECT_EQ(rt::FromAnsi(tavtest::ReadBytes(dir / L"loop.reg")).find(L"\\L]"), std::wstring::npos);

  // A delete takes the link, not what it points to; also a link named itself.
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"Dst"));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"Copy\\L"));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"Loop"));
  EXPECT_FALSE(KeyExists(scratch / L"Dst"));
  EXPECT_FALSE(KeyExists(scratch / L"Loop"));
  EXPECT_TRUE(KeyExists(scratch / L"Copy"));
  EXPECT_EQ(TakeSnapshot(scratch / L"Target"), target);
  EXPECT_TRUE(boxes.Calls.empty());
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
  // A root the user may read but not write: refused, and not shown.
  ::RegDeleteTreeA(HKCU, A(root).c_str());
  MakeReadOnlyKey(root + L"\\MAIN");
  EXPECT_FALSE(reg.CheckWriteAccess(HKCU));
  ::RegDeleteTreeA(HKCU, A(root).c_str());
  EXPECT_TRUE(boxes.Calls.empty());
}
TEST(KeyTrees, TreesDeeperThanThePlatformNestsEndWithAMessage) {
  // Wine nests keys far deeper than the 512 levels of the platform's own
  // registry: the copy and the export stop with a message, the delete goes
  // through, and none of them runs out of stack.
  ScratchKey scratch("Deep");
  const std::wstring deep = scratch / L"d";
  MakeKey(deep);
  {
    rt::unique_hkey parent;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKCU, A(deep).c_str(), 0, KEY_ALL_ACCESS, parent.addressof()));
    for (int depth = 0; depth < 5000; ++depth) {
      rt::unique_hkey child;
      ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(parent.get(), "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                                 child.addressof(), nullptr));
      parent = std::move(child);
    }
  }
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  tavtest::TempDir dir;
  EXPECT_FALSE(reg.CopyKey(HKCU, deep, scratch / L"c", false));
  EXPECT_TRUE(reg.ExportKey(HKCU, deep, dir / L"d.reg"));
  EXPECT_TRUE(reg.DeleteKey(HKCU, deep));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"c"));
  EXPECT_FALSE(KeyExists(deep));
  EXPECT_FALSE(KeyExists(scratch / L"c"));
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{
                                 L"Ошибка в функции lCopyKeyTree: ключ вложен глубже 1024 уровней и дальше не скопирован",
                                 L"Ошибка в функции ExportKeyDetailed: ключ вложен глубже 1024 уровней и дальше не записан: sSubKeyName=k"}));
}
