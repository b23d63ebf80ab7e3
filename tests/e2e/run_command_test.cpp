// The run command (scripts/run.sh) on a game folder whose path has blanks and
// that is reached through a link, as a game writer starts it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "deadline.h"
#include "ending_steps.h"
#include "png_shot.h"
#include "torvy/game_files.h"

namespace fs = std::filesystem;

namespace {

class RunCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    game_ = dir_ + "/my game";
    link_ = dir_ + "/link to my game";
    fs::copy(std::string(GAMES) + "/run", game_, fs::copy_options::recursive);
    fs::copy(std::string(GAMES) + "/common", game_ + "/data", fs::copy_options::recursive);
    fs::create_directory_symlink(game_, link_);
    WriteFile(game_ + "/folder.txt", link_);
  }
  void TearDown() override {
    for (const std::string& dump : dumps_) unlink(dump.c_str());
    RemoveTree(dir_);
  }

  // Runs the command on the game through its link; the result's output is
  // what it printed on standard output, stderr_ the rest.
  ChildResult Run(const std::string& mode, bool display,
                  const std::vector<std::string>& more_env = {}) {
    WriteFile(game_ + "/mode.txt", mode);
    std::vector<std::string> env = {"XDG_CACHE_HOME=" + dir_ + "/cache",
                                    std::string("TORVY_BUILD_DIR=") + BUILD_DIR};
    env.insert(env.end(), more_env.begin(), more_env.end());
    if (!display) env.push_back("DISPLAY=");
    // A session of its own, as from a terminal: the command's process group
    // is the one a Ctrl-C reaches.
    ChildResult r = RunChild({"/bin/bash", "-c", "exec setsid bash \"$0\" \"$1\" 2>\"$2\"", RUN_SH,
                              link_, dir_ + "/stderr.txt"},
                             dir_, env);
    stderr_ = ReadFile(dir_ + "/stderr.txt");
    std::smatch m;
    if (std::regex_search(r.output, m, std::regex("Wrote debug dump to (\\S+)")))
      dumps_.push_back(m[1]);
    return r;
  }

  // The working folders the command made.
  std::vector<std::string> WorkingFolders() {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_ + "/cache/torvy-run"))
      found.push_back(entry.path().string());
    return found;
  }

  // Starts the command without a display on each game folder at once, all on
  // one cache; start i printed to dir_/i.out and dir_/i.err. Their statuses.
  std::vector<int> StartHeadless(const std::vector<std::string>& games, const std::string& cache) {
    std::vector<std::string> argv = {"/bin/bash", "-c",
                                     "cd \"$1\" && shift && i=0 && for game; do"
                                     "  bash \"$0\" \"$game\" >$i.out 2>$i.err & pids+=($!); i=$((i+1));"
                                     "done; i=0; for pid in \"${pids[@]}\"; do"
                                     "  wait $pid; echo $? >$i.status; i=$((i+1));"
                                     "done",
                                     RUN_SH, dir_};
    argv.insert(argv.end(), games.begin(), games.end());
    RunChild(argv, "", {"XDG_CACHE_HOME=" + cache, std::string("TORVY_BUILD_DIR=") + BUILD_DIR,
                        "DISPLAY="});
    return Statuses(games.size());
  }
  // What starts 0 to count - 1 wrote to dir_/i.status.
  std::vector<int> Statuses(size_t count) {
    std::vector<int> statuses;
    for (size_t i = 0; i < count; ++i) {
      std::string status = ReadFile(dir_ + "/" + std::to_string(i) + ".status");
      statuses.push_back(status.empty() ? -1 : std::stoi(status));
    }
    return statuses;
  }
  // Each of the starts ended with status 0 and printed as its last line a
  // picture of its own, saved there by its game, in the one working folder
  // under cache. Their paths.
  std::vector<std::string> ExpectOwnPictures(const std::vector<int>& statuses,
                                             const std::vector<size_t>& starts,
                                             const std::string& cache) {
    std::vector<std::string> shots;
    for (size_t i : starts) {
      EXPECT_EQ(statuses[i], 0) << Out(i) << Err(i);
      std::vector<std::string> lines = SplitLines(Out(i));
      if (lines.empty()) {
        ADD_FAILURE() << "start " << i << " printed nothing\n" << Err(i);
        return {};
      }
      shots.push_back(lines.back());
      // The game saved its picture where the start says it is.
      EXPECT_NE((Out(i) + Err(i)).find("\ttrue\t" + shots.back() + "\n"), std::string::npos)
          << Out(i) << Err(i);
    }
    for (size_t a = 0; a < shots.size(); ++a)
      for (size_t b = a + 1; b < shots.size(); ++b) EXPECT_NE(shots[a], shots[b]);
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(cache + "/torvy-run"))
      folders.push_back(entry.path().string());
    if (folders.size() != 1u) {
      ADD_FAILURE() << folders.size() << " working folders";
      return {};
    }
    for (const std::string& shot : shots) {
      EXPECT_EQ(fs::path(shot).parent_path(), folders[0]);
      Shot read;
      EXPECT_TRUE(ReadPng(shot, &read)) << shot;
      EXPECT_GT(read.width, 0);
    }
    return shots;
  }
  std::string Out(size_t i) { return ReadFile(dir_ + "/" + std::to_string(i) + ".out"); }
  std::string Err(size_t i) { return ReadFile(dir_ + "/" + std::to_string(i) + ".err"); }

  bool Has(const ChildResult& r, const std::string& piece) {
    return r.output.find(piece) != std::string::npos;
  }

  std::string dir_, game_, link_, stderr_;
  std::vector<std::string> dumps_;
};

