// Text prompts driven by raw key and mouse events through the window's input
// path: text, cursor and selection after typing, deleting, word jumps, Shift
// selection, clicks, drags and double clicks, the maximum length and the
// integer bounds.
#include <climits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFrameMaxSize.h"
#include "Vund/source/VundFramePrompts.h"
#include "widget_fixture.h"

namespace {

// Records the rectangles that pings from the prompt ask for, with the
// prompt's width at that moment.
class PingRecorder : public SingleParentFrame {
 public:
  explicit PingRecorder(VundFrame* child) { SetChild(child); }
  void OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2, bool c) override {
    pings.push_back({x1, y1, x2, y2, child->GetWidth()});
    VundFrame::OnChildPing(child, x1, y1, x2, y2, c);
  }
  std::vector<std::vector<int>> pings;
};

struct PromptKind {
  bool integer;
  int max_length;  // string prompts
  int min, max;    // integer prompts
};
const PromptKind S20 = {false, 20, 0, 0}, S3 = {false, 3, 0, 0};
const PromptKind I10 = {true, 0, -10, 100}, I0 = {true, 0, 0, 100};
const PromptKind INeg = {true, 0, -984, -960}, IPos = {true, 0, 10, 100};
const PromptKind IAll = {true, 0, INT_MIN, INT_MAX};

struct PromptCase {
  const char* name;
  PromptKind kind;
  const char* text;  // an integer prompt's value
  // One frame per word: t:abc types, L R H E and the key pad's P4 P6 P7 P1
  // move, S+ and C+ hold Shift or Control around a move, DR and UR hold and
  // let go of Right, BS and DEL delete, BS2 deletes twice in one frame,
  // click:i clicks on the left half of character i, dclick:i double-clicks
  // it, drag:i:j drags from character i to j.
  const char* script;
  const char* expected_text;
  // Per word: the cursor, and ":start-end" when something is selected.
  const char* expected;
};

