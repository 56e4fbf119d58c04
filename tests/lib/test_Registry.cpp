// The registry session: keys, the current key, listings, deletion and typed
// values, against the real registry of the test prefix.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "RegistryTestSupport.h"
#include "lib/clsRegistry.h"
#include "lib/mdlRegistry.h"
#include "support/TestSupport.h"

using namespace regtest;
using tavtest::Utf8;

namespace {

// Copies each byte into one char of a std::string, with no conversion, so EXPECT_EQ can compare
// the readers' output with the plain literals of their table and print both on a mismatch. For
// example, {0x34, 0x12} becomes "\x34\x12".
std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// Root names match in any letter case and in long or short form. HKEY_PERFORMANCE_DATA, an empty
// name and a name with a leading blank give a null handle. Going the other way, a handle the
// mapping does not know, or null, gives an empty name.
TEST(RegistryNames, RootKeysBothWaysAndResultCodeTexts) {
  struct {
    const wchar_t* name;
    HKEY handle;
  } names[] = {
      {L"hkcu", HKEY_CURRENT_USER},         {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
      {L"HKEY_classes_ROOT", HKEY_CLASSES_ROOT}, {L"HKLM", HKEY_LOCAL_MACHINE},
      {L"hku", HKEY_USERS},                 {L"HKCC", HKEY_CURRENT_CONFIG},
      {L"HKEY_DYN_DATA", HKEY_DYN_DATA},    {L"HKEY_PERFORMANCE_DATA", nullptr},
      {L"HKCR", HKEY_CLASSES_ROOT},         {L"hkdd", HKEY_DYN_DATA},
      {L"", nullptr},                       {L" HKCU", nullptr},
  };
  // Each row is checked on its own, so one wrong mapping does not hide the others; the trace
  // carries the name in UTF-8 for the report.
  for (const auto& c : names) {
    SCOPED_TRACE(Utf8(c.name));
    EXPECT_EQ(mdlRegistry::GetRootKeyHandle(c.name), c.handle);
  }
  // The handle-to-name direction always gives the long form, even though the short forms are
  // accepted on the way in.
  EXPECT_EQ(mdlRegistry::GetRootKeyName(HKEY_LOCAL_MACHINE), L"HKEY_LOCAL_MACHINE");
  EXPECT_EQ(mdlRegistry::GetRootKeyName(HKEY_PERFORMANCE_DATA), L"");
  EXPECT_EQ(mdlRegistry::GetRootKeyName(nullptr), L"");

  // Codes 0 and 2–8, 87, 234 and 259 are platform result codes. Code 0 has an empty text, while
  // 234 (ERROR_MORE_DATA) falls through to the text for an unknown code. The rows need not be in
  // order, because each code is looked up alone.
  struct {
    int32_t code;
    const wchar_t* text;
  } codes[] = {{0, L""},          {1, L"Bad DB"},  {2, L"Не найден"},  {3, L"Не открыть"},
               {4, L"Не прочесть"},  {5, L"Нет доступа на запись"}, {7, L"Arena trashed"},
               {6, L"Недостаточно памяти"}, {8, L"Отказ в доступе"}, {87, L"Invalid parameters"},
               {234, L"<неизвестная ошибка>"}, {259, L"Перечисление завершено"}};
  for (const auto& c : codes) EXPECT_EQ(mdlRegistry::GetRegErrorText(c.code), c.text) << c.code;
  // Two calls must give the same object; comparing the addresses checks that the shared session is
  // one instance, not a fresh copy per call.
  EXPECT_EQ(&mdlRegistry::SharedRegistry(), &mdlRegistry::SharedRegistry());
}

// Every case shares one session, so the order of steps matters: each open, create or close changes
// the current key for the steps that follow.
TEST(RegistryKeys, CurrentKeyOpensCreatesAndAlwaysPassesThroughNone) {
  ScratchKey scratch("Current");
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // Closing when no key is current succeeds, and so does closing twice; callers may close without
  // checking first.
  EXPECT_TRUE(reg.CloseCurrentKey());
  EXPECT_TRUE(reg.CloseCurrentKey());

  // The intermediate level "a" is created along with "b", and "b" becomes the current key that the
  // following write and checks use.
  EXPECT_TRUE(reg.CreateCurrentKey(HKCU, scratch / L"a\\b"));
  EXPECT_TRUE(reg.CurrentKeyExists());
  EXPECT_TRUE(KeyExists(scratch / L"a\\b"));
  EXPECT_TRUE(reg.PutCurrentString(L"v", L"x"));
  // An empty subkey name asks about the current key itself, which exists at this point.
  EXPECT_TRUE(reg.CurrentSubKeyExists(L""));

  // A failed open leaves no current key; the missing key is reported only on request.
  EXPECT_FALSE(reg.OpenCurrentKey(HKCU, scratch / L"missing"));
  // The open that failed also dropped the key that was current before it. A caller must not expect
  // the old current key to survive a failed open.
  EXPECT_FALSE(reg.CurrentKeyExists());
  // The third argument asks for the missing key to be reported, which gives the first of the two
  // boxes below. SubKeyExists on the same missing key stays silent.
  EXPECT_FALSE(reg.OpenCurrentKey(HKCU, scratch / L"missing", true));
  EXPECT_FALSE(reg.SubKeyExists(HKCU, scratch / L"missing"));
  EXPECT_TRUE(reg.SubKeyExists(HKCU, scratch / L"a"));
  // Reopening the key created above gives back the value written through the earlier current key.
  EXPECT_TRUE(reg.OpenCurrentKey(HKCU, scratch / L"a\\b", true));
  EXPECT_EQ(reg.GetCurrentValueAsString(L"v"), L"x");
  // Closing a key that is open also reports success, and afterwards there is no current key.
  EXPECT_TRUE(reg.CloseCurrentKey());
  EXPECT_FALSE(reg.CurrentKeyExists());

  // Without a current key the platform is asked with handle 0.
  EXPECT_FALSE(reg.CurrentSubKeyExists(L"x"));
  // The second box comes from the platform refusing handle 0 with code 6. Its hKeyMain is empty
  // because a null handle has no root name.
  EXPECT_EQ(BoxTexts(boxes),
            (std::vector<std::wstring>{
                L"Ошибка при подключении к реестру (ключ не существует): hKeyMain=HKEY_CURRENT_USER, sSubKeyName=" +
                    (scratch / L"missing"),
                L"Ошибка №6 (Недостаточно памяти) при вызове функции RegOpenKeyEx (lOpenKey): hKeyMain=, sSubKeyName=x"}));
}

// With no key open, each current-key member returns its own failure value, such as 0, false or the
// given default. Each one shows exactly one box that names its internal procedure.
TEST(RegistryKeys, MembersOfTheCurrentKeyWithoutOneSayNoOpenKey) {
  clsRegistry reg;
  // The list starts with one entry, so the last check can show that the two failed listings left
  // the caller's list as it was.
  std::vector<std::wstring> names{L"kept"};
  std::vector<uint8_t> bytes;
  struct {
    const char* member;
    std::function<bool()> call;  // the member's failure result
    const wchar_t* text;
  } cases[] = {
      {"EnumCurrentSubKeys", [&] { return reg.EnumCurrentSubKeys(names) == 0; }, L"lEnumSubKeys"},
      {"EnumCurrentValues", [&] { return reg.EnumCurrentValues(names) == 0; }, L"lEnumValues"},
      {"CurrentKeyValueExists", [&] { return !reg.CurrentKeyValueExists(L"v"); }, L"lKeyValueExists"},
      {"DeleteCurrentValue", [&] { return !reg.DeleteCurrentValue(L"v"); }, L"lDeleteValue"},
      {"GetCurrentValueAsNumber", [&] { return reg.GetCurrentValueAsNumber(L"v", 7) == 7; }, L"lGetValue"},
      {"GetCurrentValueAsBinary", [&] { return !reg.GetCurrentValueAsBinary(L"v", bytes); }, L"lGetValue"},
      {"PutCurrentString", [&] { return !reg.PutCurrentString(L"v", L"x"); }, L"lPutValue"},
      {"GetCurrentValueType", [&] { return reg.GetCurrentValueType(L"v") == 0; }, L"lGetValueType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // A fresh recorder in each case makes every case see only the box its own call produced.
    tavtest::MessageBoxRecorder boxes;
    EXPECT_TRUE(c.call());
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::wstring>{std::wstring(L"Ошибка в функции ") + c.text +
                                                      L": не определен открытый ключ."});
  }
  EXPECT_EQ(names, std::vector<std::wstring>{L"kept"});
}

// The listings come back in creation order. A successful listing replaces the caller's list
// instead of adding to it, and a listing that finds nothing leaves the list as it was.
TEST(RegistryKeys, ListsKeysAndValuesInOrderAndLeavesTheListWhenNoneIsFound) {
  ScratchKey scratch("Lists");
  for (const wchar_t* sub : {L"k1", L"k2", L"k3"}) MakeKey(scratch / sub);
  SetRaw(scratch.Path(), "first", Sz("1"));
  SetRaw(scratch.Path(), "second", Dword(2));
  clsRegistry reg;
  // The list starts with "old" so that the first listing can show it is cleared before filling.
  std::vector<std::wstring> names{L"old"};
  EXPECT_EQ(reg.EnumSubKeys(HKCU, scratch.Path(), names), 3);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"k1", L"k2", L"k3"}));
  EXPECT_EQ(reg.EnumValues(HKCU, scratch.Path(), names), 2);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"first", L"second"}));
  // Both an existing key without values and a missing key give 0, and the following check shows
  // the list from the earlier listing survived both.
  EXPECT_EQ(reg.EnumValues(HKCU, scratch / L"k1", names), 0);
  EXPECT_EQ(reg.EnumSubKeys(HKCU, scratch / L"missing", names), 0);
  EXPECT_EQ(names, (std::vector<std::wstring>{L"first", L"second"}));
  ASSERT_TRUE(reg.OpenCurrentKey(HKCU, scratch.Path()));
  // The current-key listing gives the same three keys as the listing by path.
  EXPECT_EQ(reg.EnumCurrentSubKeys(names), 3);
  EXPECT_EQ(names.back(), L"k3");

  // Names outside the code page come as they are, never as stand-ins.
  for (const wchar_t* name : {L"M\u00FCller", L"\u65E5"}) {
    // Setting the default value under the new subkey creates that subkey. Each foreign name
    // therefore adds one key and, on the next line, one value.
    SetWide(scratch / name, L"", L"x");
    SetWide(scratch.Path(), name, L"x");
  }
  // The expected counts are the earlier three keys plus two foreign ones (five), and the two
  // values plus two foreign ones (four). Each foreign name must appear exactly once, unaltered.
  for (bool values : {false, true}) {
    SCOPED_TRACE(values);
    EXPECT_EQ(values ? reg.EnumValues(HKCU, scratch.Path(), names)
                     : reg.EnumSubKeys(HKCU, scratch.Path(), names), values ? 4 : 5);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"M\u00FCller"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), L"\u65E5"), 1);
  }
}

