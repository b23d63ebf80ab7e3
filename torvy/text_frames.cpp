/*
 * Adapts the engine's text frames to script calls: both kinds are built with the GUI text style,
 * every position, size and clip edge a script passes is clamped before it reaches the frame,
 * rendering runs under the engine's GL state, and a nil frame given to Text_SetColor becomes an
 * exception, which luabind raises as a Lua error.
 */
#include "text_frames.h"

#include <algorithm>
#include <stdexcept>

#include "Vund/source/GlContextState.h"
#include "Vund/source/VundFrameStyle.h"

namespace {

// Positions and sizes stay far inside int. Clip edges may reach the frames'
// own "no clip" value, which only ever takes part in comparisons.
const int kMaxScriptPosition = 1000000;
const int kMaxScriptClip = 1000000000;
// Pins v into [-limit, limit]; for example clamped(2000000, 1000000) gives 1000000, and -5 stays
// -5.
int clamped(int v, int limit) { return std::max(-limit, std::min(limit, v)); }

}  // namespace

ScriptTextFrame::ScriptTextFrame(const std::string& text) : TextFrame(text, gGuiTextStyle) {}

ScriptFancyTextFrame::ScriptFancyTextFrame(const std::string& text)
    : FancyTextFrame(text, gGuiTextStyle) {}

void set_script_frame_position(VundFrame& frame, int x, int y, int clip_x1, int clip_y1,
                               int clip_x2, int clip_y2) {
  frame.SetPosition(clamped(x, kMaxScriptPosition), clamped(y, kMaxScriptPosition),
                    clamped(clip_x1, kMaxScriptClip), clamped(clip_y1, kMaxScriptClip),
                    clamped(clip_x2, kMaxScriptClip), clamped(clip_y2, kMaxScriptClip));
}

void update_script_frame_size(VundFrame& frame, int width, int height) {
  frame.UpdateSize(clamped(width, kMaxScriptPosition), clamped(height, kMaxScriptPosition));
}

void render_script_frame(const VundFrame& frame) {
  // A named local, so the state lasts through Render; a temporary would end at the semicolon.
  const GlContextState::EngineGl gl(GlContextState::EngineGl::kEndPrimitive);
  frame.Render();
}

void set_script_text_color(ScriptTextFrame* frame, float r, float g, float b, float a) {
  // Thrown rather than raised with luaL_error, since no lua_State is at hand here.
  if (frame == nullptr) throw std::invalid_argument("Text_SetColor needs a text frame, not nil");
  frame->SetColor(Color(r, g, b, a));
}
