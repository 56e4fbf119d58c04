// Processes:
//  * FindProcessByName over the machine's processes (a name that no process
//    has, so every process is looked at), time per process, beside the bare
//    loop of EnumProcesses + OpenProcess + GetModuleFileNameExA (the anchor).
//    Median of 21 rounds. Goal: below 1.3.
//  * RunProcess waiting for a child that sleeps 2 s, without and with letting
//    the interface run: the processor time of the waiting process as a share
//    of the wall time. Goal: below 2%.
// Started as "bench_processes.exe sleep MS" it is the child.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/mdlAPIUtils.h"
#include "rt/App.h"
#include "Timing.h"

namespace {

double Now() {
  LARGE_INTEGER c, f;
  ::QueryPerformanceCounter(&c);
  ::QueryPerformanceFrequency(&f);
  return static_cast<double>(c.QuadPart) / f.QuadPart;
}

double CpuSeconds() {
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto s = [](FILETIME t) { return (static_cast<double>(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 1e7; };
  return s(kernel) + s(user);
}

// The anchor: every process opened and its program named, nothing more.
int BareLoop(const char* wanted) {
  DWORD ids[4096], bytes = 0;
  ::EnumProcesses(ids, sizeof ids, &bytes);
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    HANDLE h = ::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, ids[i]);
    if (!h) continue;
    char name[MAX_PATH];
    DWORD n = ::GetModuleFileNameExA(h, nullptr, name, MAX_PATH);
    ::CloseHandle(h);
    if (n && _stricmp(name, wanted) == 0) return static_cast<int>(ids[i]);
  }
  return 0;
}

template <class F>
double MedianSeconds(int rounds, F f) {
  return bench::MedianMs(rounds, [&](int) { f(); }) / 1000;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && strcmp(argv[1], "sleep") == 0) {
    ::Sleep(static_cast<DWORD>(atoi(argv[2])));
    return 0;
  }
  std::vector<DWORD> ids;
  const int processes = mdlAPIUtils::SrvEnumProcesses(ids, false);
  int sink = 0;  // printed, so that no call is left out
  const double bare = MedianSeconds(21, [&] { sink += BareLoop("no_such_program.exe"); });
  const double ours = MedianSeconds(21, [&] { sink += mdlAPIUtils::FindProcessByName(L"no_such_program.exe"); });
  std::printf("FindProcessByName: %d processes, %.1f us per process; bare loop %.1f us; ratio %.2f (goal < 1.3)\n",
              processes, ours * 1e6 / processes, bare * 1e6 / processes, ours / bare);

  const std::wstring child = L"\"" + rt::AppPath() + L"\\bench_processes.exe\" sleep 2000";
  for (bool doEvents : {false, true}) {
    int32_t id = 0;
    const double wall0 = Now(), cpu0 = CpuSeconds();
    mdlAPIUtils::RunProcess(child, true, doEvents, false, id);
    const double wall = Now() - wall0, cpu = CpuSeconds() - cpu0;
    std::printf("RunProcess %s: wall %.2f s, processor %.1f ms, %.2f%% of the wall time (goal < 2%%)\n",
                doEvents ? "letting events run" : "blocking", wall, cpu * 1e3, cpu / wall * 100);
  }
  std::printf("(found %d)\n", sink);
  return 0;
}
