// The one place that registers the engine's script interface with luabind,
// in the order the interface lists it, with the replaced standard functions.
#include "script_interface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <luabind/raw_policy.hpp>

#include "Vund/source/GlContextState.h"
#include "Vund/source/Input.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameStyle.h"
#include "Vund/source/VundFrameText.h"
#include "Vund/source/VundWindow.h"
#include "core.h"
#include "debug.h"
#include "game.h"
#include "gl_handles.h"
#include "keybridge.h"
#include "os.h"
#include "perfbar.h"
#include "scene.h"
#include "screenshot.h"
#include "script_call.h"
#include "script_random.h"
#include "sounds.h"
#include "textures.h"
#include "traceback.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
}

namespace {

// The text frames a script makes: the default style, in no frame tree.
class ScriptTextFrame : public TextFrame {
 public:
  explicit ScriptTextFrame(const std::string& text) : TextFrame(text, gGuiTextStyle) {}
};

class ScriptFancyTextFrame : public FancyTextFrame {
 public:
  explicit ScriptFancyTextFrame(const std::string& text)
      : FancyTextFrame(text, gGuiTextStyle) {}
};

// The classes are bound without their bases, so the framework members they
// publish are reached through these.
template <class F, int (VundFrame::*Get)() const>
int frame_get(const F& frame) {
  return (frame.*Get)();
}
// Positions and sizes from scripts stay far inside int: the glyph layout adds
// offsets and glyph sizes to them. Clip edges may reach the frames' own "no
// clip" value, which only ever takes part in comparisons.
const int kMaxScriptPosition = 1000000;
const int kMaxScriptClip = 1000000000;
int clamped(int v, int limit) { return std::max(-limit, std::min(limit, v)); }

template <class F>
void frame_set_position(F& frame, int x, int y, int clip_x1, int clip_y1, int clip_x2,
                        int clip_y2) {
  frame.SetPosition(clamped(x, kMaxScriptPosition), clamped(y, kMaxScriptPosition),
                    clamped(clip_x1, kMaxScriptClip), clamped(clip_y1, kMaxScriptClip),
                    clamped(clip_x2, kMaxScriptClip), clamped(clip_y2, kMaxScriptClip));
}
template <class F>
void frame_update_size(F& frame, int width, int height) {
  frame.UpdateSize(clamped(width, kMaxScriptPosition), clamped(height, kMaxScriptPosition));
}
// The frame draws with the engine's own GL state: nothing the script began
// may be open across it.
template <class F>
void frame_render(const F& frame) {
  GlContextState::EndScriptPrimitive();
  frame.Render();
}
template <class F>
void frame_set_text(F& frame, const std::string& text) {
  frame.SetText(text);
}
template <class F>
std::string frame_get_text(const F& frame) {
  return frame.GetText();
}
template <class F>
void frame_hide(F& frame) {
  frame.Hide();
}
template <class F>
void frame_show(F& frame) {
  frame.Show();
}
template <class F>
void frame_set_layer(F& frame, int depth) {
  frame.SetLayer(depth);
}
void text_set_text_size(ScriptTextFrame& frame, float size) { frame.SetTextSize(size); }
void text_set_color(ScriptTextFrame& frame, const Color& color) { frame.SetColor(color); }

int get_screeny() { return phys_screeny; }
int get_screenx() { return phys_screenx; }
std::string get_mid_name() { return game_midname; }
void sms(bool show) { input()->ShowMouseCursor(show); }
int gmy() { return input()->GetMouseY(); }
int gmx() { return input()->GetMouseX(); }

void tsc(ScriptTextFrame* frame, float r, float g, float b, float a) {
  if (frame == nullptr) throw std::invalid_argument("Text_SetColor needs a text frame, not nil");
  frame->SetColor(Color(r, g, b, a));
}

// Refused here, before anything is created.
class ScriptGlShader : public GlShader {
 public:
  explicit ScriptGlShader(const std::string& type) : GlShader(shader_type(type)) {}

