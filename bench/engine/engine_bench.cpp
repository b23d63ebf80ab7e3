// The engine's side of the side-by-side workloads, on small games of its own:
// the main thread's CPU time per frame (empty: clear and present; text: 2,000
// glyphs a frame; quads: 500 textured quads through gl; glyphs: 2,000 glyphs
// in 20 long lines), and the time from exec to the first UI_Loop (startup:
// that alone, the game ends there); huge_text lays out and draws text sizes
// too large to draw, each within a CPU budget, and prints its own figures.
// Run on a display (a virtual one will do):
//   scripts/with_xvfb.sh build/release/bench/engine/engine_bench [frames] [game...]
// RUNS=n runs each game n times (3) and prints medians. UNPACED=1 runs the
// bench's build that runs frames back to back instead of pacing them to
// 60 Hz. side_by_side.sh here gives the ratio to the peer engine through the
// peer's own script, against_peer.sh through this driver.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/game_run.h"
#include "tests/support/png_file.h"

namespace fs = std::filesystem;

namespace {

const char* engine = ENGINE;

struct Figures {
  double cpu_per_frame_ms = -1;
  double startup_ms = -1;
  std::vector<std::string> own;  // figures the game prints itself: "bench NAME ..."
};

// The 64 x 64 picture the quads game draws.
bool WriteTile(const std::string& path) {
  Shot tile;
  tile.width = tile.height = 64;
  tile.rgba.resize(64 * 64 * 4);
  for (int y = 0; y < 64; y++) {
    for (int x = 0; x < 64; x++) {
      unsigned char* p = &tile.rgba[(y * 64 + x) * 4];
      p[0] = (unsigned char)(x * 4), p[1] = (unsigned char)(y * 4), p[2] = 128, p[3] = 200;
    }
  }
  return WritePng(tile, path);
}

std::string MakeCase(const std::string& game) {
  std::string dir = MakeTempDir();
  if (dir.empty()) return "";
  CopyGame(BENCH_GAMES, game, dir);
  CopyCommonData(BENCH_GAMES, dir);
  CopyEngineScripts(ENGINE_SCRIPTS, dir);
  LinkTestFont(dir);
  if (!WriteTile(dir + "/data/tile.png")) return "";
  return dir;
}

// One run of the engine in the case folder. Start-up is timed here, from
// just before exec to the line the first UI_Loop prints.
Figures RunOnce(const std::string& dir, const std::string& frames) {
  Figures figures;
  auto start = std::chrono::steady_clock::now();
  auto read = [&](const std::string& line) {
    if (line.find("] bench first UI_Loop") != std::string::npos && figures.startup_ms < 0) {
      figures.startup_ms = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - start).count();
    }
    size_t at = line.find("] bench cpu_per_frame_ms ");
    if (at != std::string::npos) {
      figures.cpu_per_frame_ms = atof(line.c_str() + at + 25);
    } else if ((at = line.find("] bench ")) != std::string::npos &&
               line.find("] bench first UI_Loop") == std::string::npos) {
      figures.own.push_back(line.substr(at + 8));
    }
  };
  ChildResult child = RunChild({engine}, dir, {"BENCH_FRAMES=" + frames}, read);
  if (child.exit_code != 0) figures = Figures();
  return figures;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool BenchGame(const std::string& game, const std::string& frames, int runs) {
  std::string dir = MakeCase(game);
  if (dir.empty()) {
    fprintf(stderr, "%s: no case folder\n", game.c_str());
    return false;
  }
  if (game == "huge_text") {
    // One run: the game fails itself when a size goes over its budget.
    Figures f = RunOnce(dir, frames);
    fs::remove_all(dir);
    for (const std::string& line : f.own) printf("%-7s %s\n", game.c_str(), line.c_str());
    if (f.startup_ms < 0) fprintf(stderr, "%s: failed or gave no figures\n", game.c_str());
    fflush(stdout);
    return f.startup_ms >= 0;
  }
  const bool frames_measured = game != "startup";
  std::vector<double> cpu, startup;
  for (int i = 0; i < runs; i++) {
    Figures f = RunOnce(dir, frames);
    if ((frames_measured && f.cpu_per_frame_ms < 0) || f.startup_ms < 0) {
      fprintf(stderr, "%s: run %d gave no figures\n", game.c_str(), i + 1);
      fs::remove_all(dir);
      return false;
    }
    cpu.push_back(f.cpu_per_frame_ms);
    startup.push_back(f.startup_ms);
  }
  fs::remove_all(dir);
  if (!frames_measured) {
    std::string each;
    for (double t : startup) each += " " + std::to_string(int(t + 0.5));
    printf("%-7s exec to first UI_Loop %.0f ms (median of %d:%s)\n", game.c_str(),
           Median(startup), runs, each.c_str());
    fflush(stdout);
    return true;
  }
  std::string each;
  for (double c : cpu) each += " " + std::to_string(c).substr(0, 5);
  printf("%-7s main-thread CPU per frame %.3f ms (median of %d:%s); exec to first UI_Loop %.0f ms\n",
         game.c_str(), Median(cpu), runs, each.c_str(), Median(startup));
  fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // As the side-by-side script runs both engines.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("LC_ALL", "C.UTF-8", 0);
  std::string frames = argc > 1 ? argv[1] : "600";
  std::vector<std::string> games(argv + std::min(argc, 2), argv + argc);
  if (games.empty()) games = {"empty", "text", "quads", "glyphs", "startup", "huge_text"};
  int runs = getenv("RUNS") ? std::max(1, atoi(getenv("RUNS"))) : 3;
  if (getenv("UNPACED") != nullptr && strcmp(getenv("UNPACED"), "1") == 0) engine = UNPACED_ENGINE;
  bool ok = true;
  for (const std::string& game : games) ok = BenchGame(game, frames, runs) && ok;
  return ok ? 0 : 1;
}
