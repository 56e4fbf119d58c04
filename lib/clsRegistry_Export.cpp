// clsRegistry: a key and everything below it written to a REGEDIT4 file.
#include <algorithm>
#include <cstdio>

#include "lib/clsRegistry.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlRegistry.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

namespace {
// The first data buffer of the listing of values; enlarged when a value's
// data do not fit.
constexpr DWORD kExportDataLength = 8192;
constexpr int kMaxEnlargements = 3;

bool HasLineBreak(std::wstring_view text) { return text.find_first_of(L"\r\n") != std::wstring_view::npos; }
}  // namespace

// The output file of one export, opened for appending. Lines are collected
// and written in blocks; a failed write is recorded in the error state by
// the line that meets it.
class clsRegistry::RegFileWriter {
 public:
  bool Open(const std::wstring& sFileName) { return file_.Open(sFileName, rt::OpenMode::Append); }
  bool Print(std::wstring_view sLine) {
    pending_ += rt::ToAnsi(sLine);
    pending_ += "\r\n";
    return pending_.size() < kBlock || Flush();
  }
  bool Close() {
    bool ok = Flush();
    file_.Close();
    return ok;
  }

 private:
  static constexpr size_t kBlock = 1 << 16;
  bool Flush() {
    bool ok = file_.WriteBytes(pending_.data(), pending_.size());
    pending_.clear();
    return ok;
  }
  rt::File file_;
  std::string pending_;
};

bool clsRegistry::ExportKey(HKEY hKeyMain, const std::wstring& sSubKeyName,
                            const std::wstring& sFileName, bool bAppendMode) {
  mdlCommonUtils::SetBusyMousePointer();
  if (!bAppendMode) rt::Kill(sFileName);  // a file that is not there is no failure
  bool result = ExportKeyDetailed(hKeyMain, sSubKeyName, sFileName, {}, nullptr);
  mdlCommonUtils::SetDefaultMousePointer();
  if (result) rt::ClearError();
  return result;
}

bool clsRegistry::ExportKeyDetailed(HKEY hKeyMain, const std::wstring& sSubKeyName,
                                    const std::wstring& sFileName, const std::wstring& sParentPath,
                                    RegFileWriter* file) {
  auto handler = [] {
    ShowMessage(ErrorNo(rt::ErrorState().Number) + L" в функции ExportKeyDetailed: " +
                rt::ErrorState().Description);
    return false;
  };
  rt::unique_hkey key;
  if (!lOpenKey(hKeyMain, sSubKeyName, key, kAccessAll, true, true)) return true;

  RegFileWriter ownFile;  // used when this call owns the file
  RegFileWriter& out = file ? *file : ownFile;
  if (!file && !ownFile.Open(sFileName)) return handler();

  std::wstring sFullPath;
  if (sParentPath.empty()) {
    if (!file && !out.Print(GetRegEditHeader())) return handler();
    sFullPath = mdlRegistry::GetRootKeyName(hKeyMain) + L"\\" + sSubKeyName;
  } else {
    sFullPath = mdlDirAndFileUtilities::AddBackslash(sParentPath) + sSubKeyName;
  }
  if (!out.Print(L"") || !out.Print(L"[" + sFullPath + L"]")) return handler();

  ExportKeyValues(key.get(), out);

  // The name buffer lies on the heap: the recursion goes as deep as the
  // platform nests keys (512 levels).
  std::string buffer;
  for (DWORD index = 0;; ++index) {
    std::wstring sName;
    LONG code = lEnumKeyName(key.get(), index, buffer, sName);
    if (code == ERROR_NO_MORE_ITEMS) break;
    if (code != ERROR_SUCCESS) {
      ShowMessage(ErrorNo(code) + L" при вызове функции RegEnumKeyEx (ExportKeyDetailed): sSubKeyName=" +
                  sSubKeyName);
      break;
    }
    // A line break in a key's name would end its key line early: the key is
    // left out with everything below it.
    if (HasLineBreak(sName)) {
      ShowMessage(L"Ошибка в функции ExportKeyDetailed: имя ключа содержит перевод строки, ключ не записан: sSubKeyName=" +
                  sName);
      continue;
    }
    if (!ExportKeyDetailed(key.get(), sName, sFileName, sFullPath, &out)) break;
  }
  lCloseKey(key);
  if (!file && !ownFile.Close()) return handler();
  return true;
}

