// A markup reader over made-up metrics: every character of a style is
// round(size * 400) pixels wide (10 at the default size), one more when it
// ends a run, as a glyph's overhang would make it. It counts the renderer
// references it hands out so that leaks show.
#pragma once

#include <cmath>

#include "Vund/source/VundFrameMarkup.h"

class FakeReader : public MarkupReader {
 public:
  using MarkupReader::MarkupReader;

  struct Metrics {
    int width;
    unsigned flags;
  };
  static int Width(const TextRenderer* r) {
    return reinterpret_cast<const Metrics*>(r)->width;
  }

  mutable int live = 0, taken = 0;

 protected:
  TextRenderer* AddRenderer(const GuiTextStyle& style) const override {
    live++;
    taken++;
    return reinterpret_cast<TextRenderer*>(
        new Metrics{int(std::lround(style.size * 400)), style.flags});
  }
  void FreeRenderer(TextRenderer* renderer) const override {
    live--;
    delete reinterpret_cast<Metrics*>(renderer);
  }
  int GetCharWidth(const TextRenderer* r, char, bool, bool is_last) const override {
    return Width(r) + (is_last ? 1 : 0);
  }
};