// The readers use a 4096-byte limit. Data past it make the value count as missing and show a box
// with code 234, while a text whose ANSI form fits is still read in full.
TEST(RegistryKeys, DataOver4096BytesCountAsAFailureAndAsAbsent) {
  ScratchKey scratch("Big");
  SetRaw(scratch.Path(), "a", Sz("1"));
  // At 5000 bytes this text is past the limit, which is what makes the value listing stop at it.
  SetRaw(scratch.Path(), "big", Sz(std::string(5000, 'x')));
  SetRaw(scratch.Path(), "c", Sz("3"));
  // 4095 letters plus the terminating NUL are exactly 4096 ANSI bytes, so this text fits. As
  // UTF-16 it would need 8192 bytes.
  SetRaw(scratch.Path(), "fits", Sz(std::string(4095, 'y')));
  // A number stored in eight bytes: present, but its four bytes cannot hold it.
  SetRaw(scratch.Path(), "wide", {REG_DWORD, std::string("\1\0\0\0\0\0\0\0", 8)});
  // A binary value one byte past the limit, for the existence check by type below.
  SetRaw(scratch.Path(), "bigbin", Bin(std::string(4097, 'z')));
  MakeKey(scratch / L"sub");
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  std::vector<std::wstring> names;
  // The value listing stops at "big" and reports code 234, so "c" and the later values are not
  // listed even though they are small. Only "a" comes back.
  EXPECT_EQ(reg.EnumValues(HKCU, scratch.Path(), names), 1);
  EXPECT_EQ(names, std::vector<std::wstring>{L"a"});
  // The subkey listing is not affected by the large values in the key.
  EXPECT_EQ(reg.EnumSubKeys(HKCU, scratch.Path(), names), 1);
  int32_t type = -1;
  // A value that cannot be read sets the type to 0 and reports that it does not exist.
  EXPECT_FALSE(reg.KeyValueExists(HKCU, scratch.Path(), L"big", &type));
  EXPECT_EQ(type, 0);
  // Reading an oversized text goes through the existence check, which shows the second
  // lKeyValueExists box and then returns the default.
  EXPECT_EQ(reg.GetValueAsString(HKCU, scratch.Path(), L"big", L"def"), L"def");
  EXPECT_EQ(reg.GetValueAsString(HKCU, scratch.Path(), L"fits").size(), 4095u);
  // A DWORD stored in eight bytes cannot be read into four bytes, so its numeric read fails with
  // code 234 and the default comes back.
  EXPECT_EQ(reg.GetValueAsString(HKCU, scratch.Path(), L"wide", L"def"), L"def");
  // The type alone, as the writers ask for it: a text whose ANSI form fits
  // is there (its UTF-16 form does not fit), bytes that do not fit are not.
  EXPECT_TRUE(reg.KeyValueExists(HKCU, scratch.Path(), L"fits", &type));
  EXPECT_EQ(type, REG_SZ);
  // The value "fits" holds a text, so writing a number to it is refused with the type-mismatch box
  // and the stored value is not changed.
  EXPECT_FALSE(reg.PutNumber(HKCU, scratch.Path(), L"fits", 1));
  EXPECT_TRUE(reg.PutString(HKCU, scratch.Path(), L"fits", L"z"));
  EXPECT_TRUE(reg.KeyValueExists(HKCU, scratch.Path(), L"wide", &type));
  EXPECT_EQ(type, REG_DWORD);
  // Unlike "fits", the 4097-byte binary makes the type query fail, so it counts as absent and its
  // type comes back as 0.
  EXPECT_FALSE(reg.KeyValueExists(HKCU, scratch.Path(), L"bigbin", &type));
  EXPECT_EQ(type, 0);
  // The boxes come in call order: the listing, the two reads of "big", the numeric read of "wide",
  // the refused write and "bigbin". Reading "fits" or asking about it adds none.
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{
                              L"Ошибка №234 при вызове функции RegEnumValue (lEnumValues)",
                              L"Ошибка №234 при вызове функции RegQueryEx (lKeyValueExists): sKeyValueName=big",
                              L"Ошибка №234 при вызове функции RegQueryEx (lKeyValueExists): sKeyValueName=big",
                              L"Ошибка №234 при вызове функции RegQueryNumericValue (lGetValue): sKeyValueName = wide",
                              L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = fits",
                              L"Ошибка №234 при вызове функции RegQueryEx (lKeyValueExists): sKeyValueName=bigbin"}));
}

