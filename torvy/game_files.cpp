/*
 * Holds the table of candidate paths for each kind of game file and answers every query by walking
 * it. Each query expands a kind's patterns in table order, putting the asked name in place of the
 * first `*`, so lookup, listing and the log line all see the same order.
 */
#include "game_files.h"

#include <initializer_list>

namespace {

struct Rule {
  GameFile kind;
  std::initializer_list<const char*> candidates;  // first to last; `*` is the asked name
};

// Constant before any code runs: the failure path reads it too.
constexpr Rule kRules[] = {
    {GameFile::kWrapScript, {"data/wrap.lua", "torvy/wrap.lua"}},
    {GameFile::kStageScript, {"data/stage.lua", "torvy/stage.lua", "stage.lua"}},
    {GameFile::kPicture, {"data/*.png", "data/*.jpg", "*.png", "*.jpg"}},
    {GameFile::kSound, {"data/*.caf", "data/*.ogg", "data/*.wav", "data/*.flac"}},
    {GameFile::kFont, {"Miramo.ttf"}},
    {GameFile::kSettings, {"torvy/settings"}},
    {GameFile::kReporter, {"reporter"}},
};

std::string fill(const char* pattern, const std::string& name) {
  std::string path = pattern;
  size_t star = path.find('*');
  if (star != std::string::npos) path.replace(star, 1, name);
  return path;
}

}  // namespace

std::vector<GameFile> game_file_kinds() {
  std::vector<GameFile> kinds;
  for (const Rule& rule : kRules) kinds.push_back(rule.kind);
  return kinds;
}

// A kind with no row in the table gets an empty list.
std::vector<std::string> game_file_candidates(GameFile kind, const std::string& name) {
  std::vector<std::string> paths;
  for (const Rule& rule : kRules) {
    if (rule.kind != kind) continue;
    for (const char* pattern : rule.candidates) paths.push_back(fill(pattern, name));
  }
  return paths;
}

// Returns only the first candidate, so the kind must have at least one in the table.
std::string game_file_path(GameFile kind) { return game_file_candidates(kind).front(); }

std::string find_game_file(GameFile kind, const std::string& name,
                           const std::function<bool(const std::string&)>& take) {
  for (const std::string& path : game_file_candidates(kind, name))
    if (take(path)) return path;
  return std::string();
}

std::string tried_game_files(GameFile kind, const std::string& name) {
  std::string tried;
  for (const std::string& path : game_file_candidates(kind, name))
    tried += (tried.empty() ? "" : ", ") + path;
  return tried;
}
