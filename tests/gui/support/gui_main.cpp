// The main of every GUI test binary: the layer runs under its testing seam, a modal call
// that no test answered fails the running test, and every test ends with a reset so the
// next one starts without windows, messages or locks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/testing.h"

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override { testing_seam::Reset(); }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  testing_seam::Start([](const std::string& what) {
    ADD_FAILURE() << "unanswered modal call: " << what;
  });
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
  return RUN_ALL_TESTS();
}
