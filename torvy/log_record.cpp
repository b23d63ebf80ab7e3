#include "log_record.h"

#include <algorithm>
#include <cstring>

LogRecord::LogRecord(size_t max_lines, size_t max_bytes)
    : max_lines_(std::max<size_t>(max_lines, 1)), max_bytes_(std::max<size_t>(max_bytes, 2)),
      bytes_(new char[max_bytes_]), lines_(new Span[max_lines_]) {}

// Lines lie one after the other in the byte ring; one that does not fit
// before its end starts again at 0. The lines from before that start (the
// oldest, all at or after end_) then go first, so the record stays in order.
void LogRecord::Add(std::string_view line) {
  const size_t length = std::min(line.size(), max_bytes_ - 1);
  size_t start = end_;
  if (start + length + 1 > max_bytes_) {
    while (count_ > 0 && lines_[first_].offset >= end_) DropOldest();
    start = 0;
  }
  while (count_ > 0 && (count_ == max_lines_ || OldestInTheWay(start, start + length + 1)))
    DropOldest();
  memcpy(bytes_.get() + start, line.data(), length);
  const Span span{start, length};
  lines_[(first_ + count_) % max_lines_] = span;
  count_++;
  end_ = span.End();
}

// The oldest line is the first after the new one's start: when it is out of
// the way, every other one is.
bool LogRecord::OldestInTheWay(size_t start, size_t end) const {
  const Span& oldest = lines_[first_];
  return oldest.offset < end && start < oldest.End();
}

void LogRecord::DropOldest() {
  first_ = (first_ + 1) % max_lines_;
  count_--;
}