const PromptCase kPromptCases[] = {
    // Gaining the focus selects the whole text.
    {"typing replaces the selection", S20, "abc", "t:x t:y", "xy", "1 2"},
    {"typing in the middle", S20, "ac", "H R t:b", "abc", "0 1 2"},
    {"space and shifted characters", S20, "", "t:a sp S+t:1", "a !", "1 2 3"},
    {"maximum length refuses", S3, "abc", "E t:x", "abc", "3 3"},
    {"maximum length, selection replaced", S3, "abc", "t:x", "x", "1"},
    {"backspace and delete at the ends", S20, "abc", "H BS E DEL BS", "ab", "0 0 3 3 2"},
    {"deleting in the middle", S20, "abcd", "H R DEL BS", "cd", "0 1 1 0"},
    {"backspace deletes the selection", S20, "abc", "BS", "", "0"},
    {"two backspaces in one frame", S20, "abcd", "E BS2", "ab", "4 2"},
    {"word jumps", S20, "hello world", "E C+L C+L C+L C+R C+R C+R", "hello world",
     "11 6 0 0 6 11 11"},
    {"word jump out of the last word", S20, "ab cd", "H C+R C+R R L C+R", "ab cd",
     "0 3 5 5 4 5"},
    {"word jump in one character", S20, "a", "H C+R", "a", "0 1"},
    // From inside a word a jump stops at that word's start (or the next
    // word's); from a word's start it goes on to the next.
    {"word jump left inside a word", S20, "hello world", "click:7 C+L", "hello world", "7 6"},
    {"word jump left from a word's start", S20, "hello world", "click:6 C+L", "hello world",
     "6 0"},
    {"word jump right before a space", S20, "hello world", "click:5 C+R", "hello world", "5 6"},
    {"word jump right from a word's start", S20, "hello world", "click:6 C+R", "hello world",
     "6 11"},
    {"word jumps over three words", S20, "ab cd ef", "click:4 C+L C+L click:4 C+R C+R",
     "ab cd ef", "4 3 0 4 6 8"},
    {"shift selection", S20, "abc", "E S+H L", "abc", "3 0:0-3 0"},
    {"shift extends from the anchor", S20, "abcd", "H R S+R S+R S+L", "abcd",
     "0 1 2:1-2 3:1-3 2:1-2"},
    {"shift+end then a move collapses", S20, "abc", "H S+E R", "abc", "0 3:0-3 3"},
    {"held right blocks left", S20, "abc", "H DR L UR", "abc", "0 1 1 1"},
    {"key pad moves with num lock off", S20, "abc", "P1 P4 P7 P6", "abc", "3 2 0 1"},
    {"click places the cursor", S20, "hello", "click:2 click:0 click:9", "hello", "2 0 5"},
    {"drag selects", S20, "hello", "drag:1:4 drag:4:1", "hello", "4:1-4 1:1-4"},
    {"double click selects a word and its space", S20, "hello world", "dclick:2",
     "hello world", "6:0-6"},
    {"double click on the last word", S20, "hello world", "dclick:8", "hello world",
     "11:6-11"},
    {"double click on one character", S20, "a", "dclick:0", "a", "1:0-1"},
    {"double click on a word's first letter", S20, "hello world", "dclick:6", "hello world",
     "11:6-11"},
    {"double click on the space", S20, "hello world", "dclick:5", "hello world", "6:0-6"},
    {"double click on a middle word", S20, "ab cd ef", "dclick:3", "ab cd ef", "6:3-6"},
    {"typing after a click replaces nothing", S20, "ab", "click:1 t:x", "axb", "1 2"},
    {"integer clamps to the maximum", I10, "0", "t:1 t:5 t:0", "100", "1 2 3"},
    {"integer clamps to the minimum", I10, "0", "t:- t:5 t:0", "-10", "1 2 3"},
    {"integer refuses letters", I10, "5", "E t:a", "5", "1 1"},
    {"minus only at the start", I10, "5", "E t:- H t:-", "-5", "1 1 0 1"},
    {"no leading zero", I10, "5", "H t:0", "5", "0 0"},
    {"no zero after the sign", I10, "-5", "H R t:0", "-5", "0 1 1"},
    {"nothing before the sign", I10, "-5", "H t:- t:3", "-5", "0 0 0"},
    {"no minus without negative bound", I0, "5", "H t:-", "5", "0 0"},
    {"deleting to the sign", I10, "-5", "E BS t:7", "-7", "2 1 2"},
};

class PromptTest : public WidgetTest {
 protected:
  void Build(const PromptKind& kind, const std::string& text,
             BaseTextPromptFrame::FocusGainAction action = BaseTextPromptFrame::kSelectAll) {
    if (kind.integer) {
      integer_ = new IntegerPromptFrame(atoi(text.c_str()), kind.min, kind.max, gTextPromptView);
      prompt_ = integer_;
    } else {
      prompt_ = new StringPromptFrame(text, kind.max_length, gTextPromptView);
    }
    prompt_->SetFocusGainAction(action);
    recorder_ = new PingRecorder(prompt_);
    focus_ = Add(new FocusFrame(recorder_));
    Frame();
  }
  void Clear() {
    window()->ClearFrames();
    for (VundKey k : {kKeyLeftMouseButton, kKeyRight, kKeyLeftShift, kKeyLeftControl}) Up(k);
    Frame(300);
  }

