// The last log lines, kept for the crash dump in storage taken once. A line
// kept in a heap block of its own lives for thousands of frames; made each
// frame, it lands in what the frame just freed (a glyph atlas, an upload's
// copy) and keeps the heap from ever reusing or giving back the rest of it:
// a game that logs a line a frame and rebuilds an atlas a frame grew by the
// atlas's size every frame. Nothing here allocates after the constructor.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

class LogRecord {
 public:
  // At most max_lines lines (at least 1) taking max_bytes in all (at least
  // 2), each its length and one byte more; the oldest go first. A longer
  // line keeps its first max_bytes - 1 bytes.
  LogRecord(size_t max_lines, size_t max_bytes);
  LogRecord(const LogRecord&) = delete;
  LogRecord& operator=(const LogRecord&) = delete;

  void Add(std::string_view line);
  size_t size() const { return count_; }
  // The kept lines, oldest first.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (size_t i = 0; i < count_; i++) {
      const Span& span = lines_[(first_ + i) % max_lines_];
      visit(std::string_view(bytes_.get() + span.offset, span.length));
    }
  }

 private:
  // Never empty, so that no two lines start at one place.
  struct Span {
    size_t offset, length;
    size_t End() const { return offset + length + 1; }
  };
  // Whether the oldest line lies where [start, end) is to go.
  bool OldestInTheWay(size_t start, size_t end) const;
  void DropOldest();

  const size_t max_lines_, max_bytes_;
  std::unique_ptr<char[]> bytes_;
  std::unique_ptr<Span[]> lines_;  // a ring of max_lines_ from first_
  size_t first_ = 0, count_ = 0;
  size_t end_ = 0;  // where the newest line's span ends
};
