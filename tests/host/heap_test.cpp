// The heap policy as software GL meets it: its streaming buffers (hundreds of
// KB, replaced every few frames) stay on the heap, and freed memory at the top
// is kept, so a frame faults in no fresh pages.
#include <gtest/gtest.h>

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "torvy/heap.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
#define HEAP_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEAP_TEST_SANITIZED 1
#endif
#endif

TEST(HeapTuning, StreamingBuffersStayOnTheHeapAndFreedTopIsKept) {
#if !defined(__GLIBC__) || defined(HEAP_TEST_SANITIZED)
  GTEST_SKIP() << "the C library's own heap is not the one in use";
#else
  tune_heap();
  const struct mallinfo2 before = mallinfo2();
  // Above glibc's default mmap threshold (128 KB), below the tuned one.
  void* buffer = malloc(1 << 20);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(mallinfo2().hblks, before.hblks) << "a 1 MB block was mapped, not taken from the heap";
  const size_t grown = mallinfo2().arena;
  free(buffer);
  EXPECT_EQ(mallinfo2().arena, grown) << "the freed top went back to the kernel";
#endif
}

}  // namespace
