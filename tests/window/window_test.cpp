// Valid sizes, creation, the per-frame step and pings.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameTableau.h"
#include "test_frames.h"
#include "window_fixture.h"

namespace {

// 100 x 100 is raised to 128 x 128, and the too-wide 1000 x 100 becomes 754 x 170, narrower and
// taller.
TEST(WindowSize, ChooseValidSizeHoldsAspectAreaAndMinimum) {
  VundWindow w;
  struct Case { int w, h, ew, eh; } cases[] = {
      {100, 100, 128, 128}, {1000, 100, 754, 170}, {1024, 768, 1024, 768},
      {0, 0, 128, 128},  // minimised: no division by zero
  };
  for (const Case& c : cases) {
    // ow and oh start at -1 so a call that writes nothing fails the checks.
    int ow = -1, oh = -1;
    w.ChooseValidSize(c.w, c.h, &ow, &oh);
    EXPECT_EQ(ow, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(oh, c.eh) << c.w << "x" << c.h;
  }
  // One side 0: the raised size's aspect, a sane size, never NaN's garbage.
  for (auto side : {std::make_pair(0, 500), std::make_pair(300, 0)}) {
    int ow = -1, oh = -1;
    w.ChooseValidSize(side.first, side.second, &ow, &oh);
    EXPECT_GE(ow, 128);
    EXPECT_GE(oh, 128);
    EXPECT_LT(ow, 1000);
    EXPECT_LT(oh, 1000);
  }
}

// A creation sizes the window by the settings in force before it, and takes
// the new ones for the sizes after.
TEST_F(WindowTest, CreationSizesByTheSettingsInForce) {
  // Both bounds together pin the aspect to 4:3, so a 1280 x 800 request becomes 1168 x 876.
  VundWindowSettings locked;
  locked.min_aspect_ratio = 4.0f / 3;
  locked.min_inverse_aspect_ratio = 3.0f / 4;
  struct Step {
    const char* name;
    bool lock;
    int w, h;    // asked of Create
    int ew, eh;  // the window's size after it
  } steps[] = {
      {"locking: sized by the default settings", true, 1280, 800, 1280, 800},
      {"locked: sized by the locked aspect", true, 1280, 800, 1168, 876},
      {"unlocking: still sized by the locked aspect", false, 1280, 800, 1168, 876},
      {"unlocked", false, 1280, 800, 1280, 800},
  };
  // Each step's Create is sized by the settings of the step before it; the width is checked again
  // after one frame to show the step does not resize it.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(window_->Create(s.w, s.h, false, s.lock ? locked : VundWindowSettings()));
    EXPECT_EQ(window_->GetWidth(), s.ew);
    EXPECT_EQ(window_->GetHeight(), s.eh);
    EXPECT_EQ(FakeOs::state().width, s.ew);
    EXPECT_EQ(FakeOs::state().height, s.eh);
    Frame(10);
    EXPECT_EQ(window_->GetWidth(), s.ew);
  }
  // The user's resize follows the new settings: the aspect stays locked.
  ASSERT_TRUE(window_->Create(1280, 800, false, locked));
  // The user's 1000 x 1000 is brought to 1155 x 866, 4:3 again, because the new settings are in
  // force.
  FakeOs::state().width = 1000;
  FakeOs::state().height = 1000;
  Frame(10);
  EXPECT_EQ(window_->GetWidth(), 1155);
  EXPECT_EQ(window_->GetHeight(), 866);
}

// Same size, mode and settings keep the OS window; a changed stencil depth forces one destroy and
// one create, with GL released once.
TEST_F(WindowTest, CreateWithTheSameValuesKeepsTheWindow) {
  int creates = FakeOs::state().creates;
  EXPECT_TRUE(window_->Create(1024, 768, false, VundWindowSettings()));
  EXPECT_EQ(FakeOs::state().creates, creates);
  EXPECT_FALSE(window_->IsRecreated());

  // A is held across the re-creation; the next frame reports A released, so no key stays down into
  // the new window.
  FakeOs::Key(VundKey(97, -1), 1);
  Frame(10);
  listener_.events.clear();
  VundWindowSettings stencil;
  stencil.stencil_bits = 8;
  EXPECT_TRUE(window_->Create(1024, 768, false, stencil));
  EXPECT_EQ(FakeOs::state().creates, creates + 1);
  EXPECT_EQ(FakeOs::state().destroys, 1);
  EXPECT_EQ(FakeOs::state().open_windows, 1);
  EXPECT_EQ(FakeOs::state().gl_releases, 1);
  EXPECT_TRUE(window_->IsRecreated());
  Frame(10);
  EXPECT_EQ(listener_.events, (std::vector<std::string>{"release A"}));
  EXPECT_FALSE(window_->IsRecreated());
}

// Each re-creation makes a new context, which must be asked for vertical
// sync again; what it answers decides whether the swap paces the frames.
TEST_F(WindowTest, VSyncIsAskedOfEveryNewContext) {
  // The swap waits only once the context grants vsync; a frame with no new context asks nothing
  // again.
  window_->SetVSync(true);
  Frame(10);
  int asked = FakeOs::state().vsync_enables;
  EXPECT_TRUE(window_->DoesSwapWait());
  Frame(10);
  EXPECT_EQ(FakeOs::state().vsync_enables, asked);

  struct Case {
    const char* name;
    int fail_creates;  // 1: the new window fails and the old one is reopened
    bool refused;
  } cases[] = {{"recreated, refused", 0, true},
               {"recreated, granted", 0, false},
               {"reopened, refused", 1, true}};
  // stencil_bits alternates between 8 and 0 so each Create differs from the settings in force and
  // re-creates; when creation fails and the old window reopens, it is flipped back to match the
  // reopened window.
  int stencil_bits = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeOs::state().swap_interval_refused = c.refused;
    FakeOs::state().fail_creates = c.fail_creates;
    VundWindowSettings settings;
    settings.stencil_bits = stencil_bits = 8 - stencil_bits;
    window_->Create(1024, 768, false, settings);
    if (c.fail_creates) stencil_bits = 8 - stencil_bits;
    Frame(10);
    // Each case, the reopened one included, asks its new context once.
    EXPECT_EQ(FakeOs::state().vsync_enables, ++asked);
    EXPECT_EQ(window_->DoesSwapWait(), !c.refused);
  }
}