TEST_F(RunCommand, F12SeesEditsOfTheGameFolderAndTheStatusIsTheGames) {
  ChildResult r = Run("edit", true);
  EXPECT_EQ(r.exit_code, 7) << r.output << stderr_;
  std::vector<std::string> lines = SplitLines(r.output);
  std::string log;
  for (const std::string& line : lines) log += line.substr(line.find(']') + 1) + "\n";
  // The edited stage, a file added and one removed, all seen at the reload.
  EXPECT_NE(log.find(" first stage\tedit\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" edited stage\n added\there\n removed\ttrue\n"), std::string::npos)
      << log << stderr_;
  EXPECT_EQ(log.find("no reload"), std::string::npos);

  // The next start reuses the one working folder.
  ASSERT_EQ(WorkingFolders().size(), 1u);
  r = Run("edit", true);
  EXPECT_EQ(r.exit_code, 7) << r.output << stderr_;
  EXPECT_EQ(WorkingFolders().size(), 1u);
}

// A game that brings its own torvy/wrap.lua runs with it, not the engine's.
// Every place the engine looks for a file of the game is a link of the
// working folder, even for a file the game does not have yet (one added while
// it runs is found at the next F12); a name the game chooses in its folder's
// top is linked when the game has it.
TEST_F(RunCommand, TheWorkingFolderLinksEveryPlaceTheEngineLooks) {
  Run("quit", false);
  std::vector<std::string> folders = WorkingFolders();
  ASSERT_EQ(folders.size(), 1u) << stderr_;
  for (GameFile kind : game_file_kinds())
    for (const std::string& pattern : game_file_candidates(kind, "*")) {
      size_t slash = pattern.find('/');
      if (pattern.compare(0, slash, "torvy") == 0) slash = pattern.find('/', slash + 1);
      std::string link = pattern.substr(0, slash);
      if (link.find('*') != std::string::npos) continue;
      struct stat st;
      EXPECT_TRUE(lstat((folders[0] + "/" + link).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
          << link << " for " << pattern;
    }
}

TEST_F(RunCommand, AGamesOwnWrapIsUsedInPlaceOfTheEngines) {
  fs::create_directory(game_ + "/torvy");
  WriteFile(game_ + "/torvy/wrap.lua",
            "print('wrapped by the game')\n"
            "function generic_wrap(f, ...) if f then return f(...) end end\n");
  ChildResult r = Run("shot", false);
  EXPECT_EQ(r.exit_code, 0) << r.output << stderr_;
  EXPECT_TRUE(Has(r, "wrapped by the game")) << r.output << stderr_;
  EXPECT_TRUE(Has(r, "saved\tscreenshot\ttrue")) << r.output << stderr_;
}

struct HeadlessCase {
  const char* mode;
  int status;
  bool shot;
  const char* said;  // a piece of what it printed on either stream
};

void PrintTo(const HeadlessCase& c, std::ostream* os) { *os << c.mode; }

class Headless : public RunCommand, public ::testing::WithParamInterface<HeadlessCase> {};

TEST_P(Headless, TheStatusIsTheGamesAndAScreenshotIsOptional) {
  const HeadlessCase& c = GetParam();
  ChildResult r = Run(c.mode, false);
  EXPECT_EQ(r.exit_code, c.status) << r.output << stderr_;
  EXPECT_TRUE(Has(r, c.said) || stderr_.find(c.said) != std::string::npos)
      << r.output << stderr_;
  std::vector<std::string> lines = SplitLines(r.output);
  ASSERT_FALSE(lines.empty());
  ASSERT_EQ(WorkingFolders().size(), 1u);
  std::string shot = WorkingFolders()[0] + "/screenshot.png";
  if (c.shot) {
    // The last line is the picture's path.
    EXPECT_EQ(lines.back(), shot);
    EXPECT_GT(fs::file_size(shot), 1000u);
  } else {
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_NE(stderr_.find("run: the game saved no screenshot"), std::string::npos) << stderr_;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Headless,
    ::testing::Values(HeadlessCase{"shot", 0, true, "saved\tscreenshot\ttrue"},
                      HeadlessCase{"quit", 5, false, "first stage\tquit"},
                      // A Ctrl-C ends the game as closing its window does, not
                      // at the 60 s stop; a game stuck in a loop at once.
                      HeadlessCase{"interrupt", 0, false, "] exiting"},
                      HeadlessCase{"stuck", 128 + 15, false, "first stage\tstuck"},
                      // The failure path ends the game with SIGKILL.
                      HeadlessCase{"fail", 128 + 9, false, "in function 'UI_Loop'"}),
    [](const ::testing::TestParamInfo<HeadlessCase>& info) { return info.param.mode; });

// The picture's name is free for the next start once the command has ended,
// also while a process the command stopped is still ending: here its 60 s
// timer, a sleep that takes a second to end.
TEST_F(RunCommand, TheNameIsFreeOnceTheCommandEnds) {
  std::string bin = dir_ + "/bin";
  fs::create_directory(bin);
  WriteFile(bin + "/sleep",
            "#!/bin/bash\n"
            "[ \"$1\" = 60 ] || exec /bin/sleep \"$@\"\n"
            "trap 'trap - TERM; /bin/sleep 1; exit 143' TERM\n"
            "for ((i = 0; i < 600; i++)); do /bin/sleep 0.1; done\n");
  fs::permissions(bin + "/sleep", fs::perms::owner_all);
  ChildResult r = Run("quit", false, {"PATH=" + bin + ":" + getenv("PATH")});
  EXPECT_EQ(r.exit_code, 5) << r.output << stderr_;
  ASSERT_EQ(WorkingFolders().size(), 1u);
  std::string lock = WorkingFolders()[0] + "/.screenshot.png.lock";
  ASSERT_TRUE(fs::exists(lock));
  EXPECT_EQ(RunChild({"/usr/bin/flock", "-n", lock, "/bin/true"}).exit_code, 0);
}

// What the game wrote and had not closed when the Ctrl-C came is in its file.
TEST_F(RunCommand, ACtrlCLetsTheGameEndAsClosingItsWindowDoes) {
  ChildResult r = Run("interrupt", false);
  EXPECT_EQ(r.exit_code, 0) << r.output << stderr_;
  ASSERT_EQ(WorkingFolders().size(), 1u);
  EXPECT_EQ(ReadFile(WorkingFolders()[0] + "/unclosed.txt"), "every byte") << r.output;
  std::vector<std::string> lines = SplitLines(r.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("] exiting"), std::string::npos) << r.output;
}

// The command started as a terminal starts it, ended from outside; with a
// display it is the engine itself.
struct OutsideCase {
  const char* name;
  const char* mode;   // the mode of ending.lua
  const char* steps;  // see ending_steps.h
  int status;         // the command's; 0: after the game's ending
  bool display;
  // It said the log's lines are dropped (after a close with little left to
  // log it may say so or not).
  bool dropped;
};

void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class EndedFromOutside : public RunCommand, public ::testing::WithParamInterface<OutsideCase> {
 protected:
  // The working folder, once the command made it.
  std::string Folder() {
    std::error_code error;
    fs::directory_iterator it(dir_ + "/cache/torvy-run", error);
    return error || it == fs::directory_iterator() ? "" : it->path().string();
  }
};

TEST_P(EndedFromOutside, KeepsWhatTheGameHadOrEndsAtOnce) {
  const OutsideCase& c = GetParam();
  WriteFile(game_ + "/mode.txt", c.mode);
  ASSERT_EQ(mkfifo((game_ + "/release.fifo").c_str(), 0600), 0);
  std::vector<std::string> env = {"XDG_CACHE_HOME=" + dir_ + "/cache",
                                  std::string("TORVY_BUILD_DIR=") + BUILD_DIR};
  if (!c.display) env.push_back("DISPLAY=");
  const bool closes = std::string(c.steps).find("close") != std::string::npos;
  const std::string out = dir_ + "/out.txt";
  ChildResult r;
  {
    GroupChild child({"/bin/bash", RUN_SH, link_}, dir_, env, closes ? "" : out,
                     dir_ + "/stderr.txt");
    RunEndingSteps(&child, c.steps, [this] { return Folder(); });
    EXPECT_TRUE(child.EndsWithin(30000)) << "still running";
    r = child.result();
  }
  std::string log = ReadFile(out);
  stderr_ = ReadFile(dir_ + "/stderr.txt");
  std::smatch m;
  if (std::regex_search(log, m, std::regex("Wrote debug dump to (\\S+)"))) dumps_.push_back(m[1]);
  EXPECT_EQ(r.exit_code, c.status) << log << stderr_;
  ASSERT_FALSE(Folder().empty());
  if (c.status == 0) {
    EndingLeft left = LeftIn(Folder());
    EXPECT_EQ(left.last_line, "last line");
    EXPECT_TRUE(left.finalised);
  }
  // Said at most once, and only with the output closed.
  size_t note = stderr_.find("log: standard output is closed");
  if (c.dropped || !closes) {
    EXPECT_EQ(note != std::string::npos, c.dropped) << stderr_;
  }
  if (note != std::string::npos) {
    EXPECT_EQ(stderr_.find("log: standard", note + 1), std::string::npos) << stderr_;
  }
  // The failure path ran to its end.
  if (c.status == 128 + SIGKILL) {
    EXPECT_EQ(dumps_.size(), 1u) << log;
    EXPECT_TRUE(Has(ChildResult{log}, "trying to execv")) << log;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EndedFromOutside,
    ::testing::Values(
        OutsideCase{"INT", "waiting", "await ready.txt, group INT", 0, false, false},
        // To the command and then to its group.
        OutsideCase{"TERM_as_timeout_sends_it", "waiting",
                    "await ready.txt, alone TERM, group TERM", 0, false, false},
        OutsideCase{"TERM_to_the_command_alone", "waiting", "await ready.txt, alone TERM", 0, false,
                    false},
        OutsideCase{"HUP", "waiting", "await ready.txt, group HUP", 0, false, false},
        OutsideCase{"HUP_with_a_display", "waiting", "await ready.txt, group HUP", 0, true, false},
        // The reader, tee, ends on the same Ctrl-C.
        OutsideCase{"INT_as_its_reader_ends", "waiting", "await ready.txt, close, group INT", 0,
                    false, false},
        // The reader, head, has ended by itself.
        OutsideCase{"closed_output", "noisy", "await ready.txt, close, running 500, group TERM", 0,
                    false, true},
        OutsideCase{"INT_twice", "slowend",
                    "await ready.txt, group INT, await finalised.txt, running 1200, group INT",
                    128 + SIGTERM, false, false},
        // The copies the command's processes pass on, late as on a busy machine.
        OutsideCase{"HUP_and_a_late_copy", "heldend",
                    "await ready.txt, group HUP, await finalised.txt, running 200, alone TERM,"
                    " release",
                    0, false, false},
        OutsideCase{"failing", "slowfail", "await failing.txt, group TERM, running 2500, release",
                    128 + SIGKILL, false, false}),
    [](const ::testing::TestParamInfo<OutsideCase>& info) { return std::string(info.param.name); });

// The stop after 60 s, shortened: the game runs until then and ends as after
// a Ctrl-C. Long enough for the game to start on a loaded machine (a start
// has taken 8 s there) before the stop comes.
TEST_F(RunCommand, AHeadlessGameIsStoppedAfterTheSecondsAsked) {
  const int seconds = 15;
  WriteFile(game_ + "/mode.txt", "waiting");
  Stopwatch since_start;
  ChildResult r;
  long ended_ms = 0;
  {
    GroupChild child(
        {"/bin/bash", RUN_SH, link_}, dir_,
        {"XDG_CACHE_HOME=" + dir_ + "/cache", std::string("TORVY_BUILD_DIR=") + BUILD_DIR,
         "DISPLAY=", "TORVY_RUN_STOP_AFTER=" + std::to_string(seconds)},
        dir_ + "/out.txt", dir_ + "/stderr.txt");
    std::string folder;
    WaitUntil(
        30000,
        [&] {
          std::error_code error;
          for (const auto& entry : fs::directory_iterator(dir_ + "/cache/torvy-run", error))
            if (fs::exists(entry.path() / "ready.txt")) folder = entry.path().string();
          return !folder.empty() || child.EndsWithin(0);
        },
        20);
    ASSERT_FALSE(folder.empty()) << ReadFile(dir_ + "/stderr.txt");
    // Soon after the seconds asked: a stop that kept to a time of its own would come late.
    EXPECT_TRUE(child.EndsWithin(std::max<long>(0, (seconds + 20) * 1000 - since_start.Ms())));
    // Seen ended no earlier than it ended: its timer started after the command did.
    ended_ms = std::chrono::duration_cast<std::chrono::milliseconds>(child.seen_ended() -
                                                                     since_start.start())
                   .count();
    r = child.result();
    EndingLeft left = LeftIn(folder);
    EXPECT_EQ(left.last_line, "last line");
    EXPECT_TRUE(left.finalised);
  }
  stderr_ = ReadFile(dir_ + "/stderr.txt");
  EXPECT_EQ(r.exit_code, 124) << stderr_;
  EXPECT_GE(ended_ms, seconds * 1000);
  const std::string stopped = "run: the game was stopped after " + std::to_string(seconds) + " s";
  EXPECT_NE(stderr_.find(stopped), std::string::npos) << stderr_;
}

// A stop that is not a whole number of seconds from 1 up is refused before
// anything runs: 0 would stop the game at once.
struct StopCase {
  const char* name;
  const char* stop;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopRefused : public RunCommand, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopRefused, BeforeAnythingRuns) {
  const std::string stop = GetParam().stop;
  ChildResult r = Run("waiting", false, {"TORVY_RUN_STOP_AFTER=" + stop});
  EXPECT_EQ(r.exit_code, 2) << r.output << stderr_;
  EXPECT_NE(stderr_.find("run: TORVY_RUN_STOP_AFTER must be a whole number of seconds, at least 1, "
                         "not " + stop + "\n"),
            std::string::npos)
      << stderr_;
  EXPECT_FALSE(fs::exists(dir_ + "/cache"));
}

INSTANTIATE_TEST_SUITE_P(
    Values, StopRefused,
    ::testing::Values(StopCase{"fraction", "1.5"}, StopCase{"zero", "0"},
                      StopCase{"negative", "-3"}, StopCase{"with_a_unit", "5s"}),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The stop comes also when the command's output has lost its reader before
// it, as in `... 2>&1 | sed '/^run: .* in /q'`: the game ends as after a
// Ctrl-C. The stop is late enough for the game to start on a loaded machine.
TEST_F(RunCommand, AHeadlessGameWhoseReaderHasGoneIsStoppedAllTheSame) {
  const int seconds = 15;
  WriteFile(game_ + "/mode.txt", "waiting");
  const auto start = std::chrono::steady_clock::now();
  std::string folder;
  auto find_folder = [this, &folder] {
    std::error_code error;
    fs::directory_iterator it(dir_ + "/cache/torvy-run", error);
    if (!error && it != fs::directory_iterator()) folder = it->path().string();
    return folder;
  };
  ChildResult r;
  {
    GroupChild child({"/bin/bash", "-c", "exec bash \"$0\" \"$1\" 2>&1", RUN_SH, link_}, dir_,
                     {"XDG_CACHE_HOME=" + dir_ + "/cache",
                      std::string("TORVY_BUILD_DIR=") + BUILD_DIR, "DISPLAY=",
                      "TORVY_RUN_STOP_AFTER=" + std::to_string(seconds)},
                     "", dir_ + "/stderr.txt");
    ASSERT_TRUE(RunEndingSteps(&child, "await ready.txt, close", find_folder));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(seconds))
        << "the reader went after the stop";
    EXPECT_TRUE(child.EndsWithin((seconds + 30) * 1000)) << "never stopped";
    r = child.result();
  }
  EXPECT_EQ(r.exit_code, 124);
  EndingLeft left = LeftIn(folder);
  EXPECT_EQ(left.last_line, "last line");
  EXPECT_TRUE(left.finalised);
}

// What /proc says of a process: its parent, its name, and whether it runs
// (a zombie has ended).
struct ProcessState {
  bool runs = false;
  int parent = 0;
  std::string name;
};

ProcessState StateOf(int pid) {
  ProcessState state;
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  size_t open = stat.find('('), close = stat.rfind(')');
  if (open == std::string::npos || close == std::string::npos) return state;
  state.name = stat.substr(open + 1, close - open - 1);
  std::istringstream rest(stat.substr(close + 1));
  char code = 0;
  rest >> code >> state.parent;
  state.runs = code != 'Z' && code != 'X';
  return state;
}

// However the command ends, its virtual display ends with it: here by a
// SIGKILL of its process group, as a test's clean-up or a user's kill -9
// sends it, which the display, in a session of its own, does not get.
TEST_F(RunCommand, AKillOfTheCommandsGroupLeavesNoDisplay) {
  WriteFile(game_ + "/mode.txt", "waiting");
  std::string folder;
  auto find_folder = [this, &folder] {
    std::error_code error;
    fs::directory_iterator it(dir_ + "/cache/torvy-run", error);
    if (!error && it != fs::directory_iterator()) folder = it->path().string();
    return folder;
  };
  std::vector<int> servers;
  {
    GroupChild child({"/bin/bash", RUN_SH, link_}, dir_,
                     {"XDG_CACHE_HOME=" + dir_ + "/cache",
                      std::string("TORVY_BUILD_DIR=") + BUILD_DIR, "DISPLAY="},
                     dir_ + "/out.txt", dir_ + "/stderr.txt");
    ASSERT_TRUE(RunEndingSteps(&child, "await ready.txt", find_folder));
    // The engine's parent is the display's wrapper, and the server its other child.
    const int wrapper = StateOf(std::stoi(ReadFile(folder + "/pid.txt"))).parent;
    for (const auto& entry : fs::directory_iterator("/proc")) {
      const std::string name = entry.path().filename().string();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      ProcessState state = StateOf(std::stoi(name));
      if (state.name == "Xvfb" && state.parent == wrapper) servers.push_back(std::stoi(name));
    }
    ASSERT_EQ(servers.size(), 1u) << "the wrapper, process " << wrapper;
    child.SignalGroup(SIGKILL);
    EXPECT_TRUE(child.EndsWithin(10000));
  }
  WaitUntil(10000, [&] { return !StateOf(servers[0]).runs; }, 20);
  EXPECT_FALSE(StateOf(servers[0]).runs) << "Xvfb, process " << servers[0];
  if (StateOf(servers[0]).runs) kill(servers[0], SIGTERM);
}

// Two starts at once on a game never started before: both fill the one
// working folder, and each keeps the picture its own game saved (the games
// wait for each other, so both run when they save).
TEST_F(RunCommand, TwoHeadlessStartsAtOnceEachPrintTheirOwnPicture) {
  WriteFile(game_ + "/mode.txt", "pair");
  // Enough links at the top that the two fills overlap.
  for (int i = 0; i < 40; ++i) WriteFile(game_ + "/file" + std::to_string(i), "");
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    // The first two also find the build unstamped, and both would build.
    if (attempt == 0) fs::remove(std::string(BUILD_DIR) + "/.run-built");
    std::string cache = dir_ + "/cache" + std::to_string(attempt);
    std::vector<int> statuses = StartHeadless({link_, link_}, cache);
    ExpectOwnPictures(statuses, {0, 1}, cache);
  }
}

// A start whose game saved nothing removes its empty picture when it ends. A
// second start that opened that name's lock just before, and takes it only
// after the first ended, holds the name; a third that comes while the
// second's game runs must take the next one.
TEST_F(RunCommand, AStartThatTakesANameAsItsHolderEndsKeepsItFromTheNext) {
  ASSERT_EQ(mkfifo((game_ + "/hold.fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((dir_ + "/go.fifo").c_str(), 0600), 0);
  std::string cache = dir_ + "/cache";
  // $2 is the game; run.sh's hook holds the second start before it locks
  // screenshot.png until go.fifo closes.
  RunChild({"/bin/bash", "-c",
            "cd \"$1\" || exit; echo hold >\"$2/mode.txt\";"
            "bash \"$0\" \"$2\" >0.out 2>0.err & a=$!;"
            // Opens once the first start's game runs, so holds screenshot.png.
            "exec 3>\"$2/hold.fifo\"; echo pair >\"$2/mode.txt\";"
            "TORVY_RUN_BEFORE_LOCK='[ \"${1##*/}\" != screenshot.png ] || cat go.fifo'"
            "  bash \"$0\" \"$2\" >1.out 2>1.err 3>&- & b=$!;"
            // Opens once the second start waits in its hook.
            "exec 4>go.fifo;"
            "echo >&3; exec 3>&-; wait $a; echo $? >0.status;"
            "exec 4>&-;"
            "bash \"$0\" \"$2\" >2.out 2>2.err & c=$!;"
            "wait $b; echo $? >1.status; wait $c; echo $? >2.status",
            RUN_SH, dir_, link_},
           "",
           {"XDG_CACHE_HOME=" + cache, std::string("TORVY_BUILD_DIR=") + BUILD_DIR, "DISPLAY="});
  std::vector<int> statuses = Statuses(3);
  EXPECT_EQ(statuses[0], 5) << Out(0) << Err(0);
  EXPECT_NE(Err(0).find("run: the game saved no screenshot"), std::string::npos) << Err(0);
  std::vector<std::string> shots = ExpectOwnPictures(statuses, {1, 2}, cache);
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(fs::path(shots[0]).filename().string(), "screenshot.png");
  EXPECT_EQ(fs::path(shots[1]).filename().string(), "screenshot-2.png");
}

// $(...) drops trailing newlines: the folder beside it, without the newline,
// must not be the one that runs.
TEST_F(RunCommand, AGameFolderWhoseNameEndsInANewlineRunsItself) {
  std::string game = game_ + "\n";
  fs::copy(game_, game, fs::copy_options::recursive);
  WriteFile(game_ + "/mode.txt", "quit");
  WriteFile(game + "/mode.txt", "shot");
  std::vector<int> statuses = StartHeadless({game}, dir_ + "/cache");
  EXPECT_EQ(statuses[0], 0) << Out(0) << Err(0);
  std::vector<std::string> lines = SplitLines(Out(0));
  ASSERT_FALSE(lines.empty()) << Err(0);
  ASSERT_TRUE(fs::exists(lines.back())) << Out(0);
  EXPECT_EQ(fs::read_symlink(fs::path(lines.back()).parent_path() / "data"), game + "/data");
}

}  // namespace
