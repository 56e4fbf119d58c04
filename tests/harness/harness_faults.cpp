// The ways a test program can go wrong, one test each, for the harness's own
// test (harness.cmake): each is run alone through the same runner as every
// test program, and every one but Faults.Passes must fail, and fail at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// Deep enough to pass any stack; the frame's bytes are used, so the
// recursion can be neither folded nor turned into a loop.
int Recurse(int depth) {
  volatile char frame[4096];
  frame[depth % sizeof frame] = static_cast<char>(depth);
  return depth > 1000000000 ? frame[0] : Recurse(depth + 1) + frame[depth % sizeof frame];
}

void WriteThroughNull() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
}

}  // namespace

TEST(Faults, Passes) { SUCCEED(); }

TEST(Faults, FailsAnExpectation) { EXPECT_EQ(1, 2); }

TEST(Faults, OverflowsTheStack) { EXPECT_NE(Recurse(0), 0); }

TEST(Faults, WritesThroughANullPointer) { WriteThroughNull(); }

TEST(Faults, EndsTheProgramEarly) { std::exit(0); }

// Crashes after the last test, in the program's own exit.
TEST(Faults, CrashesAfterTheLastTest) { std::atexit(WriteThroughNull); }

// This program run again (Faults.Passes: it prints its own gtest lines into
// the same output), then a crash.
TEST(Faults, CrashesAfterAChildPassed) {
  char exe[MAX_PATH];
  ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe + "\" --gtest_filter=Faults.Passes";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
  ::WaitForSingleObject(pi.hProcess, 60000);
  ::CloseHandle(pi.hThread);
  ::CloseHandle(pi.hProcess);
  WriteThroughNull();
}
