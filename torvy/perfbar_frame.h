// The performance bar's frame, drawn last in world: it takes the size it is
// offered and shows (when switched on) and then restarts the bar.
#pragma once

#include "Vund/source/VundFrameBase.h"

class Perfbar : public VundFrame {
 public:
  Perfbar() {}
  ~Perfbar() override {}
  std::string GetType() const override { return "Perfbar"; }
  void Render() const override;
};
