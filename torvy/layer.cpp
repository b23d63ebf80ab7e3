#include "layer.h"

#include "core.h"
#include "perfbar.h"

void Layer::Render() const {
  PerfStack block(0.5f, 0, 0);
  script_render();
}
