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
// the engine's own scripts when asked (in the folder's torvy/).
void LinkTestFont(const std::string& dir);
void CopyEngineScripts(const std::string& from, const std::string& dir);
