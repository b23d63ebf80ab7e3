// Flags from the settings file and the command line, through a real start-up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include "torvy/args.h"
#include "child_process.h"
#include "torvy/parse.h"

DECLARE_bool(report);

namespace {

class Flags : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir(); }
  void TearDown() override { RemoveTree(dir_); }

  void Settings(const std::string& text) {
    mkdir((dir_ + "/torvy").c_str(), 0755);
    WriteFile(dir_ + "/torvy/settings", text);
  }
  ChildResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), FAILURE_PROG);
    return RunChild(args, dir_);
  }
  std::string dir_;
};

struct FlagCase {
  std::vector<std::string> args;
  std::string expected;
};

TEST_F(Flags, CommandLineForms) {
  const FlagCase cases[] = {
      {{"flags"}, "report=1(default) addr2line=0(default) testname=none testcount=7 testscale=1.5"},
      {{"--report", "flags"}, "report=1(command)"},
      {{"--report=true", "flags"}, "report=1(command)"},
      {{"--REPORT", "flags"}, "report=1(command)"},
      {{"--re-port", "flags"}, "report=1(command)"},
      {{"--noreport", "flags"}, "report=0(command)"},
      {{"--NoReport", "flags"}, "report=0(command)"},
      {{"--no-report", "flags"}, "report=0(command)"},
      {{"--report=false", "flags"}, "report=0(command)"},
      {{"--addrline", "flags"}, "addr2line=1(command)"},
      {{"--addr2line", "flags"}, "addr2line=1(command)"},
      {{"--testname=", "--testcount=abc", "--test-scale=0.25", "flags"},
       "testname= testcount=0 testscale=0.25"},
      {{"--report=false", "flags", "--addr2line"}, "argc=3"},
  };
  for (const FlagCase& c : cases) {
    ChildResult r = Run(c.args);
    EXPECT_NE(r.output.find(c.expected), std::string::npos)
        << "args " << ::testing::PrintToString(c.args) << "\n" << r.output;
  }
}

TEST_F(Flags, FlagArgumentsAreRemovedAndTheRestKept) {
  ChildResult r = Run({"--report=false", "flags", "--addr2line", "x"});
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_NE(r.output.find("argc=4 [" FAILURE_PROG "] [flags] [--addr2line] [x] last=null"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("addr2line=0(default)"), std::string::npos) << r.output;
}

TEST_F(Flags, BadSettingsEndTheProgram) {
  const FlagCase cases[] = {
      {{"--", "flags"}, "Invalid commandline argument \n"},
      {{"--nosuchflag", "flags"}, "Invalid commandline argument suchflag\n"},
      {{"--noreport=true", "flags"}, "!eq || !isBoolNo"},
      {{"--report=TRUE", "flags"},
       "!eq || string(eq) == \"true\" || string(eq) == \"false\""},
      {{"--testname", "flags"}, "!isBoolNo && eq"},
      {{"--notestcount=3", "flags"}, "!isBoolNo && eq"},
  };
  for (const FlagCase& c : cases) {
    ChildResult r = Run(c.args);
    EXPECT_EQ(r.signal, SIGKILL) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos)
        << "args " << ::testing::PrintToString(c.args) << "\n" << r.output;
    // The parser had not finished: no dump, no reporter.
    EXPECT_EQ(r.output.find("Wrote debug dump"), std::string::npos) << r.output;
  }
}

TEST_F(Flags, SettingsFileThenCommandLine) {
  Settings("# engine settings\n\n   \nreport=false   # off for now\n--addr2line\ntestname=from file\n");
  ChildResult r = Run({"flags"});
  EXPECT_NE(r.output.find("report=0(file) addr2line=1(file) testname=from file "),
            std::string::npos)
      << r.output;
  r = Run({"--report", "flags"});
  EXPECT_NE(r.output.find("report=1(command)"), std::string::npos) << r.output;
}

TEST_F(Flags, SettingsFileNegationNeedsNoDashes) {
  Settings("--noreport\n");
  ChildResult r = Run({"flags"});
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_NE(r.output.find("Invalid commandline argument --noreport\n"), std::string::npos)
      << r.output;
}

