// The main of every test program: no plain message box may block a test. One
// that nobody expected fails the running test and is answered with OK.
#include <gtest/gtest.h>

#include "rt/App.h"
#include "support/TestSupport.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  rt::ScopedMessageBoxAnswerer unexpected([](const rt::MessageBoxRequest& request) {
    ADD_FAILURE() << "unexpected message box: " << tavtest::Utf8(request.Text);
    return IDOK;
  });
  return RUN_ALL_TESTS();
}
