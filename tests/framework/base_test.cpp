/*
 * Checks the framework base: logging (its start line, file and line prefixes, trimmed file names,
 * formatters and a log file), the fatal error handler, Format and the predefined colours. The
 * global environment below sets the death test style before any test runs. Death tests send the
 * dying child's standard output to standard error, through fatal_death.h or by hand, so the
 * regexes can match it.
 */
#include <gtest/gtest.h>

#include "Vund/source/Base.h"
#include "child_process.h"
#include "fatal_death.h"

namespace {

class DeathStyle : public ::testing::Environment {
  // The threadsafe style runs each death test in a fresh run of the test binary, so the child does
  // not inherit state left by earlier tests.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
::testing::Environment* const death_style = ::testing::AddGlobalTestEnvironment(new DeathStyle);

std::string gSeen;
// Formatter that records "file|line|message" in gSeen, so a test can see exactly which file name
// the logger passed on after trimming.
std::string Capture(const char* file, int line, const std::string& message) {
  gSeen = std::string(file) + "|" + std::to_string(line) + "|" + message;
  return "";
}
std::string Other(const char*, int, const std::string&) { return ""; }

// The child writes the start line, then one "[file:line] text" line for each LOGF, and nothing
// else, as the ^ and $ anchors require.
TEST(Log, FirstLineAnnouncesTheStartThenLinesCarryFileAndLine) {
  EXPECT_EXIT(
      {
        LOGF("hello %d", 5);
        LOGF("again");
        exit(0);
      },
      ::testing::ExitedWithCode(0),
      "^Program started at: [A-Z][a-z][a-z] .*\n"
      "\\[base_test.cpp:[0-9]+\\] hello 5\n"
      "\\[base_test.cpp:[0-9]+\\] again\n$");
}

TEST(Log, FileNamesAreCutAfterTheirLastSeparator) {
  SetLogFormatter(Capture, false);
  // A cut happens after the last '/' or '\' of either kind, so "a/b\c" gives "c" and a name ending
  // in a separator gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"Vund/source/Input", "Input"}, {"a\\b\\c.cpp", "c.cpp"}, {"dir/", ""},
      {"plain", "plain"},              {"a/b\\c", "c"}};
  for (auto& c : cases) {
    __Log(c.first, 7, "m");
    EXPECT_EQ(gSeen, std::string(c.second) + "|7|m") << c.first;
  }
  // Only-over-default leaves a non-default formatter alone.
  SetLogFormatter(Other, true);
  // Capture is still in place, so gSeen holds this line's fields.
  __Log("x", 1, "kept");
  EXPECT_EQ(gSeen, "x|1|kept");
}

TEST(Log, LogFileGetsEveryLineAndIsFlushed) {
  // A folder of this run's own: two checkouts testing at once must not
  // share (and remove) one file.
  std::string dir = MakeTempDir();
  std::string path = dir + "/log.txt";
  // The child reads its own log file back and copies it to standard error, which is what the regex
  // sees; _exit ends the child without normal exit handling.
  EXPECT_EXIT(
      {
        LogToFile(path, false);
        LOGF("to the file");
        FILE* f = fopen(path.c_str(), "r");
        char buffer[256] = {0};
        size_t n = fread(buffer, 1, sizeof(buffer) - 1, f);
        buffer[n] = 0;
        fprintf(stderr, "%s", buffer);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "^Program started at: .*\n\\[base_test.cpp:[0-9]+\\] to the file\n$");
  RemoveTree(dir);
}

// Once the first line is logged, changing the target trips an assertion; a log file whose folder
// does not exist makes that first line fail on gLogFile != 0.
TEST(LogDeath, TargetCannotChangeAfterTheFirstLine) {
  EXPECT_FATAL(
      {
        LOGF("first");
        LogToFunction(nullptr, true);
      },
      "Assertion failed on line #[0-9]+ of file Vund/source/Base.cpp:\n\ngLoggingStarted == false.");
  EXPECT_FATAL(
      {
        LogToFile("/nonexistent-dir/x.log", true);
        LOGF("first");
      },
      "gLogFile != 0");
}

void RecordFatal(const std::string& message) { fprintf(stderr, "handled<%s>", message.c_str()); }
void OtherFatal(const std::string&) {}

TEST(FatalErrorDeath, RunsTheHandlerThenExits) {
  // The default handler prints the formatted message and the program exits with code 255.
  EXPECT_FATAL(FatalErrorf("code %d", 42), "code 42");
  // The first call replaces the default handler, so the second call, which only replaces a default
  // one, has no effect and the failed ASSERT reaches RecordFatal.
  EXPECT_EXIT(
      {
        SetFatalErrorHandler(RecordFatal, false);
        SetFatalErrorHandler(OtherFatal, true);  // not over the default: ignored
        ASSERT(1 == 2);
      },
      ::testing::ExitedWithCode(255), "handled<Assertion failed on line #[0-9]+ of file "
                                      "tests/framework/base_test.cpp:\n\n1 == 2.>");
}

TEST(Format, ShortAndLongTexts) {
  EXPECT_EQ(Format("%d-%s", 3, "x"), "3-x");
  // Lengths on both sides of 1024 and well past it must all come back whole.
  for (size_t length : {1023u, 1024u, 5000u}) {
    std::string text(length, 'q');
    EXPECT_EQ(Format("%s", text.c_str()), text) << length;
  }
  EXPECT_EQ(Format("%lc", static_cast<wint_t>(0x20AC)), "");
}

TEST(ColorTest, PredefinedColoursAreOpaque) {
  EXPECT_EQ(Color::Magenta, Color(1, 0, 1, 1));
  EXPECT_EQ(Color::Cyan.a, 1);
  EXPECT_NE(Color::Black, Color::White);
}

}  // namespace
