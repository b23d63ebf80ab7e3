// Focus frames, focus layers and the routing of key events to them.
#include <algorithm>
#include <cstdio>

#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFrameTableau.h"
#include "test_frames.h"
#include "window_fixture.h"

namespace {

// V shortens the expected FrameLog sequences below, whose entries are strings such as "focus B
// out" or "key A gained" recorded by the test frames.
typedef std::vector<std::string> V;

// A focus frame around a fixed-size leaf, so its rectangle is known.
LoggingFocusFrame* Box(const std::string& name, int w = 100, int h = 100) {
  // Each box logs under its own name and its leaf under name + "-leaf", so one focus change gives
  // a pair of entries, such as "focus A out" then "focus A-leaf out".
  return new LoggingFocusFrame(name, new LeafFrame(name + "-leaf", w, h));
}

// Installed inside each EXPECT_DEATH block so that the fatal error's message reaches stderr, where
// the death assertion matches it against the failed check's text.
void FatalToStderr(const std::string& m) { fprintf(stderr, "%s\n", m.c_str()); }

// A holds a tableau that holds the focus frame B, so the window's focus goes down to B, the
// innermost frame that can be primary focus, while A stays in focus around it.
TEST_F(WindowTest, FocusMovesInwardToNestedFrames) {
  TableauFrame* t = new TableauFrame;
  LoggingFocusFrame* b = Box("B", 50, 50);
  LeafFrame* inside_b = new LeafFrame("inside");
  t->AddChild(b, 0, 0, 0, 0, 0);
  LoggingFocusFrame* a = new LoggingFocusFrame("A", t);
  window_->AddFrame(a, 0, 0, 0, 0, 0);
  EXPECT_EQ(window_->GetFocusFrame(), b);
  EXPECT_EQ(a->GetNumSubFocusFrames(), 1);
  EXPECT_TRUE(a->IsInFocus());
  EXPECT_TRUE(b->IsInFocus());
  // A contains B, so A cannot be the primary focus; IsSubFocusFrame counts a frame as a sub focus
  // frame of itself.
  EXPECT_FALSE(a->CanBePrimaryFocus());
  EXPECT_TRUE(b->IsSubFocusFrame(a));
  EXPECT_TRUE(a->IsSubFocusFrame(a));
  EXPECT_FALSE(a->IsSubFocusFrame(b));  // b has no sub focus frames
  // Primary focus is checked only after a frame step, once layout has placed B and its leaf.
  Frame(10);
  EXPECT_TRUE(b->IsPrimaryFocus());
  EXPECT_TRUE(b->GetChild()->IsPrimaryFocus());  // fills B exactly
  EXPECT_FALSE(t->IsPrimaryFocus());
  EXPECT_EQ(t->GetFocusFrame(), a);
  EXPECT_EQ(b->GetFocusFrame(), b);
  // inside_b was never added to any frame, so the test still owns it and deletes it.
  delete inside_b;

  // Detaching B hands the focus back to A and lowers its count.
  FrameLog().clear();
  // RemoveChildNoDelete hands B back to the test, which deletes it after the checks; B and then
  // its leaf are told they lost the focus.
  VundFrame* removed = t->RemoveChildNoDelete(t->children_begin());
  EXPECT_EQ(removed, b);
  EXPECT_EQ(a->GetNumSubFocusFrames(), 0);
  EXPECT_EQ(window_->GetFocusFrame(), a);
  EXPECT_FALSE(b->IsInFocus());
  EXPECT_TRUE(a->IsInFocus());
  EXPECT_EQ(FrameLog(), (V{"focus B out", "focus B-leaf out"}));
  delete removed;
}

// Setting the focus state a frame already has logs nothing; only a real change reaches the frame
// and its leaf.
TEST_F(WindowTest, SetIsInFocusWithTheSameValueChangesNothing) {
  LoggingFocusFrame* a = Box("A");
  window_->AddFrame(a, 0, 0, 0, 0, 0);
  FrameLog().clear();
  a->SetIsInFocus(true);
  EXPECT_TRUE(FrameLog().empty());
  a->SetIsInFocus(false);
  EXPECT_EQ(FrameLog(), (V{"focus A out", "focus A-leaf out"}));
}

// Taking the child out of a focus frame in focus tells the child it has lost the focus before it
// is handed back.
TEST_F(WindowTest, DetachingAFrameInFocusTellsItsFrames) {
  NamedSingle* n = new NamedSingle("inner");
  LoggingFocusFrame* a = new LoggingFocusFrame("A", n);
  window_->AddFrame(a, 0, 0, 0, 0, 0);
  EXPECT_TRUE(n->IsInFocus());
  FrameLog().clear();
  VundFrame* child = a->RemoveChildNoDelete();
  EXPECT_EQ(FrameLog(), (V{"focus inner out"}));
  delete child;
}

// PushFocus opens a new focus layer: A, in layer 0, loses the focus and C, added afterwards, lands
// in layer 1, so A never counts as a focus frame around B.
TEST_F(WindowTest, SubFocusFramesOfAnotherLayerDoNotCount) {
  LoggingFocusFrame* a = Box("A");
  window_->AddFrame(a, 0, 0, 0, 0, 0);
  window_->PushFocus();
  EXPECT_FALSE(a->IsInFocus());
  TableauFrame* t = new TableauFrame;
  LoggingFocusFrame* b = Box("B");
  t->AddChild(b, 0, 0, 0, 0, 0);
  LoggingFocusFrame* c = new LoggingFocusFrame("C", t);
  window_->AddFrame(c, 0.5f, 0, 0, 0, 0);
  EXPECT_EQ(c->GetLayer(), 1);
  EXPECT_EQ(window_->GetFocusFrame(), b);
  EXPECT_FALSE(b->IsSubFocusFrame(a));
  EXPECT_TRUE(b->IsSubFocusFrame(c));
  EXPECT_DEATH(
      {
        SetFatalErrorHandler(FatalToStderr, false);
        window_->PopFocus();
      },
      "focus_stack_.size\\(\\) > 1");
  // C, the second frame added, is removed before its layer is popped; after the pop A, in layer 0,
  // has the focus again.
  window_->RemoveFrame(window_->frame_next(window_->frame_begin()));
  window_->PopFocus();
  EXPECT_TRUE(a->IsInFocus());
  EXPECT_EQ(window_->GetFocusFrame(), a);
}

// A and B share layer 0 and the dialog sits in layer 1. Removing A, its layer's focus, does not
// hand that focus to B while the dialog's layer is on top; B gets it only after PopFocus.
TEST_F(WindowTest, LosingAFrameUnderAModalLayerFocusesNobodyThere) {
  LoggingFocusFrame* a = Box("A");
  LoggingFocusFrame* b = Box("B");
  ListId ia = window_->AddFrame(a, 0, 0, 0, 0, 0);
  window_->AddFrame(b, 0.5f, 0, 0, 0, 0);
  window_->PushFocus();
  LoggingFocusFrame* dialog = Box("dialog");
  ListId id = window_->AddFrame(dialog, 0, 0.5f, 0, 0, 0);
  EXPECT_TRUE(dialog->IsInFocus());
  window_->RemoveFrame(ia);  // A was its layer's focus
  EXPECT_FALSE(b->IsInFocus());
  EXPECT_TRUE(dialog->IsInFocus());
  window_->RemoveFrame(id);
  window_->PopFocus();
  EXPECT_EQ(window_->GetFocusFrame(), b);
  EXPECT_TRUE(b->IsInFocus());
}

// DemandFocus is fatal for A, which holds the focus frame B and so cannot be primary focus, and
// for a frame in no window.
TEST_F(WindowTest, DemandingFocusForAFrameWithSubFramesFails) {
  TableauFrame* t = new TableauFrame;
  t->AddChild(Box("B"), 0, 0, 0, 0, 0);
  LoggingFocusFrame* a = new LoggingFocusFrame("A", t);
  window_->AddFrame(a, 0, 0, 0, 0, 0);
  EXPECT_DEATH(
      {
        SetFatalErrorHandler(FatalToStderr, false);
        a->DemandFocus(false);
      },
      "frame->CanBePrimaryFocus\\(\\)");
  // D has no child and is never added to a window.
  LoggingFocusFrame detached("D", nullptr);
  EXPECT_DEATH(
      {
        SetFatalErrorHandler(FatalToStderr, false);
        detached.DemandFocus(false);
      },
      "window_ != 0");
}

// Three boxes in a row at x 0, 200 and 400 (window at screen (100, 100)).
class FocusRoutingTest : public WindowTest {
 protected:
  // Positions are fractions of the 1024-wide window, so i * 200 / 1024.0f puts the left edges at
  // 0, 200 and 400; each box is 100 wide, leaving gaps at 100 to 199 and 300 to 399.
  void SetUp() override {
    WindowTest::SetUp();
    for (int i = 0; i < 3; i++) {
      boxes_[i] = Box(std::string(1, char('A' + i)));
      window_->AddFrame(boxes_[i], i * 200 / 1024.0f, 0, 0, 0, 0);
    }
    // One step lays the boxes out so clicks can hit them; the log is then cleared so each test
    // sees only its own events.
    Frame(10);
    FrameLog().clear();
  }
  // Takes window coordinates and adds the window's screen position (100, 100) from the fake state;
  // press and release come in separate frames.
  void ClickAt(int x, int y) {
    FakeOs::state().mouse_x = 100 + x;
    FakeOs::state().mouse_y = 100 + y;
    FakeOs::Key(kKeyLeftMouseButton, 1);
    Frame(10);
    FakeOs::Key(kKeyLeftMouseButton, 0);
    Frame(10);
  }
  void Press(const VundKey& key) {
    FakeOs::Key(key, 1);
    Frame(10);
    FakeOs::Key(key, 0);
    Frame(10);
  }
  LoggingFocusFrame* boxes_[3];
};

// A has the focus first, as the first frame added.
TEST_F(FocusRoutingTest, ClicksMoveTheFocusToTheFrameUnderThePointer) {
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[0]);
  ClickAt(250, 50);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[1]);
  EXPECT_TRUE(boxes_[1]->IsInFocus());
  EXPECT_FALSE(boxes_[0]->IsInFocus());
  // The focus frame that gained the focus gets the click with the flag set.
  std::vector<std::string> click(FrameLog().begin(), FrameLog().begin() + 7);
  EXPECT_EQ(click, (V{"key A", "key A-leaf", "focus A out", "focus A-leaf out", "focus B in",
                      "focus B-leaf in", "key B gained"}));
  ClickAt(50, 50);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[0]);
  ClickAt(50, 50);  // inside the focus: kept
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[0]);
  // x 150 lies in the gap between A (0 to 99) and B (200 to 299).
  ClickAt(150, 50);  // nobody there
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[0]);
}

