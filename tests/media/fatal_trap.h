// Turns the framework's fatal errors into exceptions so a table of bad inputs
// can run in one process. Code under test must clean up by RAII for this.
#pragma once

#include <stdexcept>
#include <string>

#include "Vund/source/Base.h"

struct FatalTrap : std::runtime_error {
  explicit FatalTrap(const std::string& m) : std::runtime_error(m) {}
};

inline void ThrowFatal(const std::string& message) { throw FatalTrap(message); }

// Installs the throwing handler for the lifetime of the object.
struct TrapFatalErrors {
  TrapFatalErrors() { SetFatalErrorHandler(ThrowFatal, false); }
};

// The fatal-error text of running f, or "" when it returned normally.
template <typename F>
std::string FatalTextOf(F f) {
  TrapFatalErrors trap;
  try {
    f();
  } catch (const FatalTrap& e) {
    return e.what();
  }
  return "";
}
