// Single-child frames that change one thing about their child: the padding
// around it, a minimum or recommended size, or clipping. The maximum-size
// frames, which scroll, are in VundFrameMaxSize.h.
//
// Sizes are fractions of the window: widths of its width, heights of its
// height. Two sentinels stand for special sizes.
#pragma once

#include "VundFrameBase.h"

// The size the parent offers.
constexpr float kOfferedSize = -1e20f;
// No limit (a maximum of 1,000,000,000 pixels; no minimum).
constexpr float kNoSizeLimit = -1e10f;
constexpr int kNoLimitPixels = 1000000000;

// int(fraction x side) with the fraction in single precision, truncated;
// values past the limit (and NaN, as 0) are held at +-kNoLimitPixels rather
// than overflowing.
int FractionToPixels(float fraction, int side);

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

// At least a minimum size on each axis (a fraction, kOfferedSize or
// kNoSizeLimit); the child lies at the justified place inside the extra room.
class MinSizeFrame : public SingleParentFrame {
 public:
  MinSizeFrame(VundFrame* child, float min_width, float min_height, float horz_justify = 0,
               float vert_justify = 0);

  std::string GetType() const override { return "MinSizeFrame"; }
  void RecomputeSize(int width, int height) override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;

  int GetXOffset() const { return x_offset_; }
  int GetYOffset() const { return y_offset_; }

 private:
  float min_width_, min_height_;
  float horz_justify_, vert_justify_;
  int x_offset_ = 0, y_offset_ = 0;
};

// A minimum on one axis only: no minimum on the other.
class MinWidthFrame : public MinSizeFrame {
 public:
  MinWidthFrame(VundFrame* child, float min_width, float horz_justify = 0)
      : MinSizeFrame(child, min_width, kNoSizeLimit, horz_justify, 0) {}
  std::string GetType() const override { return "MinWidthFrame"; }
};

class MinHeightFrame : public MinSizeFrame {
 public:
  MinHeightFrame(VundFrame* child, float min_height, float vert_justify = 0)
      : MinSizeFrame(child, kNoSizeLimit, min_height, 0, vert_justify) {}
  std::string GetType() const override { return "MinHeightFrame"; }
};

// Offers its child a size that follows the window, whatever it is offered
// itself, and takes the child's size.
class RecSizeFrame : public SingleParentFrame {
 public:
  RecSizeFrame(VundFrame* child, float width, float height);

  std::string GetType() const override { return "RecSizeFrame"; }
  void RecomputeSize(int width, int height) override;

 private:
  float rec_width_, rec_height_;
};

// The aspect is width / height; -1 keeps the offered height.
class RecWidthFrame : public SingleParentFrame {
 public:
  RecWidthFrame(VundFrame* child, float width, float aspect = -1);

  std::string GetType() const override { return "RecWidthFrame"; }
  void RecomputeSize(int width, int height) override;

 private:
  float rec_width_, aspect_;
};

// The aspect is width / height; -1 keeps the offered width.
class RecHeightFrame : public SingleParentFrame {
 public:
  RecHeightFrame(VundFrame* child, float height, float aspect = -1);

  std::string GetType() const override { return "RecHeightFrame"; }
  void RecomputeSize(int width, int height) override;

 private:
  float rec_height_, aspect_;
};

// Cuts the clip rectangle it is given down to its own rectangle, or to a
// fixed one its owner sets, and draws the child under a GL scissor box of
// that rectangle. Nested clipped frames nest their scissor boxes.
class ClippedFrame : public SingleParentFrame {
 public:
  explicit ClippedFrame(VundFrame* child);

  std::string GetType() const override { return "ClippedFrame"; }
  void Render() const override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;

  // Screen pixels, inclusive; used until ClipToOwnRectangle.
  void SetFixedClip(int x1, int y1, int x2, int y2);
  void ClipToOwnRectangle() { clips_to_self_ = true; }
  bool ClipsToOwnRectangle() const { return clips_to_self_; }

 private:
  bool clips_to_self_ = true;
  int fixed_x1_ = 0, fixed_y1_ = 0, fixed_x2_ = -1, fixed_y2_ = -1;
};

// A slot whose owner swaps what it shows with SetChild and
// RemoveChildNoDelete.
class EditableSingleParentFrame : public SingleParentFrame {
 public:
  explicit EditableSingleParentFrame(VundFrame* child) { SetChild(child); }

  std::string GetType() const override { return "EditableSingleParentFrame"; }
};
