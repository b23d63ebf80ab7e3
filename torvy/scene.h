// Scene objects scripts make in world: a fader over all of it and marked-up
// text placed on a 640 x 480 virtual screen. Both are in world from their
// construction to their destruction, at depth 0 until SetLayer.
#pragma once

#include <string>

#include "Vund/source/VundFrameBoxes.h"
#include "Vund/source/VundFrameText.h"
#include "world.h"

class Fader : public Destroyable<SolidBoxFrame> {
 public:
  // Fully transparent black, the size of world.
  Fader();
  std::string GetType() const override { return "Fader"; }
  // Black at opacity a; the next draw shows it.
  void SetOpacity(float a);
};

class Text : public Destroyable<FancyTextFrame> {
 public:
  // Opaque white text s (it may change its colour with its own markup).
  explicit Text(const std::string& s);
  // Logs "Obliterating text".
  ~Text() override;
  std::string GetType() const override { return "Text"; }

  // Centres the text at (x, y) of a 640 x 480 screen stretched over world.
  // Coordinates are clamped to kMaxCoordinate either way; they must be finite
  // (text_move is the scripts' way in).
  void ScaledMove(float x, float y);
  // The text s in opaque white; the same s again changes nothing.
  void WrappedText(const std::string& s);

  static constexpr float kMaxCoordinate = 64000;
};

// Move as a script calls it: a coordinate that is not finite is a Lua error,
// not the check that ends the game.
void text_move(Text& text, float x, float y);