// Deleting things that are not there counts as success, except for a value in a key that is
// missing. No step of this test shows a box, not even that failure.
TEST(RegistryKeys, DeletesValuesAndWholeTrees) {
  ScratchKey scratch("Delete");
  SetRaw(scratch / L"t\\a\\b", "v", Sz("x"));
  MakeKey(scratch / L"t\\a\\c");
  MakeKey(scratch / L"t\\d");
  SetRaw(scratch.Path(), "x", Sz("1"));
  SetRaw(scratch.Path(), "y", Dword(1));
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // Deleting a missing value in an existing key succeeds.
  EXPECT_TRUE(reg.DeleteValue(HKCU, scratch.Path(), L"missing"));
  // A missing key makes deleting one of its values fail, but without a box.
  EXPECT_FALSE(reg.DeleteValue(HKCU, scratch / L"missing", L"x"));
  // Clearing all values of a missing key succeeds.
  EXPECT_TRUE(reg.DeleteValues(HKCU, scratch / L"missing"));
  EXPECT_TRUE(reg.DeleteValue(HKCU, scratch.Path(), L"x"));
  // GetRaw reports REG_NONE for a value that is not there.
  EXPECT_EQ(GetRaw(scratch.Path(), "x").Type, static_cast<DWORD>(REG_NONE));
  SetRaw(scratch.Path(), "x", Sz("1"));
  EXPECT_TRUE(reg.DeleteValues(HKCU, scratch.Path()));
  // The snapshot is keyed by path relative to the key, with "" for the key itself. An empty entry
  // means no value is left.
  EXPECT_TRUE(TakeSnapshot(scratch.Path())[""].empty());

  // Deleting a missing key succeeds. The next call removes "t" with every level below it, while
  // the scratch key above it stays.
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"missing"));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"t"));
  EXPECT_FALSE(KeyExists(scratch / L"t"));
  EXPECT_TRUE(KeyExists(scratch.Path()));
  EXPECT_TRUE(boxes.Calls.empty());
}

// A key that can be read but not written is refused with code 5, which shows that the session
// opens keys with write access even just to check that they exist.
TEST(RegistryKeys, AKeyTheUserMayReadButNotWriteIsRefusedWithCode5) {
  ScratchKey scratch("Denied");
  // MakeReadOnlyKey gives the key a security descriptor that allows reading but not writing.
  MakeReadOnlyKey(scratch / L"ro");
  rt::unique_hkey readable;
  // The direct platform calls first confirm that reading is allowed and writing is refused, so a
  // pass below cannot come from a descriptor that has no effect.
  ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKCU, A(scratch / L"ro").c_str(), 0, KEY_READ,
                                           readable.addressof()));
  rt::unique_hkey writable;
  ASSERT_EQ(ERROR_ACCESS_DENIED, ::RegOpenKeyExA(HKCU, A(scratch / L"ro").c_str(), 0, KEY_SET_VALUE,
                                                 writable.addressof()))
      << "the platform does not enforce the key's security descriptor";

  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // A missing key gives no box, as seen earlier, but a refused key does, with the platform's code
  // 5.
  EXPECT_FALSE(reg.SubKeyExists(HKCU, scratch / L"ro"));
  EXPECT_EQ(BoxTexts(boxes), std::vector<std::wstring>{
                              L"Ошибка №5 (Нет доступа на запись) при вызове функции RegOpenKeyEx (lOpenKey): hKeyMain=HKEY_CURRENT_USER, sSubKeyName=" +
                              (scratch / L"ro")});
}