// fail_create makes every creation fail; the window stays closed, with width 0, and Think returns
// 0.
TEST(WindowCreate, AFailedFirstCreationLeavesTheWindowClosed) {
  FakeOs::Reset();
  FakeOs::state().fail_create = true;
  VundWindow w;
  EXPECT_FALSE(w.Create(800, 600, false, VundWindowSettings()));
  EXPECT_FALSE(w.IsCreated());
  EXPECT_EQ(w.GetWidth(), 0);
  EXPECT_EQ(w.Think(10), 0);
}

// With no System: frames measure against the size the window hands the frame
// tree as it opens and as its step resizes it, in its tree or on their own.
TEST(WindowCreate, HandsItsSizeToTheFrames) {
  FakeOs::Reset();
  VundWindow* w = new VundWindow;
  // Both frames are expected at half the window: 1000 x 500 gives 500 x 250, 800 x 600 gives 400 x
  // 300.
  RecSizeFrame* in_tree = new RecSizeFrame(nullptr, 0.5f, 0.5f);
  RecSizeFrame alone(nullptr, 0.5f, 0.5f);
  w->AddFrame(in_tree, 0, 0, 0, 0, 0);
  struct Step {
    int w, h;    // the size opened, then the player's
    int ew, eh;  // both frames' size after it
  } steps[] = {{1000, 500, 500, 250}, {800, 600, 400, 300}};
  ASSERT_TRUE(w->Create(steps[0].w, steps[0].h, false, VundWindowSettings()));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.w);
    FakeOs::state().width = s.w;
    FakeOs::state().height = s.h;
    FakeOs::state().time += 10;
    w->Think(10);
    // alone is in no tree, so it is dirtied and updated by hand; its expected size follows the
    // window size the step handed out, not the 1 x 1 passed here.
    alone.DirtySize();
    alone.UpdateSize(1, 1);
    const VundFrame* frames[] = {in_tree, &alone};
    for (const VundFrame* f : frames) {
      EXPECT_EQ(f->GetWidth(), s.ew);
      EXPECT_EQ(f->GetHeight(), s.eh);
    }
  }
  // Deleting the window sets the size the frames read back to 0 x 0.
  delete w;
  EXPECT_EQ(VundFrame::GetWindowWidth(), 0);
  EXPECT_EQ(VundFrame::GetWindowHeight(), 0);
}

