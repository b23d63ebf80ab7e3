// Where the engine looks for a game's files, and which one it takes.
#include <gtest/gtest.h>

#include <set>

#include "torvy/game_files.h"

namespace {

using Paths = std::vector<std::string>;

// For each kind, the name is placed verbatim between a prefix and an extension, with candidates in
// search order. Kinds with one fixed file ignore the name, game_file_path returns that path, and
// tried_game_files joins the candidates with ", ".
TEST(GameFiles, CandidatesOfEachKind) {
  const struct {
    GameFile kind;
    const char* name;
    Paths paths;
  } cases[] = {
      {GameFile::kWrapScript, "", {"data/wrap.lua", "torvy/wrap.lua"}},
      {GameFile::kStageScript, "", {"data/stage.lua", "torvy/stage.lua", "stage.lua"}},
      {GameFile::kPicture, "emblem",
       {"data/emblem.png", "data/emblem.jpg", "emblem.png", "emblem.jpg"}},
      // The name is put in as it is, a star in it too.
      {GameFile::kPicture, "a/b*", {"data/a/b*.png", "data/a/b*.jpg", "a/b*.png", "a/b*.jpg"}},
      {GameFile::kSound, "chime",
       {"data/chime.caf", "data/chime.ogg", "data/chime.wav", "data/chime.flac"}},
      {GameFile::kFont, "", {"Miramo.ttf"}},
      {GameFile::kSettings, "", {"torvy/settings"}},
      {GameFile::kReporter, "", {"reporter"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game_file_candidates(c.kind, c.name), c.paths) << c.paths[0];
  EXPECT_EQ(game_file_path(GameFile::kFont), "Miramo.ttf");
  EXPECT_EQ(game_file_path(GameFile::kSettings), "torvy/settings");
  EXPECT_EQ(game_file_path(GameFile::kReporter), "reporter");
  EXPECT_EQ(tried_game_files(GameFile::kSound, "nowhere"),
            "data/nowhere.caf, data/nowhere.ogg, data/nowhere.wav, data/nowhere.flac");
}

// `take` stands for a load that works where the file is there.
TEST(GameFiles, FirstThatLoadsIsTaken) {
  // `there` lists the files that load, and `asked` is how many candidates the search tried before
  // it stopped.
  const struct {
    GameFile kind;
    const char* name;
    std::set<std::string> there;
    const char* taken;
    size_t asked;  // how many candidates were tried
  } cases[] = {
      {GameFile::kPicture, "x", {"x.png", "data/x.jpg"}, "data/x.jpg", 2},
      {GameFile::kPicture, "x", {"x.jpg", "x.png"}, "x.png", 3},
      {GameFile::kPicture, "x", {"data/y.png"}, "", 4},
      {GameFile::kSound, "s", {"data/s.flac", "data/s.wav"}, "data/s.wav", 3},
      {GameFile::kSound, "s", {"s.wav"}, "", 4},
      {GameFile::kStageScript, "", {"stage.lua", "torvy/stage.lua"}, "torvy/stage.lua", 2},
      {GameFile::kStageScript, "", {"stage.lua"}, "stage.lua", 3},
      {GameFile::kWrapScript, "", {"wrap.lua"}, "", 2},
      {GameFile::kWrapScript, "", {"data/wrap.lua", "torvy/wrap.lua"}, "data/wrap.lua", 1},
  };
  // find_game_file tries the candidates in order through the callback and returns the first one
  // that loads, or an empty string if none does. For "x" with x.png and data/x.jpg present,
  // data/x.png fails, so data/x.jpg is taken after 2 tries.
  for (const auto& c : cases) {
    Paths asked;
    std::string taken = find_game_file(c.kind, c.name, [&](const std::string& path) {
      asked.push_back(path);
      return c.there.count(path) > 0;
    });
    EXPECT_EQ(taken, c.taken) << *c.there.begin();
    // The paths asked must be exactly the first `asked` candidates, which shows the search stops
    // at the first success.
    Paths first = game_file_candidates(c.kind, c.name);
    first.resize(c.asked);
    EXPECT_EQ(asked, first) << c.taken;
  }
}

}  // namespace
