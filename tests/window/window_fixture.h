// A window on the fake platform, opened and run one frame so that the
// re-creation's clearing frame is behind it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Vund/source/Input.h"
#include "Vund/source/VundWindow.h"
#include "fake_os.h"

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

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeOs::Reset();
    if (Input::GetNumDerivedKeys() == 0) Input::InitDerivedKeys();
    window_ = new VundWindow;
    SetTestWindow(window_);
    ASSERT_TRUE(window_->Create(1024, 768, false, VundWindowSettings()));
    Frame(10);  // the re-creation's clearing frame
    Frame(10);  // the first events set the key clock
    listener_.BeginKeyListening();
  }
  void TearDown() override {
    listener_.StopKeyListening();
    delete window_;
    SetTestWindow(nullptr);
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
