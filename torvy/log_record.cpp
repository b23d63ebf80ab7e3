#include "log_record.h"

#include <algorithm>
#include <cstring>

LogRecord::LogRecord(size_t max_lines, size_t max_bytes)
    : max_lines_(std::max<size_t>(max_lines, 1)), max_bytes_(std::max<size_t>(max_bytes, 1)),
      bytes_(new char[max_bytes_]), lines_(new Span[max_lines_]) {}

// Lines lie one after the other in the byte ring; one that does not fit
// before its end starts again at 0. The lines from before that start (the
// oldest, all at or after end_) then go first, so the record stays in order.
void LogRecord::Add(std::string_view line) {
  const size_t length = std::min(line.size(), max_bytes_);
  size_t start = end_;
  if (start + length > max_bytes_) {
    while (count_ > 0 && lines_[first_].offset >= end_) DropOldest();
    start = 0;
  }
  while (count_ > 0 && (count_ == max_lines_ || OldestInTheWay(start, length))) DropOldest();
  memcpy(bytes_.get() + start, line.data(), length);
  lines_[(first_ + count_) % max_lines_] = Span{start, length};
  count_++;
  end_ = start + length;
}

// The oldest line is the first after the new one's start: when it is out of
// the way, every other one is.
bool LogRecord::OldestInTheWay(size_t start, size_t length) const {
  const Span& oldest = lines_[first_];
  // An empty line at the new one's start is in its way too: lines after it
  // would be overwritten while it was kept.
  return oldest.offset < start + length &&
         (oldest.offset >= start || oldest.offset + oldest.length > start);
}

void LogRecord::DropOldest() {
  first_ = (first_ + 1) % max_lines_;
  count_--;
}