// Deletion goes depth first in listing order and stops at the first key it cannot delete.
TEST(RegistryKeys, DeletionGoesLeavesFirstAndStopsAtTheFirstKeyItCannotDelete) {
  ScratchKey scratch("DeleteStops");
  MakeKey(scratch / L"t\\a1\\deep");
  MakeKey(scratch / L"t\\b2");
  MakeReadOnlyKey(scratch / L"t\\b2\\locked");
  MakeKey(scratch / L"t\\c3");
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // The whole deletion reports failure because of "locked".
  EXPECT_FALSE(reg.DeleteKey(HKCU, scratch / L"t"));
  // a1 and everything below it went first; the locked key stops b2, t and the rest.
  EXPECT_FALSE(KeyExists(scratch / L"t\\a1"));
  EXPECT_TRUE(KeyExists(scratch / L"t\\b2\\locked"));
  EXPECT_TRUE(KeyExists(scratch / L"t\\c3"));
  // The box names only "locked" and an empty hKeyMain, because that key is opened relative to its
  // parent's handle, which has no root name.
  EXPECT_EQ(BoxTexts(boxes), std::vector<std::wstring>{
                              L"Ошибка №5 (Нет доступа на запись) при вызове функции RegOpenKeyEx (lOpenKey): hKeyMain=, sSubKeyName=locked"});
}

// A write replaces a stored value only within its family. REG_SZ and REG_EXPAND_SZ are rewritten
// as REG_SZ, and a DWORD write replaces REG_DWORD or REG_DWORD_BIG_ENDIAN with REG_DWORD. Binary
// only replaces binary, and REG_MULTI_SZ is never replaced.
TEST(RegistryValues, WritesReplaceOnlyWithinTheTypeFamily) {
  ScratchKey scratch("Families");
  clsRegistry reg;
  const std::wstring key = scratch.Path();
  const std::wstring mismatch = L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = v";
  struct {
    const char* row;
    RawValue stored;
    std::function<bool()> put;
    bool written;
    RawValue after;
  } cases[] = {
      {"sz by sz", Sz("old"), [&] { return reg.PutString(HKCU, key, L"v", L"new"); }, true, Sz("new")},
      {"expand_sz by sz", {REG_EXPAND_SZ, std::string("%X%\0", 4)},
       [&] { return reg.PutString(HKCU, key, L"v", L"y"); }, true, Sz("y")},
      {"dword by sz", Dword(5), [&] { return reg.PutString(HKCU, key, L"v", L"x"); }, false, Dword(5)},
      {"sz by dword", Sz("5"), [&] { return reg.PutNumber(HKCU, key, L"v", 6); }, false, Sz("5")},
      {"big endian by dword", {REG_DWORD_BIG_ENDIAN, std::string(4, '\1')},
       [&] { return reg.PutNumber(HKCU, key, L"v", -1); }, true, Dword(0xFFFFFFFF)},
      {"binary by binary", Bin("ab"), [&] { return reg.PutBinary(HKCU, key, L"v", {0, 0x80, 0xFF, 0x7F}); },
       true, Bin(std::string("\0\x80\xFF\x7F", 4))},
      {"sz by binary", Sz("a"), [&] { return reg.PutBinary(HKCU, key, L"v", {1}); }, false, Sz("a")},
      {"binary by boolean", Bin("a"), [&] { return reg.PutBoolean(HKCU, key, L"v", true); }, false, Bin("a")},
      {"multi_sz is never overwritten", {REG_MULTI_SZ, std::string("a\0\0", 3)},
       [&] { return reg.PutString(HKCU, key, L"v", L"b"); }, false, {REG_MULTI_SZ, std::string("a\0\0", 3)}},
      {"empty binary", Bin("xyz"), [&] { return reg.PutBinary(HKCU, key, L"v", {}); }, true, Bin("")},
      {"boolean", Sz("1"), [&] { return reg.PutBoolean(HKCU, key, L"v", false); }, true, Sz("0")},
      {"true", Sz("0"), [&] { return reg.PutBoolean(HKCU, key, L"v", true); }, true, Sz("1")},
      {"current boolean", Sz("0"),
       [&] { return reg.OpenCurrentKey(HKCU, key) && reg.PutCurrentBoolean(L"v", true); }, true, Sz("1")},
  };
  // Each row stores its own starting value first, so no row depends on what the previous row left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    SetRaw(key, "v", c.stored);
    tavtest::MessageBoxRecorder boxes;
    EXPECT_EQ(c.put(), c.written);
    EXPECT_EQ(GetRaw(key, "v"), c.after);
    // A refused write shows exactly the mismatch box and leaves the raw value unchanged; an
    // accepted write shows no box.
    EXPECT_EQ(BoxTexts(boxes), c.written ? std::vector<std::wstring>{} : std::vector<std::wstring>{mismatch});
  }
}

// With the fifth argument false, a write goes only to a value that already exists, and it never
// creates the key. With the sixth argument true, each refusal shows a box.
TEST(RegistryValues, WritesWithoutCreatingChangeOnlyWhatExists) {
  ScratchKey scratch("NoCreate");
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // The scratch key exists but "n" does not, so the write is refused without a box.
  EXPECT_FALSE(reg.PutNumber(HKCU, scratch.Path(), L"n", 1, false));
  EXPECT_FALSE(reg.PutNumber(HKCU, scratch.Path(), L"n", 1, false, true));
  // A missing key is reported with the key box, and it is not created.
  EXPECT_FALSE(reg.PutNumber(HKCU, scratch / L"missing", L"n", 1, false, true));
  EXPECT_FALSE(KeyExists(scratch / L"missing"));
  EXPECT_EQ(GetRaw(scratch.Path(), "n").Type, static_cast<DWORD>(REG_NONE));
  SetRaw(scratch.Path(), "n", Dword(1));
  // Once the value exists, the same non-creating write changes it from 1 to 2.
  EXPECT_TRUE(reg.PutNumber(HKCU, scratch.Path(), L"n", 2, false, true));
  EXPECT_EQ(GetRaw(scratch.Path(), "n"), Dword(2));
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{
                              L"Ошибка при подключении к реестру (параметр не существует): sKeyValueName=n",
                              L"Ошибка при подключении к реестру (ключ не существует): hKeyMain=HKEY_CURRENT_USER, sSubKeyName=" +
                                  (scratch / L"missing")}));
}