// With handles_keys set A consumes the click itself, so the focus stays on A.
TEST_F(FocusRoutingTest, AHandledEventMovesNoFocus) {
  boxes_[0]->handles_keys = true;
  ClickAt(250, 50);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[0]);
}

TEST_F(FocusRoutingTest, OverlappingFramesLaterInTheRingWin) {
  // D overlaps B; the ring runs A, B, C, D from A.
  LoggingFocusFrame* d = Box("D");
  // D's left edge is at 220, so x 250 hits both B (200 to 299) and D (220 to 319), and D wins.
  window_->AddFrame(d, 220 / 1024.0f, 0, 0, 0, 0);
  Frame(10);
  ClickAt(250, 50);
  EXPECT_EQ(window_->GetFocusFrame(), d);
}

TEST_F(FocusRoutingTest, AClickInNestedFramesFocusesTheInnerOne) {
  TableauFrame* t = new TableauFrame;
  LoggingFocusFrame* inner = Box("inner", 40, 40);
  t->AddChild(inner, 0, 0, 0, 0, 0);
  LoggingFocusFrame* outer = new LoggingFocusFrame("outer", t);
  // outer sits at x 600 with its 40 x 40 inner box at the tableau's top left, so (610, 10) falls
  // inside inner.
  window_->AddFrame(outer, 600 / 1024.0f, 0, 0, 0, 0);
  Frame(10);
  ClickAt(50, 50);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[0]);
  ClickAt(610, 10);
  EXPECT_EQ(window_->GetFocusFrame(), inner);
  EXPECT_TRUE(outer->IsInFocus());
  // A click on the outer frame only still ends inside it.
  ClickAt(50, 50);
  // The focus is first taken back to A, so this click must move it into outer; outer cannot be
  // primary focus, so it lands on inner.
  ClickAt(700, 700);
  EXPECT_EQ(window_->GetFocusFrame(), inner);
}

