// Stands in for the maker's setup program in the tests: copied beside a test
// program as KELSETUP.EXE, it appends its command line to kelsetup.log in
// its own folder and runs for TAV_KELSETUP_MS milliseconds (default 1000).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  char path[MAX_PATH];
  DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string log(path, length);
  log = log.substr(0, log.find_last_of('\\') + 1) + "kelsetup.log";
  if (FILE* file = std::fopen(log.c_str(), "ab")) {
    std::fprintf(file, "%s\n", ::GetCommandLineA());
    std::fclose(file);
  }
  const char* ms = std::getenv("TAV_KELSETUP_MS");
  ::Sleep(ms ? static_cast<DWORD>(std::atoi(ms)) : 1000);
  return 0;
}
