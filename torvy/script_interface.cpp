// The script interface in one place: the list of openers that fill a new
// state, in their order, and the engine's bindings in theirs. The adapters a
// binding needs live beside their concern (textures, sounds, scene, screen,
// text_frames, ...); what stays here is the glue luabind itself needs.
#include "script_interface.h"

#include <cstdlib>
#include <string>

#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <luabind/raw_policy.hpp>

#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"
#include "GlBind_common.h"
#include "ending.h"
#include "debug.h"
#include "game.h"
#include "gl_handles.h"
#include "keybridge.h"
#include "os.h"
#include "perfbar.h"
#include "scene.h"
#include "screen.h"
#include "screenshot.h"
#include "script_call.h"
#include "script_random.h"
#include "sounds.h"
#include "text_frames.h"
#include "textures.h"
#include "traceback.h"

extern "C" {
#include "lauxlib.h"
#include "lua.h"
#include "lualib.h"
}

namespace {

// The classes are bound without their bases (a base would be a global of
// its own), so what a script reaches of a base comes through these, each on
// the bound class itself.
template <class F, int (VundFrame::*Get)() const>
int frame_get(const F& frame) {
  return (frame.*Get)();
}
template <class F>
void frame_set_position(F& frame, int x, int y, int clip_x1, int clip_y1, int clip_x2,
                        int clip_y2) {
  set_script_frame_position(frame, x, y, clip_x1, clip_y1, clip_x2, clip_y2);
}
template <class F>
void frame_update_size(F& frame, int width, int height) {
  update_script_frame_size(frame, width, height);
}
template <class F>
void frame_render(const F& frame) {
  render_script_frame(frame);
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

// What a script meets when a call into the engine goes wrong is one of three
// kinds; each binding below says which it raises:
//   error: a Lua error, which the script can catch with pcall: a luaL_error,
//          or a C++ exception that luabind turns into one with its text.
//          Every luabind binding raises one for arguments of the wrong kind
//          or count ("No matching overload found"), so "error" marks only
//          the other causes; "arguments only" marks a binding with none.
//   ends:  an engine check that fails (CHECK, ASSERT): the failure path logs
//          the check and the script's traceback, writes the dump, starts the
//          reporter and kills the game at once, inside a pcall too.
//   nil:   nil (or false) for what is not there or could not be done;
//          nothing is raised.

namespace {

// What both kinds of a script's text frame have.
template <class F>
luabind::class_<F> text_frame_class(const char* name) {
  using namespace luabind;
  return class_<F>(name)
      .def(constructor<const std::string&>())
      .def("GetX", &frame_get<F, &VundFrame::GetX>)
      .def("GetY", &frame_get<F, &VundFrame::GetY>)
      .def("GetClipX1", &frame_get<F, &VundFrame::GetClipX1>)
      .def("GetClipY1", &frame_get<F, &VundFrame::GetClipY1>)
      .def("GetClipX2", &frame_get<F, &VundFrame::GetClipX2>)
      .def("GetClipY2", &frame_get<F, &VundFrame::GetClipY2>)
      .def("SetPosition", &frame_set_position<F>)
      .def("UpdateSize", &frame_update_size<F>)
      .def("Render", &frame_render<F>)
      .def("SetText", &frame_set_text<F>)
      .def("GetText", &frame_get_text<F>);
}

// The engine's functions and classes, each a global, in the order they are
// installed into the global table.
void open_engine_interface(lua_State* L) {
  using namespace luabind;
  typedef ScriptTextFrame TF;
  typedef ScriptFancyTextFrame FTF;
  module(L)[
      def("GetScreenY", &get_screeny),                              // arguments only
      def("GetScreenX", &get_screenx),                              // arguments only
      def("debugstack_annotated", &debugstack_annotated, raw(_1)),  // arguments only
      def("get_stack_entry", &get_stack_entry, raw(_1)),            // ends: a level off the stack
      def("Perfbar_Set", &set_perfbar),                             // arguments only
      def("MakeConfigDirectory", &makeConfigDirectory),             // error: HOME not set
      def("GetConfigDirectory", &getConfigDirectory),               // error: HOME not set
      def("GetDesktopDirectory", &getDesktopDirectory),             // error: HOME not set
      def("GetMidName", &get_mid_name),                             // arguments only
      def("ScreenshotTo", &screenshot_to),                          // nil: false, no picture written
      def("ShowMouseCursor", &show_mouse_cursor),                   // arguments only
      def("GetMouseY", &get_mouse_y),                               // arguments only
      def("GetMouseX", &get_mouse_x),                               // arguments only
      def("TriggerExit", &TriggerExit),                             // arguments only
      def("ControlSound_Core", &control_sound),                     // ends: a sound not found, or no sound
      def("PlaySound_Core", &play_sound),                           // ends: a sound not found, or no sound
      def("WasKeyPressed_Frame", &WasKeyPressedAdapter),            // ends: an empty name, a byte above 127
      def("IsKeyDownFrame", &IsKeyDownFrameAdapter),                // ends: an empty name, a byte above 127
      def("SetNoTexture", &SetNoTex),                               // arguments only
      def("Text_SetColor", &set_script_text_color),                 // error: a nil frame
      def("Texture", &GetTex),                                      // nil: none loads; ends: a damaged PNG or TGA

      // Constructors and get(): arguments only.
      class_<GlTexture>("GlTexture").def(constructor<>()).def("get", &GlTexture::get),
      class_<GlRenderbuffer>("GlRenderbuffer")
          .def(constructor<>())
          .def("get", &GlRenderbuffer::get),
      class_<GlFramebuffer>("GlFramebuffer")
          .def(constructor<>())
          .def("get", &GlFramebuffer::get),
      class_<GlProgram>("GlProgram").def(constructor<>()).def("get", &GlProgram::get),
      class_<ScriptGlShader>("GlShader")
          .def(constructor<const std::string&>())  // error: a type but the two
          .def("get", &ScriptGlShader::get),
      class_<GlListID>("GlListID").def(constructor<>()).def("get", &GlListID::get),
      // No constructor (calling the class is an error); Stop: arguments only.
      class_<SoundSource>("SourceSource_Make")
          .def("Stop", &SoundSource::Stop),
      // Every method: arguments only.
      // Every method: arguments only (SetColor takes no value a script has).
      text_frame_class<FTF>("FancyTextFrame_Make"),
      text_frame_class<TF>("TextFrame_Make")
          .def("GetWidth", &frame_get<TF, &VundFrame::GetWidth>)
          .def("GetHeight", &frame_get<TF, &VundFrame::GetHeight>)
          .def("SetTextSize", &text_set_text_size)
          .def("SetColor", &text_set_color),
      class_<PerfBarManager>("Perfbar_Init")
          .def(constructor<float, float, float>())  // ends: left open when its callback returns
          .def("Destroy", &PerfBarManager::Destroy),  // ends: out of order
      // Every method but GetPixel: arguments only.
      class_<WrappedTex>("WrappedTex_Internal")
          .def("GetWidth", &WrappedTex::GetWidth)
          .def("GetHeight", &WrappedTex::GetHeight)
          .def("GetInternalWidth", &WrappedTex::GetInternalWidth)
          .def("GetInternalHeight", &WrappedTex::GetInternalHeight)
          .def("SetTexture", &WrappedTex::SetTexture)
          .def("GetPixel", &tex_get_pixel)  // error: outside the picture
          .def(tostring(const_self)),
      // Every method: arguments only.
      class_<Fader>("Fader_Make")
          .def(constructor<>())
          .def("SetOpacity", &Fader::SetOpacity)
          .def("Hide", &frame_hide<Fader>)
          .def("Show", &frame_show<Fader>)
          .def("SetLayer", &frame_set_layer<Fader>),
      // Every method but Move: arguments only.
      class_<Text>("Text_Make")
          .def(constructor<const std::string&>())
          .def("Move", &text_move)  // error: a coordinate not finite
          .def("Hide", &frame_hide<Text>)
          .def("Show", &frame_show<Text>)
          .def("SetLayer", &frame_set_layer<Text>)
          .def("SetText", &Text::WrappedText)
  ];
}

void open_gl(lua_State* L) {
  luaopen_opengl(L);
  lua_pop(L, 1);
}
void open_gl_extensions(lua_State* L) {
  luaopen_opengl_ext(L);
  lua_pop(L, 1);
}
void open_print(lua_State* L) { lua_register(L, "print", print_to_log); }
void open_os_exit(lua_State* L) {
  lua_getglobal(L, "os");
  lua_pushcfunction(L, os_exit);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);
}
void open_luabind(lua_State* L) { luabind::open(L); }

// The interface's openers in the order they run, as Lua's linit.c lists its
// libraries. A later one replaces what an earlier one installed (print,
// os.exit, math.random and math.randomseed are Lua's own until then), and the
// globals enter the table in this order, on which the order pairs(_G) walks
// depends. Each leaves the stack as it found it.
void (*const kScriptOpeners[])(lua_State*) = {
    // Lua's standard libraries, coroutine the engine's layer (cstack.h).
    // error: as stock Lua raises them.
    luaL_openlibs,
    // gl: OpenGL 1.1 and the enum names; then shaders, programs, framebuffers
    // and renderbuffers. error: an argument of the wrong type or too few
    // values, an unknown constant name, a call the driver lacks.
    open_gl,
    open_gl_extensions,
    // print: one log line. error: a tostring that gives no string.
    open_print,
    // os.exit: the game ends at the end of the frame. error: a status that
    // is no number.
    open_os_exit,
    // math.random, math.randomseed: the engine's generator. error: an empty
    // interval, a wrong count of arguments.
    install_script_random,
    // luabind's class, property and super: luabind's own errors.
    open_luabind,
    // The engine's functions and classes, each marked above.
    open_engine_interface,
};

}  // namespace

void open_script_interface(lua_State* L) {
  for (void (*open)(lua_State*) : kScriptOpeners) open(L);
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

