// The script UI layer: covers world and draws by calling the script's render.
#pragma once

#include "Vund/source/VundFrameBase.h"
#include "world.h"

class Layer : public Destroyable<VundFrame> {
 public:
  Layer() { Join(); }
  std::string GetType() const override { return "Layer"; }
  void Render() const override;
};
