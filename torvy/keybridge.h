// The key bridge: the scripts' polling functions and the listener that hands
// key events to the script's UI_Key.
#pragma once

#include <string>

#include "Vund/source/Input.h"
#include "key_names.h"

// Pressed this frame other than by auto-repeat.
bool WasKeyPressedAdapter(const std::string& id);
// Down at any time this frame.
bool IsKeyDownFrameAdapter(const std::string& id);

class KeyList : public KeyListener {
 public:
  ~KeyList() override { StopKeyListening(); }
  void OnKeyEvent(const KeyEvent& event) override;
};
