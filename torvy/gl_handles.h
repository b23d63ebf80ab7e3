// Owners of GL objects for scripts. Each holds one GL name; destroying it
// queues the name in the host's deletion lists, so the name stays valid
// until the end of the frame even when Lua frees the owner mid-call.
#pragma once

#include <string>

class GlTexture {
 public:
  // Logs the new name.
  GlTexture();
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  int get() const { return int(name_); }

 private:
  unsigned name_ = 0;
};

class GlRenderbuffer {
 public:
  GlRenderbuffer();
  ~GlRenderbuffer();
  GlRenderbuffer(const GlRenderbuffer&) = delete;
  GlRenderbuffer& operator=(const GlRenderbuffer&) = delete;
  int get() const { return int(name_); }

 private:
  unsigned name_ = 0;
};

class GlFramebuffer {
 public:
  GlFramebuffer();
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;
  int get() const { return int(name_); }

 private:
  unsigned name_ = 0;
};

// A failed glCreateProgram leaves the name 0, which is held and queued all the same.
class GlProgram {
 public:
  GlProgram();
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;
  int get() const { return int(name_); }

 private:
  unsigned name_ = 0;
};

class GlShader {
 public:
  // The GL shader type of "VERTEX_SHADER" or "FRAGMENT_SHADER"; false for
  // any other name. Callers check before constructing.
  static bool TypeOf(const std::string& type_name, unsigned* type);
  // type is GL_VERTEX_SHADER or GL_FRAGMENT_SHADER.
  explicit GlShader(unsigned type);
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  int get() const { return int(name_); }

 private:
  unsigned name_ = 0;
};

class GlListID {
 public:
  GlListID();
  ~GlListID();
  GlListID(const GlListID&) = delete;
  GlListID& operator=(const GlListID&) = delete;
  int get() const { return int(name_); }

 private:
  unsigned name_ = 0;
};
