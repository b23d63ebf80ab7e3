// Dialogs run modally over whole System frames on the scripted Os: a script
// of one word per frame feeds the window's input path from inside the event
// pump while the dialog function waits for a button.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Vund/source/VundFrameButtons.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameDialogs.h"
#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFramePrompts.h"
#include "Vund/source/VundFrameTables.h"
#include "Vund/source/VundFrameText.h"
#include "system_fixture.h"

namespace {

const char* Name(DialogWidget::Result r) {
  static const char* const kNames[] = {"Yes", "No", "Okay", "Cancel"};
  return kNames[r];
}

// A dialog that a script runs long past its end never ended: fail instead of
// hanging the run.
constexpr int kMaxFrames = 300;

struct Case {
  const char* kind;
  const char* script;
  const char* outcome;
};

class DialogTest : public StyledTest {
 protected:
  void SetUp() override {
    StyledTest::SetUp();
    FakeOs::state().on_pump = [this] { Pump(); };
    Settle();
  }
  // The re-creation's clearing frame, and the first events set the key clock.
  void Settle() {
    words_.clear();
    for (int i = 0; i < 2; i++) system()->Think();
  }
  void TearDown() override {
    FakeOs::state().on_pump = nullptr;
    StyledTest::TearDown();
  }

  // Runs the dialog named by kind under the script and describes what it
  // gave: the result, then the value a prompt wrote.
  std::string Run(const std::string& kind, const std::string& script) {
    words_.clear();
    std::istringstream in(script);
    for (std::string w; in >> w;) words_.push_back(w);
    frames_ = 0;
    const DialogView* v = gDialogView;
    std::string text = "unwritten";
    int number = -12345;
    std::string out;
    if (kind == "Okay") out = Name(DialogWidget::TextOkay("Title", "Message", v));
    if (kind == "OkayCancel") out = Name(DialogWidget::TextOkayCancel("Title", "Message", v));
    if (kind == "YesNo") out = Name(DialogWidget::TextYesNo("Title", "Message", v));
    if (kind == "YesNoCancel") out = Name(DialogWidget::TextYesNoCancel("Title", "Message", v));
    if (kind == "String") out = DialogWidget::StringPromptOkay("T", "M", "Name", "abc", 10, v);
    if (kind == "StringCancel") {
      out = Name(DialogWidget::StringPromptOkayCancel("T", "M", "Name", "abc", 10, &text, v));
      out += " " + text;
    }
    if (kind == "Integer")
      out = std::to_string(DialogWidget::IntegerPromptOkay("T", "M", "N", 0, INT_MIN, INT_MAX, v));
    if (kind == "IntegerCancel") {
      out = Name(DialogWidget::IntegerPromptOkayCancel("T", "M", "N", 5, -100, 100, &number, v));
      out += " " + std::to_string(number);
    }
    dialog_frames_ = frames_;
    // The dialog left nothing behind: no frame, no focus layer.
    EXPECT_FALSE(window()->frame_begin().IsValid()) << kind << ": " << script;
    EXPECT_EQ(window()->GetNumFocusLayers(), 1) << kind << ": " << script;
    if (!window()->IsCreated()) {
      EXPECT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
      Settle();
    }
    return out;
  }

