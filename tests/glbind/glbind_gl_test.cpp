// The kept client-array buffers against GL's enabled client state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "Vund/source/OpenGl.h"
#include "torvy/GlBind_common.h"
#include "lualib.h"

namespace {

// Each test gets a hidden 64 x 64 SDL window whose GL context is current. TearDown checks for null
// because a failed ASSERT in SetUp leaves later members unset.
class GlContext : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("glbind", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// calloc zeroes the doubles, and the caller hands them on to the keep and take calls.
double* Doubles(int n) { return static_cast<double*>(calloc(n, sizeof(double))); }

// Kept as the wrappers keep it: GL points at the buffer.
void KeepPointed(GlClientArray kind, int values, int components) {
  // GL is pointed at the buffer before it is kept, so that the kept record and GL's pointer name
  // the same memory. Only the vertex and colour kinds get a GL pointer here.
  double* data = Doubles(values);
  if (kind == GLBIND_VERTEX_ARRAY) glVertexPointer(components, GL_DOUBLE, 0, data);
  if (kind == GLBIND_COLOR_ARRAY) glColorPointer(components, GL_DOUBLE, 0, data);
  glbind_keep_array(kind, data, values, components);
}

// glbind_arrays_hold(n) is true when every enabled kept array has more than n vertices. Vertices 9
// / 3 = 3 allow index 2 but not 3, and colours 8 / 4 = 2 allow only index 1. An enabled array with
// no buffer fails even for 0, and with nothing enabled any index passes.
TEST_F(GlContext, DrawsMayReadOnlyWhatEnabledArraysHold) {
  KeepPointed(GLBIND_VERTEX_ARRAY, 9, 3);
  KeepPointed(GLBIND_COLOR_ARRAY, 8, 4);
  glEnableClientState(GL_VERTEX_ARRAY);
  EXPECT_TRUE(glbind_arrays_hold(2));
  EXPECT_FALSE(glbind_arrays_hold(3));
  glEnableClientState(GL_COLOR_ARRAY);  // two colours only
  EXPECT_FALSE(glbind_arrays_hold(2));
  EXPECT_TRUE(glbind_arrays_hold(1));
  glEnableClientState(GL_NORMAL_ARRAY);  // enabled but never given a buffer
  EXPECT_FALSE(glbind_arrays_hold(0));
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  EXPECT_TRUE(glbind_arrays_hold(2));
  glDisableClientState(GL_VERTEX_ARRAY);
  EXPECT_TRUE(glbind_arrays_hold(100));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The kept buffers outlive a context; GL's pointers in the next one are
// null, so nothing may be drawn from them there, inside a primitive or not.
TEST_F(GlContext, ArraysKeptInAnEndedContextAreNotReadInTheNext) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaopen_opengl(L);
  const char* kArrays =
      "gl.VertexPointer({0,0,0, 1,1,1, 2,2,2}, 3) gl.EnableClientState('VERTEX_ARRAY')";
  ASSERT_EQ(luaL_dostring(L, kArrays), 0) << lua_tostring(L, -1);
  EXPECT_TRUE(glbind_arrays_hold(2));

  // The kept vertex buffer survives the context swap, but the new context's pointer is null.
  // Enabling the array there must make even index 0 refused.
  SDL_GL_DeleteContext(context);
  context = SDL_GL_CreateContext(window);
  ASSERT_NE(context, nullptr) << SDL_GetError();
  glEnableClientState(GL_VERTEX_ARRAY);
  EXPECT_FALSE(glbind_arrays_hold(0));
  // Each script must fail. Within a primitive, pcall lets gl.End run before the script raises
  // 'refused', so GL is not left inside Begin. In the display-list case, CallList runs the
  // compiled Begin, which opens the primitive before ArrayElement.
  struct Case {
    const char* script;
  } const kCases[] = {
      {"gl.ArrayElement(0)"},
      {"gl.DrawArrays('POINTS', 0, 1)"},
      {"gl.DrawElements('POINTS', {0})"},
      {"gl.Begin('POINTS') local ok = pcall(gl.ArrayElement, 0) gl.End() "
       "if not ok then error('refused') end"},
      {"local l = gl.GenLists(1) gl.NewList(l, 'COMPILE') gl.Begin('POINTS') gl.EndList() "
       "gl.CallList(l) local ok = pcall(gl.ArrayElement, 0) gl.End() gl.DeleteLists(l, 1) "
       "if not ok then error('refused') end"},
  };
  for (const Case& c : kCases) {
    EXPECT_NE(luaL_dostring(L, c.script), 0) << c.script;
    lua_settop(L, 0);
  }
  // A buffer given in this context is read as before.
  ASSERT_EQ(luaL_dostring(L, kArrays), 0) << lua_tostring(L, -1);
  EXPECT_EQ(luaL_dostring(L, "gl.ArrayElement(2) gl.Begin('POINTS') gl.ArrayElement(2) gl.End()"),
            0)
      << lua_tostring(L, -1);
  // Index 3 is refused inside a primitive. gl.End then runs on its own, so the primitive is closed
  // and glGetError stays clean.
  EXPECT_NE(luaL_dostring(L, "gl.Begin('POINTS') gl.ArrayElement(3)"), 0);
  EXPECT_EQ(luaL_dostring(L, "gl.End()"), 0) << lua_tostring(L, -1);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  lua_close(L);
}

// Each buffer is filled with its own value, so that a test can tell by content which buffer GL
// reads.
double* Filled(int n, double value) {
  double* p = Doubles(n);
  for (int i = 0; i < n; ++i) p[i] = value;
  return p;
}

// glbind_take_array returns whether it took the buffer. After a GL call that was refused and set
// an error, it frees the new buffer and keeps the one GL still points at, which glbind_gl_array
// then reports.
TEST_F(GlContext, RefusedPointerCallsKeepTheBufferGlHolds) {
  double* a = Filled(9, 1);
  glVertexPointer(3, GL_DOUBLE, 0, a);
  EXPECT_TRUE(glbind_take_array(GLBIND_VERTEX_ARRAY, a, 9, 3));
  double* b = Filled(10, 2);
  glVertexPointer(5, GL_DOUBLE, 0, b);  // no such size: GL keeps a
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_VALUE));
  EXPECT_FALSE(glbind_take_array(GLBIND_VERTEX_ARRAY, b, 10, 5));  // frees b
  EXPECT_EQ(glbind_kept_array(GLBIND_VERTEX_ARRAY).data, a);
  EXPECT_EQ(glbind_kept_vertices(GLBIND_VERTEX_ARRAY), 3);
  ASSERT_NE(glbind_gl_array(GLBIND_VERTEX_ARRAY), nullptr);
  EXPECT_EQ(static_cast<double*>(glbind_gl_array(GLBIND_VERTEX_ARRAY)->data)[8], 1);

