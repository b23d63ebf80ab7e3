// Main-thread CPU time per frame of an empty 1024 x 768 frame loop without
// vertical sync: without screenshots, with screenshots kept possible where
// the window system holds the presented frame (on the screen), and where it
// cannot give it back (partly off the screen: each frame is copied); and the
// time of one screenshot in either case.
#include <ctime>
#include <cstdio>
#include <cstdlib>

#include "Vund/source/Os.h"
#include "Vund/source/OsLinuxWindow.h"
#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"
#include "torvy/heap.h"
#include "torvy/screenshot.h"

namespace {

double ThreadCpuMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double CpuPerFrame(int frames) {
  for (int i = 0; i < 10; i++) system()->Think();
  double start = ThreadCpuMs();
  for (int i = 0; i < frames; i++) system()->Think();
  return (ThreadCpuMs() - start) / frames;
}

void TimeOneShot() {
  timespec a, b;
  clock_gettime(CLOCK_MONOTONIC, &a);
  bool ok = screenshot_to("/tmp/keep_frame_bench.png");
  clock_gettime(CLOCK_MONOTONIC, &b);
  printf("  one screenshot (%s): %.1f ms\n", ok ? "written" : "FAILED",
         double(b.tv_sec - a.tv_sec) * 1e3 + double(b.tv_nsec - a.tv_nsec) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? atoi(argv[1]) : 500;
  setenv("ALSOFT_DRIVERS", "none", 0);
  tune_heap();  // the engine's heap, as its frames have it
  System::Init();
  if (!window()->Create(1024, 768, false, VundWindowSettings())) {
    fprintf(stderr, "no window\n");
    return 1;
  }
  printf("main-thread CPU per frame, no screenshots:         %.3f ms\n", CpuPerFrame(frames));
  keep_presented_frames(window());
  OsWindowData* os = window()->GetOsData();
  printf("main-thread CPU per frame, screenshots, on screen: %.3f ms (%s)\n",
         CpuPerFrame(frames),
         Os::CanReadPresented(os) ? "the window system holds the frame" : "each frame copied");
  TimeOneShot();
  SDL_SetWindowPosition(os->window, 2000, 100);
  printf("main-thread CPU per frame, screenshots, off it:    %.3f ms (%s)\n",
         CpuPerFrame(frames),
         Os::CanReadPresented(os) ? "the window system holds the frame" : "each frame copied");
  TimeOneShot();
  System::ShutDown();
  return 0;
}
