// Padded frames: what the child is offered, the own size and the child's place.
#include <gtest/gtest.h>

#include "system_fixture.h"
#include "test_frames.h"
#include "Vund/source/VundFrameDecorators.h"

// The padding is given as left, top, right, bottom. With 2, 3, 4, 5, the child is offered 100 - 6
// = 94 by 50 - 8 = 42. The frame becomes 10 + 6 = 16 by 10 + 8 = 18, and the child sits at (22,
// 33).
TEST(PaddedFrame, PadsTheChild) {
  LeafFrame* child = new LeafFrame("c", 10, 10);
  PaddedFrame frame(child, 0);
  frame.SetPadding(2, 3, 4, 5);
  frame.UpdateSize(100, 50);
  EXPECT_EQ(child->last_offer_w, 94);
  EXPECT_EQ(child->last_offer_h, 42);
  EXPECT_EQ(frame.GetWidth(), 16);
  EXPECT_EQ(frame.GetHeight(), 18);
  frame.SetPosition(20, 30, 0, 0, 99, 99);
  EXPECT_EQ(child->GetX(), 22);
  EXPECT_EQ(child->GetY(), 33);
}

// Only the horizontal and vertical sums decide whether the size is dirty. Going from 1 on every
// side to 2, 1, 0, 1 keeps both sums at 2, so the size stays clean, but SetPosition still moves
// the child by the new left padding. Raising top to 2 makes the vertical sum 3, which dirties the
// size.
TEST(PaddedFrame, OnlyAChangedSumDirtiesTheSize) {
  LeafFrame* child = new LeafFrame("c", 10, 10);
  PaddedFrame frame(child, 1);
  frame.UpdateSize(100, 100);
  frame.SetPadding(2, 1, 0, 1);
  EXPECT_FALSE(frame.IsSizeDirty());
  frame.SetPosition(0, 0, 0, 0, 99, 99);
  EXPECT_EQ(child->GetX(), 2);  // the child still moves
  frame.SetPadding(2, 2, 0, 1);
  EXPECT_TRUE(frame.IsSizeDirty());
}

// With a null child the padding adds nothing and the frame takes the whole offer.
TEST(PaddedFrame, WithoutAChildTakesTheOffer) {
  PaddedFrame frame(nullptr, 5);
  frame.UpdateSize(70, 40);
  EXPECT_EQ(frame.GetWidth(), 70);
  EXPECT_EQ(frame.GetHeight(), 40);
}

using ScalingPaddedFrameTest = SystemTest;

// Each padding fraction becomes pixels truncated: left and right 15 give 40 = 10 + 30 and an offer
// of 470. A top of 0.1 on the same base truncates to 76, giving a height of 86. Left and right set
// to 0 shrink the width to 10.
TEST_F(ScalingPaddedFrameTest, FractionsOfTheSmallerSide) {
  LeafFrame* child = new LeafFrame("c", 10, 10);
  ScalingPaddedFrame frame(child, 0.02f);
  frame.UpdateSize(500, 500);
  EXPECT_EQ(frame.GetLeftPadding(), 15);  // int(768 * 0.02)
  EXPECT_EQ(frame.GetWidth(), 40);
  EXPECT_EQ(child->last_offer_w, 470);
  frame.SetPosition(0, 0, 0, 0, 99, 99);
  EXPECT_EQ(child->GetX(), 15);

  frame.SetPadding(0, 0.1f, 0, 0);
  EXPECT_TRUE(frame.IsSizeDirty());
  frame.UpdateSize(500, 500);
  EXPECT_EQ(frame.GetTopPadding(), 76);
  EXPECT_EQ(frame.GetHeight(), 86);
  EXPECT_EQ(frame.GetWidth(), 10);
}
