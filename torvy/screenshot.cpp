#include "screenshot.h"

#include <epoxy/gl.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Vund/source/Base.h"
#include "Vund/source/GlContextState.h"
#include "Vund/source/Os.h"
#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"

namespace {

// The copy of the frame last presented, in a renderbuffer of our own, made
// only where the window system does not keep that frame itself.
struct KeptFrame {
  GLuint framebuffer = 0, renderbuffer = 0;
  int width = 0, height = 0;
  bool filled = false;
} kept;

// The frame last presented went to the window system without a copy.
bool held_by_window_system = false;

// What a frame shows of the window's drawing area. The area lies at the
// window's bottom-left corner; a window the player gave another shape cuts
// it at the top (wide) or the right (tall).
struct Shown {
  int width = 0, height = 0;            // the area's part inside the window
  int area_width = 0, area_height = 0;
  int os_width = 0, os_height = 0;      // the window
};

Shown shown_now(VundWindow* window) {
  Shown s;
  s.area_width = window->GetWidth();
  s.area_height = window->GetHeight();
  s.os_width = window->GetOsWidth();
  s.os_height = window->GetOsHeight();
  s.width = std::min(s.area_width, s.os_width);
  s.height = std::min(s.area_height, s.os_height);
  return s;
}

// The frame last presented, while there is one in this context.
Shown presented;
bool has_presented = false;

bool can_keep() { return epoxy_gl_version() >= 30 ||
                         epoxy_has_gl_extension("GL_ARB_framebuffer_object"); }

void drop_kept() {
  if (kept.framebuffer != 0) glDeleteFramebuffers(1, &kept.framebuffer);
  if (kept.renderbuffer != 0) glDeleteRenderbuffers(1, &kept.renderbuffer);
  kept = KeptFrame();
}

GLint get_int(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

bool make_kept(int width, int height) {
  drop_kept();
  GLint old_renderbuffer = get_int(GL_RENDERBUFFER_BINDING);
  GLint old_draw = get_int(GL_DRAW_FRAMEBUFFER_BINDING);
  glGenRenderbuffers(1, &kept.renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, kept.renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &kept.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept.framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            kept.renderbuffer);
  bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, old_draw);
  glBindRenderbuffer(GL_RENDERBUFFER, old_renderbuffer);
  if (!complete) {
    drop_kept();
    return false;
  }
  kept.width = width;
  kept.height = height;
  return true;
}

// Copies the finished back buffer, leaving every state a script may have
// set as it was.
void copy_back_buffer(int width, int height) {
  if (width <= 0 || height <= 0 || !can_keep()) return;
  if ((kept.width != width || kept.height != height || kept.framebuffer == 0) &&
      !make_kept(width, height))
    return;
  GLint old_read = get_int(GL_READ_FRAMEBUFFER_BINDING);
  GLint old_draw = get_int(GL_DRAW_FRAMEBUFFER_BINDING);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLboolean mask[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  GLint old_read_buffer = get_int(GL_READ_BUFFER);
  glReadBuffer(GL_BACK);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kept.framebuffer);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glColorMask(mask[0], mask[1], mask[2], mask[3]);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glReadBuffer(GLenum(old_read_buffer));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, old_read);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, old_draw);
  kept.filled = true;
}

void on_frame(VundWindow* window, VundWindow::FrameEvent event) {
  has_presented = event != VundWindow::kContextEnding;
  if (has_presented) presented = shown_now(window);
  held_by_window_system = has_presented && Os::CanReadPresented(window->GetOsData());
  if (!has_presented || held_by_window_system)
    drop_kept();  // nothing to keep, or the window system keeps this one
  else
    copy_back_buffer(presented.width, presented.height);
}

