// The main of every test program: no plain message box may block a test. One
// that nobody expected fails the running test and is answered with OK.
//
// Run by CTest through tests/support/run-test-program.sh, the program prints
// an end line with its result once every test has run; a run without that
// line failed, whatever its exit code (a crash, a program ended early).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/TestSupport.h"
#include "rt/MsgBox.h"

namespace {

constexpr char kEndMark[] = "TAV_TEST_END_MARK";

// The runner's mark, taken out of the environment so that the programs the
// tests start (this program run again among them) never print it.
std::string TakeEndMark() {
  const char* mark = std::getenv(kEndMark);
  std::string taken = mark ? mark : "";
  _putenv((std::string(kEndMark) + "=").c_str());
  ::SetEnvironmentVariableA(kEndMark, nullptr);
  return taken;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string endMark = TakeEndMark();
  ::testing::InitGoogleTest(&argc, argv);
  rt::ScopedMessageBoxAnswerer unexpected([](const rt::MessageBoxRequest& request) {
    ADD_FAILURE() << "unexpected message box: " << tavtest::Utf8(request.Text);
    return IDOK;
  });
  const int result = RUN_ALL_TESTS();
  if (!endMark.empty()) {
    std::printf("%s result %d\n", endMark.c_str(), result);
    std::fflush(stdout);
  }
  return result;
}
