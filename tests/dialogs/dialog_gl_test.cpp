// Each kind of dialog (text, string prompt, integer prompt) in the default
// style on a real window, read back while it runs and checked for the colours
// of its parts; then the window is closed under it. DIALOG_SHOT=prefix keeps
// the pictures as prefix-<kind>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "Vund/source/Font.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameButtons.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameDialogs.h"
#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFramePrompts.h"
#include "Vund/source/VundFrameText.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "png_shot.h"
#include "test_font.h"

namespace {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};
Rect Of(const VundFrame* f) { return {f->GetX(), f->GetY(), f->GetWidth(), f->GetHeight()}; }

// What the shot frame saw.
Shot gShot;
Rect gDialog, gFocus;
std::map<std::string, Rect> gButtons;  // by their text

// Drawn after the dialog: once the layout has settled it reads the picture
// and where the dialog's parts are, and the frame after it closes the window.
class ShotFrame : public VundFrame {
 public:
  void RecomputeSize(int, int) override { width_ = height_ = 1; }
  void Think(int) override {
    if (frames_++ == kShotFrame + 1) window()->Destroy();
  }
  void Render() const override {
    if (frames_ != kShotFrame) return;
    gShot = ReadBackBuffer(window()->GetWidth(), window()->GetHeight());
    for (ListId id = window()->frame_begin(); id.IsValid(); id = window()->frame_next(id))
      if (window()->GetFrame(id) != this) gDialog = Of(window()->GetFrame(id));
    FocusFrame* first = window()->GetFocusFrame();
    gFocus = Of(first);
    FocusFrame* f = first;
    do {
      if (auto* b = dynamic_cast<ButtonWidget*>(f)) {
        auto* label = static_cast<const TextFrame*>(
            b->GetButtonFrame()->GetDummyFrame()->GetPaddedFrame()->GetChild());
        gButtons[label->GetText()] = Of(b);
      }
      f = window()->GetNextPossibleFocusFrame(f);
    } while (f != first);
  }

 private:
  static constexpr int kShotFrame = 4;
  int frames_ = 0;
};

int CountPixels(const Rect& r, const std::function<bool(const unsigned char*)>& match) {
  int n = 0;
  for (int y = r.y; y < r.y + r.height; y++)
    for (int x = r.x; x < r.x + r.width; x++) n += match(gShot.At(x, y));
  return n;
}

// Within one step of each channel: drivers round 0.9 x 255 either way.
bool Is(const unsigned char* p, int r, int g, int b) {
  return abs(p[0] - r) <= 1 && abs(p[1] - g) <= 1 && abs(p[2] - b) <= 1;
}
bool IsBlueRing(const unsigned char* p) { return Is(p, 0, 0, 255); }

class DialogLook : public ::testing::Test {
 protected:
  void SetUp() override {
    gShot = Shot();
    gDialog = gFocus = Rect();
    gButtons.clear();
    System::Init();
    ASSERT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
    if (!GlDataManager::IsContextLive()) GlDataManager::GlInitAll();
    font_ = Font::Load(InputStream(kFontFile));
    ASSERT_NE(font_, nullptr);
    InitDefaultFrameStyle(font_);
    window()->AddFrame(new ShotFrame, 0, 0, 0, 0, 1000);
  }
  void TearDown() override {
    window()->ClearFrames();
    delete font_;
    System::ShutDown();
  }

