// What the registry tests share: a scratch key of each test's own below
// HKEY_CURRENT_USER\Software, removed before and after; raw reads and writes
// that do not go through the class under test; snapshots of a key tree; and
// Wine's own regedit as a process.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rt/Handles.h"
#include "rt/Text.h"
#include "support/TestSupport.h"

namespace regtest {

inline const HKEY HKCU = HKEY_CURRENT_USER;

// The key and everything below it, deepest first; a link goes as a link
// (by its handle: a delete by name would follow it), its target stays.
inline void DeleteTreeAsItIs(HKEY parent, const std::wstring& name) {
  rt::unique_hkey key;
  if (::RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK, KEY_ALL_ACCESS | DELETE,
                      key.addressof()) != ERROR_SUCCESS)
    return;
  DWORD type = 0;
  if (::RegQueryValueExW(key.get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) !=
          ERROR_SUCCESS ||
      type != REG_LINK) {
    std::vector<std::wstring> children;
    std::wstring child(256, L'\0');
    for (DWORD i = 0;; ++i) {
      DWORD length = static_cast<DWORD>(child.size());
      if (::RegEnumKeyExW(key.get(), i, child.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      children.push_back(child.substr(0, length));
    }
    for (const std::wstring& c : children) DeleteTreeAsItIs(key.get(), c);
  }
  using NtDeleteKeyProc = LONG(WINAPI*)(HANDLE);
  reinterpret_cast<NtDeleteKeyProc>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtDeleteKey")))(key.get());
}

// A key path below HKEY_CURRENT_USER, deleted with everything below it when
// the scratch key is made and when it goes.
class ScratchKey {
 public:
  explicit ScratchKey(const std::string& name)
      : path_("Software\\TavRegistryTest_" + name + "_" + std::to_string(::GetCurrentProcessId())) {
    Remove();
    rt::unique_hkey key;
    EXPECT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0,
                                               KEY_ALL_ACCESS, nullptr, key.addressof(), nullptr));
  }
  ~ScratchKey() { Remove(); }
  ScratchKey(const ScratchKey&) = delete;
  ScratchKey& operator=(const ScratchKey&) = delete;

  // The path as the class takes it, and a path below it.
  std::wstring Path() const { return rt::FromAnsi(path_); }
  std::wstring operator/(const std::wstring& sub) const { return Path() + L"\\" + sub; }
  void Remove() const { DeleteTreeAsItIs(HKEY_CURRENT_USER, rt::FromAnsi(path_)); }

 private:
  std::string path_;
};

inline std::string A(const std::wstring& text) { return rt::ToAnsi(text); }

// A text in the user's code page beyond ASCII: Cyrillic under 1251, Latin
// letters with marks under 1252 (the English runs).
inline std::wstring LocalText(const wchar_t* cyrillic, const wchar_t* latin) {
  return ::GetACP() == 1251 ? cyrillic : latin;
}

// The texts of the boxes shown, each checked for the class's style: OK and the stop icon.
inline std::vector<std::wstring> BoxTexts(const tavtest::MessageBoxRecorder& boxes) {
  std::vector<std::wstring> texts;
  for (const rt::MessageBoxRequest& box : boxes.Calls) {
    EXPECT_EQ(box.Style, static_cast<UINT>(MB_OK | MB_ICONSTOP)) << tavtest::Utf8(box.Text);
    texts.push_back(box.Text);
  }
  return texts;
}

inline bool KeyExists(const std::wstring& path) {
  rt::unique_hkey key;
  return ::RegOpenKeyExA(HKEY_CURRENT_USER, A(path).c_str(), 0, KEY_READ, key.addressof()) ==
         ERROR_SUCCESS;
}

inline void MakeKey(const std::wstring& path) {
  rt::unique_hkey key;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, A(path).c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, key.addressof(), nullptr));
}

// The key's access list replaced by the one given in SDDL. (Wine ignores a
// security descriptor handed to RegCreateKeyEx; it applies and enforces one
// set afterwards.)
inline void SetKeyAccess(const std::wstring& path, const char* sddl) {
  PSECURITY_DESCRIPTOR sd = nullptr;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr));
  rt::unique_hkey key;
  LONG code = ::RegOpenKeyExA(HKEY_CURRENT_USER, A(path).c_str(), 0, WRITE_DAC, key.addressof());
  if (code == ERROR_SUCCESS) code = ::RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, sd);
  ::LocalFree(sd);
  ASSERT_EQ(code, ERROR_SUCCESS);
}

// A key that everyone may read, delete and re-permit, but not write.
inline void MakeReadOnlyKey(const std::wstring& path) {
  MakeKey(path);
  SetKeyAccess(path, "D:P(A;;KRSDWD;;;WD)");
}

// A value as the registry keeps it: its type and its data bytes.
struct RawValue {
  RawValue() = default;
  RawValue(DWORD type, std::string data) : Type(type), Data(std::move(data)) {}
  DWORD Type = REG_NONE;
  std::string Data;
  bool operator==(const RawValue&) const = default;
};

inline RawValue Sz(const std::string& text) { return {REG_SZ, text + '\0'}; }
inline RawValue Dword(uint32_t n) {
  return {REG_DWORD, std::string(reinterpret_cast<const char*>(&n), 4)};
}
inline RawValue Bin(const std::string& bytes) { return {REG_BINARY, bytes}; }

inline void SetRaw(const std::wstring& path, const std::string& name, const RawValue& value) {
  MakeKey(path);
  rt::unique_hkey key;
  ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, A(path).c_str(), 0, KEY_ALL_ACCESS,
                                           key.addressof()));
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(key.get(), name.c_str(), 0, value.Type,
                                            reinterpret_cast<const BYTE*>(value.Data.data()),
                                            static_cast<DWORD>(value.Data.size())));
}