  void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases)
      EXPECT_EQ(Run(c.kind, c.script), c.outcome) << c.kind << ": " << c.script;
  }

  // The focus ring's button with that text.
  static ButtonWidget* FindButton(const std::string& text) {
    FocusFrame* first = window()->GetFocusFrame();
    FocusFrame* f = first;
    do {
      auto* button = dynamic_cast<ButtonWidget*>(f);
      if (button != nullptr) {
        auto* label = static_cast<TextFrame*>(
            button->GetButtonFrame()->GetDummyFrame()->GetPaddedFrame()->GetChild());
        if (label->GetText() == text) return button;
      }
      f = window()->GetNextPossibleFocusFrame(f);
    } while (f != first);
    return nullptr;
  }
  static BaseTextPromptFrame* FocusedPrompt() {
    FocusFrame* f = window()->GetFocusFrame();
    if (auto* s = dynamic_cast<StringPromptWidget*>(f)) return s->GetPromptFrame();
    if (auto* i = dynamic_cast<IntegerPromptWidget*>(f)) return i->GetPromptFrame();
    return nullptr;
  }

  static void Tap(const VundKey& key) {
    FakeOs::Key(key, 1);
    FakeOs::state().time += 1;
    FakeOs::Key(key, 0);
    FakeOs::state().time += 1;
  }

  void Act(const std::string& action) {
    auto arg = [&](const char* prefix) {
      size_t n = strlen(prefix);
      return action.compare(0, n, prefix) == 0 ? action.substr(n) : std::string("\x01");
    };
    std::string a;
    if (action == "-") return;
    if (action == "y" || action == "n" || action == "j") return Tap(VundKey(action[0], -1));
    if (action == "enter") return Tap(kKeyEnter);
    if (action == "esc") return Tap(kKeyEscape);
    if (action == "tab") return Tap(kKeyTab);
    if (action == "quit") return FakeOs::RequestQuit();
    if (action == "destroy") return window()->Destroy();
    if ((a = arg("type:")) != "\x01") {
      for (char c : a) Tap(VundKey(c, -1));
      return;
    }
    if ((a = arg("set:")) != "\x01") {
      // Blanks written as '_', plus signs as '^'; the text goes in unreformed.
      for (char& c : a) c = c == '_' ? ' ' : c == '^' ? '+' : c;
      BaseTextPromptFrame* prompt = FocusedPrompt();
      ASSERT_NE(prompt, nullptr);
      return prompt->SetText(a);
    }
    if ((a = arg("click:")) != "\x01") {
      ButtonWidget* b = FindButton(a);
      ASSERT_NE(b, nullptr) << a;
      int x = b->GetX() + b->GetWidth() / 2, y = b->GetY() + b->GetHeight() / 2;
      FakeOs::Motion(x + FakeOs::state().x - FakeOs::state().mouse_x,
                     y + FakeOs::state().y - FakeOs::state().mouse_y);
      return Tap(kKeyLeftMouseButton);
    }
    if (action == "label") {
      // The text frame beside the prompt, in the same row.
      FocusFrame* f = window()->GetFocusFrame();
      auto* row = dynamic_cast<TableFrame*>(f->GetParent());
      ASSERT_NE(row, nullptr);
      label_ = static_cast<TextFrame*>(row->GetCell(0, 0))->GetText();
      return;
    }
    ADD_FAILURE() << "unknown action " << action;
  }

  // One System frame's event pump.
  void Pump() {
    FakeOs::state().time += 20;
    // The scripted Os has no GL context: the dialog lays out and gets keys
    // but draws nothing.
    for (ListId id = window()->frame_begin(); id.IsValid(); id = window()->frame_next(id))
      window()->GetFrame(id)->Hide();
    if (frames_ < int(words_.size())) {
      std::istringstream actions(words_[frames_]);
      for (std::string action; std::getline(actions, action, '+');) Act(action);
    }
    if (++frames_ > kMaxFrames) {
      std::string script;
      for (const std::string& w : words_) script += w + " ";
      ADD_FAILURE() << "the dialog did not end: " << script;
      fflush(stdout);
      std::_Exit(1);
    }
  }

  std::vector<std::string> words_;
  int frames_ = 0;
  int dialog_frames_ = 0;  // the System frames the last dialog ran
  std::string label_;
};

TEST_F(DialogTest, TextDialogsEndByTheirButtonsAndHotKeys) {
  const std::vector<Case> kCases = {
      {"Okay", "enter", "Okay"},
      {"Okay", "esc y n - enter", "Okay"},  // keys of buttons it lacks do nothing
      {"Okay", "- click:Okay", "Okay"},
      {"OkayCancel", "enter", "Okay"},
      {"OkayCancel", "esc", "Cancel"},
      {"OkayCancel", "tab enter", "Cancel"},  // Enter clicks the focused button
      {"OkayCancel", "- click:Cancel", "Cancel"},
      {"YesNo", "y", "Yes"},
      {"YesNo", "n", "No"},
      {"YesNo", "enter", "Yes"},
      {"YesNo", "tab enter", "No"},
      {"YesNo", "tab y", "Yes"},  // a hot key whichever button has the focus
      {"YesNo", "esc - click:No", "No"},
      // Two clicks in one frame: the earlier in Yes, No, Okay, Cancel wins.
      {"YesNo", "y+n", "Yes"},
      {"YesNo", "n+y", "Yes"},
      {"YesNoCancel", "esc", "Cancel"},
      {"YesNoCancel", "n", "No"},
      {"YesNoCancel", "tab tab enter", "Cancel"},
      {"YesNoCancel", "n+esc", "No"},
  };
  RunCases(kCases);
}

