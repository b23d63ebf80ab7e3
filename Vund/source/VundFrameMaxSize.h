// Frames that show at most a maximum size of their content and scroll it:
// the content sits in a ClippedFrame, and requests (pings from inside, or the
// owner's make-visible calls) move it so that an area is shown.
#pragma once

#include <vector>

#include "VundFrameDecorators.h"

// The new scroll (how far the content's start lies before the view's) that
// shows [low, high] of the content: the least move, or centred. A centred
// request is not held inside the scrollable range.
int GetScrollToShow(int scroll, int view, int content, int low, int high, bool center);
// The scroll after the view or the content changed size: it keeps its
// proportion of the scrollable range, and never lies past the end of a
// content that shrank.
int GetScrollAfterResize(int scroll, int old_view, int old_content, int new_view,
                         int new_content);

// At most the maximum size (fractions, kOfferedSize or kNoSizeLimit) on each
// axis.
class MaxSizeFrame : public SingleParentFrame {
 public:
  // Fractions of the content's size, carried out at the next SetPosition.
  struct MakeVisible {
    float x1, y1, x2, y2;
    bool center;
  };

  MaxSizeFrame(VundFrame* child, float max_width, float max_height);

  std::string GetType() const override { return "MaxSizeFrame"; }
  void RecomputeSize(int width, int height) override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  // Scrolls the area into view, then passes the request on upward.
  void OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2, bool center) override;

  // Pixels relative to the content's top left; repositions at once.
  void AbsoluteMakeVisible(int x1, int y1, int x2, int y2, bool center);
  // Fractions of the content's size, once the next layout knows it.
  void RelativeMakeVisible(float x1, float y1, float x2, float y2, bool center);

  // 0 or negative: minus the scroll.
  int GetXOffset() const { return x_offset_; }
  int GetYOffset() const { return y_offset_; }
  // The frame around the content; null once the child was replaced.
  ClippedFrame* GetClippedFrame() const;
  VundFrame* GetContent() const;

 private:
  int ContentWidth() const { return child_ != nullptr ? child_->GetWidth() : 0; }
  int ContentHeight() const { return child_ != nullptr ? child_->GetHeight() : 0; }
  int Limit(float maximum, int offered, int window_side) const;

  std::vector<MakeVisible> requests_;
  float max_width_, max_height_;
  int x_offset_ = 0, y_offset_ = 0;
  ClippedFrame* clipped_;
};

// At most the maximum width (a fraction or kOfferedSize); its child is a
// MaxSizeFrame around the content.
class MaxWidthFrame : public SingleParentFrame {
 public:
  MaxWidthFrame(VundFrame* child, float max_width);

  std::string GetType() const override { return "MaxWidthFrame"; }
  void AbsoluteMakeVisible(int x1, int x2, bool center);
  void RelativeMakeVisible(float x1, float x2, bool center);
  MaxSizeFrame* GetMaxSizeFrame() const { return max_size_; }

 private:
  MaxSizeFrame* max_size_;
};

class MaxHeightFrame : public SingleParentFrame {
 public:
  MaxHeightFrame(VundFrame* child, float max_height);

  std::string GetType() const override { return "MaxHeightFrame"; }
  void AbsoluteMakeVisible(int y1, int y2, bool center);
  void RelativeMakeVisible(float y1, float y2, bool center);
  MaxSizeFrame* GetMaxSizeFrame() const { return max_size_; }

 private:
  MaxSizeFrame* max_size_;
};

// Exactly the width: a maximum over a minimum of the same width.
class ExactWidthFrame : public MaxWidthFrame {
 public:
  ExactWidthFrame(VundFrame* child, float width, float horz_justify = 0);
  std::string GetType() const override { return "ExactWidthFrame"; }
};

class ExactHeightFrame : public MaxHeightFrame {
 public:
  ExactHeightFrame(VundFrame* child, float height, float vert_justify = 0);
  std::string GetType() const override { return "ExactHeightFrame"; }
};
