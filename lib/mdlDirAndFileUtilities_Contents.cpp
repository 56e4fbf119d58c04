// File contents and listings of mdlDirAndFileUtilities: whole files read and
// written, the UTF-8 mark, listings into collections, the eldest file.
#include <windows.h>

#include <algorithm>

#include "lib/mdlDirAndFileUtilities.h"
#include "lib/mdlErrorHandle.h"
#include "rt/App.h"
#include "rt/Error.h"
#include "rt/FileSystem.h"
#include "rt/Handles.h"
#include "rt/Like.h"
#include "rt/MessagePump.h"
#include "rt/MsgBox.h"
#include "rt/Text.h"

namespace mdlDirAndFileUtilities {

namespace {

bool ReadAllBytes(const std::wstring& path, std::vector<uint8_t>& bytes) {
  rt::File file;
  return file.Open(path, rt::OpenMode::Input) && file.ReadRest(bytes);
}

bool ReadAllText(const std::wstring& path, std::wstring& text) {
  rt::File file;
  return file.Open(path, rt::OpenMode::Input) && file.ReadRestText(text);
}

// Line by line as the run time reads them: a CR or CR LF ends a line, a lone
// LF stays inside its line; the lines are joined with CR LF, so every line
// end becomes CR LF and the last line's end is dropped. Done in one pass over
// the whole text.
void JoinLines(std::wstring& text) {
  if (!text.empty() && text.back() == L'\r')
    text.pop_back();
  else if (text.size() > 1 && text.ends_with(L"\r\n"))
    text.resize(text.size() - 2);
  // The usual file already ends every line with CR LF and needs no copy:
  // the text is copied only from its first lone CR or LF on.
  size_t i = 0;
  for (; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
      ++i;
    else if (text[i] == L'\r' || text[i] == L'\n')
      break;
  }
  if (i >= text.size()) return;
  std::wstring mended;
  mended.reserve(text.size() + text.size() / 16);
  mended.append(text, 0, i);
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\r' || c == L'\n') {
      mended += L"\r\n";
      if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
    } else {
      mended += c;
    }
  }
  text = std::move(mended);
}

}  // namespace

std::wstring ReadFileToString(const std::wstring& sPath) {
  std::wstring text;
  if (!mdlErrorHandle::RetryFileStep(L"в функции ReadFileToString", [&] {
        return ReadAllText(sPath, text) && rt::WithinMemory([&] { JoinLines(text); });
      }))
    return {};
  return text;
}

std::wstring ReadFileToBigString(const std::wstring& sPath) {
  std::wstring text;
  if (!mdlErrorHandle::RetryFileStep(L"в функции ReadFileToBigString", [&] { return ReadAllText(sPath, text); })) return {};
  return text;
}

bool ReadFileToByteArray(const std::wstring& sPath, std::vector<uint8_t>& aBytes) {
  const std::wstring where = L"в функции ReadFileToByteArray";
  rt::File file;
  if (!mdlErrorHandle::RetryFileStep(where, [&] { return file.Open(sPath, rt::OpenMode::Input); })) return false;
  if (file.Length() == 0) {
    file.Close();
    mdlErrorHandle::ShowStop(L"Файл " + sPath + L" пуст!");
    return true;
  }
  std::vector<uint8_t> bytes;
  if (!mdlErrorHandle::RetryFileStep(where, [&] { return ReadAllBytes(sPath, bytes); })) return false;
  aBytes = std::move(bytes);
  return true;
}

bool SaveByteArrayToFile(const std::vector<uint8_t>& aBytes, const std::wstring& sPath) {
  return mdlErrorHandle::RetryFileStep(L"в функции SaveByteArrayToFile", [&] { return rt::WriteFileComplete(sPath, aBytes.data(), aBytes.size()); });
}

bool SaveStringToFile(const std::wstring& sText, const std::wstring& sPath) {
  std::string bytes;
  return mdlErrorHandle::RetryFileStep(L"в функции SaveStringToFile", [&] {
    return (!bytes.empty() || rt::WithinMemory([&] { bytes = rt::ToAnsi(sText) + "\r\n"; })) &&
           rt::WriteFileComplete(sPath, bytes.data(), bytes.size());
  });
}

bool HasUtf8Bom(const std::vector<uint8_t>& aBytes) {
  return aBytes.size() >= 3 && aBytes[0] == 239 && aBytes[1] == 187 && aBytes[2] == 191;
}

