/*
 * Shows the performance bar when switched on, then restarts it.
 */
#include "perfbar_frame.h"

#include "perfbar.h"

void Perfbar::Render() const {
  if (perfbar_enabled) drawPerformanceBar();
  startPerformanceBar();
}
