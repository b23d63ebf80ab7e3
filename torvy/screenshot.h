// Screenshots for scripts: the frame last presented, as an 8-bit RGBA PNG,
// taken from UI_Loop (after the swap) and from inside render (while the next
// frame is being drawn) alike. After a swap the front buffer cannot be read
// back reliably: where the window system holds the presented picture (software
// GL over X11) a screenshot reads it from there and frames cost nothing extra;
// elsewhere each frame is copied on the GPU just before it is presented and
// screenshots read the copy.
#pragma once

#include <cstdio>
#include <string>

class VundWindow;

// Starts keeping a copy of each presented frame of the window. The host
// calls it once after System::Init; it holds across window re-creation.
void keep_presented_frames(VundWindow* window);

// Writes the frame last presented (before any, the front buffer): the part
// of the window's drawing area that lay inside the window, all of it unless
// the player gave the window another shape. False when the file does not
// open or cannot be written, and when the frame is gone (the window system
// held it and the window has left the screen, changed its size or was taken
// off the screen minimised since); no file is made then.
bool screenshot_to(const std::string& path);

// screenshot_to's encoder, which its bench times alone: width x height 8-bit
// RGBA pixels, top row first, as a PNG into file. False when libpng fails,
// a failed write among it; the file stays open either way.
bool write_png(FILE* file, int width, int height, const unsigned char* pixels);
