// The text style every text frame draws in, and the process-wide default.
#pragma once

#include "Base.h"

class Font;

struct GuiTextStyle {
  enum Flags : unsigned { kBold = 1, kItalic = 2, kUnderline = 4 };

  // What is not given comes from gGuiTextStyle as it is at that moment.
  GuiTextStyle();
  explicit GuiTextStyle(const Color& color);
  GuiTextStyle(const Color& color, float size);
  GuiTextStyle(const Color& color, float size, const Font* font);
  GuiTextStyle(const Color& color, float size, const Font* font, unsigned flags)
      : color(color), size(size), font(font), flags(flags) {}

  Color color;
  // The text's height as a fraction of the window's height.
  float size;
  const Font* font;
  unsigned flags;
};

extern GuiTextStyle gGuiTextStyle;