// Each stored type goes through every reader. The text reader gives decimal for DWORDs. The number
// reader gives 0 for text that is not a whole number within 32 bits, and the default only when the
// value is missing. The binary reader gives a DWORD's bytes in little-endian order with trailing
// zero bytes dropped.
TEST(RegistryValues, ReadersConvertEachStoredTypeAndGiveTheDefaultWhenMissing) {
  ScratchKey scratch("Readers");
  const std::wstring key = scratch.Path();
  clsRegistry reg;
  struct {
    const char* row;
    RawValue stored;  // REG_NONE: the value is missing
    std::wstring text;
    int32_t number;
    bool boolean;
    bool delivered;
    std::string bytes;
  } cases[] = {
      {"missing", {}, L"def", 77, true, false, "untouched"},
      {"text 42", Sz("42"), L"42", 42, true, true, "42"},
      {"text abc", Sz("abc"), L"abc", 0, false, true, "abc"},
      {"text 12abc", Sz("12abc"), L"12abc", 0, true, true, "12abc"},
      {"empty text", Sz(""), L"", 0, false, true, "untouched"},
      {"text yes and a blank", Sz("yes "), L"yes ", 0, true, true, "yes "},
      {"text 0", Sz("0"), L"0", 0, false, true, "0"},
      {"text -7", Sz("-7"), L"-7", -7, true, true, "-7"},
      {"text over 32 bits", Sz("3000000000"), L"3000000000", 0, true, true, "3000000000"},
      {"dword 1", Dword(1), L"1", 1, true, true, std::string("\x01", 1)},
      {"dword 0", Dword(0), L"0", 0, false, true, std::string("\0", 1)},
      {"dword 0x1234", Dword(0x1234), L"4660", 0x1234, true, true, "\x34\x12"},
      {"dword 0x12345", Dword(0x12345), L"74565", 0x12345, true, true, "\x45\x23\x01"},
      {"dword -1", Dword(0xFFFFFFFF), L"-1", -1, true, true, "\xFF\xFF\xFF\xFF"},
      {"big endian as stored", {REG_DWORD_BIG_ENDIAN, std::string("\x01\0\0\0", 4)}, L"1", 1, true, true,
       std::string("\x01", 1)},
      {"binary", Bin("AB"), L"AB", 0, false, true, "AB"},
      {"expand_sz", {REG_EXPAND_SZ, std::string("%P%\0", 4)}, L"%P%", 0, false, true, "%P%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // The result is ignored, since the value may not exist; this clears what the previous row
    // stored.
    reg.DeleteValue(HKCU, key, L"v");
    // REG_NONE in a row means the value stays missing.
    if (c.stored.Type != REG_NONE) SetRaw(key, "v", c.stored);
    EXPECT_EQ(reg.GetValueAsString(HKCU, key, L"v", L"def"), c.text);
    EXPECT_EQ(reg.GetValueAsNumber(HKCU, key, L"v", 77), c.number);
    EXPECT_EQ(reg.GetValueAsBoolean(HKCU, key, L"v", true), c.boolean);
    // A sentinel content that shows whether the binary reader wrote to the vector. The rows for a
    // missing value and an empty text expect it unchanged.
    std::vector<uint8_t> bytes{'u', 'n', 't', 'o', 'u', 'c', 'h', 'e', 'd'};
    EXPECT_EQ(reg.GetValueAsBinary(HKCU, key, L"v", bytes), c.delivered);
    EXPECT_EQ(Bytes(bytes), c.bytes);
    // The current-key readers must give the same results as the readers by path.
    ASSERT_TRUE(reg.OpenCurrentKey(HKCU, key));
    EXPECT_EQ(reg.GetCurrentValueAsString(L"v", L"def"), c.text);
    EXPECT_EQ(reg.GetCurrentValueAsNumber(L"v", 77), c.number);
    EXPECT_EQ(reg.GetCurrentValueAsBoolean(L"v", true), c.boolean);
    // Closing here makes each row open the key afresh.
    reg.CloseCurrentKey();
  }
  // A missing key is no failure either.
  EXPECT_EQ(reg.GetValueAsString(HKCU, scratch / L"missing", L"v", L"def"), L"def");
  // A missing key gives the default false as well, not a failure value of its own.
  EXPECT_FALSE(reg.GetValueAsBoolean(HKCU, scratch / L"missing", L"v", false));
}

// A REG_MULTI_SZ value is seen by the type queries, but reading it as a string gives the default
// along with the type-mismatch box.
TEST(RegistryValues, OtherTypesAreSeenButNotRead) {
  ScratchKey scratch("OtherTypes");
  SetRaw(scratch.Path(), "m", {REG_MULTI_SZ, std::string("a\0b\0\0", 5)});
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  int32_t type = 0;
  EXPECT_TRUE(reg.KeyValueExists(HKCU, scratch.Path(), L"m", &type));
  EXPECT_EQ(type, REG_MULTI_SZ);
  EXPECT_EQ(reg.GetValueType(HKCU, scratch.Path(), L"m"), REG_MULTI_SZ);
  EXPECT_EQ(reg.GetValueAsString(HKCU, scratch.Path(), L"m", L"def"), L"def");
  // For a missing value, the existence check gives false with type 0 and shows no box.
  EXPECT_FALSE(reg.KeyValueExists(HKCU, scratch.Path(), L"missing", &type));
  EXPECT_EQ(type, 0);
  // The direct type query on a missing value shows a box with code 2, while on a missing key it
  // gives 0 silently; only the two boxes below are expected.
  EXPECT_EQ(reg.GetValueType(HKCU, scratch.Path(), L"missing"), 0);
  EXPECT_EQ(reg.GetValueType(HKCU, scratch / L"missing", L"m"), 0);
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{
                              L"Ошибка несоответствия типов при чтении из реестра: sKeyValueName = m",
                              L"Ошибка №2 при вызове функции RegQueryEx (lGetValueType): sKeyValueName=missing"}));
}

// Every byte value from 0 to 255 must survive both the path writer and the current-key writer
// unchanged.
TEST(RegistryValues, BinaryValuesKeepEveryByte) {
  ScratchKey scratch("Bytes");
  std::vector<uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  clsRegistry reg;
  ASSERT_TRUE(reg.PutBinary(HKCU, scratch.Path(), L"b", all));
  EXPECT_EQ(GetRaw(scratch.Path(), "b"), Bin(Bytes(all)));
  std::vector<uint8_t> read;
  EXPECT_TRUE(reg.GetValueAsBinary(HKCU, scratch.Path(), L"b", read));
  EXPECT_EQ(read, all);
  // CreateCurrentKey on a key that already exists opens it as the current key.
  ASSERT_TRUE(reg.CreateCurrentKey(HKCU, scratch.Path()));
  ASSERT_TRUE(reg.PutCurrentBinary(L"c", {1, 2}));
  EXPECT_TRUE(reg.GetCurrentValueAsBinary(L"c", read));
  EXPECT_EQ(read, (std::vector<uint8_t>{1, 2}));
}

