// The registry tree the registry benchmarks work on: groups keys below
// source, each with keysPerGroup sub-keys, every key with 10 values (four
// texts, three numbers, three binaries).
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "rt/Handles.h"

namespace bench {

// Writes ten values named text0–text3, num0–num2 and bin0–bin2, so calling it twice on one key
// overwrites the same names; k makes each key's data differ from the others'.
inline void FillValues(HKEY key, int k) {
  char name[32], text[128];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof name, "text%d", i);
    // The length passed includes the terminating zero, which a REG_SZ value stores.
    std::snprintf(text, sizeof text, "C:\\Program Files\\KEL\\TAV\\data_%d_%d.dat", k, i);
    ::RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(std::strlen(text) + 1));
  }
  for (int i = 0; i < 3; ++i) {
    std::snprintf(name, sizeof name, "num%d", i);
    // For example, k = 2 and i = 1 give 2 × 7919 + 1 = 15839.
    DWORD n = static_cast<DWORD>(k * 7919 + i);
    ::RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), sizeof n);
  }
  for (int i = 0; i < 3; ++i) {
    std::snprintf(name, sizeof name, "bin%d", i);
    BYTE bytes[48];
    // All 48 bytes are filled, but only 16 + 16 × i are written: 16, 32 and 48 bytes for bin0,
    // bin1 and bin2.
    for (int b = 0; b < 48; ++b) bytes[b] = static_cast<BYTE>(k + i * b);
    ::RegSetValueExA(key, name, 0, REG_BINARY, bytes, 16 + 16 * i);
  }
}

// groups x (1 + keysPerGroup) keys below HKEY_CURRENT_USER\source.
inline void BuildValueTree(const char* source, int groups, int keysPerGroup) {
  // counter runs across the whole tree. In group 0 the group key takes 0 and its sub-keys take 1
  // to keysPerGroup, and the next group continues from there.
  int counter = 0;
  for (int g = 0; g < groups; ++g) {
    char path[256];
    std::snprintf(path, sizeof path, "%s\\g%02d", source, g);
    rt::unique_hkey group;
    ::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, group.addressof(),
                      nullptr);
    // The group key also holds values, so each group has 1 + keysPerGroup keys with values.
    FillValues(group.get(), counter++);
    for (int k = 0; k < keysPerGroup; ++k) {
      char sub[16];
      std::snprintf(sub, sizeof sub, "k%03d", k);
      rt::unique_hkey key;
      ::RegCreateKeyExA(group.get(), sub, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.addressof(), nullptr);
      FillValues(key.get(), counter++);
    }
  }
}

}  // namespace bench