  // The checks every dialog passes, with its button texts in order.
  void CheckDialog(const std::string& kind, const std::vector<std::string>& buttons) {
    EXPECT_FALSE(window()->IsCreated());
    ASSERT_EQ(gShot.width, 1024);
    if (const char* out = getenv("DIALOG_SHOT")) {
      EXPECT_TRUE(WritePng(gShot, std::string(out) + "-" + kind + ".png"));
    }
    // At most 0.7 of the window's width, as high as its content, centred
    // across and a little above the middle.
    EXPECT_LE(gDialog.width, 719);
    EXPECT_GT(gDialog.width, 400);
    EXPECT_GT(gDialog.height, 150);
    EXPECT_NEAR(gDialog.x + gDialog.width / 2, 512, 2);
    EXPECT_NEAR(gDialog.y, int(0.4f * (768 - gDialog.height)), 2);
    // The window view's grey face fills most of the dialog, and nothing
    // outside it; the title bar's bluish shades run along its top.
    auto face = [](const unsigned char* p) { return Is(p, 204, 204, 204); };
    EXPECT_GT(CountPixels(gDialog, face), gDialog.width * gDialog.height / 2);
    EXPECT_EQ(CountPixels({0, 0, 1024, gDialog.y}, face), 0);
    int below = gDialog.y + gDialog.height;
    EXPECT_EQ(CountPixels({0, below, 1024, 768 - below}, face), 0);
    EXPECT_GT(CountPixels({gDialog.x, gDialog.y, gDialog.width, 8},
                          [](const unsigned char* p) { return p[2] > p[0] + 8; }),
              gDialog.width * 6);
    // The buttons in one row in the lower part, left to right in order, up in
    // the grey face with dark blue text.
    ASSERT_EQ(gButtons.size(), buttons.size());
    for (size_t i = 0; i < buttons.size(); i++) {
      const Rect& b = gButtons[buttons[i]];
      EXPECT_GT(b.y, gDialog.y + gDialog.height / 2) << buttons[i];
      EXPECT_EQ(b.y, gButtons[buttons[0]].y) << buttons[i];
      if (i > 0) {
        const Rect& a = gButtons[buttons[i - 1]];
        EXPECT_LT(a.x + a.width, b.x) << buttons[i];
      }
      EXPECT_GT(CountPixels(b, [](const unsigned char* p) { return Is(p, 229, 229, 229); }), 200)
          << buttons[i];
      EXPECT_GT(CountPixels(b, [](const unsigned char* p) { return p[2] > 40 && p[0] < 40; }), 10)
          << buttons[i];
    }
  }
  // A focused prompt: its white box and its text selected in light blue;
  // no button has the focus ring.
  void CheckPrompt() {
    // The prompt takes the rest of its row, so the dialog its full 0.7.
    EXPECT_NEAR(gDialog.width, 717, 2);
    EXPECT_GT(gFocus.width, 200);
    EXPECT_GT(CountPixels(gFocus, [](const unsigned char* p) { return Is(p, 255, 255, 255); }),
              100);
    EXPECT_GT(CountPixels(gFocus, [](const unsigned char* p) { return Is(p, 153, 153, 255); }),
              200);
    for (const auto& b : gButtons) EXPECT_EQ(CountPixels(b.second, IsBlueRing), 0) << b.first;
  }

  Font* font_ = nullptr;
};

TEST_F(DialogLook, TextDialog) {
  DialogWidget::Result result = DialogWidget::TextYesNoCancel(
      "Leave the crossing",
      "The crossing is not saved yet. Save it before leaving?\nUnsaved progress is lost.",
      gDialogView);
  EXPECT_EQ(result, DialogWidget::Cancel);  // closed under the dialog
  CheckDialog("text", {"Yes", "No", "Cancel"});
  // The first button has the focus and its blue ring; the others not.
  EXPECT_GT(CountPixels(gButtons["Yes"], IsBlueRing), 50);
  EXPECT_EQ(CountPixels(gButtons["No"], IsBlueRing), 0);
  EXPECT_EQ(CountPixels(gButtons["Cancel"], IsBlueRing), 0);
}

TEST_F(DialogLook, StringPromptDialog) {
  std::string name = "unwritten";
  DialogWidget::Result result = DialogWidget::StringPromptOkayCancel(
      "Save the journey",
      "Give the saved journey a name. A name that is already taken replaces the journey "
      "saved under it.",
      "Name", "First crossing", 30, &name, gDialogView);
  // Closed under the dialog: Cancel, and the prompt's text is still written.
  EXPECT_EQ(result, DialogWidget::Cancel);
  EXPECT_EQ(name, "First crossing");
  CheckDialog("string", {"Okay", "Cancel"});
  CheckPrompt();
  EXPECT_LT(gFocus.y + gFocus.height, gButtons["Okay"].y);
}

TEST_F(DialogLook, IntegerPromptDialog) {
  int crew = DialogWidget::IntegerPromptOkay("Crew", "How many travel on the raft?", "Crew",
                                             12, 1, 40, gDialogView);
  EXPECT_EQ(crew, 12);  // closed under the dialog: Okay with the prompt's value
  CheckDialog("integer", {"Okay"});
  CheckPrompt();
}

}  // namespace