// The stored value; Type REG_NONE with no data when the key or value is missing.
inline RawValue GetRaw(const std::wstring& path, const std::string& name) {
  RawValue value;
  rt::unique_hkey key;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, A(path).c_str(), 0, KEY_READ, key.addressof()) !=
      ERROR_SUCCESS)
    return value;
  DWORD type = 0, size = 0;
  if (::RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return value;
  value.Data.resize(size);
  ::RegQueryValueExA(key.get(), name.c_str(), nullptr, &type,
                     reinterpret_cast<BYTE*>(value.Data.data()), &size);
  value.Data.resize(size);
  value.Type = type;
  return value;
}

// The listing calls of both kinds, chosen by the kind of text.
inline LONG OpenAsItIs(HKEY parent, const std::string& path, rt::unique_hkey& key) {
  return ::RegOpenKeyExA(parent, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, key.addressof());
}
inline LONG OpenAsItIs(HKEY parent, const std::wstring& path, rt::unique_hkey& key) {
  return ::RegOpenKeyExW(parent, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ, key.addressof());
}
inline LONG EnumValue(HKEY key, DWORD i, char* name, DWORD* length, DWORD* type, std::string& data,
                      DWORD* size) {
  return ::RegEnumValueA(key, i, name, length, nullptr, type, reinterpret_cast<BYTE*>(data.data()), size);
}
inline LONG EnumValue(HKEY key, DWORD i, wchar_t* name, DWORD* length, DWORD* type, std::string& data,
                      DWORD* size) {
  return ::RegEnumValueW(key, i, name, length, nullptr, type, reinterpret_cast<BYTE*>(data.data()), size);
}
inline LONG EnumKey(HKEY key, DWORD i, char* name, DWORD* length) {
  return ::RegEnumKeyExA(key, i, name, length, nullptr, nullptr, nullptr, nullptr);
}
inline LONG EnumKey(HKEY key, DWORD i, wchar_t* name, DWORD* length) {
  return ::RegEnumKeyExW(key, i, name, length, nullptr, nullptr, nullptr, nullptr);
}

// Every key below path (relative names, "" for path itself) with its
// values, listed with the ANSI calls (Snapshot) or with the wide calls,
// names exactly as the registry keeps them (WideSnapshot). A link is taken
// as itself (its one value names its target), never followed.
template <typename Text>
using BasicSnapshot = std::map<Text, std::map<Text, RawValue>>;
using Snapshot = BasicSnapshot<std::string>;
using WideSnapshot = BasicSnapshot<std::wstring>;

template <typename Text>
void TakeSnapshot(HKEY parent, const Text& path, const Text& relative, BasicSnapshot<Text>& out) {
  rt::unique_hkey key;
  if (OpenAsItIs(parent, path, key) != ERROR_SUCCESS) return;
  auto& values = out[relative];
  // Buffers on the heap, released before the recursion: trees go 512 levels deep.
  std::vector<Text> children;
  {
    Text name(16384, '\0');
    std::string data(1 << 16, '\0');
    for (DWORD i = 0;; ++i) {
      DWORD nameLength = static_cast<DWORD>(name.size()), size = static_cast<DWORD>(data.size()), type = 0;
      if (EnumValue(key.get(), i, name.data(), &nameLength, &type, data, &size) != ERROR_SUCCESS) break;
      values[name.substr(0, nameLength)] = RawValue{type, data.substr(0, size)};
    }
    for (DWORD i = 0;; ++i) {
      DWORD nameLength = static_cast<DWORD>(name.size());
      if (EnumKey(key.get(), i, name.data(), &nameLength) != ERROR_SUCCESS) break;
      children.push_back(name.substr(0, nameLength));
    }
  }
  const Text separator(1, '\\');
  for (const Text& child : children)
    TakeSnapshot(key.get(), child, relative.empty() ? child : relative + separator + child, out);
}

inline Snapshot TakeSnapshot(const std::wstring& path) {
  Snapshot out;
  TakeSnapshot(HKEY_CURRENT_USER, A(path), std::string(), out);
  return out;
}

inline WideSnapshot TakeWideSnapshot(const std::wstring& path) {
  WideSnapshot out;
  TakeSnapshot(HKEY_CURRENT_USER, path, std::wstring(), out);
  return out;
}

// A value written with the wide call, its key created when missing.
inline void SetWide(const std::wstring& path, const std::wstring& name, const std::wstring& text) {
  rt::unique_hkey key;
  ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, key.addressof(), nullptr));
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.get(), name.c_str(), 0, REG_SZ,
                                            reinterpret_cast<const BYTE*>(text.c_str()),
                                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))));
}

// A link key at path (below HKEY_CURRENT_USER) to the key at target.
inline void MakeLink(const std::wstring& path, const std::wstring& target, const std::wstring& sid) {
  rt::unique_hkey key;
  ASSERT_EQ(ERROR_SUCCESS,
            ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, key.addressof(), nullptr));
  const std::wstring absolute = L"\\REGISTRY\\USER\\" + sid + L"\\" + target;
  ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExW(key.get(), L"SymbolicLinkValue", 0, REG_LINK,
                                            reinterpret_cast<const BYTE*>(absolute.data()),
                                            static_cast<DWORD>(absolute.size() * sizeof(wchar_t))));
}

// Whether the key at path is a link (opened as itself).
inline bool IsLink(const std::wstring& path) {
  rt::unique_hkey key;
  DWORD type = 0;
  return ::RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), REG_OPTION_OPEN_LINK, KEY_READ,
                         key.addressof()) == ERROR_SUCCESS &&
         ::RegQueryValueExW(key.get(), L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) ==
             ERROR_SUCCESS &&
         type == REG_LINK;
}

}  // namespace regtest
