// Buttons and their hot keys, driven by raw key and mouse events through the
// window's input path: down, pressed and clicked frame by frame.
#include <sstream>
#include <string>
#include <vector>

#include "Vund/source/VundFrameButtons.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFrameText.h"
#include "widget_fixture.h"

namespace {

// Two letter keys, used both as hot keys and as presses that do not match a hot key.
const VundKey kA('a', -1), kB('b', -1);

enum Layout {
  kFocused,     // the button's widget has the focus
  kNotPrimary,  // in focus, but padded inside its focus frame
  kElsewhere,   // another widget has the focus
};

// One table row. The result has one word per frame. For example "in Dm Um" gives "u DP uC": the
// pointer enters while the button is up, the mouse press puts it down and pressed, and the release
// leaves it up and clicked.
struct ButtonCase {
  const char* name;
  Layout layout;
  std::vector<VundKey> hot_keys;
  // One frame per word; '+' joins the actions of one frame.
  const char* script;
  // Per frame: D or u, then P (pressed), p (pressed by a repeat only), C.
  const char* expected;
};

class ButtonTest : public WidgetTest {
 protected:
  // The button sits at the window's top left, the other widget at its
  // bottom right.
  void Build(Layout layout, const std::vector<VundKey>& hot_keys) {
    button_ = new ButtonFrame(new TextFrame("Button", gGuiTextStyle), gButtonView);
    other_ = new ButtonWidget("Other", gGuiTextStyle, gButtonView);
    VundFrame* content = button_;
    // In kNotPrimary the focus frame's child is the padding frame rather than the button, so the
    // button lacks the primary focus.
    if (layout == kNotPrimary) content = new PaddedFrame(button_, 3);
    focus_ = new FocusFrame(content);
    // Adding other_ before the focus frame is what leaves the focus on other_ in kElsewhere;
    // HotKeyPressMovesTheFocusToTheButton checks this.
    if (layout == kElsewhere) window()->AddFrame(Hidden(other_), 1, 1, 1, 1, 0);
    window()->AddFrame(Hidden(focus_), 0, 0, 0, 0, 0);
    if (layout != kElsewhere) window()->AddFrame(Hidden(other_), 1, 1, 1, 1, 0);
    // The ids are kept in the order added, so "rm" always removes the first hot key in the row.
    for (const VundKey& k : hot_keys) hot_ids_.push_back(button_->AddHotKey(k));
    // One frame lays the widgets out, so the "in" action can read the button's position.
    Frame();
  }
  static VundFrame* Hidden(VundFrame* f) {
    f->Hide();
    return f;
  }

  void Act(const std::string& action) {
    // "in" puts the pointer 5 pixels inside the button's top left corner; "out" moves it away from
    // the button.
    if (action == "in") MouseTo(button_->GetX() + 5, button_->GetY() + 5);
    else if (action == "out") MouseTo(500, 300);
    else if (action == "Dm") Down(kKeyLeftMouseButton);
    else if (action == "Um") Up(kKeyLeftMouseButton);
    else if (action == "tapm") Tap(kKeyLeftMouseButton);
    else if (action == "Da") Down(kA);
    else if (action == "Ua") Up(kA);
    else if (action == "Db") Down(kB);
    else if (action == "Ub") Up(kB);
    else if (action == "De") Down(kKeyEnter);
    else if (action == "Ue") Up(kKeyEnter);
    else if (action == "Ds") Down(kKeyLeftShift);
    else if (action == "Us") Up(kKeyLeftShift);
    else if (action == "Dtab") Down(kKeyTab);
    else if (action == "Utab") Up(kKeyTab);
    else if (action == "rm") button_->RemoveHotKey(hot_ids_[0]);
    else if (action == "wait") frame_ms_ = 600;
    else if (action != "-") ADD_FAILURE() << "unknown action " << action;
  }

  // Each script word runs one frame, and the state is then read into that frame's result word.
  std::string Run(const std::string& script) {
    return RunScript(
        script,
        [this](const std::string& word) {
          EachAction(word, [this](const std::string& a) { Act(a); });
        },
        [this] {
          std::string s = button_->IsDown() ? "D" : "u";
          // A fresh press is tested first, so "P" wins and "p" marks a frame where only a repeat
          // pressed the button.
          if (button_->WasPressedWithoutRepeat()) s += "P";
          else if (button_->WasPressed()) s += "p";
          if (button_->WasClicked()) s += "C";
          return s;
        });
  }

