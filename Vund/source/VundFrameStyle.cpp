#include "VundFrameStyle.h"

// Black, 2.5 % of the window's height, no font until the default frame
// style is installed with one.
GuiTextStyle gGuiTextStyle(Color(0, 0, 0, 1), 0.025f, nullptr, 0);

GuiTextStyle::GuiTextStyle() : GuiTextStyle(gGuiTextStyle.color) {}

GuiTextStyle::GuiTextStyle(const Color& color) : GuiTextStyle(color, gGuiTextStyle.size) {}

GuiTextStyle::GuiTextStyle(const Color& color, float size)
    : GuiTextStyle(color, size, gGuiTextStyle.font) {}

GuiTextStyle::GuiTextStyle(const Color& color, float size, const Font* font)
    : GuiTextStyle(color, size, font, gGuiTextStyle.flags) {}
