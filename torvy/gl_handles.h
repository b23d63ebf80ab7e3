// Owners of GL objects for scripts. Each holds one GL name; destroying it
// queues the name in the host's deletion lists, so the name stays valid
// until the end of the frame even when Lua frees the owner mid-call.
#pragma once

#include <string>
#include <vector>

#include "deferred_deletion.h"

// What every kind shares: the one name, its reading, and its way to the
// kind's queue. Each kind makes its name its own way.
template <std::vector<unsigned int>* Queue>
class GlHandle {
 public:
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  int get() const { return int(name_); }

 protected:
  explicit GlHandle(unsigned name) : name_(name) {}
  ~GlHandle() { Queue->push_back(name_); }

 private:
  unsigned name_;
};

class GlTexture : public GlHandle<&to_delete_textures> {
 public:
  // Logs the new name.
  GlTexture();
};

class GlRenderbuffer : public GlHandle<&to_delete_renderbuffers> {
 public:
  GlRenderbuffer();
};

class GlFramebuffer : public GlHandle<&to_delete_framebuffers> {
 public:
  GlFramebuffer();
};

// A failed glCreateProgram leaves the name 0, which is held and queued all the same.
class GlProgram : public GlHandle<&to_delete_programs> {
 public:
  GlProgram();
};

class GlShader : public GlHandle<&to_delete_shaders> {
 public:
  // The GL shader type of "VERTEX_SHADER" or "FRAGMENT_SHADER"; false for
  // any other name. Callers check before constructing.
  static bool TypeOf(const std::string& type_name, unsigned* type);
  // type is GL_VERTEX_SHADER or GL_FRAGMENT_SHADER.
  explicit GlShader(unsigned type);
};

// GlShader as a script makes it ("VERTEX_SHADER" or "FRAGMENT_SHADER"): any
// other name is a Lua error (std::invalid_argument), before a shader is made.
class ScriptGlShader : public GlShader {
 public:
  explicit ScriptGlShader(const std::string& type);
};

class GlListID : public GlHandle<&to_delete_lists> {
 public:
  GlListID();
};