// The fullscreen 640 x 480 creation fails and the old 1024 x 768 window is opened again, hence two
// creates; Create still returns false.
TEST_F(WindowTest, AFailedRecreationReopensTheOldWindow) {
  int creates = FakeOs::state().creates;
  FakeOs::state().fail_creates = 1;
  EXPECT_FALSE(window_->Create(640, 480, true, VundWindowSettings()));
  EXPECT_EQ(FakeOs::state().creates, creates + 2);
  EXPECT_TRUE(window_->IsCreated());
  EXPECT_FALSE(window_->IsFullScreen());
  EXPECT_EQ(window_->GetWidth(), 1024);
  EXPECT_EQ(FakeOs::state().last_viewport_w, 1024);
  EXPECT_EQ(FakeOs::state().width, 1024);
}

// Two failures leave no window, and the check on os_data_ is fatal.
TEST_F(WindowTest, FailingToReopenTheOldWindowIsFatal) {
  EXPECT_DEATH(
      {
        SetFatalErrorHandler([](const std::string& m) { fprintf(stderr, "%s\n", m.c_str()); },
                             false);
        FakeOs::state().fail_creates = 2;
        window_->Create(640, 480, true, VundWindowSettings());
      },
      "os_data_ != 0");
}

// The user's 1000 x 100 becomes 754 x 170, as in ChooseValidSize, and the window, root frame and
// viewport all take it.
TEST_F(WindowTest, OsResizeIsBroughtToAValidSize) {
  FakeOs::state().width = 1000;
  FakeOs::state().height = 100;
  Frame(10);
  EXPECT_EQ(window_->GetWidth(), 754);
  EXPECT_EQ(window_->GetHeight(), 170);
  EXPECT_EQ(FakeOs::state().last_set_width, 754);
  EXPECT_EQ(window_->GetRootFrame()->GetWidth(), 754);
  EXPECT_EQ(FakeOs::state().last_viewport_w, 754);
  int set_sizes = FakeOs::state().set_sizes;
  Frames(3, 10);  // the OS window keeps the user's size: no more resizing
  EXPECT_EQ(FakeOs::state().set_sizes, set_sizes);
}

// A minimised 0 x 0 window still runs input and layout: the listener gets the key and the leaf
// sits at 512 - 5 = 507, but nothing renders or swaps and Think returns 0. Restored, one frame
// swaps and renders the leaf once.
TEST_F(WindowTest, MinimisedWindowThinksAndLaysOutButDoesNotDraw) {
  LeafFrame* leaf = new LeafFrame("leaf", 10, 10);
  window_->AddFrame(leaf, 0.5f, 0.5f, 0.5f, 0.5f, 0);
  FakeOs::state().minimized = true;
  FakeOs::state().width = FakeOs::state().height = 0;
  int swaps = FakeOs::state().swaps;
  FrameLog().clear();
  FakeOs::Key(VundKey(97, -1), 1);
  EXPECT_EQ(Frame(10), 0);
  EXPECT_EQ(FakeOs::state().swaps, swaps);
  EXPECT_TRUE(FrameLog().empty());
  EXPECT_EQ(listener_.events.size(), 1u);
  EXPECT_EQ(leaf->GetX(), 507);
  EXPECT_EQ(window_->GetWidth(), 1024);  // 0 x 0 keeps the size
  FakeOs::state().minimized = false;
  FakeOs::state().width = 1024;
  FakeOs::state().height = 768;
  Frame(10);
  EXPECT_EQ(FakeOs::state().swaps, swaps + 1);
  EXPECT_EQ(FrameLog(), (std::vector<std::string>{"render leaf"}));
}

// What may close the window from inside a frame's input step.
enum Closer { kFrameThink, kFocusedFrameKey, kKeyListener };

