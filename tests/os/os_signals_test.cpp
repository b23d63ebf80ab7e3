// The quit signals as the Linux layer takes them, without a display: they
// are the process's, not the window's.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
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

INSTANTIATE_TEST_SUITE_P(Each, QuitSignals, ::testing::ValuesIn(Os::QuitSignals()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// The run command and the display wrapper pass a quit on to the program they
// run: each trap of theirs that takes more than one signal takes the layer's
// quit signals, no more and no fewer.
TEST(QuitSignalTraps, AreTheLayersQuitSignals) {
  std::set<std::string> quits;
  for (int s : Os::QuitSignals()) quits.insert(sigabbrev_np(s));
  ASSERT_EQ(quits.size(), 3u);
  const std::regex trap("^\\s*trap '.*' ((?:[A-Z]+ )+[A-Z]+)\\s*$");
  for (const char* script : {"run.sh", "with_xvfb.sh"}) {
    std::ifstream in(std::string(SCRIPTS_DIR) + "/" + script);
    ASSERT_TRUE(in) << script;
    int traps = 0;
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, trap)) continue;
      std::istringstream names(m[1].str());
      std::set<std::string> taken;
      for (std::string name; names >> name;) taken.insert(name);
      EXPECT_EQ(taken, quits) << script << ": " << line;
      traps++;
    }
    EXPECT_GT(traps, 0) << script << " passes no quit on";
  }
}

}  // namespace
