// A 1024 x 768 window at screen (100, 100) over the scripted Os, the default
// style with DejaVu Sans, and helpers that feed raw events through the
// window's input path one frame at a time. No System runs behind it: frames
// reach the input through the window they are in (system() would assert).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "system_fixture.h"
#include "Vund/source/Input.h"

// The window alone, as a System would open it.
class StyledWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeOs::Reset();
    // The key tables are the process's: made afresh as a started System has them.
    Input::derived_key_names_.clear();
    Input::derived_key_bindings_.clear();
    Input::InitDerivedKeys();
    window_ = std::make_unique<VundWindow>();
    ASSERT_TRUE(window_->Create(1024, 768, false, VundWindowSettings()));
    font_ = Font::Load(InputStream(kFontFile));
    ASSERT_NE(font_, nullptr);
    InitDefaultFrameStyle(font_);
  }
  // Deleting the font asserts that every renderer went back: the window's
  // frames, which measured with it, go first.
  void TearDown() override {
    if (window_) window_->ClearFrames();
    delete font_;
    window_.reset();
  }
  VundWindow* window() const { return window_.get(); }

 private:
  std::unique_ptr<VundWindow> window_;
  Font* font_ = nullptr;
};

// The helpers over either fixture: the window alone, or a started System's
// (StyledTest), for what needs the System too.
template <class Fixture>
class WidgetSteps : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    if (this->HasFatalFailure()) return;
    Frame();  // the re-creation's clearing frame
    Frame();  // the first events set the key clock
  }

  // Adds a frame at the window's top left. Logic tests hide it: the scripted
  // Os has no GL context, and hidden frames still lay out and get keys.
  template <class F>
  F* Add(F* frame) {
    frame->Hide();
    this->window()->AddFrame(frame, 0, 0, 0, 0, 0);
    return frame;
  }
  // Advances the clock by ms and runs one frame of the window.
  void Frame(int ms = 20) {
    FakeOs::state().time += ms;
    this->window()->Think(ms);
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

  // One frame per word of script, given to act, which may set frame_ms_ for
  // a longer frame. After each frame state() describes what must follow;
  // the descriptions joined by spaces.
  std::string RunScript(const std::string& script,
                        const std::function<void(const std::string&)>& act,
                        const std::function<std::string()>& state) {
    std::istringstream words(script);
    std::string word, result;
    while (words >> word) {
      frame_ms_ = 20;
      act(word);
      Frame(frame_ms_);
      result += (result.empty() ? "" : " ") + state();
    }
    return result;
  }
  // Each of a word's actions, joined by '+'.
  static void EachAction(const std::string& word,
                         const std::function<void(const std::string&)>& act) {
    std::istringstream actions(word);
    std::string action;
    while (std::getline(actions, action, '+')) act(action);
  }

  int frame_ms_ = 20;
};

using WidgetTest = WidgetSteps<StyledWindowTest>;
using SystemWidgetTest = WidgetSteps<StyledTest>;
