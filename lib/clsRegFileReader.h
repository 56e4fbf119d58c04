// The REGEDIT4 reader: the bytes of a registry file as a sequence of
// records, one for each key line, value line or broken line, with nothing
// written anywhere. clsRegistry::ImportKeysFromRegFile applies the records
// to the registry; the reader alone decides what a line means.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class clsRegFileReader {
 public:
  struct Record {
    enum class Kind {
      // A key line "[...]": sName is the path inside the brackets, blanks
      // at both ends removed, never empty, free of control characters.
      Key,
      // A value line: sName is the name between the quotation marks, blanks
      // at both ends removed, free of control characters and of "=". The
      // data are sText (REG_SZ), lNumber (REG_DWORD) or bytes (REG_BINARY,
      // never empty), as lType says.
      Value,
      // A line "[" without "]" at its end: no key line, but it ends the
      // current key.
      NotAKey,
      // A key line whose path holds a control character (sName): it ends
      // the current key and is refused.
      KeyWithControl,
      // A value line whose name holds a control character (sName): refused.
      NameWithControl,
      // A byte list continued with "\" whose next line is missing or not
      // indented: the value sName is left out. The line that broke it off
      // is read as a line of its own.
      ListBrokenOff,
      // A byte group of the value sName above ff: the file is unreadable.
      ByteOutOfRange,
    };
    Kind kind = Kind::Value;
    std::wstring sName;
    uint32_t lType = 0;
    std::wstring sText;
    int32_t lNumber = 0;
    std::vector<uint8_t> bytes;
    // The number of the record's line (from 1); for a broken-off list the
    // line that broke it off, or the last line of the file.
    int64_t lLine = 0;

    bool operator==(const Record&) const = default;
  };

  // bytes must outlive the reader.
  explicit clsRegFileReader(std::string_view bytes) : rest_(bytes) {}

  // A file with a UTF-16 or UTF-8 byte-order mark: regedit's own export,
  // which read as ANSI would give nothing, or names that are not the file's.
  static bool IsUnicode(std::string_view bytes);

  // The next record; false at the end of the bytes. Each call reads at least
  // one line, so a file of n lines gives at most n records. Lines that mean
  // nothing (empty lines, the header, "[ ]", lines without a quoted name
  // before "=", "hex:" without groups) give no record.
  bool Next(Record& record);

  // The number of the hexadecimal digits of sText, blanks skipped, read up
  // to the first other character; up to eight digits form the 32 bits
  // (ffffffff is -1); no digits, or more than 32 bits, give 0.
  static int32_t HexToLong(std::wstring_view sText);

 private:
  // One line in the code page's text; a line ends at CR, CR LF or a lone LF.
  bool NextLine(std::wstring& line);
  bool KeyLine(const std::wstring& line, Record& record);
  bool ValueLine(const std::wstring& line, Record& record);

  std::string_view rest_;
  int64_t lLine_ = 0;
  // A line read ahead, which broke off a byte list.
  bool bPending_ = false;
  std::wstring sPending_;
};
