// Whole System frames on a real display until a condition holds.
#pragma once

#include <functional>

#include "Vund/source/System.h"

// Frames until done holds (checked after each frame) or the time is up.
inline bool RunUntil(const std::function<bool()>& done, int ms = 3000) {
  int start = system()->GetTime();
  while (system()->GetTime() - start < ms) {
    system()->Think();
    if (done()) return true;
  }
  return false;
}
