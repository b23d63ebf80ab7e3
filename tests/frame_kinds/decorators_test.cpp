// Minimum, recommended and clipped frames: what the child is offered, the
// own size, and where the child lies.
#include <gtest/gtest.h>

#include <functional>

#include "sized_window.h"
#include "test_frames.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameMaxSize.h"

namespace {

// Each SizeCase is one row of a size table, and make wraps the child (or null) in the frame under
// test. offer_w and offer_h are what the frame is offered. child_offer_w and child_offer_h are
// what the child must have been offered; they are checked only when with_child is true.
struct SizeCase {
  const char* name;
  std::function<VundFrame*(VundFrame* child)> make;
  int child_w, child_h;  // -1: the child takes what it is offered
  bool with_child;
  int offer_w, offer_h;
  int w, h;              // own size
  int dx, dy;            // the child's place from the frame's
  int child_offer_w, child_offer_h;
};

// For each case this builds the child, wraps it, offers the size and checks the frame's own size.
// With a child it also checks the child's offer, then places the frame at (40, 30) under a clip
// reaching 999 and checks that the child lies at the expected offset. Only the frame is deleted.
void RunSizeCases(const std::vector<SizeCase>& cases) {
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LeafFrame* child = c.with_child ? new LeafFrame("c", c.child_w, c.child_h) : nullptr;
    VundFrame* frame = c.make(child);
    frame->UpdateSize(c.offer_w, c.offer_h);
    EXPECT_EQ(frame->GetWidth(), c.w);
    EXPECT_EQ(frame->GetHeight(), c.h);
    if (child != nullptr) {
      EXPECT_EQ(child->last_offer_w, c.child_offer_w);
      EXPECT_EQ(child->last_offer_h, c.child_offer_h);
      frame->SetPosition(40, 30, 0, 0, 999, 999);
      EXPECT_EQ(child->GetX(), 40 + c.dx);
      EXPECT_EQ(child->GetY(), 30 + c.dy);
    }
    delete frame;
  }
}

}  // namespace

using MinFrames = SizedWindowTest;

TEST_F(MinFrames, SizesAndOffsets) {
  Open(1000, 600);
  // Fractions are read against the 1000 x 600 window, not the offer. Width 0.5 gives 500, and a
  // 100-wide child aligned at 0.5 sits at (500 - 100) x 0.5 = 200. Height 0.5 gives 300, and at
  // alignment 1 a 40-high child sits at 260. The child is offered the full 800 x 600 in every
  // case.
  std::vector<SizeCase> cases = {
      {"width 0.5 centred", [](VundFrame* c) { return new MinWidthFrame(c, 0.5f, 0.5f); },
       100, 40, true, 800, 600, 500, 40, 200, 0, 800, 600},
      {"width: a larger child wins", [](VundFrame* c) { return new MinWidthFrame(c, 0.05f, 1); },
       100, 40, true, 800, 600, 100, 40, 0, 0, 800, 600},
      {"width: the offset truncates (7 x 0.5)",
       [](VundFrame* c) { return new MinWidthFrame(c, 0.107f, 0.5f); }, 100, 40, true, 800,
       600, 107, 40, 3, 0, 800, 600},
      {"width: no limit", [](VundFrame* c) { return new MinWidthFrame(c, kNoSizeLimit, 1); },
       100, 40, true, 800, 600, 100, 40, 0, 0, 800, 600},
      {"height 0.5 at the bottom", [](VundFrame* c) { return new MinHeightFrame(c, 0.5f, 1); },
       100, 40, true, 800, 600, 100, 300, 0, 260, 800, 600},
      {"size", [](VundFrame* c) { return new MinSizeFrame(c, 0.2f, 0.1f, 0, 0.5f); }, 100, 40,
       true, 800, 600, 200, 60, 0, 10, 800, 600},
      {"size: the offer", [](VundFrame* c) {
         // kOfferedSize makes the minimum equal to the 300 x 90 offer. Alignment 1, 1 then puts
         // the 100 x 40 child at (300 - 100, 90 - 40) = (200, 50).
         return new MinSizeFrame(c, kOfferedSize, kOfferedSize, 1, 1);
       }, 100, 40, true, 300, 90, 300, 90, 200, 50, 300, 90},
      {"size without a child", [](VundFrame* c) { return new MinSizeFrame(c, 0.1f, 0.1f); },
       0, 0, false, 800, 600, 100, 60, 0, 0, 0, 0},
      {"width without a child, no limit",
       [](VundFrame* c) { return new MinWidthFrame(c, kNoSizeLimit); }, 0, 0, false, 800, 600,
       0, 0, 0, 0, 0, 0},
      {"height without a child, the offer",
       [](VundFrame* c) { return new MinHeightFrame(c, kOfferedSize); }, 0, 0, false, 70, 80,
       0, 80, 0, 0, 0, 0},
  };
  // In the truncating case, 0.107 x 1000 gives 107, and (107 - 100) x 0.5 = 3.5 becomes 3. Without
  // a child, a size of 0.1 becomes 100 x 60.
  RunSizeCases(cases);
}

