// Frames per second and the spread of frame times of an almost empty frame
// loop with vertical sync asked for. Where the display cannot give vertical
// sync (Xvfb), the System's own pacing is what holds the rate.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Vund/source/Os.h"
#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"

int main(int argc, char** argv) {
  double seconds = argc > 1 ? atof(argv[1]) : 4;
  setenv("ALSOFT_DRIVERS", "none", 0);
  System::Init();
  if (!window()->Create(1024, 768, false, VundWindowSettings())) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  window()->SetVSync(true);
  // Settle first: the first frames carry the window's start.
  for (int i = 0; i < 10; i++) system()->Think();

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

  printf("refresh rate reported: %d Hz\n", Os::GetRefreshRate());
  printf("frames: %zu in %.2f s = %.2f fps (System's own measure %.2f)\n", frame_ms.size(),
         total, double(frame_ms.size()) / total, double(system()->GetFrameRate()));
  printf("frame time ms: mean %.3f  stddev %.3f  min %.3f  p5 %.3f  p50 %.3f  p95 %.3f  "
         "max %.3f\n",
         mean, std::sqrt(var), sorted.front(), pct(0.05), pct(0.5), pct(0.95), sorted.back());
  System::ShutDown();
  return 0;
}