// A bad line of the settings file is named, with its number as an editor
// shows it, before the message that says what is wrong with it.
TEST_F(Flags, ABadSettingsLineIsNamedBeforeItsMessage) {
  struct LineCase {
    const char* file;
    const char* named;    // the line naming the setting
    const char* message;  // what follows, as for the command line
  };
  const LineCase cases[] = {
      {"--noreport\n", "torvy/settings:1: --noreport\n",
       "Invalid commandline argument --noreport\n"},
      {"report=maybe\n", "torvy/settings:1: report=maybe\n",
       "!eq || string(eq) == \"true\" || string(eq) == \"false\"\n"},
      {"# engine settings\n\n  report  # on\n\nnobogus   # off\n",
       "torvy/settings:5: nobogus\n", "Invalid commandline argument bogus\n"},
      {"report\n#\n\t\nnoreport=true\n", "torvy/settings:4: noreport=true\n",
       "!eq || !isBoolNo\n"},
      {"\n\ntestname\n", "torvy/settings:3: testname\n", "!isBoolNo && eq\n"},
  };
  for (const LineCase& c : cases) {
    Settings(c.file);
    ChildResult r = Run({"flags"});
    EXPECT_EQ(r.signal, SIGKILL) << r.output;
    size_t named = r.output.find(c.named);
    size_t message = r.output.find(c.message);
    ASSERT_NE(named, std::string::npos) << c.file << "\n" << r.output;
    ASSERT_NE(message, std::string::npos) << c.file << "\n" << r.output;
    EXPECT_LT(named, message) << r.output;
    EXPECT_EQ(r.output.find("torvy/settings:", named + 1), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Wrote debug dump"), std::string::npos) << r.output;
  }
  // A bad command-line setting after a good file names no line of it.
  Settings("report\n");
  ChildResult r = Run({"--report=maybe", "flags"});
  EXPECT_EQ(r.signal, SIGKILL) << r.output;
  EXPECT_NE(r.output.find("!eq || string(eq)"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("torvy/settings:"), std::string::npos) << r.output;
}

TEST(Canonize, KeepsOnlyLettersLowerCased) {
  EXPECT_EQ(canonize("addr2line"), "addrline");
  EXPECT_EQ(canonize("ADDR-LINE"), "addrline");
  EXPECT_EQ(canonize("addr_2_line"), "addrline");
  EXPECT_EQ(canonize(""), "");
}

TEST(StartupRegistry, RunsByPriorityThenRegistrationOrder) {
  auto& funcs = getFuncs();
  std::multimap<int, InitFunction> saved = funcs;
  funcs.clear();
  std::string order;
  InitterRegister a([&](int*, const char***) { order += "a"; }, 5);
  InitterRegister b([&](int*, const char***) { order += "b"; }, -5);
  InitterRegister c([&](int*, const char***) { order += "c"; }, 5);
  InitterRegister d([&](int* argc, const char***) { order += "d"; (*argc)++; }, 0);
  int argc = 1;
  const char* args[] = {"prog", nullptr};
  const char** argv = args;
  initProgram(&argc, &argv);
  EXPECT_EQ(order, "bdac");
  EXPECT_EQ(argc, 2);
  funcs = saved;
}

TEST(FlagIgnore, SkipsLeadingArguments) {
  bool value = false;
  FlagSource source = FLAG_DEFAULT;
  ARGS_LinkageObject link("ignoretestflag", &value, &source, false, "test");
  int argc = 3;
  const char* args[] = {"prog", "--ignoretestflag", "--ignoretestflag=true", nullptr};
  const char** argv = args;
  initFlags(&argc, &argv, 1, "");
  EXPECT_TRUE(value);
  EXPECT_EQ(source, FLAG_COMMAND_LINE);
  ASSERT_EQ(argc, 2);
  EXPECT_STREQ(argv[1], "--ignoretestflag");
  EXPECT_EQ(argv[2], nullptr);
  getLinkageSingleton().erase(canonize("ignoretestflag"));
  FLAGS_report = false;  // keep later death tests from writing dumps
}

TEST(LineReader, StripsCommentsAndBlankLinesAndCounts) {
  std::istringstream in("  one  \n# comment\n\n\ttwo # tail\r\n   \n");
  std::string line;
  int counter = 0;
  ASSERT_TRUE(getLineStripped(in, &line, &counter));
  EXPECT_EQ(line, "one");
  EXPECT_EQ(counter, 1);
  ASSERT_TRUE(getLineStripped(in, &line, &counter));
  EXPECT_EQ(line, "two");
  EXPECT_EQ(counter, 4);
  EXPECT_FALSE(getLineStripped(in, &line, &counter));
}

TEST(Tokenize, DropsOrKeepsEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tokenize("/a//b/", "/"), (V{"a", "b"}));
  EXPECT_EQ(tokenize_withempty("/a//b/", "/"), (V{"", "a", "", "b"}));
  EXPECT_EQ(tokenize_withempty("a,,b", ","), (V{"a", "", "b"}));
  EXPECT_EQ(tokenize_withempty(",a", ","), (V{"", "a"}));
  EXPECT_EQ(tokenize_withempty("a,", ","), (V{"a"}));
  EXPECT_EQ(tokenize_withempty("", ","), V{});
  EXPECT_EQ(tokenize(std::string("a\0b", 3), ","), V{std::string("a\0b", 3)});
}

}  // namespace
