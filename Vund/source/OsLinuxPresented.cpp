// The frame last presented, read back from the X server. Software GL over
// X11 presents by putting each finished picture into the window, in order
// with this program's other requests, so the server holds exactly the last
// presented frame and no frame needs a copy of its own for screenshots.
// What another window covers on a desktop without a compositor comes back
// as shown, as from a front buffer. Elsewhere (a GPU driver that presents
// at the next refresh, EGL, another video driver) nothing is claimed and the
// caller keeps its own copy.
// The framework's headers come first: X11's macros (None, Bool) would
// break their names.
#include "Os.h"
#include "OsLinuxWindow.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <epoxy/glx.h>
#include <sys/shm.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

bool X11Handles(OsWindowData* w, Display** display, Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!w->window || !SDL_GetWindowWMInfo(w->window, &info) ||
      info.subsystem != SDL_SYSWM_X11)
    return false;
  *display = info.info.x11.display;
  *window = info.info.x11.window;
  return *display != nullptr && *window != 0;
}

// The server returns only what lies on its screen; the displays' bounding
// box never reaches past it.
bool LiesOnTheScreen(SDL_Window* window) {
  int x, y, width, height;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &width, &height);
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) != 0) continue;
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
  return x >= left && y >= top && x + width <= right && y + height <= bottom;
}

bool MappedOnTheScreen(OsWindowData* w) {
  Display* display;
  Window window;
  XWindowAttributes attributes;
  return X11Handles(w, &display, &window) && XGetWindowAttributes(display, window, &attributes) &&
         attributes.map_state == IsViewable;
}

// Errors of the read's own requests say it was refused; any other goes to
// the handler that was there before.
bool gReadRefused = false;
unsigned long gFirstReadRequest = 0;
XErrorHandler gOtherErrors = nullptr;

int NoteReadError(Display* display, XErrorEvent* error) {
  if (error->serial >= gFirstReadRequest) {
    gReadRefused = true;
    return 0;
  }
  return gOtherErrors != nullptr ? gOtherErrors(display, error) : 0;
}

// One channel of a pixel, scaled to 8 bits.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctzl(mask);
  unsigned long top = mask >> shift;
  unsigned long value = (pixel & mask) >> shift;
  return top == 255 ? static_cast<unsigned char>(value)
                    : static_cast<unsigned char>(value * 255 / top);
}

void ToRgba(XImage* image, int width, int height, unsigned char* rgba) {
  const bool words = image->bits_per_pixel == 32 &&
                     image->byte_order == (SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst);
  for (int y = 0; y < height; ++y) {
    const char* row = image->data + size_t(y) * image->bytes_per_line;
    unsigned char* out = rgba + size_t(y) * width * 4;
    for (int x = 0; x < width; ++x, out += 4) {
      unsigned long pixel;
      if (words) {
        uint32_t word;
        memcpy(&word, row + size_t(x) * 4, 4);
        pixel = word;
      } else {
        pixel = XGetPixel(image, x, y);
      }
      out[0] = Channel(pixel, image->red_mask);
      out[1] = Channel(pixel, image->green_mask);
      out[2] = Channel(pixel, image->blue_mask);
      out[3] = 255;
    }
  }
}

// A local server hands the picture over through shared memory, several
// times faster than through the socket. False when that cannot be had (a
// remote display refuses the attach) or the read was refused (noted).
bool ReadThroughSharedMemory(Display* display, Window window, int top, int width, int height,
                             unsigned char* rgba) {
  XWindowAttributes attributes;
  if (!XShmQueryExtension(display) || !XGetWindowAttributes(display, window, &attributes))
    return false;
  XShmSegmentInfo segment;
  XImage* image = XShmCreateImage(display, attributes.visual, unsigned(attributes.depth),
                                  ZPixmap, nullptr, &segment, unsigned(width), unsigned(height));
  if (image == nullptr) return false;
  bool read = false;
  segment.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
  segment.shmaddr = reinterpret_cast<char*>(-1);
  if (segment.shmid >= 0) {
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    // The segment goes once both sides let go of it.
    shmctl(segment.shmid, IPC_RMID, nullptr);
  }
  if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
    image->data = segment.shmaddr;
    segment.readOnly = False;
    XShmAttach(display, &segment);
    XSync(display, False);
    if (gReadRefused) {
      gReadRefused = false;  // the attach, not the read: the socket may serve
    } else {
      read = XShmGetImage(display, window, image, 0, top, AllPlanes) && !gReadRefused;
      if (read) ToRgba(image, width, height, rgba);
      XShmDetach(display, &segment);
      XSync(display, False);
    }
    shmdt(segment.shmaddr);
  }
  image->data = nullptr;
  XDestroyImage(image);
  return read;
}

}  // namespace

bool OsLinuxServerHoldsPresented(OsWindowData* w) {
  Display* display;
  Window window;
  if (!w->context || !X11Handles(w, &display, &window)) return false;
  // GLX with Mesa's renderer query: software renderers there present by
  // putting the picture into the window. Under EGL there is no GLX context.
  if (glXGetCurrentContext() == nullptr ||
      !epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_query_renderer"))
    return false;
  unsigned int accelerated = 1;
  return glXQueryCurrentRendererIntegerMESA(GLX_RENDERER_ACCELERATED_MESA, &accelerated) &&
         accelerated == 0;
}

bool Os::CanReadPresented(OsWindowData* w) {
  if (!w->server_holds_presented) return false;
  const Uint32 flags = SDL_GetWindowFlags(w->window);
  // A window manager may take a minimised window off the screen, and the
  // server then keeps none of its picture; one that keeps it on the screen
  // (marked hidden) leaves the picture as it was.
  const bool shown = (flags & SDL_WINDOW_SHOWN) &&
                     !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
  if (!shown && !MappedOnTheScreen(w)) return false;
  return LiesOnTheScreen(w->window);
}

bool Os::ReadPresented(OsWindowData* w, int width, int height, unsigned char* rgba) {
  Display* display;
  Window window;
  if (width <= 0 || height <= 0 || !CanReadPresented(w) || !X11Handles(w, &display, &window))
    return false;
  // GL draws from the bottom left: a drawable taller than the frame holds
  // it in its lower part.
  int os_width, os_height;
  SDL_GetWindowSize(w->window, &os_width, &os_height);
  if (width > os_width || height > os_height) return false;
  const int top = os_height - height;
  gReadRefused = false;
  gFirstReadRequest = NextRequest(display);
  gOtherErrors = XSetErrorHandler(NoteReadError);
  bool read = ReadThroughSharedMemory(display, window, top, width, height, rgba);
  if (!read && !gReadRefused) {
    XImage* image = XGetImage(display, window, 0, top, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    read = image != nullptr && !gReadRefused;
    if (read) ToRgba(image, width, height, rgba);
    if (image != nullptr) XDestroyImage(image);
  }
  XSetErrorHandler(gOtherErrors);
  return read;
}
