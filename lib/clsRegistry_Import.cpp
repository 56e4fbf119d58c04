// clsRegistry: the keys and values of a REGEDIT4 file written into the
// registry through the current key. What each line means is the reader's
// (clsRegFileReader); this loop only applies its records.
#include <set>

#include "lib/clsRegFileReader.h"
#include "lib/clsRegistry.h"
#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "lib/mdlRegistry.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Text.h"

using mdlErrorHandle::ProcedureErrorText;
using mdlErrorHandle::ShowStop;

bool clsRegistry::ImportKeysFromRegFile(const std::wstring& sRegFile) {
  using Kind = clsRegFileReader::Record::Kind;
  const std::wstring sWhere = L"Ошибка в функции ImportKeysFromRegFile: ";
  // Every ending of the import leaves no current key.
  auto refuse = [&](const std::wstring& sText) {
    CloseCurrentKey();
    ShowStop(sWhere + sText);
    return false;
  };
  auto handler = [&] {
    CloseCurrentKey();
    ShowStop(ProcedureErrorText(L"ImportKeysFromRegFile"));
    return false;
  };
  if (!mdlDirAndFileUtilities::IsFileExist(sRegFile)) return refuse(L"файл " + sRegFile + L" не найден.");
  rt::File file;
  std::vector<uint8_t> bytes;
  if (!file.Open(sRegFile, rt::OpenMode::Input) || !file.ReadRest(bytes)) return handler();
  file.Close();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (clsRegFileReader::IsUnicode(text))
    return refuse(L"файл " + sRegFile +
                  L" записан в Юникоде, а не в кодировке ANSI (REGEDIT4); ничего не импортировано.");

  // In a key that the import has just created no value exists yet, so the
  // existence test is left out there, except for a name written twice.
  bool bFreshKey = false;
  std::set<std::wstring> sWritten;
  // False when a value was left out because its byte list broke off.
  bool bWhole = true;
  clsRegFileReader reader(text);
  for (clsRegFileReader::Record record; reader.Next(record);) {
    // Every line that begins a key ends the current one; a value line
    // without a current key goes nowhere.
    if (record.kind == Kind::Key || record.kind == Kind::NotAKey || record.kind == Kind::KeyWithControl) {
      CloseCurrentKey();
      bFreshKey = false;
      sWritten.clear();
    } else if (!CurrentKeyExists()) {
      continue;
    }
    switch (record.kind) {
      case Kind::Key: {
        const size_t slash = record.sName.find(L'\\');
        HKEY hRoot = mdlRegistry::GetRootKeyHandle(record.sName.substr(0, slash));
        DWORD disposition = 0;
        // An unknown root leaves no current key: its values go nowhere.
        if (hRoot && lCreateKey(hRoot, slash == std::wstring::npos ? std::wstring() : record.sName.substr(slash + 1),
                                hCurrentKey, true, &disposition))
          bFreshKey = disposition == REG_CREATED_NEW_KEY;
        break;
      }
      case Kind::NotAKey: break;
      case Kind::KeyWithControl:
      case Kind::NameWithControl:
        ShowStop(sWhere + L"имя содержит управляющий символ, строка " + rt::ToText(record.lLine) + L" пропущена.");
        break;
      case Kind::ListBrokenOff:
        ShowStop(sWhere + L"список байтов параметра " + record.sName + L" оборван в строке " +
                 rt::ToText(record.lLine) + L", параметр не записан.");
        bWhole = false;
        break;
      case Kind::ByteOutOfRange: rt::RaiseError(rt::err::Overflow); return handler();
      case Kind::Value: {
        const bool bKnownAbsent = bFreshKey && sWritten.insert(rt::UCase(record.sName)).second;
        const rt::Variant value = record.lType == REG_SZ      ? rt::Variant(std::move(record.sText))
                                  : record.lType == REG_DWORD ? rt::Variant(record.lNumber)
                                                              : BytesToValue(record.bytes);
        lPutValue(hCurrentKey.get(), record.sName, value, record.lType, true, false, bKnownAbsent);
        break;
      }
    }
  }
  CloseCurrentKey();
  if (!bWhole) return false;  // each value left out has been reported
  rt::ClearError();
  return true;
}
