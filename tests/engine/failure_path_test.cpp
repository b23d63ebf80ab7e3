// The failure path end to end: a child program fails, and we read what it
// printed, the dump it wrote and the arguments our fake reporter received.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "child_process.h"
#include "game_run.h"

namespace {

// Fixture giving each test a fresh temporary directory holding a stub reporter; children run in
// that directory, and any dump a run announces is recorded so TearDown can delete it apart from
// the directory tree.
class FailurePath : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    // A fatal failure here skips the test body, so no child runs and WriteStubReporter never
    // writes into an empty path.
    ASSERT_FALSE(dir_.empty());
    WriteStubReporter(dir_);
  }
  void TearDown() override {
    // Dumps are unlinked one by one from the recorded paths before the directory tree goes.
    for (const std::string& dump : dumps_) unlink(dump.c_str());
    RemoveTree(dir_);
  }

  // Puts the program in front of the arguments, runs it in dir_, and takes the dump path from the
  // child's own "Wrote debug dump to PATH" line.
  ChildResult Run(std::vector<std::string> args, const std::string& program = FAILURE_PROG) {
    args.insert(args.begin(), program);
    ChildResult r = RunChild(args, dir_);
    std::smatch m;
    // Cleared first so a run that writes no dump leaves dump_ empty instead of holding the path
    // from an earlier Run in the same test.
    dump_.clear();
    // \S+ stops at the first blank, so "Wrote debug dump to /tmp/pellin-Ab12Cd\n" yields
    // "/tmp/pellin-Ab12Cd".
    if (std::regex_search(r.output, m, std::regex("Wrote debug dump to (\\S+)"))) {
      dump_ = m[1];
      dumps_.push_back(dump_);
    }
    return r;
  }

  // The leading :: reaches the free function this member hides; it reads what the stub reporter
  // recorded in this test's directory.
  std::vector<std::string> ReporterArgs() { return ::ReporterArgs(dir_); }

  std::string dir_;
  std::string dump_;                // of the last run
  std::vector<std::string> dumps_;  // of every run, removed at the end
};

// Returns the file's byte size as decimal text, to compare with the size argument the reporter
// receives.
std::string ExeSize(const std::string& path) {
  struct stat st;
  stat(path.c_str(), &st);
  return std::to_string(static_cast<int>(st.st_size));
}

