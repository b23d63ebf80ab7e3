// GL objects that must outlive a context: the registry that drops them before
// the context goes and re-creates them after a new one, textures, display
// lists, the FreeType library handle, and 2D drawing in window pixels. What
// the context has open and holds is GlContextState's.
#pragma once

#include <epoxy/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Base.h"
#include "GlContextState.h"
#include "Image.h"
#include "InputStream.h"
#include "List.h"

class Texture;
class DisplayList;
class DisplayLists;

class GlDataManager {
 public:
  // Called by the window right after it makes its context: uploads every texture.
  static void GlInitAll();
  // Called by the window before it destroys its context: every GL name goes.
  static void GlShutDownAll();
  // True between GlInitAll and GlShutDownAll: textures made then upload at
  // once, or right after the primitive GL is in.
  static bool IsContextLive();
  // Runs an upload in a context sharing the current one's objects, false
  // when it cannot (Os::RunInSharedContext, set by whoever makes the
  // context): textures made while a list compiles upload there, not into
  // the list. Without one they upload in place.
  typedef bool (*SharedContextRunner)(void (*work)(void* data), void* data);
  static void SetSharedContextRunner(SharedContextRunner runner);

  static List<Texture*>& textures();
  static List<DisplayList*>& display_lists();
  static List<DisplayLists*>& multi_display_lists();
};

class Texture {
 public:
  Texture(const Image* image, int mag_filter, int min_filter);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Uploads the image, or once GL is out of the primitive it is in.
  void GlInit();
  void GlShutDown();

  // Null when the image does not load; the texture owns the image.
  static Texture* Load(InputStream in, int mag_filter, int min_filter);
  static Texture* Load(InputStream in, const Color& key, int tolerance, int mag_filter,
                       int min_filter);

  const Image* GetImage() const { return image_; }
  // The name without the upload check: 0 while not uploaded.
  GLuint GetGlIdUnchecked() const { return gl_id_; }
  // The name for drawing, taken before the texture is bound: it passes the
  // text gate. A texture that is not uploaded is a fatal error. Taken while
  // a list not ours compiles, the texture is pinned to that list.
  // While its upload waits for a script's primitive to end, the name is 0:
  // GL refuses a bind inside the primitive all the same.
  static GLuint GetGlId(const Texture* texture) {
    if (texture->gl_id_ == 0) {
      GlContextState::RunWaitingWork();
      if (texture->gl_id_ == 0 && GlContextState::WorkWaits(texture)) return 0;
    }
    ASSERT(texture->gl_id_);
    const GlContextState::EngineGl gate(GlContextState::EngineGl::kCloseText);
    if (GlContextState::OtherList() != 0) GlContextState::PinTexture(texture->gl_id_);
    return texture->gl_id_;
  }

 private:
  static void UploadOutsidePrimitive(void* texture);
  void Upload();

  GLuint gl_id_;
  const Image* image_;
  bool owns_image_;
  int mag_filter_;
  int min_filter_;
  ListId registry_id_;
};

// One GL list recorded from Render on its first Call after creation or after
// the context was replaced. While any other list compiles, Call draws Render
// into it and compiles later; while a list not ours compiles, a compiled list
// too draws Render rather than a call of itself, whose name that list would
// keep.
class DisplayList {
 public:
  DisplayList();
  virtual ~DisplayList();
  virtual void Render() = 0;

  void Call();
  void Clear();
  GLuint GetGlName() const { return gl_name_; }

 private:
  GLuint gl_name_;
  ListId registry_id_;
};

// A block of count consecutive lists, all compiled on the first Call made
// while no other list is compiled.
class DisplayLists {
 public:
  explicit DisplayLists(int count);
  virtual ~DisplayLists();
  virtual void Render(int index) const = 0;

  // glCallLists of n names of the given type, relative to the block's base.
  // Before the block is compiled and while a list not ours compiles, offsets
  // of an integer type draw their Render directly; offsets outside the block
  // draw nothing.
  void Call(int n, unsigned type, const void* lists);
  void Clear();
  GLuint GetBase() const { return base_; }
  int GetCount() const { return count_; }

 private:
  void Compile();
  void RenderDirectly(int n, unsigned type, const void* lists) const;

  int count_;
  GLuint base_;
  ListId registry_id_;
};

class FreeTypeLibrary {
 public:
  // Started on first use; null when FreeType cannot start.
  static FT_Library Get();
  static void ShutDown();

 private:
  static FT_Library library_;
};

// Integer window pixels, y down, rectangles inclusive of both corners. Each
// passes the text gate.
class GlUtils2d {
 public:
  static void DrawLine(int x1, int y1, int x2, int y2);
  static void DrawRectangle(int x1, int y1, int x2, int y2);
  static void FillRectangle(int x1, int y1, int x2, int y2);
  static void RenderTexture(int x1, int y1, int x2, int y2, float tu1, float tv1, float tu2,
                            float tv2, bool clamp, const Texture* texture, const Color& color);
  static void RenderRotatedTexture(int x1, int y1, int x2, int y2, float up_x, float up_y,
                                   bool mirror, const Texture* texture, const Color& color);
  static void RenderRotatedTexture(int x1, int y1, int x2, int y2, float degrees, bool mirror,
                                   const Texture* texture, const Color& color);
};
