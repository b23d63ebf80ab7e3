// A started System over the scripted Os with a 1024 x 768 window at screen
// (100, 100), the default style with DejaVu Sans, and helpers that feed raw
// events through the window's input path one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_os.h"
#include "Vund/source/Font.h"
#include "Vund/source/Input.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"

inline const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "none", 1);
    FakeOs::Reset();
    System::Init();
    ASSERT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
    font_ = Font::Load(InputStream(kFontFile));
    ASSERT_NE(font_, nullptr);
    InitDefaultFrameStyle(font_);
    Frame();  // the re-creation's clearing frame
    Frame();  // the first events set the key clock
  }
  void TearDown() override {
    // The font goes before FreeType does, after every frame that measured
    // with it.
    window()->ClearFrames();
    delete font_;
    System::ShutDown();
  }

  // Adds a frame at the window's top left. Logic tests hide it: the scripted
  // Os has no GL context, and hidden frames still lay out and get keys.
  template <class F>
  F* Add(F* frame) {
    frame->Hide();
    window()->AddFrame(frame, 0, 0, 0, 0, 0);
    return frame;
  }
  // Advances the clock by ms and runs one frame of the window.
  void Frame(int ms = 20) {
    FakeOs::state().time += ms;
    window()->Think(ms);
  }
  void Frames(int count, int ms = 20) {
    for (int i = 0; i < count; i++) Frame(ms);
  }
  // Raw events at the present time; the next Frame delivers them.
  void Down(const VundKey& key) { FakeOs::Key(key, 1); }
  void Up(const VundKey& key) { FakeOs::Key(key, 0); }
  // Down and up in one frame.
  void Tap(const VundKey& key) {
    Down(key);
    FakeOs::state().time += 1;
    Up(key);
  }
  // The pointer to (x, y) in window pixels.
  void MouseTo(int x, int y) {
    FakeOs::Motion(x + FakeOs::state().x - FakeOs::state().mouse_x,
                   y + FakeOs::state().y - FakeOs::state().mouse_y);
  }
  void Click() { Tap(kKeyLeftMouseButton); }

  Font* font_ = nullptr;
};
