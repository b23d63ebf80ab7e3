// Single-child frames that change one thing about their child; here, the
// padding around it.
#pragma once

#include "VundFrameBase.h"

// Padding in pixels.
class PaddedFrame : public SingleParentFrame {
 public:
  PaddedFrame(VundFrame* child, int padding);

  std::string GetType() const override { return "PaddedFrame"; }
  void RecomputeSize(int width, int height) override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;

  // Only a change of the total padding on an axis changes the size.
  void SetPadding(int left, int top, int right, int bottom);
  int GetLeftPadding() const { return left_; }
  int GetTopPadding() const { return top_; }
  int GetRightPadding() const { return right_; }
  int GetBottomPadding() const { return bottom_; }

 protected:
  int left_, top_, right_, bottom_;
};

// Padding as fractions of the window's smaller side, turned into pixels at
// each layout so that it follows the window's size.
class ScalingPaddedFrame : public SingleParentFrame {
 public:
  ScalingPaddedFrame(VundFrame* child, float padding);
  ScalingPaddedFrame(VundFrame* child, float left, float top, float right, float bottom);

  std::string GetType() const override { return "ScalingPaddedFrame"; }
  void RecomputeSize(int width, int height) override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;

  void SetPadding(float left, float top, float right, float bottom);
  // In pixels, as of the last layout.
  int GetLeftPadding() const { return left_; }
  int GetTopPadding() const { return top_; }
  int GetRightPadding() const { return right_; }
  int GetBottomPadding() const { return bottom_; }

 private:
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  float rel_left_, rel_top_, rel_right_, rel_bottom_;
};
