/*
 * Makes the GL name each script-facing owner holds, from glGen* for textures, renderbuffers and
 * framebuffers, from glCreate* for programs and shaders, and from glGenLists for lists. Shader
 * types are checked before any name is made.
 */
#include "gl_handles.h"

#include <epoxy/gl.h>

#include <stdexcept>

#include "Vund/source/Base.h"
#include "debug.h"

namespace {

// One new name from a glGen* entry point.
GLuint generated(void (*gen)(GLsizei, GLuint*)) {
  // Starts at 0, so the name is 0 if gen writes nothing.
  GLuint name = 0;
  gen(1, &name);
  return name;
}

GLuint created_shader(unsigned type) {
  // A wrong type fails the check instead of reaching glCreateShader.
  CHECK(type == GL_VERTEX_SHADER || type == GL_FRAGMENT_SHADER);
  return glCreateShader(type);
}

unsigned script_shader_type(const std::string& type) {
  unsigned gl_type = 0;
  if (!GlShader::TypeOf(type, &gl_type))
    throw std::invalid_argument("GlShader needs VERTEX_SHADER or FRAGMENT_SHADER, not " + type);
  return gl_type;
}

}  // namespace

GlTexture::GlTexture() : GlHandle(generated(glGenTextures)) {
  LOGF("torvy texid %d\n", get());
}

GlRenderbuffer::GlRenderbuffer() : GlHandle(generated(glGenRenderbuffers)) {}

GlFramebuffer::GlFramebuffer() : GlHandle(generated(glGenFramebuffers)) {}

GlProgram::GlProgram() : GlHandle(glCreateProgram()) {}

bool GlShader::TypeOf(const std::string& type_name, unsigned* type) {
  if (type_name == "VERTEX_SHADER") {
    *type = GL_VERTEX_SHADER;
  } else if (type_name == "FRAGMENT_SHADER") {
    *type = GL_FRAGMENT_SHADER;
  } else {
    return false;
  }
  return true;
}

GlShader::GlShader(unsigned type) : GlHandle(created_shader(type)) {}

ScriptGlShader::ScriptGlShader(const std::string& type) : GlShader(script_shader_type(type)) {}

GlListID::GlListID() : GlHandle(glGenLists(1)) {}