// Real numbers are written as text with a full stop, and 1e20 becomes "1E+20". Reading accepts a
// comma or a full stop, so "2,25" and "2.25" both give 2.25.
TEST(RegistryValues, RealNumbersAreStoredWithAFullStopWhateverTheRegionalSettings) {
  ScratchKey scratch("Real");
  const std::wstring key = scratch.Path();
  clsRegistry reg;
  ASSERT_TRUE(reg.PutRealNumber(HKCU, key, L"r", 1.5));
  EXPECT_EQ(GetRaw(key, "r"), Sz("1.5"));
  ASSERT_TRUE(reg.PutRealNumber(HKCU, key, L"big", 1e20));
  EXPECT_EQ(GetRaw(key, "big"), Sz("1E+20"));
  struct {
    const char* stored;
    double value;
  } cases[] = {{"2,25", 2.25}, {"2.25", 2.25}, {"abc", 0}, {"-3", -3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SetRaw(key, "s", Sz(c.stored));
    EXPECT_DOUBLE_EQ(reg.GetValueAsRealNumber(HKCU, key, L"s", 9.5), c.value);
  }
  EXPECT_DOUBLE_EQ(reg.GetValueAsRealNumber(HKCU, key, L"missing", 9.5), 9.5);
}

// A class name far longer than a small buffer must not make the listing skip the key or list it
// twice, and it must not disturb export or deletion.
TEST(RegistryKeys, AClassNameLongerThanTheBufferNeitherHidesNorRepeatsAKey) {
  ScratchKey scratch("Class");
  // A 5000-character class name, set when the key is created.
  std::string keyClass(5000, 'c');
  {
    rt::unique_hkey key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKCU, A(scratch / L"t\\classy").c_str(), 0, keyClass.data(), 0,
                                               KEY_ALL_ACCESS, nullptr, key.addressof(), nullptr));
  }
  SetRaw(scratch / L"t\\classy\\below", "v", Sz("1"));
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  std::vector<std::wstring> names;
  // Exactly one subkey is listed, once.
  EXPECT_EQ(reg.EnumSubKeys(HKCU, scratch / L"t", names), 1);
  EXPECT_EQ(names, std::vector<std::wstring>{L"classy"});
  tavtest::TempDir dir;
  ASSERT_TRUE(reg.ExportKey(HKCU, scratch / L"t", dir / L"c.reg"));
  // The export must contain the key line of the child under "classy", followed by its value line,
  // each ending in CR LF.
  EXPECT_NE(tavtest::ReadBytes(dir / L"c.reg").find("\\t\\classy\\below]\r\n\"v\"=\"1\"\r\n"), std::string::npos);
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"t"));
  EXPECT_FALSE(KeyExists(scratch / L"t"));
  EXPECT_TRUE(boxes.Calls.empty());
}

// Deleting by name or deleting all values works whatever the data size, including data past the
// 4096-byte reading limit that stops the listing.
TEST(RegistryKeys, DeletesValuesOfAnySizeAndByTheirOwnNames) {
  ScratchKey scratch("DeleteBig");
  const std::wstring key = scratch.Path();
  SetRaw(key, "a", Sz("1"));
  SetRaw(key, "big", Sz(std::string(5000, 'x')));
  // A 20000-byte binary value, well past the limit that stops the listing.
  SetRaw(key, "bin", Bin(std::string(20000, 'y')));
  SetRaw(key, "z", Sz("2"));
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_TRUE(reg.DeleteValue(HKCU, key, L"big"));
  EXPECT_EQ(GetRaw(key, "big").Type, static_cast<DWORD>(REG_NONE));
  // All values go, including any the listing would stop at.
  EXPECT_TRUE(reg.DeleteValues(HKCU, key));
  EXPECT_TRUE(TakeSnapshot(key)[""].empty());
  EXPECT_TRUE(boxes.Calls.empty());

  // Names the ANSI listing can only give with a stand-in ("?", "u") go by
  // their own names.
  SetRaw(key, "a", Sz("1"));
  // Both "Müller" and "Muller" exist, so deleting by a converted name could reach one of them
  // twice and miss the other. The wide snapshot shows any name left over.
  for (const wchar_t* name : {L"\u4E2D", L"M\u00FCller", L"Muller"}) SetWide(key, name, L"x");
  EXPECT_TRUE(reg.DeleteValues(HKCU, key));
  EXPECT_TRUE(TakeWideSnapshot(key)[L""].empty());
  EXPECT_TRUE(boxes.Calls.empty());
}

// DeleteKey must refuse a path that is empty, blank or only a separator below a root, and show a
// box that names the root and the path as given.
TEST(RegistryKeys, DeleteKeyRefusesAnEmptyOrBlankPathBelowARoot) {
  ScratchKey scratch("DeleteRoot");
  // The configuration root first: with the fault, its sentinel goes, and the
  // test stops before it reaches the user's root.
  const std::string sentinel = "TavRegistryTestSentinel_" + std::to_string(::GetCurrentProcessId());
  {
    rt::unique_hkey key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_CONFIG, sentinel.c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, key.addressof(), nullptr));
  }
  clsRegistry reg;
  struct {
    HKEY root;
    const wchar_t* root_name;
    const wchar_t* path;
  } cases[] = {
      {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG", L""},
      {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG", L"  "},
      {HKEY_CURRENT_CONFIG, L"HKEY_CURRENT_CONFIG", L"\\"},
      {HKCU, L"HKEY_CURRENT_USER", L""},
      {HKCU, L"HKEY_CURRENT_USER", L" \\ "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.root_name) + " [" + Utf8(c.path) + "]");
    tavtest::MessageBoxRecorder boxes;
    // ASSERT instead of EXPECT, so that the first wrongful deletion ends the test at once.
    ASSERT_FALSE(reg.DeleteKey(c.root, c.path));
    rt::unique_hkey key;
    // The sentinel must still open after each case, which shows the configuration root was not
    // deleted.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_CONFIG, sentinel.c_str(), 0, KEY_READ, key.addressof()));
    // The scratch key must still exist, which shows the user's root was not deleted.
    ASSERT_TRUE(KeyExists(scratch.Path()));
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::wstring>{std::wstring(L"Ошибка в функции DeleteKey: не указан удаляемый ключ: hKeyMain=") +
                                                      c.root_name + L", sSubKeyName=" + c.path});
  }
  ::RegDeleteKeyA(HKEY_CURRENT_CONFIG, sentinel.c_str());
  // Below a key of the class's own, a blank name is an ordinary child.
  MakeKey(scratch / L" ");
  // The deletion runs while the session holds the parent open as its current key.
  ASSERT_TRUE(reg.OpenCurrentKey(HKCU, scratch.Path()));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L" "));
  EXPECT_FALSE(KeyExists(scratch / L" "));
}

