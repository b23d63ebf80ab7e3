// The crash dump's record of log lines: which lines it keeps, and that what
// it keeps lives in its own storage, not in a heap block a line. Its own
// program: it counts every operator new and delete of the process.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "torvy/debug.h"
#include "torvy/log_record.h"

namespace {

std::atomic<long> gLiveBlocks{0};

void* CountedNew(size_t size) {
  void* p = malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  gLiveBlocks++;
  return p;
}

void CountedDelete(void* p) {
  if (p == nullptr) return;
  gLiveBlocks--;
  free(p);
}

}  // namespace

void* operator new(size_t size) { return CountedNew(size); }
void* operator new[](size_t size) { return CountedNew(size); }
void operator delete(void* p) noexcept { CountedDelete(p); }
void operator delete[](void* p) noexcept { CountedDelete(p); }
void operator delete(void* p, size_t) noexcept { CountedDelete(p); }
void operator delete[](void* p, size_t) noexcept { CountedDelete(p); }

namespace {

std::vector<std::string> Kept(const LogRecord& record) {
  std::vector<std::string> lines;
  record.ForEach([&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// Lines of random lengths in [shortest, longest], each telling its number.
std::vector<std::string> MakeLines(int count, size_t shortest, size_t longest) {
  std::mt19937 random(7);
  std::uniform_int_distribution<size_t> length(shortest, longest);
  std::vector<std::string> lines;
  for (int i = 0; i < count; i++) {
    std::string line = std::to_string(i) + ":";
    line.resize(length(random), char('a' + i % 26));
    lines.push_back(line);
  }
  return lines;
}

struct RecordCase {
  const char* name;
  size_t max_lines, max_bytes;
  size_t shortest, longest;  // of the lines added
  int count;
  int check_every;  // lines between two full comparisons
};

// After every line the record holds the newest lines, in order, as added
// (cut to max_bytes - 1): at most max_lines of them, and all of the last
// max_lines whenever those take at most half the bytes (what a wrap wastes
// is less than a line).
TEST(LogRecord, KeepsTheNewestLinesInOrder) {
  const RecordCase kCases[] = {
      {"the engine's own", kDbgRecordLines, kDbgRecordBytes, 40, 160, 25000, 997},
      {"few lines, tight bytes", 5, 64, 0, 30, 400, 1},
      {"lines longer than the record", 4, 50, 20, 90, 300, 1},
      {"one line", 1, 100, 0, 120, 50, 1},
      {"empty lines", 3, 8, 0, 0, 20, 1},
      {"empty lines among short ones", 8, 16, 0, 4, 3000, 1},
  };
  for (const RecordCase& c : kCases) {
    SCOPED_TRACE(c.name);
    LogRecord record(c.max_lines, c.max_bytes);
    const std::vector<std::string> added = MakeLines(c.count, c.shortest, c.longest);
    for (size_t n = 0; n < added.size(); n++) {
      record.Add(added[n]);
      if (n % c.check_every != 0 && n + 1 != added.size()) continue;
      const std::vector<std::string> kept = Kept(record);
      ASSERT_EQ(kept.size(), record.size());
      ASSERT_GE(kept.size(), 1u) << "after line " << n;
      ASSERT_LE(kept.size(), c.max_lines) << "after line " << n;
      for (size_t i = 0; i < kept.size(); i++)
        ASSERT_EQ(kept[i], added[n + 1 - kept.size() + i].substr(0, c.max_bytes - 1))
            << "line " << i << " of " << kept.size() << " after line " << n;
      const size_t wanted = std::min(c.max_lines, n + 1);
      size_t bytes = 0;
      for (size_t i = n + 1 - wanted; i <= n; i++)
        bytes += std::min(added[i].size(), c.max_bytes - 1) + 1;
      if (bytes <= c.max_bytes / 2) {
        ASSERT_EQ(kept.size(), wanted) << "after line " << n;
      }
    }
  }
}

// Frames as a game that animates text and uploads a texture makes them: a
// glyph atlas of another size made and dropped, one log line kept. A heap
// block left a frame for the line sits where the atlas was freed and keeps
// the heap from handing that memory out again.
TEST(LogRecord, HoldsNoHeapBlockForTheLinesItKeeps) {
  LogRecord& record = dbgrecord();
  const long before = gLiveBlocks;
  for (int frame = 0; frame < 3 * int(kDbgRecordLines); frame++) {
    delete[] new unsigned char[(64 + frame % 50 * 4) << 10];
    char line[80];
    snprintf(line, sizeof line, "[%df  15.515s GlBind_ext.cpp: 257] teximage 16/16\n", frame);
    record.Add(line);
  }
  EXPECT_EQ(record.size(), kDbgRecordLines);
  EXPECT_EQ(gLiveBlocks - before, 0) << "heap blocks the record holds after its lines";
}

}  // namespace
