// Starting programs and waiting for them.
#pragma once

#include <windows.h>

#include <string>

#include "rt/Handles.h"

namespace rt {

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
