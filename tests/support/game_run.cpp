/*
 * Runs the engine in a test folder and turns its log into messages that tests can search. RunGame
 * gathers the combined output through RunChild, extracts the debug dump path and strips each
 * line's bracketed prefix; IndexOf, InOrder and Count then search those messages. The remaining
 * functions prepare the folder with the font link, the engine's scripts, a game's files, common
 * data, and a stub reporter whose arguments ReporterArgs reads back.
 */
#include "game_run.h"

#include <filesystem>
#include <regex>

#include "test_font.h"
#include "torvy/game_files.h"

namespace fs = std::filesystem;

int GameRun::IndexOf(const std::string& line, int from) const {
  for (size_t i = from; i < lines.size(); i++)
    if (lines[i] == line) return int(i);
  return -1;
}

bool GameRun::InOrder(const std::vector<std::string>& wanted) const {
  int at = 0;
  for (const std::string& w : wanted) {
    // Each wanted message is searched for after the previous match, so messages need not be
    // adjacent. Wanting {a, b} in [b, a, b] finds a at 1 and b at 2.
    if ((at = IndexOf(w, at)) < 0) return false;
    at++;
  }
  return true;
}

int GameRun::Count(const std::string& line, int from, int to) const {
  // A negative to counts through the last message.
  int end = to < 0 ? int(lines.size()) : to;
  int n = 0;
  for (int i = from; i < end; i++) n += lines[i] == line;
  return n;
}

GameRun RunGame(const std::vector<std::string>& argv, const std::string& dir,
                const std::vector<std::string>& env) {
  GameRun run;
  run.child = RunChild(argv, dir, env);
  std::smatch m;
  if (std::regex_search(run.child.output, m, std::regex("Wrote debug dump to (\\S+)")))
    run.dump = m[1];
  run.lines = LogMessages(run.child.output);
  return run;
}

std::vector<std::string> LogMessages(const std::string& log) {
  // The pattern strips one leading "[...]" and at most one space after it.
  static const std::regex prefix("^\\[[^\\]]*\\] ?");
  std::vector<std::string> messages;
  for (const std::string& line : SplitLines(log))
    messages.push_back(std::regex_replace(line, prefix, ""));
  return messages;
}

void LinkTestFont(const std::string& dir) {
  fs::create_symlink(kFontFile, dir + "/" + game_file_path(GameFile::kFont));
}

void CopyEngineScripts(const std::string& from, const std::string& dir) {
  // Where the engine's own scripts are looked for: the wrap script's last place.
  std::string scripts =
      dir + "/" +
      fs::path(game_file_candidates(GameFile::kWrapScript).back()).parent_path().string();
  fs::create_directories(scripts);
  fs::copy(from, scripts, fs::copy_options::recursive);
}

void CopyGame(const std::string& games, const std::string& game, const std::string& dir) {
  fs::copy(games + "/" + game, dir, fs::copy_options::recursive);
}

void CopyCommonData(const std::string& games, const std::string& dir) {
  fs::create_directories(dir + "/data");
  fs::copy(games + "/common", dir + "/data", fs::copy_options::recursive);
}

void WriteStubReporter(const std::string& dir) {
  // The stub writes a temporary file and then renames it, so ReporterArgs never reads half a list;
  // the file's first line is the script's own path.
  WriteFile(dir + "/" + game_file_path(GameFile::kReporter),
            "#!/bin/sh\n"
            "printf '%s\\n' \"$0\" \"$@\" > reporter_args.tmp\n"
            "mv reporter_args.tmp reporter_args.txt\n",
            true);
}

std::vector<std::string> ReporterArgs(const std::string& dir) {
  if (!WaitForFile(dir + "/reporter_args.txt", 5000)) return {};
  return SplitLines(ReadFile(dir + "/reporter_args.txt"));
}