// GL's rows come bottom-up: the picture's top row first, as the window
// system gives it.
void flip_rows(int width, int height, unsigned char* pixels) {
  const size_t row = size_t(width) * 4;
  std::vector<unsigned char> spare(row);
  for (int top = 0, bottom = height - 1; top < bottom; top++, bottom--) {
    memcpy(spare.data(), pixels + top * row, row);
    memcpy(pixels + top * row, pixels + bottom * row, row);
    memcpy(pixels + bottom * row, spare.data(), row);
  }
}

// The frame last presented into the buffer (the shown part's width x height
// x 4 bytes, red first, top row first). Null when read; else why that frame
// is gone: the window system held it and cannot give it back now, and the
// front buffer would give black.
const char* read_presented(VundWindow* window, const Shown& shown, unsigned char* pixels) {
  const int width = shown.width, height = shown.height;
  bool from_copy = kept.filled && kept.width == width && kept.height == height;
  if (!from_copy) {
    if (held_by_window_system) {
      // The window system keeps a picture at the window's present size only.
      int w = 0, h = 0;
      Os::GetWindowSize(window->GetOsData(), &w, &h);
      if (w != shown.os_width || h != shown.os_height)
        return "the window changed its size after its frame was shown";
    }
    if (Os::ReadPresented(window->GetOsData(), width, height, pixels)) return nullptr;
    if (held_by_window_system)
      return Os::IsWindowMinimized(window->GetOsData())
                 ? "the window is minimised, and the window system keeps no picture of it"
                 : "the window left the screen after its frame was shown";
  }
  // Packing and transfer as GL's defaults while the read runs; whatever a
  // script set comes back afterwards.
  GlDefaultPixels packing(GlDefaultPixels::kPack, true);
  GLint old_read = get_int(GL_READ_FRAMEBUFFER_BINDING);
  if (from_copy) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, kept.framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  } else {
    // Nothing presented yet (or no copy possible): the front buffer.
    if (old_read != 0) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    GLint old_read_buffer = get_int(GL_READ_BUFFER);
    glReadBuffer(GL_FRONT);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glReadBuffer(GLenum(old_read_buffer));
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, old_read);
  flip_rows(width, height, pixels);
  return nullptr;
}

}  // namespace

// libpng reports errors by long-jumping here: nothing with a destructor
// lives in this frame.
bool write_png(FILE* file, int width, int height, const unsigned char* pixels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // The game's frame waits for the file. zlib's fastest level with one filter
  // (Up) takes about a fifth of libpng's default, level 6 with every filter
  // tried on each row, for a file 5 to 27% larger.
  png_set_compression_level(png, Z_BEST_SPEED);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < height; row++)
    png_write_row(png, const_cast<png_bytep>(pixels + size_t(row) * width * 4));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

void keep_presented_frames(VundWindow* window) { window->SetFrameHook(on_frame); }

bool screenshot_to(const std::string& path) {
  VundWindow* win = window();
  if (!win->IsCreated()) return false;
  LOGF("screeny %dx%d\n", win->GetWidth(), win->GetHeight());
  const Shown shown = has_presented ? presented : shown_now(win);
  const int width = shown.width, height = shown.height;
  if (width != shown.area_width || height != shown.area_height)
    LOGF("screenshot: the %dx%d drawing area does not fit in the resized window (%dx%d); "
         "the picture is its %dx%d part inside the window\n",
         shown.area_width, shown.area_height, shown.os_width, shown.os_height, width, height);
  std::vector<unsigned char> pixels(size_t(width) * height * 4);
  // GL reads nothing inside a primitive a script left open.
  const GlContextState::EngineGl gl(GlContextState::EngineGl::kEndPrimitive);
  if (const char* gone = read_presented(win, shown, pixels.data())) {
    LOGF("screenshot: %s; no picture\n", gone);
    return false;
  }
  FILE* file = fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // The window shows every pixel opaque, whatever its alpha holds (the clear
  // leaves 0 there, blending partial values): so does the picture.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  bool written = write_png(file, width, height, pixels.data());
  // A full disk may only show when the buffered bytes go out.
  written = fflush(file) == 0 && !ferror(file) && written;
  return fclose(file) == 0 && written;
}
