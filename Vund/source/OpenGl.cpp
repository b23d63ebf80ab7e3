#include "OpenGl.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>


// ---- Registry ----

namespace {
bool gContextLive = false;
GlDataManager::SharedContextRunner gSharedContextRunner = nullptr;
}

void GlDataManager::SetSharedContextRunner(SharedContextRunner runner) {
  gSharedContextRunner = runner;
}

// Made on first use, so objects made during static initialisation find them,
// and never destroyed: the objects they hold may be destroyed later than any
// static, by the System's shutdown at exit.
List<Texture*>& GlDataManager::textures() {
  static List<Texture*>* list = new List<Texture*>;
  return *list;
}

List<DisplayList*>& GlDataManager::display_lists() {
  static List<DisplayList*>* list = new List<DisplayList*>;
  return *list;
}

List<DisplayLists*>& GlDataManager::multi_display_lists() {
  static List<DisplayLists*>* list = new List<DisplayLists*>;
  return *list;
}

bool GlDataManager::IsContextLive() { return gContextLive; }

void GlDataManager::GlInitAll() {
  gContextLive = true;
  GlContextState::ContextStarted();
  List<Texture*>& t = textures();
  for (ListId id = t.begin(); id.IsValid(); id = t.next(id)) t[id]->GlInit();
}

void GlDataManager::GlShutDownAll() {
  // Lists not ours go with the context: what they held goes now.
  GlContextState::ReleaseAllPins();
  List<Texture*>& t = textures();
  for (ListId id = t.begin(); id.IsValid(); id = t.next(id)) t[id]->GlShutDown();
  List<DisplayList*>& d = display_lists();
  for (ListId id = d.begin(); id.IsValid(); id = d.next(id)) d[id]->Clear();
  List<DisplayLists*>& m = multi_display_lists();
  for (ListId id = m.begin(); id.IsValid(); id = m.next(id)) m[id]->Clear();
  // Names of this context must not reach the next one; a new one has no
  // list and no primitive open.
  GlContextState::ContextEnding();
  gContextLive = false;
}

// ---- Texture ----

namespace {

// Whether a list is being compiled, also one nobody reported (GL would
// refuse ours, and our glEndList end that one). GL is asked once per compile
// or upload, never per draw.
bool InOtherList() {
  if (GlContextState::IsCompiling()) return true;
  GLint current = 0;
  glGetIntegerv(GL_LIST_INDEX, &current);
  return current != 0;
}

}  // namespace

Texture::Texture(const Image* image, int mag_filter, int min_filter)
    : gl_id_(0), image_(image), owns_image_(false), mag_filter_(mag_filter),
      min_filter_(min_filter) {
  ASSERT(image != 0);
  registry_id_ = ListId(GlDataManager::textures().push_back(this));
  if (GlDataManager::IsContextLive()) GlInit();
}

Texture::~Texture() {
  GlContextState::ForgetWaitingWork(this);
  GlShutDown();
  GlDataManager::textures().erase(registry_id_);
  if (owns_image_) delete image_;
}

void Texture::GlInit() {
  ASSERT(gl_id_ == 0);
  // Inside a primitive GL refuses an upload's calls (and GLU, asking GL for
  // its version there, gets nothing): it runs once the primitive has ended.
  GlContextState::RunOutsidePrimitive(&Texture::UploadOutsidePrimitive, this);
}

void Texture::UploadOutsidePrimitive(void* data) {
  Texture* texture = static_cast<Texture*>(data);
  // GL compiles an upload into the list being compiled instead of doing it:
  // the texture would be empty outside the list, and filled anew at each of
  // its calls. A context of its own does it now, with the same names; done
  // before this one draws with it.
  auto upload_there = [](void* texture) {
    static_cast<Texture*>(texture)->Upload();
    glFinish();
  };
  if (gSharedContextRunner != nullptr && InOtherList() &&
      gSharedContextRunner(upload_there, texture))
    return;
  texture->Upload();
}

// Every upload, wherever it runs, reads GL's default pixel settings and
// leaves the binding and the texturing switch as they were: whatever the
// context's other users set is theirs.
void Texture::Upload() {
  static const GLenum kFormats[] = {GL_ALPHA, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA};
  GLenum format = kFormats[image_->GetBpp() / 8 - 1];
  GlDefaultPixels defaults(GlDefaultPixels::kUnpack, true);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  const bool texturing = glIsEnabled(GL_TEXTURE_2D);
  if (!texturing) glEnable(GL_TEXTURE_2D);
  glGenTextures(1, &gl_id_);
  glBindTexture(GL_TEXTURE_2D, gl_id_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_filter_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_filter_);
  gluBuild2DMipmaps(GL_TEXTURE_2D, format, image_->GetInternalWidth(),
                    image_->GetInternalHeight(), format, GL_UNSIGNED_BYTE, image_->GetPixels());
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  if (!texturing) glDisable(GL_TEXTURE_2D);
}

