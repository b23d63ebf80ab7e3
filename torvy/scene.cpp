#include "scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Vund/source/Base.h"
#include "Vund/source/VundFrameStyle.h"
#include "debug.h"

namespace {

// The markup command for opaque white.
const char kWhite[] = "\1Cffffffff\1";

float Clamped(float v) {
  return std::max(-Text::kMaxCoordinate, std::min(Text::kMaxCoordinate, v));
}

}  // namespace

Fader::Fader() : Destroyable<SolidBoxFrame>(nullptr, Color(0, 0, 0, 0)) { Join(); }

void Fader::SetOpacity(float a) {
  // The box never has a border (made without one), so its size never changes here.
  SetColor(Color(0, 0, 0, a));
}

Text::Text(const std::string& s) : Destroyable<FancyTextFrame>("hi hi hi hi hi", gGuiTextStyle) {
  Join();
  WrappedText(s);
}

Text::~Text() { LOGF("Obliterating text"); }

void Text::ScaledMove(float x, float y) {
  CHECK(std::isfinite(x) && std::isfinite(y));
  world->MoveChild(id, Clamped(x) / 640, Clamped(y) / 480);
}

void Text::WrappedText(const std::string& s) { SetText(kWhite + s); }

void text_move(Text& text, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y))
    throw std::invalid_argument("Move needs finite coordinates");
  text.ScaledMove(x, y);
}
