// The System's window on the fake platform, opened and run two frames so that
// the re-creation's clearing frame is behind it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vund/source/Input.h"
#include "Vund/source/VundWindow.h"
#include "fake_os.h"
#include "system_fixture.h"

// Records every non-empty key event as "type key, key, ...".
class RecordingListener : public KeyListener {
 public:
  void OnKeyEvent(const KeyEvent& e) override {
    if (e.type == KeyEvent::kNone) {
      empty_events++;
      return;
    }
    static const char* kTypes[] = {"none", "release", "press", "repeat", "double"};
    std::string text = kTypes[e.type];
    for (size_t i = 0; i < e.keys.size(); i++)
      text += (i == 0 ? " " : ", ") + e.keys[i].GetName();
    events.push_back(text);
    times.push_back(FakeOs::state().time);
    if (!e.keys.empty()) typed.push_back(input()->GetAsciiValue(e.keys[0]));
  }
  std::vector<std::string> events;
  std::vector<int> times;  // the fake clock when each event arrived
  std::vector<int> typed;
  int empty_events = 0;
};

// The window's step is run directly (not System::Think), so the fake clock
// moves only as each case says.
class WindowTest : public SystemTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SystemTest::SetUp());
    window_ = window();
    Frame(10);  // the re-creation's clearing frame
    Frame(10);  // the first events set the key clock
    listener_.BeginKeyListening();
  }
  void TearDown() override {
    listener_.StopKeyListening();
    SystemTest::TearDown();
  }
  // Advances the clock by ms and runs one frame.
  int Frame(int ms) {
    FakeOs::state().time += ms;
    return window_->Think(ms);
  }
  void Frames(int count, int ms) {
    for (int i = 0; i < count; i++) Frame(ms);
  }
  Input* in() { return window_->GetInput(); }

  VundWindow* window_ = nullptr;
  RecordingListener listener_;
};