// gtest prints parameter values through PrintTo, so a failure names its closer.
void PrintTo(Closer c, std::ostream* os) {
  static const char* kNames[] = {"a frame's Think", "the focused frame's key", "a key listener"};
  *os << kNames[c];
}

// Destroys the test window from inside its own frame step.
void CloseTheWindow() { window()->Destroy(); }

class ClosingLeaf : public LeafFrame {
 public:
  ClosingLeaf() : LeafFrame("leaf") {}
  void Think(int dt) override {
    LeafFrame::Think(dt);
    if (close_in_think) CloseTheWindow();
  }
  bool close_in_think = false;
};

class ClosingFocus : public LoggingFocusFrame {
 public:
  explicit ClosingFocus(VundFrame* child) : LoggingFocusFrame("focus", child) {}
  bool OnKeyEvent(const KeyEvent& e, bool gained) override {
    if (close_on_key && e.type == KeyEvent::kPress) CloseTheWindow();
    return LoggingFocusFrame::OnKeyEvent(e, gained);
  }
  bool close_on_key = false;
};

class ClosingListener : public KeyListener {
 public:
  void OnKeyEvent(const KeyEvent& e) override {
    if (close_on_key && e.type == KeyEvent::kPress) CloseTheWindow();
  }
  bool close_on_key = false;
};

int g_hooked_frames = 0;
// Counts the before-swap frames the window's hook reports.
void CountFrame(VundWindow*, VundWindow::FrameEvent event) {
  if (event == VundWindow::kFrameBeforeSwap) g_hooked_frames++;
}

class WindowClosedInItsFrame : public WindowTest, public ::testing::WithParamInterface<Closer> {};

// A framework program's frame (System::Think) whose input step closes the
// window stops there: the closed window is not laid out, drawn or swapped.
TEST_P(WindowClosedInItsFrame, IsNotLaidOutDrawnOrPresented) {
  ClosingLeaf* leaf = new ClosingLeaf;
  ClosingFocus* focus = new ClosingFocus(leaf);
  window_->AddFrame(focus, 0, 0, 0, 0, 0);
  ClosingListener listener;
  listener.BeginKeyListening();
  window_->SetFrameHook(&CountFrame);
  g_hooked_frames = 0;
  struct Counts {
    int recomputes, renders, hooked, gl_frames, swaps;
  };
  auto counts = [&] {
    int renders = int(std::count(FrameLog().begin(), FrameLog().end(), "render leaf"));
    return Counts{leaf->recomputes, renders, g_hooked_frames, FakeOs::state().gl_frames,
                  FakeOs::state().swaps};
  };
  // The leaf's size is asked again in every layout; A is pressed in the
  // frame that closes.
  auto frame = [&](bool press) {
    leaf->SetWant(10, 10);
    if (press) FakeOs::Key(VundKey(97, -1), 1);
    FakeOs::state().time += 10;
    // system()->Think runs the whole program frame, not only this window's step.
    system()->Think();
  };

  // An open window's frame does every step once.
  FrameLog().clear();
  Counts before = counts();
  frame(false);
  Counts open = counts();
  EXPECT_EQ(open.recomputes, before.recomputes + 1);
  EXPECT_EQ(open.renders, before.renders + 1);
  EXPECT_EQ(open.hooked, before.hooked + 1);
  EXPECT_EQ(open.gl_frames, before.gl_frames + 1);
  EXPECT_EQ(open.swaps, before.swaps + 1);

  // Only one closer is armed, and only for the second frame, after one open frame has shown each
  // counted step running once.
  leaf->close_in_think = GetParam() == kFrameThink;
  focus->close_on_key = GetParam() == kFocusedFrameKey;
  listener.close_on_key = GetParam() == kKeyListener;
  frame(true);
  ASSERT_FALSE(window_->IsCreated());
  Counts closed = counts();
  EXPECT_EQ(closed.recomputes, open.recomputes) << "laid out";
  EXPECT_EQ(closed.renders, open.renders) << "drawn";
  EXPECT_EQ(closed.hooked, open.hooked) << "told the hook of a frame";
  EXPECT_EQ(closed.gl_frames, open.gl_frames) << "drawn";
  EXPECT_EQ(closed.swaps, open.swaps) << "presented";
}