 private:
  static unsigned shader_type(const std::string& type) {
    unsigned gl_type = 0;
    if (!GlShader::TypeOf(type, &gl_type))
      throw std::invalid_argument("GlShader needs VERTEX_SHADER or FRAGMENT_SHADER, not " +
                                  type);
    return gl_type;
  }
};

uint32_t tex_get_pixel(const WrappedTex& tex, int x, int y) {
  if (!tex.Contains(x, y))
    throw std::out_of_range("GetPixel(" + std::to_string(x) + ", " + std::to_string(y) +
                            ") is outside the " + std::to_string(tex.GetWidth()) + " x " +
                            std::to_string(tex.GetHeight()) + " picture");
  return tex.GetPixel(x, y);
}

// The script's line that asks, as Lua's own errors begin: a sound that
// cannot be had names it before the failure.
std::string script_position(lua_State* L) {
  luaL_where(L, 1);
  std::string where = lua_tostring(L, -1);
  lua_pop(L, 1);
  return where;
}
SoundSource control_sound(lua_State* L, const std::string& name, float volume, bool loop) {
  return ControllableSound(name, volume, loop, script_position(L));
}
void play_sound(lua_State* L, const std::string& name, float volume) {
  DoASound(name, volume, script_position(L));
}

void text_move(Text& text, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y))
    throw std::invalid_argument("Move needs finite coordinates");
  text.ScaledMove(x, y);
}

int os_exit(lua_State* L) {
  script_exit(static_cast<int>(luaL_optinteger(L, 1, EXIT_SUCCESS)));
  return 0;
}

}  // namespace

int print_to_log(lua_State* L) {
  int n = lua_gettop(L);
  std::string line;
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; i++) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    size_t length = 0;
    const char* piece = lua_tolstring(L, -1, &length);
    if (piece == nullptr)
      return luaL_error(L, LUA_QL("tostring") " must return a string to " LUA_QL("print"));
    if (i > 1) line += '\t';
    line.append(piece, length);
    lua_pop(L, 1);
  }
  LOGF("%s", line.c_str());
  return 0;
}

void loadfile(const std::string& path) {
  ScriptValue name = ScriptValue::String(path);
  if (call_script("core__loadfile", false, &name, 1) != 0) LUA_CHECK(L);
}

void stackDump(lua_State* L) {
  LOGF("stackdump");
  int top = lua_gettop(L);
  for (int i = 1; i <= top; i++) {
    int type = lua_type(L, i);
    switch (type) {
      case LUA_TSTRING:
      case LUA_TNUMBER:
        LOGF("  %d: %s %s", i, lua_typename(L, type), lua_error_text(L, i).c_str());
        break;
      case LUA_TBOOLEAN:
        LOGF("  %d: boolean %s", i, lua_toboolean(L, i) ? "true" : "false");
        break;
      default:
        LOGF("  %d: %s", i, lua_typename(L, type));
        break;
    }
  }
}

float cvx(float x) { return x / 640 * float(window()->GetWidth()); }
float cvy(float y) { return y / 480 * float(window()->GetHeight()); }

void replace_standard_functions(lua_State* L) {
  lua_register(L, "print", print_to_log);
  lua_getglobal(L, "os");
  lua_pushcfunction(L, os_exit);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);
  install_script_random(L);
}

