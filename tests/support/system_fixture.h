// A started System over the fake Os with an open 1024 x 768 window (no
// sound device), and the default style with DejaVu Sans.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "fake_os.h"
#include "test_font.h"
#include "Vund/source/Font.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"

// Starts the System over a fresh fake Os, with no sound device.
inline void StartFakeSystem() {
  setenv("ALSOFT_DRIVERS", "none", 1);
  FakeOs::Reset();
  System::Init();
}

// One System for a whole test program, its window never opened: frames laid
// out there measure against a window of no size. Register it with
// ::testing::AddGlobalTestEnvironment.
class UnopenedSystem : public ::testing::Environment {
 public:
  void SetUp() override {
    StartFakeSystem();
  }
  void TearDown() override { System::ShutDown(); }
};

class SystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFakeSystem();
    ASSERT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
  }
  void TearDown() override { System::ShutDown(); }
  // The System's window, named as the window-only fixtures name theirs.
  static VundWindow* window() { return ::window(); }
};

class StyledTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    font_ = Font::Load(InputStream(kFontFile));
    ASSERT_NE(font_, nullptr);
    InitDefaultFrameStyle(font_);
  }
  // Deleting the font asserts that every renderer went back: the window's
  // frames, which measured with it, go first.
  void TearDown() override {
    window()->ClearFrames();
    delete font_;
    SystemTest::TearDown();
  }
  Font* font_ = nullptr;
};
