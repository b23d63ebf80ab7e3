// What the two halves of the Linux Os layer share: the window record and the
// set of open windows.
#pragma once

#include <SDL.h>

#include <set>
#include <string>

struct OsWindowData {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;  // null when no GL context could be made
  // Shares context's objects, for Os::RunInSharedContext; made once.
  SDL_GLContext upload_context = nullptr;
  bool upload_context_failed = false;
  std::string title;
  bool is_full_screen = false;
  bool lost_focus = false;  // set by the pump, cleared by GetWindowFocusState
  // Each swap hands the finished picture to the X server at once, on the
  // connection the program talks over (software GL over X11).
  bool server_holds_presented = false;
};

void OsLinuxRegisterWindow(OsWindowData* window);
void OsLinuxUnregisterWindow(OsWindowData* window);
const std::set<OsWindowData*>& OsLinuxOpenWindows();

// Whether the window's freshly made (current) context presents by handing
// each picture to the X server.
bool OsLinuxServerHoldsPresented(OsWindowData* window);

// The title SDL shows for a requested one (the special word has its own).
std::string OsLinuxShownTitle(const std::string& title);
