// The text frames scripts make (TextFrame_Make, FancyTextFrame_Make): the
// default style, in no frame tree, drawn only when a script renders them,
// and what a script's call on one is held to.
#pragma once

#include <string>

#include "Vund/source/VundFrameText.h"

class ScriptTextFrame : public TextFrame {
 public:
  explicit ScriptTextFrame(const std::string& text);
};

class ScriptFancyTextFrame : public FancyTextFrame {
 public:
  explicit ScriptFancyTextFrame(const std::string& text);
};

// SetPosition and UpdateSize as a script calls them: each value clamped so
// that the glyph layout, which adds offsets and glyph sizes to them, stays
// inside int.
void set_script_frame_position(VundFrame& frame, int x, int y, int clip_x1, int clip_y1,
                               int clip_x2, int clip_y2);
void update_script_frame_size(VundFrame& frame, int width, int height);
// The frame draws with the engine's own GL state: what the script began is
// ended first.
void render_script_frame(const VundFrame& frame);

// Text_SetColor; a null frame (nil from the script) is a Lua error.
void set_script_text_color(ScriptTextFrame* frame, float r, float g, float b, float a);
