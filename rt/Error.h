// The process-wide error state of the run time and the mapping of platform
// error codes to run-time error numbers.
//
// The error idiom of the whole tree:
//   * run-time operations (rt::) return a result (bool, a value, a count) and
//     record a failure in ErrorState(); they never throw;
//   * a procedure in ignore-and-go-on mode calls them and goes on, leaving
//     the value it was to produce as it was;
//   * a procedure in handler mode checks each step and hands over to its
//     handler, written as a local lambda `handler` that reads ErrorState() and
//     returns the procedure's failure value:
//         if (!rt::ListDir(...)) return handler();
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace rt {

struct ErrorRecord {
  int32_t Number = 0;         // 0: no error
  std::wstring Description;   // what belongs to Number
  uint32_t LastDllError = 0;  // the platform's last-error code after the latest platform call
};

// The one record of the process.
ErrorRecord& ErrorState();

// Clearing: number 0, description empty.
void ClearError();
// An explicit raise; an empty description takes the standard one of the number.
void RaiseError(int32_t number, std::wstring description = {});
// The standard description of a run-time error number.
std::wstring StandardErrorDescription(int32_t number);

// The run-time error numbers the library raises or tests: the one list of
// them; code names a number here, never by its digits.
namespace err {
inline constexpr int32_t InvalidCall = 5;
inline constexpr int32_t Overflow = 6;
inline constexpr int32_t OutOfMemory = 7;
inline constexpr int32_t SubscriptOutOfRange = 9;
inline constexpr int32_t TypeMismatch = 13;
inline constexpr int32_t BadFileNameOrNumber = 52;
inline constexpr int32_t FileNotFound = 53;
inline constexpr int32_t BadFileMode = 54;
inline constexpr int32_t FileAlreadyOpen = 55;
inline constexpr int32_t DeviceIO = 57;
inline constexpr int32_t FileAlreadyExists = 58;
inline constexpr int32_t DiskFull = 61;
inline constexpr int32_t InputPastEnd = 62;
inline constexpr int32_t TooManyFiles = 67;
inline constexpr int32_t DeviceUnavailable = 68;
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t DiskNotReady = 71;
inline constexpr int32_t PathFileAccess = 75;
inline constexpr int32_t PathNotFound = 76;
inline constexpr int32_t InvalidUseOfNull = 94;
inline constexpr int32_t ObjectRequired = 424;
inline constexpr int32_t CannotCreateObject = 429;
inline constexpr int32_t AutomationError = 440;
inline constexpr int32_t ActionNotSupported = 445;
inline constexpr int32_t EntryPointNotFound = 453;
inline constexpr int32_t KeyAlreadyAssociated = 457;
}  // namespace err

// What kind of operation met a platform error; a few codes map by it.
enum class FileOp { Access, Open, Remove, Rename, MakeDir, RemoveDir, ChangeDir };

// The run-time error number for a platform error code met by op.
int32_t MapWin32Error(DWORD code, FileOp op);

// Records the calling thread's last platform error: LastDllError always;
// number and description from MapWin32Error. Returns false, so that a failing
// operation can end with `return RecordWin32Error(op);`.
bool RecordWin32Error(FileOp op, DWORD code = ::GetLastError());

// Captures the platform's last-error code after a platform call (the
// LastDllError field), without raising anything.
void CaptureLastDllError(DWORD code = ::GetLastError());

}  // namespace rt
