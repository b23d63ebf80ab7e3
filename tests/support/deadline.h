// Waits measured on the monotonic clock: a sleep runs long on a busy machine,
// so a count of sleeps is no measure of the time waited.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

// The time since it was made.
class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  long Ms() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
  }
  std::chrono::steady_clock::time_point start() const { return start_; }

 private:
  std::chrono::steady_clock::time_point start_;
};

// A moment ms ahead; a negative ms is one already passed.
class Deadline {
 public:
  explicit Deadline(long ms)
      : at_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
  bool Passed() const { return std::chrono::steady_clock::now() >= at_; }
  // Sleeps up to step_ms, no later than the deadline.
  void Nap(long step_ms = 10) const {
    auto left = at_ - std::chrono::steady_clock::now();
    if (left > std::chrono::steady_clock::duration::zero())
      std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
          left, std::chrono::milliseconds(step_ms)));
  }

 private:
  std::chrono::steady_clock::time_point at_;
};

// Asks done until it says true or ms have passed; it is asked once more after
// the deadline, so a late wake-up does not cut the wait short. Whether it said true.
inline bool WaitUntil(long ms, const std::function<bool()>& done, long step_ms = 10) {
  Deadline deadline(ms);
  for (;;) {
    const bool last = deadline.Passed();
    if (done()) return true;
    if (last) return false;
    deadline.Nap(step_ms);
  }
}
