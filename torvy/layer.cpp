#include "layer.h"

#include "core.h"

void Layer::Render() const {
  // TODO(perfbar): PerfStack (0.5, 0, 0) for the rest of the call.
  script_render();
}
