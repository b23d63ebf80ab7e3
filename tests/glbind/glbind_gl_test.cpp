// The kept client-array buffers against GL's enabled client state.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "torvy/GlBind_common.h"

namespace {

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

double* Doubles(int n) { return static_cast<double*>(calloc(n, sizeof(double))); }

TEST_F(GlContext, DrawsMayReadOnlyWhatEnabledArraysHold) {
  glbind_keep_array(GLBIND_VERTEX_ARRAY, Doubles(9), 9, 3);
  glbind_keep_array(GLBIND_COLOR_ARRAY, Doubles(8), 8, 4);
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

}  // namespace
