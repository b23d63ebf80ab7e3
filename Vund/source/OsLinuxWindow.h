// What the two halves of the Linux Os layer share: the window record and the
// set of open windows.
#pragma once

#include <SDL.h>

#include <set>
#include <string>

struct OsWindowData {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;  // null when no GL context could be made
  std::string title;
  bool is_full_screen = false;
  bool lost_focus = false;  // set by the pump, cleared by GetWindowFocusState
};

void OsLinuxRegisterWindow(OsWindowData* window);
void OsLinuxUnregisterWindow(OsWindowData* window);
const std::set<OsWindowData*>& OsLinuxOpenWindows();

// The title SDL shows for a requested one (the special word has its own).
std::string OsLinuxShownTitle(const std::string& title);
