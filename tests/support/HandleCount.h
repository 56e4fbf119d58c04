// The number of handles the test program holds, for the leak tests.
// GetProcessHandleCount answers 0 under Wine whatever the process holds, so
// the count comes from the system's handle table
// (NtQuerySystemInformation, SystemHandleInformation), filtered to this
// process.
#pragma once

#include <windows.h>
#include <winternl.h>

#include <vector>

namespace tavtest {

inline size_t OwnHandleCount() {
  struct Entry {  // SYSTEM_HANDLE_TABLE_ENTRY_INFO
    ULONG OwnerPid;
    BYTE ObjectType;
    BYTE Flags;
    USHORT Value;
    PVOID Object;
    ACCESS_MASK Access;
  };
  struct Table {  // SYSTEM_HANDLE_INFORMATION
    ULONG Count;
    Entry Entries[1];
  };
  using QueryFn = LONG(WINAPI*)(int infoClass, void* buffer, ULONG size, ULONG* needed);
  constexpr int kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  static const auto query = reinterpret_cast<QueryFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    ULONG needed = 0;
    const LONG status = query(kSystemHandleInformation, buffer.data(),
                              static_cast<ULONG>(buffer.size()), &needed);
    if (status == kInfoLengthMismatch) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status < 0) return 0;
    break;
  }
  const auto* table = reinterpret_cast<const Table*>(buffer.data());
  const ULONG self = ::GetCurrentProcessId();
  size_t n = 0;
  for (ULONG i = 0; i < table->Count; ++i)
    if (table->Entries[i].OwnerPid == self) ++n;
  return n;
}

}  // namespace tavtest

namespace tavtest {

// The GDI objects the test program holds. GetGuiResources answers 0 under
// Wine, so there the count comes from the process's GDI handle table, which
// the process environment block points to (GdiSharedHandleTable): entries
// of 24 bytes whose type byte is nonzero while the object lives.
inline size_t OwnGdiObjectCount() {
  if (const DWORD n = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)) return n;
  struct Entry {  // GDI_HANDLE_ENTRY
    UINT64 Object;
    ULONG Owner;
    USHORT Unique;
    BYTE Type;
    BYTE Flags;
    UINT64 UserPointer;
  };
  static_assert(sizeof(Entry) == 24);
  constexpr size_t kTableOffset = sizeof(void*) == 8 ? 0xF8 : 0x94;  // in the PEB
  constexpr size_t kEntries = 16384;
  const auto* peb = reinterpret_cast<const char*>(::NtCurrentTeb()->ProcessEnvironmentBlock);
  const auto* table = *reinterpret_cast<const Entry* const*>(peb + kTableOffset);
  if (!table) return 0;
  size_t n = 0;
  for (size_t i = 0; i < kEntries; ++i) n += table[i].Type != 0;
  return n;
}

}  // namespace tavtest
