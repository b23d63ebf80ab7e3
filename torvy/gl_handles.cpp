#include "gl_handles.h"

#include <epoxy/gl.h>

#include "Base.h"
#include "core.h"
#include "debug.h"

GlTexture::GlTexture() {
  glGenTextures(1, &name_);
  LOGF("torvy texid %d\n", int(name_));
}
GlTexture::~GlTexture() { to_delete_textures.push_back(name_); }

GlRenderbuffer::GlRenderbuffer() { glGenRenderbuffers(1, &name_); }
GlRenderbuffer::~GlRenderbuffer() { to_delete_renderbuffers.push_back(name_); }

GlFramebuffer::GlFramebuffer() { glGenFramebuffers(1, &name_); }
GlFramebuffer::~GlFramebuffer() { to_delete_framebuffers.push_back(name_); }

GlProgram::GlProgram() { name_ = glCreateProgram(); }
GlProgram::~GlProgram() { to_delete_programs.push_back(name_); }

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

GlShader::GlShader(unsigned type) {
  CHECK(type == GL_VERTEX_SHADER || type == GL_FRAGMENT_SHADER);
  name_ = glCreateShader(type);
}
GlShader::~GlShader() { to_delete_shaders.push_back(name_); }

GlListID::GlListID() { name_ = glGenLists(1); }
GlListID::~GlListID() { to_delete_lists.push_back(name_); }
