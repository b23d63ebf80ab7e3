#include "ending.h"

#include <optional>

namespace {

// Set once the game asked to end: the status the program ends with.
std::optional<int> ending;

}  // namespace

void TriggerExit() {
  if (!ending) ending = 0;
}

void script_exit(int status) { ending = status; }

bool game_ending() { return ending.has_value(); }

int torvy_exit_status() { return ending.value_or(0); }
