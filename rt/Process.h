// Starting programs and waiting for them.
#pragma once

#include <windows.h>

#include <string>

#include "rt/Handles.h"

namespace rt {

// How a program is started: the show command of its first window (-1: the
// program's own choice), CreateProcessA's creation flags and its folder
// (empty: ours).
struct ProcessStart {
  int ShowWindow = -1;
  DWORD CreationFlags = 0;
  std::wstring StartDir;
};

// The library's one launcher (CreateProcessA): starts commandLine and gives
// its process handle and identifier. The command line and the folder cross
// to the code page exactly, as names and paths do: a stand-in letter would
// start another program. False, with LastDllError set (ERROR_INVALID_NAME
// for a command line or folder without an exact form), when it cannot start;
// ErrorState()'s number is left alone.
bool LaunchProcess(const std::wstring& commandLine, const ProcessStart& how, unique_handle& process,
                   DWORD& processId);

// Starts commandLine (in startDir when it is not empty) and gives its process
// handle; an empty handle, with ErrorState() set, when it cannot start.
unique_handle StartProcess(const std::wstring& commandLine, const std::wstring& startDir = {});

// Waits at most timeoutMs for the process to end; true, with its exit code,
// when it did.
bool WaitProcess(HANDLE process, DWORD timeoutMs, DWORD& exitCode);

// Both: the exit code, or -1 when the program could not start or did not end
// in time.
int RunAndWait(const std::wstring& commandLine, DWORD timeoutMs = INFINITE);

}  // namespace rt
