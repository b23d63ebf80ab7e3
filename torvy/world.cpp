#include "world.h"

TableauFrame* world = nullptr;

std::unordered_set<VundFrame*>& live_destroyables() {
  // Never destroyed: frames may still go in exit handlers.
  static std::unordered_set<VundFrame*>* live = new std::unordered_set<VundFrame*>;
  return *live;
}

void delete_left_destroyables() {
  std::unordered_set<VundFrame*>& live = live_destroyables();
  // Each leaves the set as it goes.
  while (!live.empty()) delete *live.begin();
}
