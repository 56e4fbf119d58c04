// clsRegistry: a key and everything below it written to a REGEDIT4 file.
#include <algorithm>
#include <cstdio>

#include "lib/clsRegistry.h"
#include "lib/mdlCommonUtils.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlRegistry.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

using mdlErrorHandle::CallErrorText;
using mdlErrorHandle::ProcedureErrorText;
using mdlErrorHandle::ShowStop;

namespace {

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
                                    RegFileWriter* file, int iDepth) {
  auto handler = [] {
    ShowStop(ProcedureErrorText(L"ExportKeyDetailed"));
    return false;
  };
  rt::unique_hkey key;
  // A sub-key is opened as itself; a link below the top key is left out (the
  // file has no form for it, and following it could lead back into the tree).
  if (!lOpenKey(hKeyMain, sSubKeyName, key, kAccessAll, true, true,
                file ? REG_OPTION_OPEN_LINK : 0))
    return true;
  if (file && lIsLink(key.get())) return true;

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

  for (DWORD index = 0;; ++index) {
    std::wstring sName;
    LONG code = lEnumKeyName(key.get(), index, sName);
    if (code == ERROR_NO_MORE_ITEMS) break;
    if (code != ERROR_SUCCESS) {
      ShowStop(CallErrorText(code, L"RegEnumKeyEx (ExportKeyDetailed)") + L": sSubKeyName=" +
               sSubKeyName);
      break;
    }
    // A line break in a key's name would end its key line early: the key is
    // left out with everything below it.
    if (HasLineBreak(sName)) {
      ShowStop(L"Ошибка в функции ExportKeyDetailed: имя ключа содержит перевод строки, ключ не записан: sSubKeyName=" +
               sName);
      continue;
    }
    // The file is in the ANSI code page: a name without an exact form there
    // would be written as another key's name.
    if (std::string ansi; !rt::TryToAnsi(sName, ansi, true)) {
      ShowStop(L"Ошибка в функции ExportKeyDetailed: имя ключа содержит символ, которого нет в кодовой странице ANSI, ключ не записан: sSubKeyName=" +
               sName);
      continue;
    }
    if (iDepth == kMaxTreeDepth) {
      ShowStop(L"Ошибка в функции ExportKeyDetailed: ключ вложен глубже " + rt::ToText(kMaxTreeDepth) +
               L" уровней и дальше не записан: sSubKeyName=" + sName);
      break;
    }
    if (!ExportKeyDetailed(key.get(), sName, sFileName, sFullPath, &out, iDepth + 1)) break;
  }
  lCloseKey(key);
  if (!file && !ownFile.Close()) return handler();
  return true;
}

void clsRegistry::ExportKeyValues(HKEY hKey, RegFileWriter& file) {
  static const char kHex[] = "0123456789abcdef";
  const LONG code = lListValues(hKey, [&](const std::wstring& sName, DWORD type, const BYTE* data,
                                          DWORD dataLength) {
    // A line break in a name or a text would change the file's structure on
    // import: such a name is not written, such a text is written without
    // data. A name without an exact form in the file's code page would be
    // written as another value's name: it is not written either.
    if (HasLineBreak(sName)) {
      ShowStop(L"Ошибка в функции ExportKeyValues: имя параметра содержит перевод строки, параметр не записан: sKeyValueName=" +
               sName);
      return true;
    }
    if (std::string ansi; !rt::TryToAnsi(sName, ansi, true)) {
      ShowStop(L"Ошибка в функции ExportKeyValues: имя параметра содержит символ, которого нет в кодовой странице ANSI, параметр не записан: sKeyValueName=" +
               sName);
      return true;
    }
    std::wstring sLine = L"\"" + sName + L"\"=";
    switch (type) {
      case REG_SZ:
      case REG_EXPAND_SZ: {
        // The text up to its first NUL.
        std::wstring_view sText(reinterpret_cast<const wchar_t*>(data), dataLength / sizeof(wchar_t));
        sText = sText.substr(0, sText.find(L'\0'));
        if (HasLineBreak(sText)) {
          ShowStop(L"Ошибка в функции ExportKeyValues: текст параметра содержит перевод строки и записан без данных: sKeyValueName=" +
                   sName);
          break;
        }
        if (std::string ansi; !rt::TryToAnsi(sText, ansi)) {
          ShowStop(L"Ошибка в функции ExportKeyValues: текст параметра содержит символ, которого нет в кодовой странице ANSI, и записан без данных: sKeyValueName=" +
                   sName);
          break;
        }
        sLine += L"\"" + rt::ReplaceAll(std::wstring(sText), L"\\", L"\\\\") + L"\"";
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
        // The bytes in memory order, also for the big-endian type.
        if (dataLength > sizeof(DWORD)) {
          ShowStop(CallErrorText(ERROR_MORE_DATA, L"RegQueryNumericValue (ExportKeyValues)"));
        } else {
          DWORD number = 0;
          std::copy(data, data + dataLength, reinterpret_cast<BYTE*>(&number));
          char digits[9];
          std::snprintf(digits, sizeof digits, "%08lx", static_cast<unsigned long>(number));
          sLine += L"dword:" + rt::FromAnsi(digits);
        }
        break;
      }
      default: break;  // other types are written without data
    }
    if (!file.Print(sLine)) {
      ShowStop(ProcedureErrorText(L"ExportKeyValues"));
      return false;
    }
    return true;
  });
  if (code != ERROR_NO_MORE_ITEMS && code != ERROR_CANCELLED)
    ShowStop(CallErrorText(code, L"RegEnumValue (ExportKeyValues)"));
}
