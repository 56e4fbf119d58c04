/*
 * Holds the one error record of the process and the only ways into it: ClearError empties it,
 * RaiseError sets a number and its text, and RecordWin32Error maps a platform code through
 * MapWin32Error, keeping the raw code in LastDllError too. Every failing run-time operation ends
 * here, returning false once the record is filled, so its caller can `return
 * RecordWin32Error(op);` in one line.
 */
#include "rt/Error.h"

namespace rt {

ErrorRecord& ErrorState() {
  // A function-local static, built on first use; every function below reads and writes this same
  // record.
  static ErrorRecord record;
  return record;
}

// LastDllError is left as it was; only the number and its description are reset.
void ClearError() {
  ErrorState().Number = 0;
  ErrorState().Description.clear();
}

// Only the listed numbers have their own text; any other number, such as 457 (key already
// associated) or 94, falls to the general application-defined text, and 0 gives an empty one.
std::wstring StandardErrorDescription(int32_t number) {
  switch (number) {
    case 0: return L"";
    case err::InvalidCall: return L"Invalid procedure call or argument";
    case err::Overflow: return L"Overflow";
    case err::OutOfMemory: return L"Out of memory";
    case err::SubscriptOutOfRange: return L"Subscript out of range";
    case err::TypeMismatch: return L"Type mismatch";
    case err::BadFileNameOrNumber: return L"Bad file name or number";
    case err::FileNotFound: return L"File not found";
    case err::BadFileMode: return L"Bad file mode";
    case err::FileAlreadyOpen: return L"File already open";
    case err::DeviceIO: return L"Device I/O error";
    case err::FileAlreadyExists: return L"File already exists";
    case err::DiskFull: return L"Disk full";
    case err::InputPastEnd: return L"Input past end of file";
    case err::TooManyFiles: return L"Too many files";
    case err::DeviceUnavailable: return L"Device unavailable";
    case err::PermissionDenied: return L"Permission denied";
    case err::DiskNotReady: return L"Disk not ready";
    case err::PathFileAccess: return L"Path/File access error";
    case err::PathNotFound: return L"Path not found";
    case err::ObjectRequired: return L"Object required";
    case err::EntryPointNotFound: return L"Specified DLL function not found";
    default: return L"Application-defined or object-defined error";
  }
}

// The description is moved in. An empty one takes the standard text, so RaiseError(53) stores
// "File not found", and RaiseError(0) leaves an empty description, as ClearError does, but without
// its reset of nothing else.
void RaiseError(int32_t number, std::wstring description) {
  ErrorState().Number = number;
  ErrorState().Description =
      description.empty() ? StandardErrorDescription(number) : std::move(description);
}

// Some codes map by op: ERROR_FILE_NOT_FOUND from ChangeDir or RemoveDir gives 76 (path not
// found), from Open gives 53.
int32_t MapWin32Error(DWORD code, FileOp op) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:           // 2
      return op == FileOp::ChangeDir || op == FileOp::RemoveDir ? err::PathNotFound
                                                                 : err::FileNotFound;
    case ERROR_PATH_NOT_FOUND:           // 3
    case ERROR_BAD_NETPATH:              // 53: a network path that is not there
    case ERROR_BAD_NET_NAME:             // 67
      return err::PathNotFound;
    case ERROR_TOO_MANY_OPEN_FILES:      // 4
      return err::TooManyFiles;
    case ERROR_ACCESS_DENIED:            // 5: a file is denied as "permission denied",
      // Access, Open and Remove give 70; Rename, MakeDir, RemoveDir and ChangeDir give 75.
      return op == FileOp::Access || op == FileOp::Open || op == FileOp::Remove
                 ? err::PermissionDenied  //    a path as "path/file access error"
                 : err::PathFileAccess;
    case ERROR_NOT_ENOUGH_MEMORY:        // 8
    case ERROR_OUTOFMEMORY:              // 14
      return err::OutOfMemory;
    case ERROR_INVALID_DRIVE:            // 15
      return err::DeviceUnavailable;
    case ERROR_CURRENT_DIRECTORY:        // 16: removing the current folder
      return err::PathFileAccess;
    case ERROR_WRITE_PROTECT:            // 19
      return err::PermissionDenied;
    case ERROR_NOT_READY:                // 21
      return err::DiskNotReady;
    case ERROR_CRC:                      // 23
    case ERROR_SECTOR_NOT_FOUND:         // 27
    case ERROR_WRITE_FAULT:              // 29
    case ERROR_READ_FAULT:               // 30
    case ERROR_GEN_FAILURE:              // 31
      return err::DeviceIO;
    case ERROR_SHARING_VIOLATION:        // 32
    case ERROR_LOCK_VIOLATION:           // 33
      return err::PermissionDenied;
    case ERROR_HANDLE_DISK_FULL:         // 39
    case ERROR_DISK_FULL:                // 112
      return err::DiskFull;
    case ERROR_NOT_SUPPORTED:            // 50
    case ERROR_DEV_NOT_EXIST:            // 55
      return err::DeviceUnavailable;
    case ERROR_FILE_EXISTS:              // 80
    case ERROR_ALREADY_EXISTS:           // 183: a folder that exists cannot be made
      // MakeDir on an existing folder gives 75; every other op gives 58.
      return op == FileOp::MakeDir ? err::PathFileAccess : err::FileAlreadyExists;
    case ERROR_INVALID_PARAMETER:        // 87
      return err::InvalidCall;
    case ERROR_INVALID_NAME:             // 123
    case ERROR_BAD_PATHNAME:             // 161
    case ERROR_FILENAME_EXCED_RANGE:     // 206
      return err::BadFileNameOrNumber;
    case ERROR_DIR_NOT_EMPTY:            // 145
      return err::PathFileAccess;
    case ERROR_PROC_NOT_FOUND:           // 127
      return err::EntryPointNotFound;
    case ERROR_MOD_NOT_FOUND:            // 126: "file not found" for a library
      return err::FileNotFound;
    // Any code not listed maps to 75 (path/file access error).
    default:
      return err::PathFileAccess;
  }
}

void CaptureLastDllError(DWORD code) { ErrorState().LastDllError = code; }

// The default code is GetLastError at the call site, so the call must come before any other
// platform call. LastDllError keeps the raw code, the record gets the mapped number, and the
// result is always false.
bool RecordWin32Error(FileOp op, DWORD code) {
  CaptureLastDllError(code);
  RaiseError(MapWin32Error(code, op));
  return false;
}

}  // namespace rt
