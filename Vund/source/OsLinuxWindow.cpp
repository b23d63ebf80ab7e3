// The window half of the Linux Os layer: SDL windows with their GL contexts.
#include "OsLinuxWindow.h"

#include <algorithm>

#include "Base.h"
#include "Os.h"

namespace {

// Full screen only at a size the display can show exactly, in true colour.
bool FindExactMode(int width, int height, SDL_DisplayMode* found) {
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (mode.w == width && mode.h == height && SDL_BITSPERPIXEL(mode.format) >= 24) {
      *found = mode;
      return true;
    }
  }
  return false;
}

void SetGlAttributes(int depth_bits, int stencil_bits) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth_bits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil_bits);
}

// On X11 the visual is fixed when the window is made, so a depth the driver
// lacks fails the window or the context: try again with the next depth.
bool OpenWindowWithContext(OsWindowData* w, int x, int y, int width, int height,
                           Uint32 flags, int stencil_bits, const SDL_DisplayMode* mode) {
  static const int kDepths[] = {32, 24};
  for (int depth : kDepths) {
    SetGlAttributes(depth, stencil_bits);
    w->window = SDL_CreateWindow(OsLinuxShownTitle(w->title).c_str(), x, y, width,
                                 height, flags | SDL_WINDOW_HIDDEN);
    if (!w->window) continue;
    if (mode && (SDL_SetWindowDisplayMode(w->window, mode) != 0 ||
                 SDL_SetWindowFullscreen(w->window, SDL_WINDOW_FULLSCREEN) != 0)) {
      SDL_DestroyWindow(w->window);
      w->window = nullptr;
      return false;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (w->context) return true;
    SDL_DestroyWindow(w->window);
    w->window = nullptr;
  }
  return false;
}

}  // namespace

std::string OsLinuxShownTitle(const std::string& title) {
  // The special word is shown in full-width letters: Q 7 M and a full stop.
  if (title == "Q7M.") return "\xEF\xBC\xB1\xEF\xBC\x97\xEF\xBC\xAD\xEF\xBC\x8E";
  return title;
}

OsWindowData* Os::CreateWindow(const std::string& title, int x, int y, int width,
                               int height, bool full_screen, int16_t stencil_bits,
                               const Image* /*icon*/, bool /*is_resizable*/) {
  OsWindowData* w = new OsWindowData;
  w->title = title;
  w->is_full_screen = full_screen;
  Uint32 flags = SDL_WINDOW_OPENGL;
  SDL_DisplayMode mode;
  if (full_screen) {
    if (!FindExactMode(width, height, &mode)) {
      delete w;
      return nullptr;
    }
    x = y = 0;
  } else {
    if (x == -1 && y == -1) x = y = 100;
    // The user may always resize: the window's per-frame step lays out at
    // the valid size nearest to what the user made.
    flags |= SDL_WINDOW_RESIZABLE;
  }
  if (!OpenWindowWithContext(w, x, y, width, height, flags, stencil_bits,
                             full_screen ? &mode : nullptr)) {
    std::string error = SDL_GetError();
    delete w;
    if (full_screen) return nullptr;
    // Nothing could be drawn into such a window: stop with the reason.
    FatalErrorf("No valid pixel format found. (%s)", error.c_str());
  }
  OsLinuxRegisterWindow(w);
  SetCurrentContext(w);
  w->server_holds_presented = OsLinuxServerHoldsPresented(w);
  SDL_ShowWindow(w->window);
  SDL_RaiseWindow(w->window);
  return w;
}

void Os::DestroyWindow(OsWindowData* w) {
  if (!w) return;
  OsLinuxUnregisterWindow(w);
  if (w->upload_context) SDL_GL_DeleteContext(w->upload_context);
  if (w->context) SDL_GL_DeleteContext(w->context);
  if (w->window) SDL_DestroyWindow(w->window);
  delete w;
}

void Os::SetTitle(OsWindowData* w, const std::string& title) {
  w->title = title;
  if (w->window) SDL_SetWindowTitle(w->window, OsLinuxShownTitle(title).c_str());
}

void Os::SetIcon(OsWindowData*, const Image*) {}

void Os::SetWindowSize(OsWindowData*, int, int) {}

void Os::GetWindowSize(OsWindowData* w, int* width, int* height) {
  SDL_GetWindowSize(w->window, width, height);
}

void Os::GetWindowPosition(OsWindowData* w, int* x, int* y) {
  SDL_GetWindowPosition(w->window, x, y);
}

bool Os::IsWindowMinimized(OsWindowData* w) {
  return (SDL_GetWindowFlags(w->window) & SDL_WINDOW_MINIMIZED) != 0;
}

void Os::GetWindowFocusState(OsWindowData* w, bool* is_in_focus, bool* focus_changed) {
  *is_in_focus =
      w->is_full_screen || (SDL_GetWindowFlags(w->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
  *focus_changed = w->lost_focus;
  w->lost_focus = false;
}

void Os::WindowThink(OsWindowData* w) { SetCurrentContext(w); }

void Os::SetCurrentContext(OsWindowData* w) {
  if (!w->context) {
    LOGF("No GL context, can't set context.");
    return;
  }
  if (SDL_GL_MakeCurrent(w->window, w->context) != 0) {
    LOGF("SDL: %s", SDL_GetError());
    LOGF("Error!");
  }
}

void Os::SwapBuffers(OsWindowData* w) {
  if (w->context) SDL_GL_SwapWindow(w->window);
}

bool Os::RunInSharedContext(void (*work)(void*), void* data) {
  SDL_GLContext current = SDL_GL_GetCurrentContext();
  OsWindowData* w = nullptr;
  for (OsWindowData* open : OsLinuxOpenWindows())
    if (open->context != nullptr && open->context == current) w = open;
  if (w == nullptr || w->upload_context_failed) return false;
  if (w->upload_context == nullptr) {
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    w->upload_context = SDL_GL_CreateContext(w->window);  // current if made
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    if (w->upload_context == nullptr) {
      w->upload_context_failed = true;
      LOGF("SDL: no shared context: %s", SDL_GetError());
      SetCurrentContext(w);
      return false;
    }
  } else if (SDL_GL_MakeCurrent(w->window, w->upload_context) != 0) {
    SetCurrentContext(w);
    return false;
  }
  work(data);
  SetCurrentContext(w);
  return true;
}

bool Os::EnableVSync(bool enable) {
  SDL_Window* current_window = SDL_GL_GetCurrentWindow();
  SDL_GLContext current_context = SDL_GL_GetCurrentContext();
  bool waits = enable;
  for (OsWindowData* w : OsLinuxOpenWindows()) {
    if (!w->context || SDL_GL_MakeCurrent(w->window, w->context) != 0) {
      waits = false;
      continue;
    }
    // Refused under some drivers (Xvfb): the System then paces by its clock.
    // Read back too: an accepted call is no promise the interval took.
    if (SDL_GL_SetSwapInterval(enable ? 1 : 0) != 0 || SDL_GL_GetSwapInterval() != 1)
      waits = false;
  }
  if (current_context) SDL_GL_MakeCurrent(current_window, current_context);
  return waits && !OsLinuxOpenWindows().empty();
}

int Os::GetRefreshRate() {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0 || mode.refresh_rate <= 0) return 60;
  return mode.refresh_rate;
}

std::vector<std::pair<int, int>> Os::GetFullScreenModes() {
  std::vector<std::pair<int, int>> modes;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0) modes.emplace_back(mode.w, mode.h);
  }
  std::sort(modes.begin(), modes.end());
  modes.erase(std::unique(modes.begin(), modes.end()), modes.end());
  return modes;
}
