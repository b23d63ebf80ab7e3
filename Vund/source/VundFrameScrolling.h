// Scrolling frames: a content that may be larger than its room, with a
// horizontal and a vertical slider that come only while the content does not
// fit; the sliders' tab positions are the scroll offsets, and areas of the
// content that ping are scrolled into view. UnfocusableScrollingFrame does the
// work; ScrollingFrame is the focusable one whose sliders take the keys.
#pragma once

#include <string>
#include <vector>

#include "VundFrameFocus.h"

class ClippedFrame;
class SliderFrame;
class SliderView;

class UnfocusableScrollingFrame : public MultiParentFrame {
 public:
  // A request in fractions of the content's size.
  struct MakeVisible {
    float x1, y1, x2, y2;
    bool center;
  };

  // Owns the content (through a clipped frame); the view is not owned.
  UnfocusableScrollingFrame(VundFrame* content, const SliderView* view);

  std::string GetType() const override { return "UnfocusableScrollingFrame"; }
  void RecomputeSize(int width, int height) override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  void OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2, bool center) override;

  // By a step, (tab + 9) / 10, or a page, (9 tab + 9) / 10, on an axis that
  // has a slider; nothing on one that has none.
  void ScrollUp();
  void ScrollDown();
  void ScrollLeft();
  void ScrollRight();
  void PageUp();
  void PageDown();
  void PageLeft();
  void PageRight();
  // Content pixels; the frame moves at once.
  void AbsoluteMakeVisible(int x1, int y1, int x2, int y2, bool center);
  // Fractions of the content; carried out at the next SetPosition.
  void RelativeMakeVisible(float x1, float y1, float x2, float y2, bool center);

  VundFrame* GetContent() const { return content_; }
  SliderFrame* GetHorizontalSlider() const { return horizontal_; }
  SliderFrame* GetVerticalSlider() const { return vertical_; }
  int GetViewWidth() const { return view_width_; }
  int GetViewHeight() const { return view_height_; }
  int GetXOffset() const;
  int GetYOffset() const;

 private:
  SliderFrame* MakeSlider(bool horizontal);
  void Reposition() { SetPosition(x_, y_, clip_x1_, clip_y1_, clip_x2_, clip_y2_); }
  static void MoveBy(SliderFrame* slider, bool page, int sign);

  std::vector<MakeVisible> pending_;
  VundFrame* content_;
  ClippedFrame* clipped_;
  SliderFrame* horizontal_ = nullptr;
  SliderFrame* vertical_ = nullptr;
  ListId horizontal_id_, vertical_id_;
  int view_width_ = 0, view_height_ = 0;
  const SliderView* view_;
};

class ScrollingFrame : public FocusFrame {
 public:
  ScrollingFrame(VundFrame* content, const SliderView* view);

  std::string GetType() const override { return "ScrollingFrame"; }

  UnfocusableScrollingFrame* GetScrollingFrame() const { return frame_; }
  void ScrollUp() { frame_->ScrollUp(); }
  void ScrollDown() { frame_->ScrollDown(); }
  void ScrollLeft() { frame_->ScrollLeft(); }
  void ScrollRight() { frame_->ScrollRight(); }
  void PageUp() { frame_->PageUp(); }
  void PageDown() { frame_->PageDown(); }
  void PageLeft() { frame_->PageLeft(); }
  void PageRight() { frame_->PageRight(); }
  void AbsoluteMakeVisible(int x1, int y1, int x2, int y2, bool center) {
    frame_->AbsoluteMakeVisible(x1, y1, x2, y2, center);
  }
  void RelativeMakeVisible(float x1, float y1, float x2, float y2, bool center) {
    frame_->RelativeMakeVisible(x1, y1, x2, y2, center);
  }

 private:
  UnfocusableScrollingFrame* frame_;
};