// Runs the test once for each closer.
INSTANTIATE_TEST_SUITE_P(Closers, WindowClosedInItsFrame,
                         ::testing::Values(kFrameThink, kFocusedFrameKey, kKeyListener));

// A ping added after layout stays queued until the next step carries it up to wrap as the leaf's
// whole 100 x 50 rectangle, {0, 0, 99, 49}.
TEST_F(WindowTest, PingsClimbToTheRootAfterLayout) {
  LeafFrame* leaf = new LeafFrame("leaf", 100, 50);
  NamedSingle* wrap = new NamedSingle("wrap", leaf);
  LeafFrame dummy("d");
  window_->AddFrame(wrap, 0, 0, 0, 0, 0);
  Frame(10);
  leaf->AddPing(new VundFrame::RelativePing(leaf, 0, 0, 1, 1, false));
  EXPECT_EQ(VundWindow::GetNumQueuedPings(), 1);
  Frame(10);
  EXPECT_EQ(VundWindow::GetNumQueuedPings(), 0);
  ASSERT_EQ(wrap->pings.size(), 1u);
  EXPECT_EQ(wrap->pings[0], (std::vector<int>{0, 0, 99, 49}));
}

// The leaf leaves the window before the step, so its ping is dropped from the queue; the test owns
// the removed leaf and deletes it.
TEST_F(WindowTest, APingOfAFrameTakenOutOfTheWindowIsDropped) {
  LeafFrame* leaf = new LeafFrame("leaf", 10, 10);
  ListId id = window_->AddFrame(leaf, 0, 0, 0, 0, 0);
  leaf->AddPing(new VundFrame::AbsolutePing(leaf, 0, 0, 1, 1, false));
  window_->RemoveFrameNoDelete(id);
  Frame(10);
  EXPECT_EQ(VundWindow::GetNumQueuedPings(), 0);
  delete leaf;
}

// a is 10 x 10; moved to (0.5, 0.75) with centred justification it sits at 512 - 5 = 507 and 576 -
// 5 = 571, as the context string also shows.
TEST_F(WindowTest, FramesForwardToTheRootTableau) {
  LeafFrame* a = new LeafFrame("a", 10, 10);
  ListId id = window_->AddFrame(a, 0.25f, 0.5f, 0, 1, 3);
  EXPECT_EQ(window_->GetFrame(id), a);
  EXPECT_EQ(a->GetWindow(), window_);
  window_->MoveFrame(id, 0.5f, 0.75f, 7);
  window_->SetFrameJustify(id, 0.5f, 0.5f);
  EXPECT_EQ(window_->GetFrameRelX(id), 0.5f);
  EXPECT_EQ(window_->GetFrameRelY(id), 0.75f);
  EXPECT_EQ(window_->GetFrameDepth(id), 7);
  EXPECT_EQ(window_->GetFrameHorzJustify(id), 0.5f);
  EXPECT_EQ(window_->GetFrameVertJustify(id), 0.5f);
  EXPECT_EQ(window_->frame_begin(), id);
  EXPECT_EQ(window_->frame_next(id), window_->frame_end());
  Frame(10);
  EXPECT_EQ(a->GetX(), 507);
  EXPECT_EQ(a->GetY(), 571);
  EXPECT_EQ(window_->GetFrameContextString(),
            "TableauFrame: (0, 0) - (1023, 767)\n+Leaf: (507, 571) - (516, 580)\n");
  window_->ClearFrames();
  EXPECT_EQ(window_->frame_begin(), window_->frame_end());
}

// Setting the title already in force sends nothing to the OS; a new one is appended to the
// recorded titles.
TEST_F(WindowTest, TitleGoesToTheOsOnlyWhenItChanges) {
  size_t titles = FakeOs::state().titles.size();
  window_->SetTitle("Vund Window");
  EXPECT_EQ(FakeOs::state().titles.size(), titles);
  window_->SetTitle("Pellin Varrow");
  EXPECT_EQ(FakeOs::state().titles.back(), "Pellin Varrow");
}

}  // namespace