// The tree is built as deep as the platform allows. Export and import must carry every level, and
// DeleteKey must remove every level.
TEST(RegistryKeys, DeletesAndExportsTheDeepestTreeThePlatformHolds) {
  ScratchKey scratch("Deep");
  // Level upon level below src until the platform refuses one more.
  MakeKey(scratch / L"src");
  int depth = 0;
  {
    rt::unique_hkey parent;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKCU, A(scratch / L"src").c_str(), 0, KEY_ALL_ACCESS,
                                             parent.addressof()));
    // The loop stops at the first level the platform refuses, or at 600.
    for (; depth < 600; ++depth) {
      rt::unique_hkey child;
      if (::RegCreateKeyExA(parent.get(), "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.addressof(),
                            nullptr) != ERROR_SUCCESS)
        break;
      // Each new level becomes the parent for the next one.
      parent = std::move(child);
    }
    // The depth reached is stored in the deepest key, so the snapshot comparison also checks its
    // value.
    const DWORD value = static_cast<DWORD>(depth);
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(parent.get(), "depth", 0, REG_DWORD,
                                              reinterpret_cast<const BYTE*>(&value), sizeof value));
  }
  // A depth below 500 means the platform's nesting was not reached, and the test would not cover
  // what it is meant to.
  ASSERT_GE(depth, 500) << "the platform nests keys about 512 levels deep";
  tavtest::TempDir dir;
  const std::wstring file = dir / L"deep.reg";
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  ASSERT_TRUE(reg.ExportKey(HKCU, scratch / L"src", file));
  const std::string text = tavtest::ReadBytes(file);
  // Each level adds "\k" to the key line, so the line lengths add up to about depth squared. At
  // depth 512 that is 2+4+…+1024 = 262656, more than 512 × 512 = 262144, before any prefix is
  // counted.
  EXPECT_GT(text.size(), static_cast<size_t>(depth) * depth);  // key lines past 600 characters
  // Read back below dst, at the same depth.
  tavtest::WriteBytes(file, [&] {
    std::string out = text;
    const std::string from = A(scratch / L"src"), to = A(scratch / L"dst");
    // The search continues after the inserted text, so a replacement is never searched again.
    for (size_t at = 0; (at = out.find(from, at)) != std::string::npos; at += to.size()) out.replace(at, from.size(), to);
    return out;
  }());
  ASSERT_TRUE(reg.ImportKeysFromRegFile(file));
  // The snapshots are keyed by relative path, so equal snapshots mean the same tree, names and
  // values.
  EXPECT_EQ(TakeSnapshot(scratch / L"dst"), TakeSnapshot(scratch / L"src"));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"src"));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / L"dst"));
  EXPECT_FALSE(KeyExists(scratch / L"src"));
  EXPECT_FALSE(KeyExists(scratch / L"dst"));
  EXPECT_TRUE(boxes.Calls.empty());
}

// A name or text containing a character the code page lacks, or containing NUL, must be refused
// with a box. It must never reach an existing value or key through its converted or truncated
// form.
TEST(RegistryNames, NoNameOrTextReachesAnotherOneThroughAStandIn) {
  ScratchKey scratch("StandIn");
  const std::wstring key = scratch.Path();
  // A character the code page has no byte for, whose stand-in is an ASCII letter.
  std::wstring foreign;
  // Picks the first candidate that the code page turns into one ASCII letter; that letter is the
  // name a converted call would reach.
  for (const wchar_t* candidate : {L"ü", L"ā", L"ł", L"ŭ"}) {
    const std::string stand = rt::ToAnsi(candidate);
    if (stand.size() == 1 && std::isalpha(static_cast<unsigned char>(stand[0]))) {
      foreign = candidate;
      break;
    }
  }
  // Without such a candidate the test cannot show what it checks.
  ASSERT_FALSE(foreign.empty()) << "no best-fit stand-in found in this code page";
  const std::string alias = rt::ToAnsi(foreign);
  // A value, and a key with a value, stored under the converted name. These must stay untouched by
  // every refused call.
  SetRaw(key, alias, Sz("kept"));
  SetRaw(key, "ab", Sz("kept"));
  SetRaw(key + L"\\" + rt::FromAnsi(alias), "v", Sz("kept"));
  // A name with an embedded NUL; cut at the NUL it would be "ab", which is stored above for the
  // same reason.
  const std::wstring nul(L"ab\0cd", 5);
  clsRegistry reg;
  const std::wstring nameText =
      L"Ошибка №5 в функции %s: имя содержит символ NUL или символ, которого нет в кодовой странице ANSI";
  // Builds the expected name box for the procedure given.
  auto box = [&](const wchar_t* procedure) {
    return rt::ReplaceAll(nameText, L"%s", procedure);
  };
  struct {
    const char* row;
    std::function<bool()> call;  // true when the member failed as it must
    std::wstring text;
  } cases[] = {
      {"put by a foreign name", [&] { return !reg.PutString(HKCU, key, foreign, L"new"); }, box(L"lPutValue")},
      {"put by a name with NUL", [&] { return !reg.PutString(HKCU, key, nul, L"new"); }, box(L"lPutValue")},
      {"put a foreign text", [&] { return !reg.PutString(HKCU, key, L"t", foreign); },
       L"Ошибка №5 в функции lPutValue: текст содержит символ, которого нет в кодовой странице ANSI"},
      {"get", [&] { return reg.GetValueAsString(HKCU, key, foreign, L"def") == L"def"; }, box(L"lGetValue")},
      {"exists", [&] { return !reg.KeyValueExists(HKCU, key, nul); }, box(L"lKeyValueExists")},
      {"delete", [&] { return !reg.DeleteValue(HKCU, key, foreign); }, box(L"lDeleteValue")},
      {"delete by a name with NUL", [&] { return !reg.DeleteValue(HKCU, key, nul); }, box(L"lDeleteValue")},
      {"key by a foreign name", [&] { return !reg.PutString(HKCU, key + L"\\" + foreign, L"v", L"new"); },
       box(L"lCreateKey")},
      {"open a key with NUL", [&] { return !reg.OpenCurrentKey(HKCU, key + L"\\" + nul); }, box(L"lOpenKey ")},
      {"delete a foreign key", [&] { return !reg.DeleteKey(HKCU, key + L"\\" + foreign); }, box(L"DeleteKey")},
  };
  // Each call must fail and show exactly its own box.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    tavtest::MessageBoxRecorder boxes;
    EXPECT_TRUE(c.call());
    EXPECT_EQ(BoxTexts(boxes), std::vector<std::wstring>{c.text});
  }
  EXPECT_EQ(GetRaw(key, alias), Sz("kept"));
  EXPECT_EQ(GetRaw(key, "ab"), Sz("kept"));
  // The refused foreign text must not have created "t".
  EXPECT_EQ(GetRaw(key, "t").Type, static_cast<DWORD>(REG_NONE));
  EXPECT_EQ(GetRaw(key + L"\\" + rt::FromAnsi(alias), "v"), Sz("kept"));
}