using RecFrames = SizedWindowTest;

TEST_F(RecFrames, OfferWhatTheWindowSaysWhateverTheyAreOffered) {
  Open(1000, 500);
  // The window is 1000 x 500, so whatever the offer, width 0.5 gives 500 and height 0.5 gives 250.
  // Aspect 2 derives the other side as 500 / 2 = 250 or 250 x 2 = 500. An aspect of -1 takes the
  // other side from the offer, as with 77 and 33. A 20 x 10 child smaller than the recommendation
  // gives the frame the child's size.
  std::vector<SizeCase> cases = {
      // 0.7f x 1000 is 699.99998: truncated, not rounded.
      {"size 0.7 x 0.6", [](VundFrame* c) { return new RecSizeFrame(c, 0.7f, 0.6f); }, -1, -1,
       true, 5000, 5000, 699, 300, 0, 0, 699, 300},
      {"size: the child's size", [](VundFrame* c) { return new RecSizeFrame(c, 0.7f, 0.6f); },
       20, 10, true, 5000, 5000, 20, 10, 0, 0, 699, 300},
      {"size without a child", [](VundFrame* c) { return new RecSizeFrame(c, 0.7f, 0.6f); }, 0,
       0, false, 10, 10, 699, 300, 0, 0, 0, 0},
      {"width with aspect 2", [](VundFrame* c) { return new RecWidthFrame(c, 0.5f, 2); }, -1,
       -1, true, 10, 10, 500, 250, 0, 0, 500, 250},
      {"width without aspect", [](VundFrame* c) { return new RecWidthFrame(c, 0.5f, -1); }, -1,
       -1, true, 10, 77, 500, 77, 0, 0, 500, 77},
      {"height with aspect 2", [](VundFrame* c) { return new RecHeightFrame(c, 0.5f, 2); }, -1,
       -1, true, 10, 10, 500, 250, 0, 0, 500, 250},
      {"height without aspect", [](VundFrame* c) { return new RecHeightFrame(c, 0.5f, -1); },
       -1, -1, true, 33, 10, 33, 250, 0, 0, 33, 250},
      {"height without a child", [](VundFrame* c) { return new RecHeightFrame(c, 0.1f, 3); }, 0,
       0, false, 1, 1, 150, 50, 0, 0, 0, 0},
  };
  // A child built with -1 takes its offer, so its size equals the recommended one and the frame's
  // size matches it.
  RunSizeCases(cases);
}

// The product is truncated toward zero: 0.7f x 1000 gives 699. A result out of range is held at
// plus or minus kNoLimitPixels, and NaN yields 0.
TEST(FractionToPixels, HeldAtTheLimitInsteadOfOverflowing) {
  EXPECT_EQ(FractionToPixels(0.7f, 1000), 699);
  EXPECT_EQ(FractionToPixels(1e10f, 1000), kNoLimitPixels);
  EXPECT_EQ(FractionToPixels(-1e20f, 1000), -kNoLimitPixels);
  EXPECT_EQ(FractionToPixels(std::numeric_limits<float>::quiet_NaN(), 1000), 0);
}