  void TypeChars(const std::string& chars) {
    for (char c : chars) Tap(VundKey(c, -1));
  }
  // The window pixel on the left half of character i (past the end for i
  // beyond it).
  void MouseToCharacter(int i) {
    const DummyTextPromptFrame* look = prompt_->GetDummyFrame();
    int x1, x2;
    if (i < look->GetLength()) {
      look->GetCharacterExtents(i, &x1, &x2);
    } else {
      look->GetCharacterExtents(look->GetLength() - 1, &x1, &x2);
      x1 = x2 + 3;
    }
    MouseTo(prompt_->GetX() + x1 + 1, prompt_->GetY() + 2);
  }
  void Mouse(const std::string& what) {
    std::istringstream parts(what);
    std::string kind, a, b;
    std::getline(parts, kind, ':');
    std::getline(parts, a, ':');
    std::getline(parts, b, ':');
    Frame(250);  // no double click with the click before
    MouseToCharacter(std::stoi(a));
    if (kind == "click") {
      Click();
    } else if (kind == "dclick") {
      Click();
      FakeOs::state().time += 30;
      Click();
    } else {  // drag
      Down(kKeyLeftMouseButton);
      Frame();
      MouseToCharacter(std::stoi(b));
      Frame();
      Up(kKeyLeftMouseButton);
    }
  }
  void Move(const std::string& key) {
    static const std::pair<const char*, VundKey> kMoves[] = {
        {"L", kKeyLeft}, {"R", kKeyRight}, {"H", kKeyHome}, {"E", kKeyEnd},
        {"P4", kKeyPad4}, {"P6", kKeyPad6}, {"P7", kKeyPad7}, {"P1", kKeyPad1},
        {"BS", kKeyBackspace}, {"DEL", kKeyDelete}};
    for (const auto& m : kMoves)
      if (key == m.first) return Tap(m.second);
    ADD_FAILURE() << "unknown key " << key;
  }
  void Act(const std::string& word) {
    if (word.rfind("t:", 0) == 0) return TypeChars(word.substr(2));
    if (word.rfind("S+", 0) == 0 || word.rfind("C+", 0) == 0) {
      VundKey modifier = word[0] == 'S' ? kKeyLeftShift : kKeyLeftControl;
      Down(modifier);
      FakeOs::state().time += 1;
      Act(word.substr(2));
      FakeOs::state().time += 1;
      Up(modifier);
      return;
    }
    if (word == "sp") return Tap(VundKey(' ', -1));
    if (word == "DR") return Down(kKeyRight);
    if (word == "UR") return Up(kKeyRight);
    if (word == "BS2") {
      Tap(kKeyBackspace);
      FakeOs::state().time += 1;
      return Tap(kKeyBackspace);
    }
    if (word.find(':') != std::string::npos) return Mouse(word);
    Move(word);
  }
  std::string State() const {
    const DummyTextPromptFrame* look = prompt_->GetDummyFrame();
    std::string s = std::to_string(look->GetCursorPos());
    if (look->GetSelectionStart() != look->GetSelectionEnd())
      s += ":" + std::to_string(look->GetSelectionStart()) + "-" +
           std::to_string(look->GetSelectionEnd());
    return s;
  }
  std::string Run(const std::string& script) {
    return RunScript(
        script, [this](const std::string& word) { Act(word); }, [this] { return State(); });
  }
  // Every ping rectangle lies within the prompt as it was then.
  void ExpectPingsInside() {
    for (const std::vector<int>& p : recorder_->pings) {
      EXPECT_GE(p[0], 0);
      EXPECT_LE(p[2], p[4]);
      EXPECT_LE(p[0], p[2]);
    }
  }

  BaseTextPromptFrame* prompt_ = nullptr;
  IntegerPromptFrame* integer_ = nullptr;
  PingRecorder* recorder_ = nullptr;
  FocusFrame* focus_ = nullptr;
};

TEST_F(PromptTest, InputSequences) {
  for (const PromptCase& c : kPromptCases) {
    SCOPED_TRACE(c.name);
    Build(c.kind, c.text);
    EXPECT_EQ(Run(c.script), c.expected);
    EXPECT_EQ(prompt_->GetText(), c.expected_text);
    ExpectPingsInside();
    Clear();
  }
}

TEST_F(PromptTest, FocusGainActions) {
  struct Gain {
    BaseTextPromptFrame::FocusGainAction action;
    const char* state;
  };
  const Gain kGains[] = {{BaseTextPromptFrame::kNothing, "0"},
                         {BaseTextPromptFrame::kCursorToStart, "0"},
                         {BaseTextPromptFrame::kCursorToEnd, "5"},
                         {BaseTextPromptFrame::kSelectAll, "5:0-5"}};
  for (const Gain& g : kGains) {
    Build(S20, "hello", g.action);
    EXPECT_EQ(State(), g.state) << g.action;
    // Losing the focus empties the selection.
    focus_->SetIsInFocus(false);
    EXPECT_EQ(prompt_->GetDummyFrame()->GetSelectionEnd(), 0);
    Clear();
  }
}