// Names and texts outside ASCII, taken from the local code page, go in and come back as the same
// wide texts, with no box.
TEST(RegistryValues, CyrillicNamesAndTextsPassThroughTheWideTexts) {
  ScratchKey scratch("Local");
  const std::wstring sub = LocalText(L"Ключ Ёж", L"Schlüssel Ä"), name = LocalText(L"Имя", L"Größe"),
                     text = LocalText(L"Значение «в кавычках» №1", L"Wert «zitiert» ß");
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // The write creates the key "sub" as well as the value.
  ASSERT_TRUE(reg.PutString(HKCU, scratch / sub, name, text));
  // Stored as the code page's bytes, read back as the same wide texts.
  EXPECT_EQ(GetRaw(scratch / sub, A(name)), Sz(A(text)));
  EXPECT_EQ(reg.GetValueAsString(HKCU, scratch / sub, name), text);
  std::vector<std::wstring> names;
  EXPECT_EQ(reg.EnumSubKeys(HKCU, scratch.Path(), names), 1);
  EXPECT_EQ(names, std::vector<std::wstring>{sub});
  EXPECT_EQ(reg.EnumValues(HKCU, scratch / sub, names), 1);
  EXPECT_EQ(names, std::vector<std::wstring>{name});
  // Deleting by the local name reaches the value, and deleting the key then removes the key
  // itself.
  EXPECT_TRUE(reg.DeleteValue(HKCU, scratch / sub, name));
  EXPECT_TRUE(reg.DeleteKey(HKCU, scratch / sub));
  EXPECT_FALSE(KeyExists(scratch / sub));
  EXPECT_TRUE(boxes.Calls.empty());
}

// A REG_QWORD value is seen by its type, but reading it as a number gives the default and writing
// a number over it is refused; each of those shows a mismatch box.
TEST(RegistryValues, AQwordIsSeenButNotReadAndNotWrittenOver) {
  ScratchKey scratch("Qword");
  const uint64_t big = 0x0123456789ABCDEFull;
  // The eight bytes of the number as it is laid out in memory.
  SetRaw(scratch.Path(), "q", {REG_QWORD, std::string(reinterpret_cast<const char*>(&big), 8)});
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  EXPECT_EQ(reg.GetValueType(HKCU, scratch.Path(), L"q"), REG_QWORD);
  EXPECT_EQ(reg.GetValueAsNumber(HKCU, scratch.Path(), L"q", 7), 7);
  EXPECT_FALSE(reg.PutNumber(HKCU, scratch.Path(), L"q", 1));
  // The refused write left all eight bytes as they were.
  EXPECT_EQ(GetRaw(scratch.Path(), "q").Data, std::string(reinterpret_cast<const char*>(&big), 8));
  EXPECT_EQ(BoxTexts(boxes), (std::vector<std::wstring>{
                              L"Ошибка несоответствия типов при чтении из реестра: sKeyValueName = q",
                              L"Ошибка несоответствия типов при записи в реестр: sKeyValueName = q"}));
}

// Both builds see HKEY_LOCAL_MACHINE\Software as the maker's 32-bit programs
// do, unless the caller names a view.
TEST(RegistryValues, TheThirtyTwoBitViewUnlessTheCallerNamesOne) {
  // The process id keeps the key name apart from other runs.
  const std::string path = "Software\\TavRegistryTest_View_" + std::to_string(::GetCurrentProcessId());
  // Writes a different marker into the given platform view, so a read shows which view it reached.
  auto write = [&](REGSAM view, const char* text) {
    rt::unique_hkey key;
    ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS | view, nullptr, key.addressof(), nullptr));
    // Three bytes are the two digits and their terminating NUL.
    ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(key.get(), "which", 0, REG_SZ,
                                              reinterpret_cast<const BYTE*>(text), 3));
  };
  // Removes the key from both views; the results are ignored because the key may be missing.
  auto remove = [&] {
    ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_32KEY, 0);
    ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), KEY_WOW64_64KEY, 0);
  };
  // Clears whatever an earlier run left before writing.
  remove();
  write(KEY_WOW64_32KEY, "32");
  write(KEY_WOW64_64KEY, "64");
  const std::wstring sub = rt::FromAnsi(path);
  clsRegistry reg;
  tavtest::MessageBoxRecorder boxes;
  // With no view named, the read reaches the 32-bit view.
  EXPECT_EQ(reg.GetValueAsString(HKEY_LOCAL_MACHINE, sub, L"which"), L"32");
  EXPECT_EQ(reg.GetValueAsString(HKEY_LOCAL_MACHINE, sub, L"which", L"", clsRegistry::kAccessRead | KEY_WOW64_32KEY),
            L"32");
  EXPECT_EQ(reg.GetValueAsString(HKEY_LOCAL_MACHINE, sub, L"which", L"", clsRegistry::kAccessRead | KEY_WOW64_64KEY),
            L"64");
  // Writes and deletion reach the same view.
  ASSERT_TRUE(reg.PutString(HKEY_LOCAL_MACHINE, sub, L"written", L"w"));
  ASSERT_TRUE(reg.OpenCurrentKey(HKEY_LOCAL_MACHINE, sub));
  EXPECT_EQ(reg.GetCurrentValueAsString(L"written"), L"w");
  EXPECT_EQ(reg.GetCurrentValueAsString(L"which"), L"32");
  reg.CloseCurrentKey();
  // The deletion removes only the 32-bit key. The default "gone" shows it is missing there, while
  // the 64-bit key still gives its marker.
  EXPECT_TRUE(reg.DeleteKey(HKEY_LOCAL_MACHINE, sub));
  EXPECT_EQ(reg.GetValueAsString(HKEY_LOCAL_MACHINE, sub, L"which", L"gone"), L"gone");
  EXPECT_EQ(reg.GetValueAsString(HKEY_LOCAL_MACHINE, sub, L"which", L"", clsRegistry::kAccessRead | KEY_WOW64_64KEY),
            L"64");
  EXPECT_TRUE(boxes.Calls.empty());
  // Removes the 64-bit key that the deletion left behind.
  remove();
}