// Tab walks A, B, C and wraps back to A; with shift held, Tab walks backward, so from A it reaches
// C.
TEST_F(FocusRoutingTest, TabWalksTheRingAndShiftTabWalksBack) {
  Press(kKeyTab);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[1]);
  Press(kKeyTab);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[2]);
  Press(kKeyTab);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[0]);
  // Shift is pressed and never released, so it is still held for the next Tab.
  FakeOs::Key(kKeyLeftShift, 1);
  Frame(10);
  Press(kKeyTab);
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[2]);
  // A newly focused frame is pinged into view.
  EXPECT_EQ(VundWindow::GetNumQueuedPings(), 0);
}

TEST_F(WindowTest, ANewlyFocusedFrameIsPingedIntoView) {
  // B (60 x 40) sits in a frame that records the pings coming up from it.
  LoggingFocusFrame* a = Box("A");
  LoggingFocusFrame* b = Box("B", 60, 40);
  NamedSingle* around_b = new NamedSingle("around B", b);
  window_->AddFrame(a, 0, 0, 0, 0, 0);
  window_->AddFrame(around_b, 0.5f, 0, 0, 0, 0);
  Frame(10);
  auto press = [&](const VundKey& key) {
    FakeOs::Key(key, 1);
    Frame(10);
    FakeOs::Key(key, 0);
    Frame(10);
  };
  // B's 60 x 40 rectangle comes up as inclusive corners relative to B: 0 to 59 across, 0 to 39
  // down.
  const std::vector<std::vector<int>> kAllOfB = {{0, 0, 59, 39}};
  press(kKeyTab);
  ASSERT_EQ(window_->GetFocusFrame(), b);
  EXPECT_EQ(around_b->pings, kAllOfB);
  press(kKeyTab);  // back to A: nothing more comes up from B
  ASSERT_EQ(window_->GetFocusFrame(), a);
  EXPECT_EQ(around_b->pings, kAllOfB);
  around_b->pings.clear();
  // A click that moves the focus pings too; one on the focus itself does not.
  FakeOs::state().mouse_x = 100 + 520;
  FakeOs::state().mouse_y = 100 + 10;
  press(kKeyLeftMouseButton);
  ASSERT_EQ(window_->GetFocusFrame(), b);
  EXPECT_EQ(around_b->pings, kAllOfB);
  // A second click on B, already the focus, adds no ping.
  press(kKeyLeftMouseButton);
  EXPECT_EQ(around_b->pings, kAllOfB);
}

