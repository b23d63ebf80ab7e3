// GL objects that must outlive a context: the registry that drops them before
// the context goes and re-creates them after a new one, what GL has open that
// they keep out of, textures, display lists, the FreeType library handle, and
// 2D drawing in window pixels.
#pragma once

#include <epoxy/gl.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Base.h"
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
  // True between GlInitAll and GlShutDownAll: textures made then upload at once.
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

// What GL has begun that our lists and textures must keep out of, as the code
// that begins it says: asking GL (GL_LIST_INDEX) at every draw costs a round
// trip, and between glBegin and glEnd GL answers nothing. The script binding
// reports the script's gl.NewList and gl.Begin, and the lists below report
// their own compiles.
class GlNesting {
 public:
  // A list is being compiled: GL refuses a list inside it, and the inner
  // glEndList would end the outer list. Ours then draw what they hold
  // straight into it and compile at a later call.
  static bool IsCompiling() { return compiling_; }
  static void SetCompiling(bool compiling) { compiling_ = compiling; }
  // The script's list that GL is compiling (0: none), as the binding sees
  // GL begin and end it; sets IsCompiling too. Ending it, what the list drew
  // with replaces what its last compile did.
  static GLuint ScriptList() { return script_list_; }
  static void SetScriptList(GLuint list);
  // GL may be between glBegin and glEnd, where it refuses to delete lists and
  // textures: names deleted then wait, still reserved, and go when it is set
  // false.
  static bool MayBeInPrimitive() { return in_primitive_; }
  static void SetMayBeInPrimitive(bool in_primitive);
  // glDeleteLists or glDeleteTextures now, or after the primitive.
  static void DeleteLists(GLuint first, GLsizei count);
  static void DeleteTexture(GLuint name);
  // Deletes the waiting names whatever GL is in (a script may leave a
  // primitive open): at the end of a frame and before a context goes.
  static void DeleteWaitingNames();
  static size_t WaitingNameCount();  // blocks of lists and textures

  // A script's list holds the textures it was compiled with by name: they
  // are pinned to it, and a pinned texture deleted waits, its name reserved,
  // until no list of the script holds it. Ours draw their geometry into the
  // list instead of calling their own lists, which so need no pin.
  static void PinTexture(GLuint name);  // to the script's list now compiling
  // The script deleted lists first..first + count - 1. GL may have refused
  // inside a primitive: then GL is asked after it whether they are gone.
  static void ScriptListsDeleted(GLuint first, GLsizei count);
  // The script state that made the lists is gone, or the context goes.
  static void ReleaseAllPins();
  static size_t PinnedTextureCount();

 private:
  static void ResolveMaybeDeleted();

  static bool compiling_;
  static GLuint script_list_;
  static bool in_primitive_;
};

class Texture {
 public:
  Texture(const Image* image, int mag_filter, int min_filter);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  void GlInit();
  void GlShutDown();

  // Null when the image does not load; the texture owns the image.
  static Texture* Load(InputStream in, int mag_filter, int min_filter);
  static Texture* Load(InputStream in, const Color& key, int tolerance, int mag_filter,
                       int min_filter);

  const Image* GetImage() const { return image_; }
  // The name without the upload check: 0 while not uploaded.
  GLuint GetGlIdUnchecked() const { return gl_id_; }
  // The name for drawing; a texture that is not uploaded is a fatal error.
  // Taken while a list compiles, the texture is pinned to it.
  static GLuint GetGlId(const Texture* texture) {
    ASSERT(texture->gl_id_);
    if (GlNesting::ScriptList() != 0) GlNesting::PinTexture(texture->gl_id_);
    return texture->gl_id_;
  }

 private:
  void Upload();

  GLuint gl_id_;
  const Image* image_;
  bool owns_image_;
  int mag_filter_;
  int min_filter_;
  ListId registry_id_;
};

// One GL list recorded from Render on its first Call after creation or after
// the context was replaced; while another list is compiled, Call draws
// Render into that one (never a call of its own list, whose name the other
// would keep) and compiles later.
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
  // Before the block is compiled and while another list compiles, offsets of
  // an integer type draw their Render directly; offsets outside the block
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

// A text print leaves texturing and fog on for the next print, so that a run
// of prints changes no GL state between its draws: software GL stores its
// whole fragment state anew for a draw after any change, which cost more than
// a short line's glyphs. Whatever else draws or reads GL state calls Close()
// first, outside glBegin/glEnd; the state is then as a print always left it.
class TextGlState {
 public:
  static bool IsOpen() { return open_; }
  static void Open() { open_ = true; }
  static void Close() {
    if (open_) CloseNow();
  }
  // Taken over without GL calls: by a print that goes on from the last one,
  // and by a context that ends or starts.
  static void Forget() { open_ = false; }

 private:
  static void CloseNow();
  static bool open_;
};

// Integer window pixels, y down, rectangles inclusive of both corners.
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
