// The widgets under real X input: a button clicked and a prompt typed into
// with xdotool, through the Linux Os layer, Input and the window's focus
// routing, on a display of this process's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "xdotool.h"
#include "run_until.h"
#include "Vund/source/Font.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameButtons.h"
#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFramePrompts.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "test_font.h"

namespace {

const char* kTitle = "widgets under xdotool";

class XdotoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "none", 1);
    System::Init();
    window()->SetTitle(kTitle);
    ASSERT_TRUE(window()->Create(640, 480, false, VundWindowSettings()));
    font_ = Font::Load(InputStream(kFontFile));
    ASSERT_NE(font_, nullptr);
    InitDefaultFrameStyle(font_);
    button_ = new ButtonWidget("Press me", gGuiTextStyle, gButtonView);
    window()->AddFrame(button_, 0.25f, 0.5f, 0.5f, 0.5f, 0);
    prompt_ = new StringPromptFrame("", 20, gTextPromptView);
    window()->AddFrame(new FocusFrame(prompt_), 0.75f, 0.5f, 0.5f, 0.5f, 0);
    RunUntil([] { return false; }, 100);
    ChildResult r = Xdo({"search", "--sync", "--name", kTitle});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    x_window_ = SplitLines(r.output).at(0);
    Xdo({"windowfocus", "--sync", x_window_});
  }
  void TearDown() override {
    window()->ClearFrames();
    delete font_;
    System::ShutDown();
  }

  static ChildResult Xdo(const std::vector<std::string>& args) { return RunXdotool(args); }
  void MoveTo(const VundFrame* f) {
    ChildResult r = Xdo({"mousemove", "--sync", "--window", x_window_,
                         std::to_string(f->GetX() + f->GetWidth() / 2),
                         std::to_string(f->GetY() + f->GetHeight() / 2)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
  }

  Font* font_ = nullptr;
  ButtonWidget* button_ = nullptr;
  StringPromptFrame* prompt_ = nullptr;
  std::string x_window_;
};

TEST_F(XdotoolTest, ClickAButtonAndTypeIntoAPrompt) {
  MoveTo(button_);
  ASSERT_EQ(Xdo({"click", "1"}).exit_code, 0);
  EXPECT_TRUE(RunUntil([&] { return button_->WasClicked(); }));
  EXPECT_FALSE(button_->IsDown());

  // The click moves the focus to the prompt; typing goes there.
  MoveTo(prompt_);
  ASSERT_EQ(Xdo({"click", "1"}).exit_code, 0);
  EXPECT_TRUE(RunUntil([&] { return prompt_->IsInFocus(); }));
  ASSERT_EQ(Xdo({"type", "--delay", "30", "hello world"}).exit_code, 0);
  EXPECT_TRUE(RunUntil([&] { return prompt_->Get() == "hello world"; })) << prompt_->Get();
  ASSERT_EQ(Xdo({"key", "--delay", "30", "ctrl+Left", "BackSpace", "shift+End", "X"}).exit_code,
            0);
  EXPECT_TRUE(RunUntil([&] { return prompt_->Get() == "helloX"; })) << prompt_->Get();
  EXPECT_EQ(prompt_->GetCursorPos(), 6);

  // Enter is left to the frames around the prompt: Tab moves on, and Enter
  // then presses the button.
  ASSERT_EQ(Xdo({"key", "Tab"}).exit_code, 0);
  EXPECT_TRUE(RunUntil([&] { return button_->IsInFocus(); }));
  ASSERT_EQ(Xdo({"key", "Return"}).exit_code, 0);
  EXPECT_TRUE(RunUntil([&] { return button_->WasClicked(); }));
}

}  // namespace
