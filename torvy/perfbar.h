// The performance bar: scoped timers (PerfStack) record how the last frame
// cycle was spent, and drawPerformanceBar shows each block as a coloured bar
// near the window's right edge: the edge's column holds only the 1/60 s mark,
// the outermost blocks the next one in, nested blocks a column further left.
#pragma once

#include <vector>

// One finished block; times are the framework's microsecond clock.
struct PerfChunk {
  float start;
  float end;
  float r, g, b;
  int depth;  // blocks open when this one began
};

// Times the enclosing scope. Scopes nest strictly: ending one out of order
// fails a check.
class PerfStack {
 public:
  PerfStack(float r, float g, float b);
  ~PerfStack();
  PerfStack(const PerfStack&) = delete;
  PerfStack& operator=(const PerfStack&) = delete;
};

// Empties the finished blocks and restarts the clock. No block may be open.
void startPerformanceBar();
// Draws the finished blocks since the last restart. No block may be open.
// Leaves the projection and model-view matrices set to its own.
void drawPerformanceBar();
// The host calls this once per frame, after the frame's swap: when that frame
// drew nothing (a minimised window never renders the bar's frame), the bar
// restarts here, so the finished blocks never outgrow one cycle.
void restart_performance_bar_if_not_drawn();

extern bool perfbar_enabled;
void set_perfbar(bool enabled);

// The finished blocks since the last restart, in the order they ended.
const std::vector<PerfChunk>& performance_chunks();
// Draws the given blocks as drawPerformanceBar does, measured from start.
void draw_performance_chunks(const std::vector<PerfChunk>& chunks, float start);

// A script's timer ("Perfbar_Init"): its block ends only with Destroy.
class PerfBarManager {
 public:
  PerfBarManager(float r, float g, float b);
  ~PerfBarManager();
  PerfBarManager(const PerfBarManager&) = delete;
  PerfBarManager& operator=(const PerfBarManager&) = delete;
  void Destroy();

 private:
  PerfStack* stack_;
};