TEST_F(DialogTest, PromptsWriteTheirValueWhicheverButtonEnds) {
  const std::vector<Case> kCases = {
      {"String", "enter", "abc"},
      {"String", "type:xy enter", "xy"},  // the text starts selected
      {"String", "type:xy - click:Okay", "xy"},
      {"StringCancel", "type:xy enter", "Okay xy"},
      {"StringCancel", "type:xy esc", "Cancel xy"},
      {"StringCancel", "esc", "Cancel abc"},
      {"StringCancel", "type:abcdefghijkl enter", "Okay abcdefghij"},
      {"Integer", "type:42 enter", "42"},
      {"IntegerCancel", "type:42 enter", "Okay 42"},
      {"IntegerCancel", "type:-7 esc", "Cancel -7"},
      {"IntegerCancel", "type:150 enter", "Okay 100"},
      {"IntegerCancel", "esc", "Cancel 5"},
  };
  RunCases(kCases);
}

TEST_F(DialogTest, PromptLabelEndsInOneBlank) {
  EXPECT_EQ(Run("StringCancel", "label enter"), "Okay abc");
  EXPECT_EQ(label_, "Name ");
  EXPECT_EQ(Run("Integer", "label enter"), "0");
  EXPECT_EQ(label_, "N ");
}

// Past the int range the reader saturates; it skips leading blanks and reads
// an optional sign, then digits.
TEST_F(DialogTest, IntegerPromptReadsLongDigitRunsWithoutOverflow) {
  const std::vector<Case> kCases = {
      {"Integer", "set:2147483647 enter", "2147483647"},
      {"Integer", "set:2147483648 enter", "2147483647"},
      {"Integer", "set:99999999999 enter", "2147483647"},
      {"Integer", "set:4294967297 enter", "2147483647"},  // 2^32 + 1
      {"Integer", "set:12345678901234567890123 enter", "2147483647"},
      {"Integer", "set:-2147483648 enter", "-2147483648"},
      {"Integer", "set:-2147483649 enter", "-2147483648"},
      {"Integer", "set:-99999999999999999999 enter", "-2147483648"},
      {"Integer", "set:__^17 enter", "17"},
      {"Integer", "set:_-0042 enter", "-42"},
      {"Integer", "set:- enter", "0"},
      {"Integer", "set:12-3 enter", "12"},
      {"IntegerCancel", "set:99999999999 esc", "Cancel 100"},  // within its bounds
  };
  RunCases(kCases);
}

// Closing the window leaves no button to click: the dialog ends as closing
// means, takes its frames away and the next dialog runs as usual.
TEST_F(DialogTest, ClosedWindowEndsTheDialog) {
  const std::vector<Case> kCases = {
      {"OkayCancel", "quit", "Cancel"},
      {"YesNoCancel", "tab quit", "Cancel"},
      {"YesNo", "quit", "No"},
      {"Okay", "- - quit", "Okay"},
      {"OkayCancel", "destroy", "Cancel"},  // the program closes it itself
      {"YesNo", "y", "Yes"},
      {"StringCancel", "type:xy quit", "Cancel xy"},
      {"String", "type:xy destroy", "xy"},
      {"IntegerCancel", "type:42 quit", "Cancel 42"},
      {"Integer", "type:42 destroy", "42"},
      {"StringCancel", "type:q enter", "Okay q"},
  };
  RunCases(kCases);
}

TEST_F(DialogTest, ClosedBeforeTheDialogOpensEndsWithoutAFrame) {
  window()->Destroy();
  EXPECT_EQ(Run("YesNo", ""), "No");
  EXPECT_EQ(dialog_frames_, 0);
  EXPECT_EQ(Run("YesNo", "- n"), "No");
  EXPECT_EQ(dialog_frames_, 2);
}

TEST_F(DialogTest, HotKeysAddedLaterGoToNewButtons) {
  DialogWidget::Init();
  ListId j = ListId(DialogWidget::GetYesKeys().push_back(VundKey('j', -1)));
  EXPECT_EQ(Run("YesNo", "j"), "Yes");
  EXPECT_EQ(Run("YesNo", "y"), "Yes");
  DialogWidget::GetYesKeys().erase(j);
  EXPECT_EQ(Run("YesNo", "j n"), "No");
}

}  // namespace