void Texture::GlShutDown() {
  if (gl_id_ != 0) {
    GlContextState::DeleteTexture(gl_id_);
    gl_id_ = 0;
  }
}

Texture* Texture::Load(InputStream in, int mag_filter, int min_filter) {
  Image* image = Image::Load(in);
  if (image == nullptr) return nullptr;
  Texture* texture = new Texture(image, mag_filter, min_filter);
  texture->owns_image_ = true;
  return texture;
}

Texture* Texture::Load(InputStream in, const Color& key, int tolerance, int mag_filter,
                       int min_filter) {
  Image* image = Image::Load(in, key, tolerance);
  if (image == nullptr) return nullptr;
  Texture* texture = new Texture(image, mag_filter, min_filter);
  texture->owns_image_ = true;
  return texture;
}

// ---- Display lists ----

namespace {

// Render of each offset inside the block, as glCallLists would call them.
template <typename T>
void RenderEach(const DisplayLists& block, int n, const void* lists) {
  const T* offsets = static_cast<const T*>(lists);
  for (int i = 0; i < n; i++) {
    int64_t offset = int64_t(offsets[i]);
    if (offset >= 0 && offset < block.GetCount()) block.Render(int(offset));
  }
}

}  // namespace

DisplayList::DisplayList() : gl_name_(0) {
  registry_id_ = ListId(GlDataManager::display_lists().push_back(this));
}

DisplayList::~DisplayList() {
  Clear();
  GlDataManager::display_lists().erase(registry_id_);
}

void DisplayList::Call() {
  // A list not ours would keep only our list's name, which we may delete.
  if (gl_name_ != 0 && GlContextState::OtherList() == 0) {
    glCallList(gl_name_);
    return;
  }
  // glGenLists gives 0 between glBegin and glEnd and when out of names.
  GLuint name = InOtherList() ? 0 : glGenLists(1);
  if (name == 0) {
    Render();
    return;
  }
  glNewList(name, GL_COMPILE_AND_EXECUTE);
  GlContextState::OurListBegun();
  Render();
  GlContextState::OurListEnded();
  glEndList();
  // Only a list that compiled is called from now on.
  gl_name_ = name;
}

void DisplayList::Clear() {
  if (gl_name_ != 0) {
    GlContextState::DeleteLists(gl_name_, 1);
    gl_name_ = 0;
  }
}

DisplayLists::DisplayLists(int count) : count_(count), base_(0) {
  registry_id_ = ListId(GlDataManager::multi_display_lists().push_back(this));
}

DisplayLists::~DisplayLists() {
  Clear();
  GlDataManager::multi_display_lists().erase(registry_id_);
}

void DisplayLists::Call(int n, unsigned type, const void* lists) {
  if (base_ == 0) Compile();
  // Into a list not ours the glyphs go as geometry, not as our lists' names.
  if (base_ == 0 || GlContextState::OtherList() != 0) {
    RenderDirectly(n, type, lists);
    return;
  }
  glListBase(base_);
  glCallLists(n, type, lists);
}

void DisplayLists::Compile() {
  GLuint base = count_ <= 0 || InOtherList() ? 0 : glGenLists(count_);
  if (base == 0) return;
  GlContextState::OurListBegun();
  for (int i = 0; i < count_; i++) {
    glNewList(base + i, GL_COMPILE);
    Render(i);
    glEndList();
  }
  GlContextState::OurListEnded();
  base_ = base;
}

void DisplayLists::RenderDirectly(int n, unsigned type, const void* lists) const {
  switch (type) {
    case GL_BYTE: RenderEach<GLbyte>(*this, n, lists); break;
    case GL_UNSIGNED_BYTE: RenderEach<GLubyte>(*this, n, lists); break;
    case GL_SHORT: RenderEach<GLshort>(*this, n, lists); break;
    case GL_UNSIGNED_SHORT: RenderEach<GLushort>(*this, n, lists); break;
    case GL_INT: RenderEach<GLint>(*this, n, lists); break;
    case GL_UNSIGNED_INT: RenderEach<GLuint>(*this, n, lists); break;
    default: break;
  }
}

void DisplayLists::Clear() {
  if (base_ != 0) {
    GlContextState::DeleteLists(base_, count_);
    base_ = 0;
  }
}

// ---- FreeType ----

FT_Library FreeTypeLibrary::library_ = nullptr;

FT_Library FreeTypeLibrary::Get() {
  if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  return library_;
}