// The anchor starts at the text's start: the first Shift+Right selects from
// there and pings no position before it.
TEST_F(PromptTest, AnchorStartsAtZero) {
  Build(S20, "abc", BaseTextPromptFrame::kNothing);
  EXPECT_EQ(prompt_->GetAnchor(), 0);
  EXPECT_EQ(Run("S+R"), "1:0-1");
  ASSERT_EQ(recorder_->pings.size(), 2u);
  ExpectPingsInside();
}

TEST_F(PromptTest, TextReplacedDuringADrag) {
  Build(S20, "hello world");
  MouseToCharacter(8);
  Down(kKeyLeftMouseButton);
  Frame();
  ASSERT_TRUE(prompt_->IsDragging());
  static_cast<StringPromptFrame*>(prompt_)->Set("ab");
  MouseToCharacter(1);
  Frame();
  MouseTo(prompt_->GetX() + 300, prompt_->GetY() + 2);
  Frame();
  EXPECT_LE(prompt_->GetCursorPos(), 2);
  EXPECT_LE(prompt_->GetAnchor(), 2);
  EXPECT_LE(prompt_->GetDummyFrame()->GetSelectionEnd(), 2);
  Up(kKeyLeftMouseButton);
  Frame();
  ExpectPingsInside();
}

TEST_F(PromptTest, KeysThePromptLeavesAlone) {
  Build(S20, "abc");
  for (VundKey k : {kKeyEnter, kKeyPadEnter, kKeyEscape, kKeyTab, kKeyF5}) {
    EXPECT_FALSE(prompt_->OnKeyEvent(KeyEvent({k}, KeyEvent::kPress), false)) << k.index;
  }
  EXPECT_FALSE(prompt_->OnKeyEvent(KeyEvent({kKeyBackspace}, KeyEvent::kRelease), false));
  EXPECT_EQ(prompt_->GetText(), "abc");
}

TEST_F(PromptTest, IntegerReadsAndReforms) {
  Build(IAll, "0");
  struct Read {
    const char* text;
    int value;
  };
  const Read kReads[] = {{"", 0},           {"-", 0},
                         {"42", 42},         {"-7", -7},
                         {"--5", 0},         {"3-5", 3},
                         {"2147483647", INT_MAX},  {"2147483648", INT_MAX},
                         {"99999999999999999999999", INT_MAX},
                         {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN}};
  for (const Read& r : kReads) {
    integer_->SetText(r.text);
    EXPECT_EQ(integer_->Get(), r.value) << r.text;
  }
  Clear();
  Build(I10, "0");
  struct Reform {
    const char* text;
    const char* reformed;
  };
  const Reform kReforms[] = {{"007", "7"}, {"-0", "-"}, {"-007", "-7"}, {"0", "0"},
                             {"", ""},     {"-", "-"},  {"101", "100"}, {"-11", "-10"},
                             {"99", "99"}, {"-9", "-9"}, {"1000", "100"}};
  for (const Reform& r : kReforms) {
    integer_->SetText(r.text);
    integer_->ReformText();
    EXPECT_EQ(integer_->GetText(), r.reformed) << r.text;
  }
  integer_->Set(-500);
  EXPECT_EQ(integer_->Get(), -10);
}