  // GL refuses a new selection buffer while it selects.
  GLuint* s1 = static_cast<GLuint*>(calloc(8, sizeof(GLuint)));
  glSelectBuffer(8, s1);
  EXPECT_TRUE(glbind_take_array(GLBIND_SELECT_BUFFER, s1, 8, 1));
  // Calling glSelectBuffer while in GL_SELECT mode sets INVALID_OPERATION, so the second buffer is
  // refused and s1 stays kept.
  glRenderMode(GL_SELECT);
  GLuint* s2 = static_cast<GLuint*>(calloc(4, sizeof(GLuint)));
  glSelectBuffer(4, s2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
  EXPECT_FALSE(glbind_take_array(GLBIND_SELECT_BUFFER, s2, 4, 1));
  EXPECT_EQ(glbind_kept_array(GLBIND_SELECT_BUFFER).data, s1);
  glRenderMode(GL_RENDER);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A buffer that a pushed client-attribute level still refers to is held instead of freed when
// replaced. After each glPopClientAttrib, glbind_client_attrib_popped must be called so that the
// kept record follows GL's restored pointer: b has 6 / 2 = 3 vertices, then a has 4 / 2 = 2.
TEST_F(GlContext, PoppedClientStateGetsItsBuffersBack) {
  double* a = Filled(4, 1);
  glVertexPointer(2, GL_DOUBLE, 0, a);
  ASSERT_TRUE(glbind_take_array(GLBIND_VERTEX_ARRAY, a, 4, 2));
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  double* b = Filled(6, 2);
  glVertexPointer(2, GL_DOUBLE, 0, b);
  ASSERT_TRUE(glbind_take_array(GLBIND_VERTEX_ARRAY, b, 6, 2));  // a is held
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  double* c = Filled(8, 3);
  glVertexPointer(2, GL_DOUBLE, 0, c);
  ASSERT_TRUE(glbind_take_array(GLBIND_VERTEX_ARRAY, c, 8, 2));  // b is held
  double* d = Filled(2, 4);
  glVertexPointer(2, GL_DOUBLE, 0, d);
  ASSERT_TRUE(glbind_take_array(GLBIND_VERTEX_ARRAY, d, 2, 2));  // c: no level saved it

  glPopClientAttrib();
  glbind_client_attrib_popped();
  const GlKeptArray* now = glbind_gl_array(GLBIND_VERTEX_ARRAY);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->data, b);
  EXPECT_EQ(static_cast<double*>(now->data)[5], 2);
  EXPECT_EQ(glbind_kept_vertices(GLBIND_VERTEX_ARRAY), 3);

  glPopClientAttrib();
  glbind_client_attrib_popped();
  now = glbind_gl_array(GLBIND_VERTEX_ARRAY);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->data, a);
  EXPECT_EQ(static_cast<double*>(now->data)[3], 1);
  EXPECT_EQ(glbind_kept_vertices(GLBIND_VERTEX_ARRAY), 2);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// For each format list, the query buffer must have room for at least the count the driver reports.
// A VIEWPORT query gets a 16-value buffer.
TEST_F(GlContext, QueryBuffersHoldTheDriversLists) {
  const GLenum kLists[][2] = {
      {GL_COMPRESSED_TEXTURE_FORMATS, GL_NUM_COMPRESSED_TEXTURE_FORMATS},
      {GL_PROGRAM_BINARY_FORMATS, GL_NUM_PROGRAM_BINARY_FORMATS},
      {GL_SHADER_BINARY_FORMATS, GL_NUM_SHADER_BINARY_FORMATS}};
  for (const auto& list : kLists) {
    GLint n = 0;
    glGetIntegerv(list[1], &n);
    EXPECT_GE(glbind_query_buffer_values(list[0]), n) << list[0];
  }
  EXPECT_EQ(glbind_query_buffer_values(GL_VIEWPORT), 16);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A text print may leave texturing and fog on for the next print; a script's
// gl call must see and draw with the state a print leaves behind.
TEST_F(GlContext, AGlCallEndsTheStateATextPrintLeftOn) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  luaopen_opengl(L);
  lua_settop(L, 0);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_FOG);
  // The flag marks texturing and fog as left on by a print. The script's first gl call turns them
  // off and clears the flag, so both IsEnabled results read false.
  GlContextState::LeaveTextStateOn();
  ASSERT_EQ(luaL_dostring(L, "return gl.IsEnabled('TEXTURE_2D'), gl.IsEnabled('FOG')"), 0)
      << lua_tostring(L, -1);
  EXPECT_FALSE(lua_toboolean(L, 1));
  EXPECT_FALSE(lua_toboolean(L, 2));
  EXPECT_FALSE(GlContextState::IsTextStateOn());
  lua_settop(L, 0);
  // This enable happens with the flag clear, so the script sees it unchanged. The disable
  // afterwards restores the context.
  glEnable(GL_TEXTURE_2D);  // a script's own state is its own
  ASSERT_EQ(luaL_dostring(L, "return gl.IsEnabled('TEXTURE_2D')"), 0) << lua_tostring(L, -1);
  EXPECT_TRUE(lua_toboolean(L, 1));
  glDisable(GL_TEXTURE_2D);
  lua_close(L);
}

}  // namespace