void clsRegistry::ExportKeyValues(HKEY hKey, RegFileWriter& file) {
  static const char kHex[] = "0123456789abcdef";
  char name[kNameBufferLength];
  std::vector<BYTE> data(kExportDataLength);
  int enlargements = 0;
  for (DWORD index = 0;;) {
    DWORD nameLength = kNameBufferLength, dataLength = static_cast<DWORD>(data.size()), type = 0;
    LONG code = ::RegEnumValueA(hKey, index, name, &nameLength, nullptr, &type, data.data(),
                                &dataLength);
    if (code == ERROR_NO_MORE_ITEMS) return;
    if (code == ERROR_MORE_DATA && enlargements < kMaxEnlargements) {
      ++enlargements;
      data.resize(std::max<size_t>(data.size(), size_t{2} * dataLength));
      continue;
    }
    if (code != ERROR_SUCCESS) {
      ShowMessage(ErrorNo(code) + L" при вызове функции RegEnumValue (ExportKeyValues)");
      return;
    }
    dataLength = std::min(dataLength, static_cast<DWORD>(data.size()));

    const std::wstring sName = lTrimBuffer(name, std::min(nameLength, kNameBufferLength), false);
    ++index;
    enlargements = 0;
    // A line break in a name or a text would change the file's structure on
    // import: such a name is not written, such a text is written without data.
    if (HasLineBreak(sName)) {
      ShowMessage(L"Ошибка в функции ExportKeyValues: имя параметра содержит перевод строки, параметр не записан: sKeyValueName=" +
                  sName);
      continue;
    }
    std::wstring sLine = L"\"" + sName + L"\"=";
    switch (type) {
      case REG_SZ:
      case REG_EXPAND_SZ: {
        const std::wstring sText =
            lTrimBuffer(reinterpret_cast<const char*>(data.data()), dataLength, false);
        if (HasLineBreak(sText)) {
          ShowMessage(L"Ошибка в функции ExportKeyValues: текст параметра содержит перевод строки и записан без данных: sKeyValueName=" +
                      sName);
          break;
        }
        sLine += L"\"" + rt::ReplaceAll(sText, L"\\", L"\\\\") + L"\"";
        break;
      }
      case REG_BINARY:
        if (dataLength > 0) {
          std::wstring hex(4 + 3 * size_t{dataLength} - 1, L',');
          hex.replace(0, 4, L"hex:");
          for (DWORD i = 0; i < dataLength; ++i) {
            hex[4 + 3 * i] = static_cast<wchar_t>(kHex[data[i] >> 4]);
            hex[5 + 3 * i] = static_cast<wchar_t>(kHex[data[i] & 0xF]);
          }
          sLine += hex;
        }
        break;
      case REG_DWORD:
      case REG_DWORD_BIG_ENDIAN: {
        DWORD number = 0, length = sizeof number;
        LONG queried = ::RegQueryValueExA(hKey, name, nullptr, nullptr,
                                          reinterpret_cast<BYTE*>(&number), &length);
        if (queried != ERROR_SUCCESS) {
          ShowMessage(ErrorNo(queried) + L" при вызове функции RegQueryNumericValue (ExportKeyValues)");
        } else {
          char digits[9];
          std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(number));
          sLine += L"dword:" + rt::FromAnsi(digits);
        }
        break;
      }
      default: break;  // other types are written without data
    }
    if (!file.Print(sLine)) {
      ShowMessage(ErrorNo(rt::ErrorState().Number) + L" в функции ExportKeyValues: " +
                  rt::ErrorState().Description);
      return;
    }
  }
}