void register_script_interface(lua_State* L) {
  using namespace luabind;
  typedef ScriptTextFrame TF;
  typedef ScriptFancyTextFrame FTF;
  module(L)[
      def("GetScreenY", &get_screeny),
      def("GetScreenX", &get_screenx),
      def("debugstack_annotated", &debugstack_annotated, raw(_1)),
      def("get_stack_entry", &get_stack_entry, raw(_1)),
      def("Perfbar_Set", &set_perfbar),
      def("MakeConfigDirectory", &makeConfigDirectory),
      def("GetConfigDirectory", &getConfigDirectory),
      def("GetDesktopDirectory", &getDesktopDirectory),
      def("GetMidName", &get_mid_name),
      def("ScreenshotTo", &screenshot_to),
      def("ShowMouseCursor", &sms),
      def("GetMouseY", &gmy),
      def("GetMouseX", &gmx),
      def("TriggerExit", &TriggerExit),
      def("ControlSound_Core", &control_sound),
      def("PlaySound_Core", &play_sound),
      def("WasKeyPressed_Frame", &WasKeyPressedAdapter),
      def("IsKeyDownFrame", &IsKeyDownFrameAdapter),
      def("SetNoTexture", &SetNoTex),
      def("Text_SetColor", &tsc),
      def("Texture", &GetTex),

      class_<GlTexture>("GlTexture").def(constructor<>()).def("get", &GlTexture::get),
      class_<GlRenderbuffer>("GlRenderbuffer")
          .def(constructor<>())
          .def("get", &GlRenderbuffer::get),
      class_<GlFramebuffer>("GlFramebuffer")
          .def(constructor<>())
          .def("get", &GlFramebuffer::get),
      class_<GlProgram>("GlProgram").def(constructor<>()).def("get", &GlProgram::get),
      class_<ScriptGlShader>("GlShader")
          .def(constructor<const std::string&>())
          .def("get", &ScriptGlShader::get),
      class_<GlListID>("GlListID").def(constructor<>()).def("get", &GlListID::get),
      class_<SoundSource>("SourceSource_Make")
          .def("Stop", &SoundSource::Stop),
      class_<FTF>("FancyTextFrame_Make")
          .def(constructor<const std::string&>())
          .def("GetX", &frame_get<FTF, &VundFrame::GetX>)
          .def("GetY", &frame_get<FTF, &VundFrame::GetY>)
          .def("GetClipX1", &frame_get<FTF, &VundFrame::GetClipX1>)
          .def("GetClipY1", &frame_get<FTF, &VundFrame::GetClipY1>)
          .def("GetClipX2", &frame_get<FTF, &VundFrame::GetClipX2>)
          .def("GetClipY2", &frame_get<FTF, &VundFrame::GetClipY2>)
          .def("SetPosition", &frame_set_position<FTF>)
          .def("UpdateSize", &frame_update_size<FTF>)
          .def("Render", &frame_render<FTF>)
          .def("SetText", &frame_set_text<FTF>)
          .def("GetText", &frame_get_text<FTF>),
      class_<TF>("TextFrame_Make")
          .def(constructor<const std::string&>())
          .def("GetX", &frame_get<TF, &VundFrame::GetX>)
          .def("GetY", &frame_get<TF, &VundFrame::GetY>)
          .def("GetClipX1", &frame_get<TF, &VundFrame::GetClipX1>)
          .def("GetClipY1", &frame_get<TF, &VundFrame::GetClipY1>)
          .def("GetClipX2", &frame_get<TF, &VundFrame::GetClipX2>)
          .def("GetClipY2", &frame_get<TF, &VundFrame::GetClipY2>)
          .def("GetWidth", &frame_get<TF, &VundFrame::GetWidth>)
          .def("GetHeight", &frame_get<TF, &VundFrame::GetHeight>)
          .def("SetPosition", &frame_set_position<TF>)
          .def("UpdateSize", &frame_update_size<TF>)
          .def("Render", &frame_render<TF>)
          .def("SetTextSize", &text_set_text_size)
          .def("SetColor", &text_set_color)
          .def("SetText", &frame_set_text<TF>)
          .def("GetText", &frame_get_text<TF>),
      class_<PerfBarManager>("Perfbar_Init")
          .def(constructor<float, float, float>())
          .def("Destroy", &PerfBarManager::Destroy),
      class_<WrappedTex>("WrappedTex_Internal")
          .def("GetWidth", &WrappedTex::GetWidth)
          .def("GetHeight", &WrappedTex::GetHeight)
          .def("GetInternalWidth", &WrappedTex::GetInternalWidth)
          .def("GetInternalHeight", &WrappedTex::GetInternalHeight)
          .def("SetTexture", &WrappedTex::SetTexture)
          .def("GetPixel", &tex_get_pixel)
          .def(tostring(const_self)),
      class_<Fader>("Fader_Make")
          .def(constructor<>())
          .def("SetOpacity", &Fader::SetOpacity)
          .def("Hide", &frame_hide<Fader>)
          .def("Show", &frame_show<Fader>)
          .def("SetLayer", &frame_set_layer<Fader>),
      class_<Text>("Text_Make")
          .def(constructor<const std::string&>())
          .def("Move", &text_move)
          .def("Hide", &frame_hide<Text>)
          .def("Show", &frame_show<Text>)
          .def("SetLayer", &frame_set_layer<Text>)
          .def("SetText", &Text::WrappedText)
  ];
}
