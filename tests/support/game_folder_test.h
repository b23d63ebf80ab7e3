// A test case of an add_game_tests target: a fresh folder with the test font,
// into which RunCopy copies one game of the target's games/, with the
// engine's own scripts, and runs the engine there.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "game_run.h"

class GameFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    LinkTestFont(dir_);
  }
  void TearDown() override { RemoveTree(dir_); }

  GameRun RunCopy(const std::string& game, const std::vector<std::string>& args = {}) {
    CopyGame(GAMES, game, dir_);
    CopyEngineScripts(ENGINE_SCRIPTS, dir_);
    std::vector<std::string> argv = {ENGINE};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunGame(argv, dir_);
  }

  std::string dir_;
};
