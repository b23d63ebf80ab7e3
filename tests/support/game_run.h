// The engine executable run on a game folder, and what its log said.
#pragma once

#include <signal.h>

#include <string>
#include <vector>

#include "child_process.h"

struct GameRun {
  ChildResult child;
  std::vector<std::string> lines;  // log messages without their prefix
  std::string dump;                // the crash dump it wrote; empty when none

  bool Has(const std::string& line) const { return IndexOf(line) >= 0; }
  bool HasPiece(const std::string& piece) const {
    return child.output.find(piece) != std::string::npos;
  }
  // Where the line first appears at or after `from`; -1 when it does not.
  int IndexOf(const std::string& line, int from = 0) const;
  // The lines appear in this order (others may come between).
  bool InOrder(const std::vector<std::string>& wanted) const;
  // Of the line in [from, to); to < 0 is the end.
  int Count(const std::string& line, int from = 0, int to = -1) const;
  bool Crashed() const { return child.signal == SIGKILL; }
};

// The messages of a log (the engine's output or a crash dump), one a line,
// without their prefix.
std::vector<std::string> LogMessages(const std::string& log);

// Runs argv (the engine first) in the game folder `dir`.
GameRun RunGame(const std::vector<std::string>& argv, const std::string& dir,
                const std::vector<std::string>& env = {});

// What every game folder of the tests holds: the font the engine opens, and
// the engine's own scripts when asked (in the folder's torvy/). The engine
// looks for them, and for the reporter below, where the table in
// torvy/game_files.cpp says.
void LinkTestFont(const std::string& dir);
void CopyEngineScripts(const std::string& from, const std::string& dir);

// The files of the game folder games/game, copied into dir.
void CopyGame(const std::string& games, const std::string& game, const std::string& dir);
// The files games share, games/common, copied into dir's data/.
void CopyCommonData(const std::string& games, const std::string& dir);

// A reporter program in dir that writes the arguments it was started with,
// $0 first, one a line, to reporter_args.txt in its working folder.
void WriteStubReporter(const std::string& dir);
// What the stub reporter wrote in dir, once it did (five seconds at most);
// empty when it did not.
std::vector<std::string> ReporterArgs(const std::string& dir);