// With one focus frame in the ring the next one after A is A itself, so the focus stays.
TEST_F(WindowTest, TabWithOneFocusFrameKeepsIt) {
  LoggingFocusFrame* a = Box("A");
  window_->AddFrame(a, 0, 0, 0, 0, 0);
  FakeOs::Key(kKeyTab, 1);
  Frame(10);
  EXPECT_EQ(window_->GetFocusFrame(), a);
}

TEST_F(FocusRoutingTest, FocusMagnetsPullTheFocus) {
  static_cast<LeafFrame*>(boxes_[2]->GetChild())->magnet = true;
  // A does not handle the key, and C's leaf claims it as a magnet, which pulls the focus to C.
  Press(VundKey(97, -1));
  EXPECT_EQ(window_->GetFocusFrame(), boxes_[2]);
}

TEST_F(FocusRoutingTest, SuccessorAndPredecessorReorderTheRing) {
  // SetFocusSuccessor makes C follow A; SetFocusPredecessor then puts C before A, so A's successor
  // falls back to B.
  window_->SetFocusSuccessor(boxes_[0], boxes_[2]);
  EXPECT_EQ(window_->GetNextPossibleFocusFrame(boxes_[0]), boxes_[2]);
  window_->SetFocusPredecessor(boxes_[0], boxes_[2]);
  EXPECT_EQ(window_->GetPrevPossibleFocusFrame(boxes_[0]), boxes_[2]);
  EXPECT_EQ(window_->GetNextPossibleFocusFrame(boxes_[0]), boxes_[1]);
}

TEST_F(FocusRoutingTest, KeysReachTheFramesAgainAfterTheWindowRegainsFocus) {
  // Losing the window's focus takes the focus from A; regaining it gives it back, and later key
  // events reach A again.
  FakeOs::SetFocus(false);
  Frame(10);
  EXPECT_FALSE(boxes_[0]->IsInFocus());
  FakeOs::SetFocus(true);
  Frame(10);
  EXPECT_TRUE(boxes_[0]->IsInFocus());
  FrameLog().clear();
  FakeOs::Key(VundKey(97, -1), 1);
  Frame(10);
  EXPECT_NE(std::find(FrameLog().begin(), FrameLog().end(), "key A"), FrameLog().end());
}

// A frame added before Create is not in focus; the first Think after the window opens gives it the
// focus.
TEST_F(WindowTest, FramesRegisteredBeforeTheWindowOpensGetTheFocus) {
  VundWindow w;
  LoggingFocusFrame* a = Box("A");
  w.AddFrame(a, 0, 0, 0, 0, 0);
  EXPECT_FALSE(a->IsInFocus());
  ASSERT_TRUE(w.Create(640, 480, false, VundWindowSettings()));
  FakeOs::state().time += 10;
  w.Think(10);
  EXPECT_TRUE(a->IsInFocus());
}

