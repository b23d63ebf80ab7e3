/*
 * Draws the layer by running the script's render inside a PerfStack block.
 */
#include "layer.h"

#include "perfbar.h"
#include "script_call.h"

void Layer::Render() const {
  PerfStack block(0.5f, 0, 0);
  script_render();
}