bool Contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// Covers the whole check path: what the child prints, the dump's name and contents, and each of
// the reporter's seven arguments.
TEST_F(FailurePath, FailedCheckWritesDumpAndStartsReporter) {
  ChildResult r = Run({"check"});
  // A failing child ends killed by SIGKILL, not by a normal exit; every test below expects the
  // same.
  EXPECT_EQ(r.signal, SIGKILL) << r.output;
  EXPECT_TRUE(Contains(r.output, "Error at tests/engine/failure_prog.cpp:")) << r.output;
  EXPECT_TRUE(Contains(r.output, " - 1 + 1 == 3\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "End of stack\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "Stacktracing (inlined)\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "crash1\n")) << r.output;
  // "crash1" appears and "crash2" does not, so output stops after the first of the two.
  EXPECT_FALSE(Contains(r.output, "crash2")) << r.output;
  ASSERT_FALSE(dump_.empty()) << r.output;
  // regex_match needs the whole path to fit: "/tmp/pellin-" plus exactly six letters or digits.
  EXPECT_TRUE(std::regex_match(dump_, std::regex("/tmp/pellin-[A-Za-z0-9]{6}")));

  std::vector<std::string> args = ReporterArgs();
  ASSERT_EQ(args.size(), 7u) << r.output;
  EXPECT_EQ(args[0], "reporter");
  EXPECT_EQ(args[1], "pellin");
  EXPECT_EQ(args[2], dump_);
  EXPECT_EQ(args[3], "pellin-1.1-linux");
  EXPECT_EQ(args[4], "tests/engine/failure_prog.cpp");
  // The reporter's sixth argument is the failing line, so only a positive number is required.
  EXPECT_GT(std::stoi(args[5]), 0);
  // The last argument must equal the byte size of the program that failed.
  EXPECT_EQ(args[6], ExeSize(FAILURE_PROG));

  // The dump holds the run's log lines, one newline each, ending with the
  // failure's own lines; the dump line itself comes after it was written.
  std::string dump = ReadFile(dump_);
  EXPECT_TRUE(Contains(dump, "failing as check\n")) << dump;
  EXPECT_TRUE(Contains(dump, " - 1 + 1 == 3\n")) << dump;
  // No "\n\n" means no log line in the dump added its own newline on top of the one each line
  // gets.
  EXPECT_FALSE(Contains(dump, "\n\n")) << dump;
  EXPECT_FALSE(Contains(dump, "Wrote debug dump")) << dump;
  std::vector<std::string> lines = SplitLines(dump);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(Contains(lines.back(), "]")) << lines.back();  // the empty line after the trace
}

TEST_F(FailurePath, RawTraceHoldsAtMostNineteenAddresses) {
  ChildResult r = Run({"deep"});
  EXPECT_EQ(r.signal, SIGKILL);
  std::smatch m;
  // Matches one raw trace line: "]", three blanks, 8 to 16 lowercase hex digits, then the newline.
  std::regex address("\\]   ([0-9a-f]{8,16})\\n");
  int count = 0;
  for (auto it = std::sregex_iterator(r.output.begin(), r.output.end(), address);
       it != std::sregex_iterator(); ++it)
    count++;
  // The deep recursion has more frames than the raw trace prints, so exactly 19 shows the cap.
  EXPECT_EQ(count, 19) << r.output;
}

TEST_F(FailurePath, ShallowTraceStopsInsideTheStack) {
  ChildResult r = Run({"check"});
  std::regex address("\\]   ([0-9a-f]{8,16})\\n");
  auto begin = std::sregex_iterator(r.output.begin(), r.output.end(), address);
  // std::distance over the regex iterator counts the matches.
  int count = std::distance(begin, std::sregex_iterator());
  EXPECT_GE(count, 3) << r.output;
  // Between 3 and 18 addresses means the trace reached the end of a short stack before the cap of
  // 19.
  EXPECT_LT(count, 19) << r.output;
}

TEST_F(FailurePath, Addr2lineResolvesFunctionNamesAndPlaces) {
  ChildResult r = Run({"--addr2line", "deep"});
  EXPECT_EQ(r.signal, SIGKILL);
  // A resolved frame reads file:line, then " - ", then the demangled name, here Recurse(int).
  EXPECT_TRUE(std::regex_search(r.output, std::regex("failure_prog\\.cpp:[0-9]+.* - [^\\n]*Recurse\\(int\\)")))
      << r.output;
  EXPECT_FALSE(Contains(r.output, "Couldn't call")) << r.output;
  // The temporary files used while resolving must be gone from the working directory once the
  // child is dead.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/addr2linetmp.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/cppfilttmp.txt"));
}

// In every build: the trace starts in PrintDebugStack (no tail call drops
// its frame), names source lines, and resolves an address inside a shared
// library against that library.
TEST_F(FailurePath, ResolvedTraceNamesFunctionsAndLinesOfEachObject) {
  ChildResult r = Run({"--addr2line", "check"});
  EXPECT_EQ(r.signal, SIGKILL);
  std::vector<std::string> trace;
  for (const std::string& line : SplitLines(r.output))
    if (std::regex_search(line, std::regex("\\]   \\S.* - "))) trace.push_back(line);
  ASSERT_GE(trace.size(), 4u) << r.output;
  EXPECT_TRUE(std::regex_search(trace[0], std::regex("torvy/debug\\.cpp:[0-9]+.* - PrintDebugStack\\(\\)$")))
      << r.output;
  EXPECT_TRUE(std::regex_search(trace[1], std::regex(" - HandleFailure\\(char const\\*, int\\)$")))
      << r.output;
  EXPECT_TRUE(std::regex_search(trace[2], std::regex("failure_prog\\.cpp:[0-9]+.* - main$")))
      << r.output;
  // The fourth frame lies in the C library's start-up code, resolved against that library.
  EXPECT_TRUE(Contains(trace[3], "libc_start")) << r.output;
}

// Lua's interpreter is built without frame pointers: a failure in a C
// function that a script calls still traces through the interpreter's frames,
// to main on the main stack and to the coroutine's first frame inside one.
TEST_F(FailurePath, TraceFromAScriptGoesThroughTheInterpreter) {
  struct Case {
    const char* mode;
    std::vector<std::string> frames;  // in this order, others may lie between
  };
  // Each list holds regexes that must match trace lines in this order; "lua-coroutine" ends at the
  // coroutine's first frame rather than main.
  const Case cases[] = {
      {"lua", {" - HandleFailure\\(", " - .*FailFromLua\\(", " - luaV_execute$", " - lua_pcall$",
               "failure_prog\\.cpp:[0-9]+.* - main$"}},
      {"lua-coroutine", {" - .*FailFromLua\\(", " - luaV_execute$", " - lcs_trampoline$"}},
  };
  for (const Case& c : cases) {
    ChildResult r = Run({"--addr2line", c.mode});
    EXPECT_EQ(r.signal, SIGKILL) << c.mode << r.output;
    std::vector<std::string> trace;
    for (const std::string& line : SplitLines(r.output))
      if (std::regex_search(line, std::regex("\\]   \\S.* - "))) trace.push_back(line);
    size_t at = 0;
    for (const std::string& frame : c.frames) {
      while (at < trace.size() && !std::regex_search(trace[at], std::regex(frame))) at++;
      // Once at reaches trace.size(), this and every later frame of the case fail, each with its
      // own message.
      EXPECT_LT(at, trace.size()) << c.mode << ": no frame " << frame << " in order\n" << r.output;
      // Steps past the matched line so the next frame must come strictly later.
      at++;
    }
    EXPECT_EQ(ReporterArgs().size(), 7u) << c.mode << r.output;
    // Removing the recorded arguments keeps the next case from counting what this case's reporter
    // wrote.
    unlink((dir_ + "/reporter_args.txt").c_str());
  }
}

TEST_F(FailurePath, ExecutablePathWithBlanksReachesAddr2lineWhole) {
  // A name with blanks, a semicolon and shell words; Recurse(int) resolves only if the path
  // reaches addr2line as one whole argument.
  std::string copy = dir_ + "/my game; rm -rf x";
  std::filesystem::copy_file(FAILURE_PROG, copy);
  // Sets the copy executable whatever permissions copy_file kept.
  chmod(copy.c_str(), 0755);
  ChildResult r = Run({"--addr2line", "deep"}, copy);
  EXPECT_TRUE(Contains(r.output, "Recurse(int)")) << r.output;
}

TEST_F(FailurePath, SegfaultReportsWithoutNativeTrace) {
  ChildResult r = Run({"segv"});
  EXPECT_EQ(r.signal, SIGKILL) << r.output;
  EXPECT_TRUE(Contains(r.output, "Error at torvy/os.cpp:")) << r.output;
  // A segfault is reported from os.cpp with " - 0" as its message and no "Stacktracing" line, yet
  // still reaches the reporter.
  EXPECT_TRUE(Contains(r.output, " - 0\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "End of stack\n")) << r.output;
  EXPECT_FALSE(Contains(r.output, "Stacktracing")) << r.output;
  EXPECT_EQ(ReporterArgs().size(), 7u) << r.output;
}

TEST_F(FailurePath, StackOverflowStillReachesTheReporter) {
  ChildResult r = Run({"overflow"});
  EXPECT_EQ(r.signal, SIGKILL) << r.output;
  // Even when the stack itself has run out, the reporter is still started with all seven
  // arguments.
  EXPECT_EQ(ReporterArgs().size(), 7u) << r.output;
}

TEST_F(FailurePath, FailureInsideStringPrintfStillReports) {
  ChildResult r = Run({"in-stringprintf"});
  EXPECT_EQ(r.signal, SIGKILL) << r.output;
  EXPECT_FALSE(Contains(r.output, "Error in crash handling")) << r.output;
  EXPECT_EQ(ReporterArgs().size(), 7u) << r.output;
}

TEST_F(FailurePath, FrameworkFatalErrorGoesThroughTheEngine) {
  ChildResult r = Run({"fatal"});
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_TRUE(Contains(r.output, "FATAL EXPLOSION OF FAILURE: something broke")) << r.output;
  EXPECT_EQ(ReporterArgs().size(), 7u);

  // A second run in the same test; Run replaces dump_ and adds this dump to dumps_ for TearDown.
  ChildResult a = Run({"assert"});
  EXPECT_TRUE(Contains(a.output, "FATAL EXPLOSION OF FAILURE: Assertion failed on line #"))
      << a.output;
  // The assertion message names the line, then the file, a blank line, and the failed expression
  // ending in a period.
  EXPECT_TRUE(Contains(a.output, "of file tests/engine/failure_prog.cpp:\n\nmode == \"never\"."))
      << a.output;
}

TEST_F(FailurePath, NoReportFlagSkipsDumpAndReporter) {
  ChildResult r = Run({"--noreport", "check"});
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_TRUE(Contains(r.output, "End of stack\n"));
  EXPECT_FALSE(Contains(r.output, "Wrote debug dump")) << r.output;
  // With --noreport, the stack is still printed, but no dump is written and no "PARAMETERS" line
  // appears.
  EXPECT_FALSE(Contains(r.output, "PARAMETERS")) << r.output;
}

TEST_F(FailurePath, FailureBeforeFlagParserWritesNoDump) {
  ChildResult r = Run({"early"});
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_TRUE(Contains(r.output, " - argc == 99\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "Stacktracing (inlined)\n")) << r.output;
  EXPECT_FALSE(Contains(r.output, "Wrote debug dump")) << r.output;
  // A failure before flags are parsed writes no dump, and the stub reporter never runs, so its
  // arguments file never appears.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/reporter_args.txt"));
}

TEST_F(FailurePath, FailureInsideFailurePathEndsAbruptly) {
  std::string copy = dir_ + "/doomed";
  std::filesystem::copy_file(FAILURE_PROG, copy);
  chmod(copy.c_str(), 0755);
  // The mode "no-exe" run under the name "doomed" ends in "Couldn't stat file", a failure inside
  // the failure path, which ends abruptly before "PARAMETERS".
  ChildResult r = Run({"no-exe"}, copy);
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_TRUE(Contains(r.output, "Couldn't stat file")) << r.output;
  EXPECT_TRUE(Contains(r.output,
                       "Error in crash handling somewhere, terminating extremely abruptly"))
      << r.output;
  EXPECT_FALSE(Contains(r.output, "PARAMETERS")) << r.output;
}

TEST_F(FailurePath, ContextStackIsLoggedNewestFirstAndChecksItsOrder) {
  ChildResult r = Run({"stack"});
  EXPECT_EQ(r.signal, SIGKILL);
  size_t at = 0;
  // Each piece is searched from where the previous one was found, so the newer entry, "reading the
  // map", must print before "loading level 3".
  for (const char* piece : {"] Stack entry:\n", "]   reading the map\n", "] Stack entry:\n",
                            "]   loading level 3\n", "] End of stack\n"}) {
    at = r.output.find(piece, at);
    ASSERT_NE(at, std::string::npos) << piece << " in order in\n" << r.output;
  }

  ChildResult o = Run({"stack-order"});
  EXPECT_EQ(o.signal, SIGKILL);
  EXPECT_TRUE(Contains(o.output, "Error at torvy/debug.cpp:")) << o.output;
  // Under "stack-order" the context stack's own order check fails in debug.cpp with
  // dbgstack.back() == this.
  EXPECT_TRUE(Contains(o.output, " - dbgstack.back() == this\n")) << o.output;
}

// The note comes between the failure's line and the context stack; a note
// that fails itself costs only the note, not the dump or the report.
TEST_F(FailurePath, NoteComesBeforeTheStackAndItsOwnFailureEndsTheFirst) {
  struct Case {
    const char* mode;
    std::vector<std::string> lines;  // in this order, others may lie between
  };
  // Under "note-fails", a second error from the note's own failure sits between the first failure
  // and the stack, and the dump is still written.
  const Case cases[] = {
      {"note", {"] Error at tests/engine/failure_prog.cpp:", " - mode == \"none\"\n",
                "] the note\n", "] End of stack\n", "Wrote debug dump"}},
      {"note-fails", {"] Error at tests/engine/failure_prog.cpp:", " - mode == \"none\"\n",
                      "] Error at tests/engine/failure_prog.cpp:",
                      " - !\"the note failed\"\n", "] End of stack\n", "Wrote debug dump"}},
  };
  for (const Case& c : cases) {
    ChildResult r = Run({c.mode});
    EXPECT_EQ(r.signal, SIGKILL) << c.mode << r.output;
    size_t at = 0;
    for (const std::string& piece : c.lines) {
      at = r.output.find(piece, at);
      ASSERT_NE(at, std::string::npos) << c.mode << ": " << piece << " in order in\n" << r.output;
    }
    EXPECT_FALSE(Contains(r.output, "Error in crash handling")) << c.mode << r.output;
    // The report names the first failure.
    std::smatch m;
    // Takes the first failure's line number from the output to compare with the reporter's line
    // argument.
    ASSERT_TRUE(std::regex_search(r.output, m, std::regex(":([0-9]+) - mode == \"none\"")));
    std::vector<std::string> args = ReporterArgs();
    ASSERT_EQ(args.size(), 7u) << c.mode << r.output;
    EXPECT_EQ(args[4], "tests/engine/failure_prog.cpp");
    EXPECT_EQ(args[5], m[1].str()) << c.mode;
    // Cleared so the next case's ReporterArgs reads only what its own run wrote.
    unlink((dir_ + "/reporter_args.txt").c_str());
  }
}

TEST_F(FailurePath, MissingReporterLogsExecvFailure) {
  // With the stub reporter deleted, execv has nothing to run, and the child logs the attempt and
  // the failure.
  unlink((dir_ + "/reporter").c_str());
  ChildResult r = Run({"check"});
  EXPECT_EQ(r.signal, SIGKILL);
  EXPECT_TRUE(Contains(r.output, "trying to execv\n")) << r.output;
  EXPECT_TRUE(Contains(r.output, "execv failed :(\n")) << r.output;
}

}  // namespace
