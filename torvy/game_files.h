// Where the engine looks for a game's files: for each kind of file, the paths
// tried in order, relative to the working folder. The tests' game folders
// (tests/support/game_run.cpp) are laid out from this table; the run
// command's links (scripts/run.sh) are held to it by the run command's tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

enum class GameFile {
  kWrapScript,   // generic_wrap and the empty callbacks (adaptaload)
  kStageScript,  // the game (adaptaload_wrapped)
  kPicture,      // Texture(name)
  kSound,        // PlaySound_Core, ControlSound_Core
  kFont,         // the default frame style's font
  kSettings,     // the flags' settings file
  kReporter,     // the program the failure path starts with a crash dump
};

// Every kind of file the table knows, in its order.
std::vector<GameFile> game_file_kinds();

// The paths tried for a file of `kind`, first to last. `name` fills them for
// a picture or a sound (the name a script asked for); the other kinds name
// their files themselves and ignore it.
std::vector<std::string> game_file_candidates(GameFile kind, const std::string& name = "");

// The path of a kind with one candidate: the font, the settings file, the
// reporter.
std::string game_file_path(GameFile kind);

// The first candidate that `take` takes (it tries to load the file and says
// whether it did), asked in order and no further; empty when it takes none.
// A file that is there but does not load is passed over as a missing one.
std::string find_game_file(GameFile kind, const std::string& name,
                           const std::function<bool(const std::string&)>& take);

// The candidates as a log line names what was tried: "a, b, c".
std::string tried_game_files(GameFile kind, const std::string& name);
