// The quit signals as the Linux layer takes them, without a display: they
// are the process's, not the window's.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <string>

#include "Vund/source/Os.h"

namespace {

void NoQuit() {}

class QuitSignals : public ::testing::TestWithParam<int> {};

// One signal to a process group comes again from the group's other
// processes within moments; a copy that comes once the layer has shut down,
// as the program ends, is still that quit: the program ends with its own
// status, not by the signal.
TEST_P(QuitSignals, ACopyOfTheQuitAfterTheShutDownIsDropped) {
  const int quit = GetParam();
  EXPECT_EXIT(
      {
        signal(quit, SIG_DFL);  // as from a terminal; a background job ignores SIGINT
        Os::SetQuitHandler(NoQuit);
        raise(quit);
        Os::SetQuitHandler(nullptr);
        Os::ShutDown();
        raise(quit);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Each, QuitSignals, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