// Texts on their way to a number may lie outside the bounds (their sign
// differs from the bound's, or they are short of the minimum); what the
// prompt reads never does.
TEST_F(PromptTest, IntegerValueStaysWithinItsBounds) {
  struct Case {
    PromptKind kind;
    const char* value;
    const char* script;
    const char* text;
    int read;
  };
  const Case kCases[] = {
      {INeg, "-970", "t:7 t:7 t:5", "775", -960}, {INeg, "-970", "t:-", "-", -960},
      {INeg, "-970", "t:- t:9", "-9", -960},       {INeg, "-970", "t:- t:9 t:9 t:9", "-984", -984},
      {INeg, "-970", "BS", "", -960},             {INeg, "-970", "E BS", "-97", -960},
      {IPos, "50", "t:5", "5", 10},               {IPos, "50", "BS", "", 10},
      {IPos, "50", "t:1 t:5", "15", 15},          {IPos, "50", "t:5 t:0 t:0", "100", 100},
      {I10, "5", "t:-", "-", 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.script);
    Build(c.kind, c.value);
    Run(c.script);
    EXPECT_EQ(integer_->GetText(), c.text);
    EXPECT_EQ(integer_->Get(), c.read);
    EXPECT_GE(integer_->Get(), c.kind.min);
    EXPECT_LE(integer_->Get(), c.kind.max);
    Clear();
  }
}

TEST_F(PromptTest, PixelsToPositionsStayInTheText) {
  for (const char* text : {"", "a", "ab", "hello world"}) {
    SCOPED_TRACE(text);
    Build(S20, text);
    const DummyTextPromptFrame* look = prompt_->GetDummyFrame();
    int n = look->GetLength();
    for (int x = -50; x < look->GetWidth() + 50; x++) {
      int c = look->PixelToCharacterPosition(x), b = look->PixelToBoundaryPosition(x);
      EXPECT_GE(c, 0);
      EXPECT_LE(c, std::max(n - 1, 0));
      EXPECT_GE(b, 0);
      EXPECT_LE(b, n);
    }
    for (int p = -3; p < n + 3; p++) {
      EXPECT_GE(prompt_->GetPrevWordBoundary(p), 0);
      EXPECT_LE(prompt_->GetNextWordBoundary(p), n);
    }
    Clear();
  }
}

// At the exact middle of a character the boundary is still the one before
// it; one pixel on it is the one after.
TEST_F(PromptTest, BoundaryChangesPastTheMiddle) {
  Build(S20, "m");
  const DummyTextPromptFrame* look = prompt_->GetDummyFrame();
  int x1, x2;
  look->GetCharacterExtents(0, &x1, &x2);
  int middle = look->GetLeftPadding() + (x2 - x1 + 1) / 2;
  EXPECT_EQ(look->PixelToBoundaryPosition(middle), 0);
  EXPECT_EQ(look->PixelToBoundaryPosition(middle + 1), 1);
  EXPECT_EQ(look->PixelToCharacterPosition(-10), 0);
  EXPECT_EQ(look->PixelToCharacterPosition(1000), 0);
}

}  // namespace

namespace {

// The boxed widgets: as wide as asked plus the box and its padding, and typed
// into through the window like the bare prompts.
TEST_F(WidgetTest, PromptWidgets) {
  StringPromptWidget* text = Add(new StringPromptWidget("ab", 5, 0.3f, gTextPromptView,
                                                        gInputBoxView));
  IntegerPromptWidget* number = new IntegerPromptWidget(7, 0, 50, 0.2f, gTextPromptView,
                                                        gInputBoxView);
  number->Hide();
  window()->AddFrame(number, 0, 0.5f, 0, 0, 0);
  Frame();
  EXPECT_EQ(text->GetWidth(), 307 + 4);  // int(1024 x 0.3), 1 of padding, 1 of box
  EXPECT_EQ(number->GetWidth(), 204 + 4);
  EXPECT_EQ(text->GetExactWidthFrame()->GetWidth(), 307);
  Tap(VundKey('x', -1));  // replaces the selected text
  Frame();
  Tap(kKeyEnd);
  Tap(VundKey('y', -1));
  Frame();
  EXPECT_EQ(text->Get(), "xy");
  window()->DemandFocus(number, false);
  Tap(kKeyEnd);
  for (char c : std::string("999")) Tap(VundKey(c, -1));
  Frame();
  EXPECT_EQ(number->Get(), 50);
}

}  // namespace