// The frame is 50 x 40 at (10, 20), so its own rectangle is 10..59 by 20..59. It keeps the
// intersection with the clip it is given. A disjoint clip yields x2 < x1, an empty rectangle. A
// fixed clip is in absolute coordinates: (0, 0, 15, 15) meets (5, 5, 100, 100) in (5, 5, 15, 15),
// whatever the frame's position.
TEST(ClippedFrame, CutsTheClipToItsOwnOrAFixedRectangle) {
  struct Case {
    const char* name;
    bool fixed;
    int in[4];    // the clip rectangle it is given
    int out[4];   // what it keeps and hands the child
  };
  // A 50 x 40 frame at (10, 20).
  Case cases[] = {
      {"own, inside the window", false, {0, 0, 1023, 767}, {10, 20, 59, 59}},
      {"own, narrower clip", false, {30, 0, 40, 100}, {30, 20, 40, 59}},
      {"own, disjoint", false, {100, 100, 200, 200}, {100, 100, 59, 59}},
      {"fixed", true, {5, 5, 100, 100}, {5, 5, 15, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LeafFrame* child = new LeafFrame("c", 50, 40);
    ClippedFrame frame(child);
    // Setting a fixed clip switches the frame from clipping to its own rectangle, which the next
    // line checks.
    if (c.fixed) frame.SetFixedClip(0, 0, 15, 15);
    EXPECT_EQ(frame.ClipsToOwnRectangle(), !c.fixed);
    frame.UpdateSize(500, 500);
    frame.SetPosition(10, 20, c.in[0], c.in[1], c.in[2], c.in[3]);
    // The child has the same corner and the same clip as the frame. It is placed at no offset and
    // is handed exactly the clip the frame kept.
    for (const VundFrame* f : {static_cast<const VundFrame*>(&frame),
                               static_cast<const VundFrame*>(child)}) {
      EXPECT_EQ(f->GetX(), 10);
      EXPECT_EQ(f->GetY(), 20);
      EXPECT_EQ(f->GetClipX1(), c.out[0]);
      EXPECT_EQ(f->GetClipY1(), c.out[1]);
      EXPECT_EQ(f->GetClipX2(), c.out[2]);
      EXPECT_EQ(f->GetClipY2(), c.out[3]);
    }
  }
}

// Each frame is built with a null child and zero sizes only to read its type name.
TEST(DecoratorTypes, NameTheirClass) {
  std::vector<std::pair<VundFrame*, const char*>> frames = {
      {new MinSizeFrame(nullptr, 0, 0), "MinSizeFrame"},
      {new MinWidthFrame(nullptr, 0), "MinWidthFrame"},
      {new MinHeightFrame(nullptr, 0), "MinHeightFrame"},
      {new MaxSizeFrame(nullptr, 0, 0), "MaxSizeFrame"},
      {new MaxWidthFrame(nullptr, 0), "MaxWidthFrame"},
      {new MaxHeightFrame(nullptr, 0), "MaxHeightFrame"},
      {new ExactWidthFrame(nullptr, 0), "ExactWidthFrame"},
      {new ExactHeightFrame(nullptr, 0), "ExactHeightFrame"},
      {new RecSizeFrame(nullptr, 0, 0), "RecSizeFrame"},
      {new RecWidthFrame(nullptr, 0), "RecWidthFrame"},
      {new RecHeightFrame(nullptr, 0), "RecHeightFrame"},
      {new ClippedFrame(nullptr), "ClippedFrame"},
      {new EditableSingleParentFrame(nullptr), "EditableSingleParentFrame"},
  };
  for (auto& [frame, type] : frames) {
    EXPECT_EQ(frame->GetType(), type);
    delete frame;
  }
}
