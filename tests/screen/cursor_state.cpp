// Says whether the X server shows a cursor at the pointer: "hidden" when the
// cursor it draws there has no opaque pixel, "shown" otherwise. Given the
// state wanted, it waits up to five seconds for it, then says what it saw.
//   cursor_state [shown|hidden]
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

bool CursorHidden(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) return false;
  bool hidden = true;
  for (int i = 0; i < image->width * image->height; i++)
    if ((image->pixels[i] >> 24) != 0) hidden = false;
  XFree(image);
  return hidden;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string wanted = argc > 1 ? argv[1] : "";
  if (argc > 2 || (argc == 2 && wanted != "shown" && wanted != "hidden")) {
    fprintf(stderr, "usage: cursor_state [shown|hidden]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    printf("no display\n");
    return 1;
  }
  int event_base = 0, error_base = 0, major = 2, minor = 0;
  if (!XFixesQueryExtension(display, &event_base, &error_base) ||
      !XFixesQueryVersion(display, &major, &minor)) {
    printf("no XFixes\n");
    return 1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool hidden = CursorHidden(display);
  while (!wanted.empty() && hidden != (wanted == "hidden") &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    hidden = CursorHidden(display);
  }
  printf("%s\n", hidden ? "hidden" : "shown");
  XCloseDisplay(display);
  return 0;
}
