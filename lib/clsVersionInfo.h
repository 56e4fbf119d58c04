// The version block (version resource) of an executable file or library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Setting FileName runs Load, which stores the platform's version block and its first translation,
// and every text property then reads "\StringFileInfo\<translation>\<name>" from that block,
// giving empty text when the load failed or the entry is absent.
class clsVersionInfo {
 public:
  clsVersionInfo() = default;

  // Loads the version block of sValue; IsValid() tells whether it worked.
  void FileName(const std::wstring& sValue);
  const std::wstring& FileName() const { return sFileName_; }
  // Setting a new file name clears this before loading, so a failed load leaves it false even
  // while an earlier block is still held.
  bool IsValid() const { return bValid_; }

  std::wstring Comments() const { return GetStringFileInfo(L"Comments"); }
  std::wstring CompanyName() const { return GetStringFileInfo(L"CompanyName"); }
  std::wstring FileDescription() const { return GetStringFileInfo(L"FileDescription"); }
  std::wstring FileVersion() const { return GetStringFileInfo(L"FileVersion"); }
  // For "4.72.3110.0" the three calls give 4, 72 and 3110; a missing second or third field gives
  // 0.
  int32_t FileVersion_Major() const { return GetVerMajor(FileVersion()); }
  int32_t FileVersion_Minor() const { return GetVerMinor(FileVersion()); }
  int32_t FileVersion_Revision() const { return GetVerRevision(FileVersion()); }
  // The text up to the second full stop, "4.72.3110.0" giving "4.72"; with fewer than two stops
  // the whole text comes back.
  std::wstring FileVersion_MajorAndMinor() const { return GetVerMajorAndMinor(FileVersion()); }
  std::wstring InternalName() const { return GetStringFileInfo(L"InternalName"); }
  std::wstring LegalCopyright() const { return GetStringFileInfo(L"LegalCopyright"); }
  std::wstring LegalTradeMarks() const { return GetStringFileInfo(L"LegalTradeMarks"); }
  std::wstring OriginalFileName() const { return GetStringFileInfo(L"OriginalFileName"); }
  std::wstring PrivateBuild() const { return GetStringFileInfo(L"PrivateBuild"); }
  std::wstring ProductName() const { return GetStringFileInfo(L"ProductName"); }
  std::wstring ProductVersion() const { return GetStringFileInfo(L"ProductVersion"); }
  int32_t ProductVersion_Major() const { return GetVerMajor(ProductVersion()); }
  int32_t ProductVersion_Minor() const { return GetVerMinor(ProductVersion()); }
  int32_t ProductVersion_Revision() const { return GetVerRevision(ProductVersion()); }
  std::wstring ProductVersion_MajorAndMinor() const { return GetVerMajorAndMinor(ProductVersion()); }
  std::wstring SpecialBuild() const { return GetStringFileInfo(L"SpecialBuild"); }

  // The first, second and third dot-separated field of a version text.
  int32_t GetVerMajor(const std::wstring& sVersion) const;
  int32_t GetVerMinor(const std::wstring& sVersion) const;
  int32_t GetVerRevision(const std::wstring& sVersion) const;

 private:
  std::wstring GetStringFileInfo(const std::wstring& sInfoName) const;
  static std::wstring GetVerMajorAndMinor(const std::wstring& sVersion);
  void Load();
  std::wstring QueryString(const std::wstring& sInfoName) const;

  std::wstring sFileName_;
  bool bValid_ = false;
  // Holds the block the platform filled; each query reads through it, so it must live as long as
  // the object.
  std::vector<char> block_;
  // For example, language 0x0409 with code page 1252 (0x04E4) gives "040904E4".
  std::wstring sTranslation_;  // 8 upper-case hex digits, language first
};
