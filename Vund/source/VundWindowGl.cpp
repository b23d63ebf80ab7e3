/*
 * The window's GL calls: SetUpContext gives a new context the framework's fixed-function defaults,
 * sets the viewport and has GlDataManager upload its objects again, ReleaseObjects shuts those
 * objects down before the context goes, and BeginFrame clears and sets a pixel projection at the
 * start of each frame.
 */
#include "VundWindowGl.h"

#include "OpenGl.h"

namespace VundWindowGl {

void ReleaseObjects() { GlDataManager::GlShutDownAll(); }

void SetUpContext(int width, int height) {
  glEnable(GL_CULL_FACE);
  glEnableClientState(GL_VERTEX_ARRAY);
  glClearDepth(1);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_LIGHTING);
  glShadeModel(GL_SMOOTH);
  glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  const GLfloat ambient[] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glHint(GL_FOG_HINT, GL_FASTEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glFrontFace(GL_CW);
  glViewport(0, 0, width, height);
  GlDataManager::GlInitAll();
}

void SetViewport(int width, int height) { glViewport(0, 0, width, height); }

void BeginFrame(int width, int height, bool clear_stencil) {
  glClear(GL_COLOR_BUFFER_BIT | (clear_stencil ? GL_STENCIL_BUFFER_BIT : 0));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Translate after scale maps x to 2x/w - 1 and y to 1 - 2y/h: with width 800, x 0, 400 and 800
  // land on -1, 0 and 1.
  glTranslatef(-1, 1, -1);
  glScalef(2.0f / float(width), -2.0f / float(height), 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

}  // namespace VundWindowGl