// The first three bytes as they stand in the file, whatever the code page.
bool IsUtf8File(const std::wstring& sPath) {
  rt::unique_hfile file(::CreateFileA(rt::AnsiPath(sPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  std::vector<uint8_t> head(3);
  DWORD got = 0;
  if (!::ReadFile(file.get(), head.data(), 3, &got, nullptr)) return false;
  head.resize(got);
  return HasUtf8Bom(head);
}

bool CheckFileExists(const std::wstring& sPath) {
  if (IsFileExist(sPath)) return true;
  rt::MsgBox(L"Файл не найден: " + sPath, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

std::wstring GetFirstFile(const std::wstring& sDir, const std::wstring& sMask) {
  std::vector<std::wstring> names;
  const bool listed = rt::ListDir(sDir + sMask, rt::attr::Normal, names);
  rt::ClearError();
  return listed && !names.empty() ? sDir + names.front() : std::wstring();
}

rt::CollectionRef GetDirAsCollection(const std::wstring& sDirMask, int32_t lAttributes, bool bFullPath,
                                     rt::CollectionRef colResult) {
  rt::CollectionRef result = colResult ? colResult : rt::NewCollection();
  if (sDirMask.empty()) {
    mdlErrorHandle::ShowStop(L"GetDirAsCollection: пустой sDirMask");
    return result;
  }
  const std::wstring prefix = bFullPath ? GetPathDir(sDirMask) : std::wstring();
  std::vector<std::wstring> names;
  rt::ClearError();
  bool listed = rt::ListDir(sDirMask, lAttributes, names);
  if (!listed && rt::ErrorState().Number == rt::err::BadFileNameOrNumber) {
    // A name the platform refused may be a passing state of a network
    // folder: one more try after two seconds, the window kept alive.
    for (int i = 0; i < 20; ++i) {
      rt::DoEvents();
      ::Sleep(100);
    }
    rt::ClearError();
    listed = rt::ListDir(sDirMask, lAttributes, names);
  }
  if (!listed) {
    mdlErrorHandle::ShowErrorMessage(L"GetDirAsCollection: " + sDirMask);
    return nullptr;
  }
  for (const std::wstring& name : names) result->Add(prefix + name);
  return result;
}

rt::CollectionRef GetFilesCollection(const std::wstring& sPattern, std::wstring& sLikeMask) {
  sLikeMask = rt::UCase(sLikeMask);
  rt::CollectionRef result = rt::NewCollection();
  std::vector<std::wstring> names;
  rt::ListDir(sPattern, rt::attr::Normal, names);
  rt::ClearError();
  for (const std::wstring& name : names)
    if (sLikeMask.empty() || rt::Like(rt::UCase(name), sLikeMask)) result->Add(name);
  return result;
}

int16_t GetFilesCount(const std::wstring& sPattern, std::wstring& sLikeMask) {
  return static_cast<int16_t>(std::min<int32_t>(GetFilesCollection(sPattern, sLikeMask)->Count(), INT16_MAX));
}

std::wstring GetEldestFile(const std::wstring& sDir, const std::wstring& sMask) {
  std::vector<rt::DirEntry> entries;
  if (!rt::ListDir(sDir + sMask, rt::attr::Normal, entries)) {
    mdlErrorHandle::ShowErrorMessage(L"GetEldestFile");
    return {};
  }
  // The first listed of the eldest: equal times keep the earlier entry.
  const auto eldest = std::min_element(entries.begin(), entries.end(),
                                       [](const rt::DirEntry& a, const rt::DirEntry& b) { return a.LastWrite < b.LastWrite; });
  return eldest == entries.end() ? std::wstring() : sDir + eldest->Name;
}

bool CollectionToSortedArray(const rt::CollectionRef& colItems, std::vector<std::wstring>& aItems) {
  if (!colItems || colItems->Count() == 0) return false;
  aItems.clear();
  for (const rt::Variant& item : *colItems) aItems.push_back(rt::CStr(item));
  // Equal texts are indistinguishable, so any correct sort gives what the
  // exchange sort gives.
  std::sort(aItems.begin(), aItems.end());
  return true;
}

std::wstring GetFileSizeWarning(const std::wstring& sFile, const std::wstring& sDetail, const std::wstring& sLimit) {
  return L"Внимание! Файл " + sFile + L" (" + sDetail + L"), к которому сейчас подключена программа \"" +
         rt::AppTitle() + L"\", по размеру превышает " + sLimit +
         L", что ведет к замедлению работы и создает дополнительный риск потери данных.\r\n"
         L"Обратитесь в службу технической поддержки.";
}

}  // namespace mdlDirAndFileUtilities
