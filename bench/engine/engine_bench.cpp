// The engine on small games: the main thread's CPU time per frame for an
// empty game and for 2,000 glyphs a frame, the time from exec to the first
// UI_Loop, and what text sizes too large to draw cost (within a budget). Run
// on a display (a virtual one will do):
//   tests/support/with_xvfb.sh build/release/bench/engine/engine_bench [frames]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs the engine on the game; prints its "bench" lines.
bool RunGame(const std::string& game, const std::string& frames) {
  char name[] = "/tmp/torvy-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) return false;
  std::string dir = name;
  fs::copy(std::string(BENCH_GAMES) + "/" + game, dir, fs::copy_options::recursive);
  fs::copy(std::string(BENCH_GAMES) + "/common", dir + "/data", fs::copy_options::recursive);
  fs::create_directories(dir + "/torvy");
  fs::copy(ENGINE_SCRIPTS, dir + "/torvy", fs::copy_options::recursive);
  fs::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", dir + "/Miramo.ttf");
  std::string command = "cd " + dir + " && BENCH_FRAMES=" + frames + " " + ENGINE +
                        " > log.txt 2>&1";
  int status = std::system(command.c_str());
  std::ifstream log(dir + "/log.txt");
  std::string line;
  bool found = false;
  while (std::getline(log, line)) {
    size_t at = line.find("] bench ");
    if (at == std::string::npos) continue;
    printf("%-8s %s\n", game.c_str(), line.substr(at + 8).c_str());
    found = true;
  }
  fs::remove_all(dir);
  return status == 0 && found;
}

}  // namespace

int main(int argc, char** argv) {
  std::string frames = argc > 1 ? argv[1] : "600";
  bool ok = RunGame("empty", frames);
  ok = RunGame("glyphs", frames) && ok;
  ok = RunGame("huge_text", frames) && ok;
  return ok ? 0 : 1;
}
