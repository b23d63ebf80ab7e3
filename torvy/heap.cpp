#include "heap.h"

// Any C library header defines __GLIBC__; without one the tuning below
// would silently compile to nothing.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void tune_heap() {
#ifdef __GLIBC__
  // Software GL frees its per-frame scene memory at the top of the heap;
  // glibc's default would hand it back to the kernel every frame and fault it
  // in again on the next (measured: a 40-line text frame went from 1.5 to
  // 10 ms of main-thread CPU). Keep up to 16 MB of freed top instead.
  mallopt(M_TRIM_THRESHOLD, 16 << 20);
  mallopt(M_TOP_PAD, 1 << 20);
  // Setting those stops glibc raising its mmap threshold from 128 KB, so
  // GL's streaming buffers (512 KB of immediate-mode vertices, 1 MB uploads,
  // each replaced every few frames) would be mapped and faulted in fresh each
  // time: 500 gl quads a frame cost 7% more. Keep them on the heap too.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
#endif
}
