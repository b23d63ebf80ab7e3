// A scripted Os for the text, style and System logic tests: a settable clock
// that sleeping and swapping advance, a window of a chosen size, and the
// window's GL calls as no-ops.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace FakeOs {

struct State {
  int time = 5000;        // Os::GetTime, ms
  int width = 1024, height = 768;
  int swap_ms = 0;        // each swap takes this long
  int refresh_rate = 60;
  // What the framework did.
  int inits = 0, shutdowns = 0, pumps = 0, swaps = 0, refresh_reads = 0;
  std::vector<int> sleeps;
  std::vector<std::string> message_boxes;
  std::vector<std::pair<int, int>> modes;
  std::vector<std::string> files;
};

State& state();
void Reset();

}  // namespace FakeOs
