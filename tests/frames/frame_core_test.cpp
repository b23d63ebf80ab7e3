// Layout, clipping, pings and the container bases.
#include <gtest/gtest.h>

#include <cstdio>

#include "Vund/source/VundWindow.h"
#include "test_frames.h"

namespace {

// Death tests read standard error; the default handler prints to stdout.
void FatalToStderr(const std::string& message) { fprintf(stderr, "%s\n", message.c_str()); }

// A container offering its child a fixed size, whatever it is offered.
class OfferingFrame : public SingleParentFrame {
 public:
  // Attaches the child through SetChild, so the child's parent is this frame.
  OfferingFrame(int w, int h, VundFrame* child) : w_(w), h_(h) { SetChild(child); }
  // Counts each call and passes its fixed w_ x h_ to the child whatever the offer is, but takes
  // the offer as its own size. A test can therefore give a child an offer the parent never got.
  void RecomputeSize(int width, int height) override {
    recomputes++;
    if (child_) child_->UpdateSize(w_, h_);
    width_ = width;
    height_ = height;
  }
  int w_, h_;
  int recomputes = 0;
};

// A fresh frame has no parent, window or focus frame, is shown, needs a layout, and has a clip of
// ±1000000000 that cuts nothing in practice.
TEST(FrameLayout, NewFrameIsDetachedShownDirtyAndUnclipped) {
  LeafFrame f("f");
  EXPECT_EQ(f.GetParent(), nullptr);
  EXPECT_EQ(f.GetWindow(), nullptr);
  EXPECT_EQ(f.GetFocusFrame(), nullptr);
  EXPECT_TRUE(f.IsShown());
  EXPECT_TRUE(f.IsSizeDirty());
  EXPECT_EQ(f.GetClipX1(), -1000000000);
  EXPECT_EQ(f.GetClipY2(), 1000000000);
  EXPECT_EQ(f.GetType(), "Leaf");
}

// An offer below 1 is raised to 1, so (0, -5) reaches RecomputeSize as 1x1.
TEST(FrameLayout, UpdateSizeClampsTheOfferAndCachesIt) {
  LeafFrame f("f");
  f.UpdateSize(0, -5);
  EXPECT_EQ(f.recomputes, 1);
  EXPECT_EQ(f.last_offer_w, 1);
  EXPECT_EQ(f.last_offer_h, 1);
  // The same raw offer again is served from the cache, with no recompute.
  f.UpdateSize(0, -5);
  EXPECT_EQ(f.recomputes, 1);
  // (0, -4) also clamps to 1x1 yet recomputes, so the cache compares the offer as given, before
  // clamping.
  f.UpdateSize(0, -4);
  EXPECT_EQ(f.recomputes, 2);
}

// An offer of (-1, -1) is an ordinary offer: a fresh frame must still
// compute its size, and a frame holding it must still pass dirtiness up.
TEST(FrameLayout, AnOfferOfMinusOneIsNotMistakenForDirty) {
  LeafFrame fresh("fresh");
  // A fresh frame offered (-1, -1) still recomputes once and ends 1 wide.
  fresh.UpdateSize(-1, -1);
  EXPECT_EQ(fresh.recomputes, 1);
  EXPECT_EQ(fresh.GetWidth(), 1);

  LeafFrame* leaf = new LeafFrame("leaf", 5, 5);
  // Chain: root offers mid 10x10, mid offers the wrapper (-1, -1), and the wrapper holds the 5x5
  // leaf.
  OfferingFrame* mid = new OfferingFrame(-1, -1, new NamedSingle("wrap", leaf));
  OfferingFrame root(10, 10, mid);
  root.UpdateSize(100, 100);
  EXPECT_EQ(mid->recomputes, 1);
  EXPECT_FALSE(mid->GetChild()->IsSizeDirty());
  // The wrapper was offered (-1, -1); a change below it must reach the root.
  leaf->SetWant(7, 7);
  // The leaf's new want marks the wrapper, mid and root dirty, even though the wrapper's cached
  // offer is (-1, -1).
  EXPECT_TRUE(root.IsSizeDirty());
  root.UpdateSize(100, 100);
  // The relayout reaches the leaf a second time, and the wrapper takes its new width of 7.
  EXPECT_EQ(leaf->recomputes, 2);
  EXPECT_EQ(mid->GetChild()->GetWidth(), 7);
}

// The root measures the widest child (30 from a) by the tallest (40 from b).
TEST(FrameLayout, DirtySizeRecomputesOnlyTheDirtyBranch) {
  MultiParentFrame root;
  LeafFrame* a = new LeafFrame("a", 30, 10);
  LeafFrame* b = new LeafFrame("b", 20, 40);
  NamedSingle* wrap = new NamedSingle("wrap", a);
  root.AddChild(wrap);
  root.AddChild(b);
  root.UpdateSize(200, 100);
  EXPECT_EQ(root.GetWidth(), 30);
  EXPECT_EQ(root.GetHeight(), 40);
  EXPECT_EQ(a->recomputes, 1);
  EXPECT_EQ(b->recomputes, 1);

  root.UpdateSize(200, 100);  // unchanged tree: nothing recomputes
  EXPECT_EQ(a->recomputes, 1);

  // A new want dirties a and every ancestor, but not its sibling b.
  a->SetWant(50, 10);
  EXPECT_TRUE(wrap->IsSizeDirty());
  EXPECT_TRUE(root.IsSizeDirty());
  EXPECT_FALSE(b->IsSizeDirty());
  // Only the dirty branch is laid out again: a's count reaches 2 while b's stays at 1, and the
  // root widens to 50.
  root.UpdateSize(200, 100);
  EXPECT_EQ(a->recomputes, 2);
  EXPECT_EQ(b->recomputes, 1);
  EXPECT_EQ(root.GetWidth(), 50);
}

TEST(FrameLayout, MultiParentWithoutChildrenIsEmpty) {
  MultiParentFrame m;
  m.UpdateSize(300, 200);
  // With no children the size is 0x0 whatever the offer.
  EXPECT_EQ(m.GetWidth(), 0);
  EXPECT_EQ(m.GetHeight(), 0);
}

TEST(FrameLayout, SingleParentTakesItsChildsSizeOrTheOffer) {
  NamedSingle empty("empty");
  // Empty, it takes the offer (40 wide); with a child, the child's 7x9.
  empty.UpdateSize(40, 30);
  EXPECT_EQ(empty.GetWidth(), 40);
  NamedSingle full("full", new LeafFrame("l", 7, 9));
  full.UpdateSize(40, 30);
  EXPECT_EQ(full.GetWidth(), 7);
  EXPECT_EQ(full.GetHeight(), 9);
}

// The frame becomes the largest box in w x h with width / height = aspect. For 200x100 at 1.5 the
// height limits it, giving 150x100; for 200x300 at 2.0 the width limits it, giving 200x100.
TEST(FrameLayout, SetToMaxSizeKeepsTheAspect) {
  struct Case { int w, h; float aspect; int ew, eh; } cases[] = {
      {200, 100, 1.5f, 150, 100}, {200, 300, 2.0f, 200, 100}, {100, 100, 1.0f, 100, 100},
      {99, 1000, 2.0f, 99, 50},  // 49.5 rounds up
  };
  for (const Case& c : cases) {
    LeafFrame f("f");
    f.SetToMaxSize(c.w, c.h, c.aspect);
    EXPECT_EQ(f.GetWidth(), c.ew) << c.w << "x" << c.h << " " << c.aspect;
    EXPECT_EQ(f.GetHeight(), c.eh) << c.w << "x" << c.h << " " << c.aspect;
  }
}

// The 5x5 frame at (10, 20) covers x 10..14 and y 20..24. The clip is x 12..100 and y 0..22, edges
// included, so the visible part is x 12..14 and y 20..22.
TEST(FrameClip, PointVisibilityIsTheFrameCutByTheClipInclusive) {
  LeafFrame f("f", 5, 5);
  f.UpdateSize(5, 5);
  f.SetPosition(10, 20, 12, 0, 100, 22);
  for (int x = 8; x <= 16; x++)
    EXPECT_EQ(f.IsPointVisible(x, 21), x >= 12 && x <= 14) << x;
  EXPECT_TRUE(f.IsPointVisible(12, 20));
  EXPECT_TRUE(f.IsPointVisible(12, 22));
  EXPECT_FALSE(f.IsPointVisible(12, 23));
  EXPECT_FALSE(f.IsPointVisible(12, 19));
}

TEST(FrameClip, ContainersPassTheClipDownUnchangedAndSkipChildrenOutsideIt) {
  MultiParentFrame m;
  LeafFrame* a = new LeafFrame("a", 10, 10);
  m.AddChild(a);
  m.UpdateSize(100, 100);
  // The child takes the parent's position and the same clip.
  m.SetPosition(5, 6, 0, 0, 50, 60);
  EXPECT_EQ(a->GetX(), 5);
  EXPECT_EQ(a->GetY(), 6);
  EXPECT_EQ(a->GetClipX2(), 50);
  EXPECT_EQ(a->GetClipY2(), 60);

  // The 10x10 child is drawn while any of its cells touches the clip. At x = -9 its last column is
  // 0, inside the clip; at -10 it ends at -1 and is skipped. At 50 its first column lies on the
  // clip edge, but at 51 it is past it. The same holds for y with 60 and -9 / -10.
  struct Case { int x, y; bool drawn; } cases[] = {
      {5, 6, true}, {-9, 6, true}, {-10, 6, false}, {50, 60, true}, {51, 6, false},
      {5, 61, false}, {5, -10, false}, {5, -9, true},
  };
  for (const Case& c : cases) {
    FrameLog().clear();
    m.SetPosition(c.x, c.y, 0, 0, 50, 60);
    m.Render();
    EXPECT_EQ(FrameLog().size(), c.drawn ? 1u : 0u) << c.x << "," << c.y;
  }
  FrameLog().clear();
  m.SetPosition(5, 6, 0, 0, 50, 60);
  // A hidden child is skipped when its parent renders.
  a->Hide();
  m.Render();
  EXPECT_TRUE(FrameLog().empty());
}

TEST(FrameContainers, SettingTheSameChildAgainKeepsIt) {
  LeafFrame* leaf = new LeafFrame("leaf", 3, 4);
  NamedSingle s("s", leaf);
  // Setting the child it already holds keeps it attached, with its parent unchanged.
  s.SetChild(leaf);
  ASSERT_EQ(s.GetChild(), leaf);
  EXPECT_EQ(leaf->GetParent(), &s);
  s.UpdateSize(10, 10);
  EXPECT_EQ(s.GetWidth(), 3);
}

TEST(FrameContainers, RemoveNoDeleteHandsBackADetachedChild) {
  LeafFrame* leaf = new LeafFrame("leaf");
  NamedSingle s("s", leaf);
  // The child comes back detached and not deleted, so the caller deletes it; with no child the
  // call returns nullptr.
  EXPECT_EQ(s.RemoveChildNoDelete(), leaf);
  EXPECT_EQ(leaf->GetParent(), nullptr);
  EXPECT_EQ(s.GetChild(), nullptr);
  EXPECT_EQ(s.RemoveChildNoDelete(), nullptr);
  delete leaf;

  MultiParentFrame m;
  LeafFrame* a = new LeafFrame("a");
  ListId id = m.AddChild(a);
  m.AddChild(new LeafFrame("b"));
  // The id form does the same for one child and leaves the others in place.
  EXPECT_EQ(m.RemoveChildNoDelete(id), a);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(m.GetNumChildren(), 1);
  delete a;
}

TEST(FrameContainers, ContextDumpDrawsTheTree) {
  MultiParentFrame root;
  root.AddChild(new NamedSingle("first", new LeafFrame("leaf", 2, 3)));
  root.AddChild(new LeafFrame("second", 4, 5));
  root.UpdateSize(10, 10);
  root.SetPosition(1, 2, 0, 0, 99, 99);
  // Each line gives the type and the inclusive top-left and bottom-right corners. '+' marks a
  // child and '|' one more level down. The 2x3 leaf at (1, 2) ends at (1 + 2 - 1, 2 + 3 - 1) = (2,
  // 4).
  EXPECT_EQ(root.GetContextStringHelper(true, true, ""),
            "MultiParentFrame: (1, 2) - (4, 6)\n"
            "+SingleParentFrame: (1, 2) - (2, 4)\n"
            "|+Leaf: (1, 2) - (2, 4)\n"
            "+Leaf: (1, 2) - (4, 6)\n");
  // Ascending from a leaf lists its ancestors first.
  NamedSingle* first = static_cast<NamedSingle*>(root.GetChild(root.children_begin()));
  // Called with false on a leaf, it lists the chain from the root down to the leaf, with no indent
  // marks.
  EXPECT_EQ(first->GetChild()->GetContextStringHelper(false, true, ""),
            "MultiParentFrame: (1, 2) - (4, 6)\n"
            "SingleParentFrame: (1, 2) - (2, 4)\n"
            "Leaf: (1, 2) - (2, 4)\n");
}

TEST(FramePings, RelativePingCoordinatesFollowTheFrameSize) {
  LeafFrame f("f", 100, 50);
  // The leaf keeps its own 100x50 even though it was offered 1x1.
  f.UpdateSize(1, 1);
  // A relative ping scales by the frame size and ends one cell before the scaled end. So 0.25 to
  // 0.75 of 100 gives 25..74, and 0.1 to 0.9 of 50 gives 5..44; a ping of no area at 0.5 gives
  // 50..49.
  struct Case { float x1, y1, x2, y2; int e[4]; } cases[] = {
      {0, 0, 1, 1, {0, 0, 99, 49}},
      {0.5f, 0.5f, 0.5f, 0.5f, {50, 25, 49, 24}},
      {0.25f, 0.1f, 0.75f, 0.9f, {25, 5, 74, 44}},
  };
  for (const Case& c : cases) {
    VundFrame::RelativePing ping(&f, c.x1, c.y1, c.x2, c.y2, false);
    int r[4];
    ping.GetCoords(&r[0], &r[1], &r[2], &r[3]);
    for (int i = 0; i < 4; i++) EXPECT_EQ(r[i], c.e[i]) << c.x1 << " " << i;
  }
  // An absolute ping returns its coordinates as given, even outside the frame, and keeps its
  // centred flag.
  VundFrame::AbsolutePing abs(&f, -3, 4, 500, 6, true);
  int r[4];
  abs.GetCoords(&r[0], &r[1], &r[2], &r[3]);
  EXPECT_EQ(r[0], -3);
  EXPECT_EQ(r[2], 500);
  EXPECT_TRUE(abs.IsCentered());
}

// Pings of a frame with no window wait in the window's queue. Deleting the frame takes them out
// again.
TEST(FramePings, PingsOfDetachedFramesWaitAndDieWithTheirFrame) {
  int before = VundWindow::GetNumQueuedPings();
  LeafFrame* f = new LeafFrame("f");
  f->AddPing(new VundFrame::AbsolutePing(f, 0, 0, 1, 1, false));
  f->AddPing(new VundFrame::RelativePing(f, 0, 0, 1, 1, false));
  EXPECT_EQ(VundWindow::GetNumQueuedPings(), before + 2);
  delete f;
  EXPECT_EQ(VundWindow::GetNumQueuedPings(), before);
}

TEST(FrameDeathTest, DeletingAChildStillAttachedFails) {
  // Deleting a frame that a container still holds fails the GetParent() == 0 assertion; the
  // handler prints it where the death test can read it.
  EXPECT_DEATH(
      {
        SetFatalErrorHandler(FatalToStderr, false);
        MultiParentFrame m;
        LeafFrame* a = new LeafFrame("a");
        m.AddChild(a);
        delete a;
      },
      "GetParent\\(\\) == 0");
}

}  // namespace