void FreeTypeLibrary::ShutDown() {
  if (library_ != nullptr) FT_Done_FreeType(library_);
  library_ = nullptr;
}

// ---- 2D drawing ----

void GlUtils2d::DrawLine(int x1, int y1, int x2, int y2) {
  const GlContextState::EngineGl gl;
  gl.Begin(GL_LINES);
  glVertex2f(x1 + 0.5f, y1 + 0.5f);
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
  gl.End();
  // Lines leave out their last pixel; the points light both ends.
  gl.Begin(GL_POINTS);
  glVertex2f(x1 + 0.5f, y1 + 0.5f);
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
  gl.End();
}

void GlUtils2d::DrawRectangle(int x1, int y1, int x2, int y2) {
  const GlContextState::EngineGl gl;
  gl.Begin(GL_LINE_LOOP);
  glVertex2f(x1 + 0.5f, y1 + 0.5f);
  glVertex2f(x2 + 0.5f, y1 + 0.5f);
  glVertex2f(x2 + 0.5f, y2 + 0.5f);
  glVertex2f(x1 + 0.5f, y2 + 0.5f);
  gl.End();
}

void GlUtils2d::FillRectangle(int x1, int y1, int x2, int y2) {
  const GlContextState::EngineGl gl;
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  gl.Begin(GL_QUADS);
  glVertex2i(left, top);
  glVertex2i(right + 1, top);
  glVertex2i(right + 1, bottom + 1);
  glVertex2i(left, bottom + 1);
  gl.End();
}

void GlUtils2d::RenderTexture(int x1, int y1, int x2, int y2, float tu1, float tv1, float tu2,
                              float tv2, bool clamp, const Texture* texture, const Color& color) {
  // The texture's upload may wait for the primitive's end; its name passes the text gate.
  const GlContextState::EngineGl gl(GlContextState::EngineGl::kEndPrimitive);
  const GLuint name = Texture::GetGlId(texture);
  glColor4fv(&color.r);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  if (clamp) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  }
  int left = std::min(x1, x2), right = std::max(x1, x2);
  int top = std::min(y1, y2), bottom = std::max(y1, y2);
  gl.Begin(GL_QUADS);
  glTexCoord2f(tu1, tv1);
  glVertex2i(left, top);
  glTexCoord2f(tu2, tv1);
  glVertex2i(right + 1, top);
  glTexCoord2f(tu2, tv2);
  glVertex2i(right + 1, bottom + 1);
  glTexCoord2f(tu1, tv2);
  glVertex2i(left, bottom + 1);
  gl.End();
  if (clamp) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  glDisable(GL_TEXTURE_2D);
}

void GlUtils2d::RenderRotatedTexture(int x1, int y1, int x2, int y2, float up_x, float up_y,
                                     bool mirror, const Texture* texture, const Color& color) {
  // The texture's upload may wait for the primitive's end; its name passes the text gate.
  const GlContextState::EngineGl gl(GlContextState::EngineGl::kEndPrimitive);
  const GLuint name = Texture::GetGlId(texture);
  (void)y1;
  (void)y2;  // the square's side comes from the width alone
  const Image* image = texture->GetImage();
  float tu = (float)image->GetWidth() / image->GetInternalWidth();
  float tv = (float)image->GetHeight() / image->GetInternalHeight();
  float left_u = mirror ? tu : 0, right_u = mirror ? 0 : tu;
  // In floats, so odd widths keep their last pixel.
  float cx = (x1 + x2 + 1) / 2.0f, cy = (y1 + y2 + 1) / 2.0f;
  float h = (std::abs(x2 - x1) + 1) / 2.0f;
  float ux = h * up_x, uy = h * up_y;    // h·up
  float rx = -h * up_y, ry = h * up_x;   // h·right, right = (-up_y, up_x)
  glColor4fv(&color.r);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  gl.Begin(GL_QUADS);
  glTexCoord2f(left_u, 0);
  glVertex2f(cx + ux - rx, cy + uy - ry);
  glTexCoord2f(right_u, 0);
  glVertex2f(cx + ux + rx, cy + uy + ry);
  glTexCoord2f(right_u, tv);
  glVertex2f(cx - ux + rx, cy - uy + ry);
  glTexCoord2f(left_u, tv);
  glVertex2f(cx - ux - rx, cy - uy - ry);
  gl.End();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glDisable(GL_TEXTURE_2D);
}

void GlUtils2d::RenderRotatedTexture(int x1, int y1, int x2, int y2, float degrees, bool mirror,
                                     const Texture* texture, const Color& color) {
  float radians = 3.1415927f * degrees / 180;
  RenderRotatedTexture(x1, y1, x2, y2, sinf(radians), -cosf(radians), mirror, texture, color);
}
