// Shared by the fuzz targets: the engine's deliberate ends (a fatal error, a
// failed check) thrown as FuzzEnd so that a target can tell them from a
// crash, tallies of those ends, and a little byte reader for structured input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <map>
#include <string>

struct FuzzEnd {
  std::string message;
};

// Routes FatalError and the log line of a failed check into FuzzEnd; log
// lines are dropped otherwise. Call once, before anything logs.
void ThrowEngineEnds();

// An end the engine reaches on purpose for this input: counted under `kind`
// and printed at exit.
void CountEnd(const std::string& kind);

// A fault: prints what happened and aborts, which the fuzzer records as a
// crash and the replay as a failed test.
[[noreturn]] void Fault(const std::string& what);

// Whole values taken from the front of the input; past its end every read
// gives zeros.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) v |= uint32_t(Byte()) << (8 * i);
    return v;
  }
  // Up to `max` bytes.
  std::string Bytes(size_t max) {
    size_t n = std::min(max, size_ - pos_);
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  std::string Rest() { return Bytes(size_ - pos_); }
  bool AtEnd() const { return pos_ >= size_; }
  size_t Left() const { return size_ - pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
