// Frames per second and the spread of frame times of an almost empty frame
// loop with vertical sync asked for, on three kinds of display:
//   refused  the display as it is; a virtual one (Xvfb) refuses the swap
//            interval, so the System paces by its clock;
//   waits    a stand-in display that takes the interval and holds each swap
//            to its next refresh (60 Hz from the program's start);
//   ignores  a driver that takes the interval and still does not wait.
// The SDL calls are wrapped at link time; the framework is the real one.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "Vund/source/Os.h"
#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"

namespace {

enum Display { kRefused, kWaits, kIgnores };
Display gDisplay = kRefused;
int gInterval = 0;
constexpr int64_t kRefreshNs = 1000000000 / 60;

int64_t NowNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}
const int64_t gDisplayStart = NowNs();

}  // namespace

extern "C" {
int __real_SDL_GL_SetSwapInterval(int interval);
int __real_SDL_GL_GetSwapInterval(void);
void __real_SDL_GL_SwapWindow(SDL_Window* window);

int __wrap_SDL_GL_SetSwapInterval(int interval) {
  if (gDisplay == kRefused) return __real_SDL_GL_SetSwapInterval(interval);
  gInterval = interval;
  return 0;
}
int __wrap_SDL_GL_GetSwapInterval(void) {
  return gDisplay == kRefused ? __real_SDL_GL_GetSwapInterval() : gInterval;
}
void __wrap_SDL_GL_SwapWindow(SDL_Window* window) {
  __real_SDL_GL_SwapWindow(window);
  if (gDisplay != kWaits || gInterval != 1) return;
  int64_t since = NowNs() - gDisplayStart;
  int64_t refresh = gDisplayStart + (since / kRefreshNs + 1) * kRefreshNs;
  timespec t{time_t(refresh / 1000000000), long(refresh % 1000000000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}
}

int main(int argc, char** argv) {
  const char* display = argc > 1 ? argv[1] : "refused";
  double seconds = argc > 2 ? atof(argv[2]) : 4;
  if (strcmp(display, "waits") == 0) gDisplay = kWaits;
  else if (strcmp(display, "ignores") == 0) gDisplay = kIgnores;
  else if (strcmp(display, "refused") != 0) {
    fprintf(stderr, "usage: %s [refused|waits|ignores] [seconds]\n", argv[0]);
    return 2;
  }
  setenv("ALSOFT_DRIVERS", "none", 0);
  System::Init();
  if (!window()->Create(1024, 768, false, VundWindowSettings())) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  window()->SetVSync(true);
  // Settle first: the first frames carry the window's start, and a driver
  // that ignores the interval shows it only after a second of frames.
  int64_t settle = system()->GetTimeMicro();
  while (system()->GetTimeMicro() - settle < 1500000) system()->Think();

  std::vector<double> frame_ms;
  int64_t start = system()->GetTimeMicro(), last = start;
  while (system()->GetTimeMicro() - start < int64_t(seconds * 1e6)) {
    system()->Think();
    int64_t now = system()->GetTimeMicro();
    frame_ms.push_back(double(now - last) / 1000);
    last = now;
  }
  double total = double(last - start) / 1e6;
  std::vector<double> sorted = frame_ms;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0, var = 0;
  for (double t : frame_ms) mean += t;
  mean /= double(frame_ms.size());
  for (double t : frame_ms) var += (t - mean) * (t - mean);
  var /= double(frame_ms.size());
  auto pct = [&](double p) { return sorted[size_t(p * double(sorted.size() - 1))]; };

  const double period = 1000.0 / Os::GetRefreshRate();
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  printf("display: %s; refresh rate reported: %d Hz (period %.3f ms); load %.2f %.2f %.2f\n",
         display, Os::GetRefreshRate(), period, load[0], load[1], load[2]);
  printf("frames: %zu in %.2f s = %.2f fps (System's own measure %.2f)\n", frame_ms.size(),
         total, double(frame_ms.size()) / total, double(system()->GetFrameRate()));
  printf("frame time ms: mean %.3f  stddev %.3f  min %.3f  p5 %.3f  p50 %.3f  p95 %.3f  "
         "max %.3f\n",
         mean, std::sqrt(var), sorted.front(), pct(0.05), pct(0.5), pct(0.95), sorted.back());
  bool held = std::fabs(pct(0.5) - period) <= 0.5 && pct(0.95) - period <= 2;
  printf("median within 0.5 ms of the period and p95 within 2 ms: %s\n", held ? "yes" : "no");
  System::ShutDown();
  return 0;
}