  ButtonFrame* button_ = nullptr;
  ButtonWidget* other_ = nullptr;
  FocusFrame* focus_ = nullptr;
  std::vector<ListId> hot_ids_;
};

// In "two hot keys" each newly held hot key presses again, and the button stays down until the
// last one is released, which is when it clicks. In "one key matching two hot keys" a single
// release frees both matches.
const ButtonCase kButtonCases[] = {
    {"click", kFocused, {}, "in Dm Um", "u DP uC"},
    {"click within one frame", kFocused, {}, "in tapm", "u uPC"},
    {"double click", kFocused, {}, "in Dm Um Dm Um", "u DP uC DP uC"},
    {"dragged off, released outside", kFocused, {}, "in Dm out Um -", "u DP u u u"},
    {"dragged off and back", kFocused, {}, "in Dm out in Um", "u DP u DP uC"},
    {"pressed outside, released over", kFocused, {}, "out Dm in Um", "u u u u"},
    {"held mouse repeats", kFocused, {}, "in Dm wait Um", "u DP Dp uC"},
    {"mouse click elsewhere in focus", kElsewhere, {}, "in Dm Um", "u DP uC"},
    {"two hot keys", kFocused, {kA, kB}, "Da Db Ua Ub", "DP DP D uC"},
    {"one key matching two hot keys", kFocused, {kA, kA}, "Da Ua -", "DP uC u"},
    {"held hot key ignores the pointer", kFocused, {kA}, "Da in out Ua", "DP D D uC"},
    {"auto-repeated hot key", kFocused, {kA}, "Da wait - Ua", "DP Dp D uC"},
    {"Any ignores modifiers and motion", kFocused, {kKeyAny}, "Ds Us in out", "u u u u"},
    {"Any takes letters", kFocused, {kKeyAny}, "Da Ua", "DP uC"},
    {"Any takes mouse buttons", kFocused, {kKeyAny}, "in Dm Um", "u DP uC"},
    {"hot key pulls the focus", kElsewhere, {kA}, "Da Ua", "DP uC"},
    {"other keys do not", kElsewhere, {kA}, "Db Ub", "u u"},
    {"confirm on the primary focus", kFocused, {}, "De Ue", "DP uC"},
    {"confirm needs the primary focus", kNotPrimary, {}, "De Ue", "u u"},
    {"mouse works without the primary focus", kNotPrimary, {}, "in Dm Um", "u DP uC"},
    {"confirm held through a mouse click", kFocused, {}, "in De Dm Um Ue", "u DP DP D uC"},
    {"focus leaves while the mouse holds it", kFocused, {}, "in Dm Dtab Um+Utab", "u DP u u"},
    {"focus leaves while a hot key holds it", kFocused, {kA}, "Da Dtab Ua+Utab -",
     "DP u u u"},
    {"hot key removed while held", kFocused, {kA}, "Da rm Ua Da", "DP u u u"},
    {"other hot key removed while held", kFocused, {kB, kA}, "Da rm Ua", "DP D uC"},
};

// Between cases the window is cleared, every key the scripts use is released and two frames run,
// so no held key or pending click carries into the next case.
TEST_F(ButtonTest, InputSequences) {
  for (const ButtonCase& c : kButtonCases) {
    SCOPED_TRACE(c.name);
    Build(c.layout, c.hot_keys);
    EXPECT_EQ(Run(c.script), c.expected);
    window()->ClearFrames();
    hot_ids_.clear();
    for (VundKey k : {kKeyLeftMouseButton, kA, kB, kKeyEnter, kKeyLeftShift, kKeyTab}) Up(k);
    Frame();
    Frame();
  }
}

TEST_F(ButtonTest, HotKeyPressMovesTheFocusToTheButton) {
  Build(kElsewhere, {kA});
  EXPECT_EQ(window()->GetFocusFrame(), other_);
  Run("Da Ua");
  EXPECT_EQ(window()->GetFocusFrame(), focus_);
}

TEST_F(ButtonTest, UpClickedOnAButtonThatIsUpIsNoClick) {
  Build(kFocused, {});
  // UpClicked counts as a click only when the button was down; the click lasts one frame.
  button_->SetIsDown(ButtonFrame::UpClicked);
  EXPECT_FALSE(button_->WasClicked());
  button_->SetIsDown(ButtonFrame::Down);
  button_->SetIsDown(ButtonFrame::UpClicked);
  EXPECT_TRUE(button_->WasClicked());
  Frame();
  EXPECT_FALSE(button_->WasClicked());  // one frame only
}

TEST_F(ButtonTest, GoingDownShiftsTheContentAndPingsTheButton) {
  Build(kFocused, {});
  PaddedFrame* padded = button_->GetDummyFrame()->GetPaddedFrame();
  EXPECT_EQ(padded->GetLeftPadding(), 3);  // 768 x 0.003 + 2 = 4
  EXPECT_EQ(padded->GetRightPadding(), 4);
  int queued = VundWindow::GetNumQueuedPings();
  // Going down swaps the left and right padding (3 and 4 become 4 and 3) and queues exactly one
  // ping.
  button_->SetIsDown(ButtonFrame::Down);
  EXPECT_EQ(padded->GetLeftPadding(), 4);
  EXPECT_EQ(padded->GetRightPadding(), 3);
  EXPECT_EQ(VundWindow::GetNumQueuedPings(), queued + 1);
}

// The frames go while keys hold them; their later releases and the pings
// they asked for meet nothing (the sanitizer build catches a stale use).
TEST_F(ButtonTest, DeletedWhileDown) {
  // Each script holds the button down by a different input: the mouse, the hot key, then Enter.
  for (const char* script : {"in Dm", "Da", "in De"}) {
    SCOPED_TRACE(script);
    Build(kFocused, {kA});
    Run(script);
    button_->SetIsDown(ButtonFrame::Down);  // leaves a ping queued
    window()->ClearFrames();
    Up(kKeyLeftMouseButton);
    Up(kA);
    Up(kKeyEnter);
    Frame();
    // Clearing the frames drops the focus and the queued ping. A rebuilt button must then behave
    // normally, so "- Da Ua" gives "u DP uC".
    EXPECT_EQ(window()->GetFocusFrame(), nullptr);
    EXPECT_EQ(VundWindow::GetNumQueuedPings(), 0);
    Build(kFocused, {kA});
    EXPECT_EQ(Run("- Da Ua"), "u DP uC");
    window()->ClearFrames();
  }
}

TEST(HotKeyTracker, MatchesAndHolds) {
  struct Match {
    VundKey hot, key;
    bool matches;
  };
  // Any matches letters, function keys, mouse buttons and joystick buttons, but not modifiers,
  // pointer motion, the wheel, axes, hats, the confirm key or a key on the any-joystick device.
  const Match kMatches[] = {
      {kA, kA, true},
      {kA, kB, false},
      {kA, VundKey('a', 0), false},
      {kKeyAny, kA, true},
      {kKeyAny, kKeyF5, true},
      {kKeyAny, kKeyLeftMouseButton, true},
      {kKeyAny, VundKey(40, 0), true},  // a joystick button
      {kKeyAny, kKeyRightShift, false},
      {kKeyAny, kKeyLeftControl, false},
      {kKeyAny, kKeyMouseRight, false},
      {kKeyAny, kKeyMouseWheelDown, false},
      {kKeyAny, VundKey(3, 0), false},   // an axis
      {kKeyAny, VundKey(13, 0), false},  // a hat
      {kKeyAny, kGuiKeyConfirm, false},
      {kKeyAny, VundKey(5, kDeviceAnyJoystick), false},
  };
  for (const Match& m : kMatches)
    EXPECT_EQ(HotKeyTracker::IsMatchingKey(m.hot, m.key), m.matches)
        << m.hot.index << "/" << m.hot.device << " " << m.key.index << "/" << m.key.device;

  HotKeyTracker t;
  t.AddHotKey(kA);
  ListId any = t.AddHotKey(kKeyAny);
  KeyEvent::Type reported;
  // A release of a key that holds nothing is not handled.
  EXPECT_FALSE(t.OnKeyEvent(KeyEvent({kB}, KeyEvent::kRelease), &reported));
  // Pressing a matches both a and Any, so it is held twice.
  EXPECT_TRUE(t.OnKeyEvent(KeyEvent({kA}, KeyEvent::kPress), &reported));
  EXPECT_EQ(reported, KeyEvent::kPress);
  EXPECT_EQ(t.GetNumHeldKeys(), 2);  // once per matching hot key
  EXPECT_TRUE(t.OnKeyEvent(KeyEvent({kA}, KeyEvent::kRepeatPress), &reported));
  EXPECT_EQ(reported, KeyEvent::kRepeatPress);
  EXPECT_EQ(t.GetNumHeldKeys(), 2);  // repeats hold nothing more
  EXPECT_TRUE(t.OnKeyEvent(KeyEvent({kB}, KeyEvent::kPress), &reported));
  EXPECT_TRUE(t.OnKeyEvent(KeyEvent({kA}, KeyEvent::kRelease), &reported));
  EXPECT_EQ(reported, KeyEvent::kRelease);  // b is still held
  // Removing Any drops the hold on b, which matched only Any, and the tracker is no longer down.
  EXPECT_TRUE(t.RemoveHotKey(any));  // the press it held is to be cancelled
  EXPECT_EQ(t.GetNumHeldKeys(), 0);  // b matched only Any
  EXPECT_FALSE(t.GetState().is_down);
  // b no longer matches any hot key, so its release goes unhandled. An event with no keys is not
  // handled and reports kNone.
  EXPECT_FALSE(t.OnKeyEvent(KeyEvent({kB}, KeyEvent::kRelease), &reported));
  EXPECT_FALSE(t.OnKeyEvent(KeyEvent({}, KeyEvent::kNone), &reported));
  EXPECT_EQ(reported, KeyEvent::kNone);
}

}  // namespace