// MultiParentFrame offers a key to each child that is not a focus frame, a then b, so inner behind
// the focus frame never sees it; the event counts as handled once any child takes it.
TEST(FrameContainersKeys, MultiParentOffersKeysToAllButFocusFrames) {
  MultiParentFrame m;
  LeafFrame* a = new LeafFrame("a");
  LeafFrame* b = new LeafFrame("b");
  a->handles_keys = b->handles_keys = true;
  LeafFrame* inner = new LeafFrame("inner");
  inner->handles_keys = true;
  m.AddChild(a);
  m.AddChild(new LoggingFocusFrame("focus", inner));
  m.AddChild(b);
  FrameLog().clear();
  KeyEvent event({VundKey(97, -1)}, KeyEvent::kPress);
  EXPECT_TRUE(m.OnKeyEvent(event, false));
  EXPECT_EQ(FrameLog(), (V{"key a", "key b"}));
  a->handles_keys = b->handles_keys = false;
  EXPECT_FALSE(m.OnKeyEvent(event, true));
  // inner's magnet, behind a focus frame, is not counted; b's is.
  inner->magnet = true;
  EXPECT_FALSE(m.IsFocusMagnet(event));
  b->magnet = true;
  EXPECT_TRUE(m.IsFocusMagnet(event));

  // NamedSingle hands the key to its child; with no child it handles nothing.
  NamedSingle s("s", new LeafFrame("c"));
  static_cast<LeafFrame*>(s.GetChild())->handles_keys = true;
  EXPECT_TRUE(s.OnKeyEvent(event, false));
  FocusFrame f(new LeafFrame("d"));
  NamedSingle around_focus("s2", nullptr);
  EXPECT_FALSE(around_focus.OnKeyEvent(event, false));
}

// A focus frame is its own focus frame wherever it lies, even inside another
// one. Its container passes it no key events and does not count it as a
// magnet, while the focus frame itself passes both on to what is inside it.
TEST(FrameContainersKeys, FocusFramesAreTheirOwnAndGetNoKeysThroughTheirContainer) {
  LeafFrame* a = new LeafFrame("a");
  LeafFrame* in = new LeafFrame("in");
  LeafFrame* n = new LeafFrame("n");
  LoggingFocusFrame* inner = new LoggingFocusFrame("inner", in);
  LoggingFocusFrame* nested = new LoggingFocusFrame("nested", n);
  NamedSingle* single = new NamedSingle("single", nested);
  MultiParentFrame* multi = new MultiParentFrame;
  multi->AddChild(a);
  multi->AddChild(inner);
  multi->AddChild(single);
  LoggingFocusFrame outer("outer", multi);
  LeafFrame detached("detached");
  FocusFrame detached_focus(nullptr);

  // Each row names a frame and whether IsOwnFocusFrame should hold; only focus frames say yes,
  // nested or detached, even with no child.
  struct Own {
    const VundFrame* frame;
    const char* name;
    bool own;
  };
  const Own owns[] = {
      {&outer, "outer", true},
      {multi, "multi", false},
      {a, "a", false},
      {inner, "inner", true},  // inside outer
      {in, "in", false},
      {single, "single", false},
      {nested, "nested", true},
      {n, "n", false},
      {&detached, "detached", false},  // no focus frame at all
      {&detached_focus, "detached focus", true},
  };
  for (const Own& o : owns) EXPECT_EQ(o.frame->IsOwnFocusFrame(), o.own) << o.name;

  a->handles_keys = in->handles_keys = n->handles_keys = true;
  // The magnets sit only inside the two inner focus frames, so multi and outer, which skip those
  // frames, never count them.
  in->magnet = n->magnet = true;  // only inside the two inner focus frames
  KeyEvent event({VundKey(97, -1)}, KeyEvent::kPress);
  struct Route {
    VundFrame* frame;
    const char* name;
    V keys;
    bool handled, magnet;
  };
  // Each row gives the expected key log, handled result and magnet answer; a focus frame logs
  // itself then its child, while multi reaches only a, and single's only child is a focus frame.
  const Route routes[] = {
      {multi, "multi", {"key a"}, true, false},
      {single, "single", {}, false, false},
      {inner, "inner", {"key inner", "key in"}, true, true},
      {nested, "nested", {"key nested", "key n"}, true, true},
      {&outer, "outer", {"key outer", "key a"}, true, false},
  };
  for (const Route& r : routes) {
    // The log is cleared for each row so its expected list holds only that frame's routing.
    FrameLog().clear();
    EXPECT_EQ(r.frame->OnKeyEvent(event, false), r.handled) << r.name;
    EXPECT_EQ(FrameLog(), r.keys) << r.name;
    EXPECT_EQ(r.frame->IsFocusMagnet(event), r.magnet) << r.name;
  }
}

}  // namespace
