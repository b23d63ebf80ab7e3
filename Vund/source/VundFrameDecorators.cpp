/*
 * Lays out frames that wrap a single child. Each RecomputeSize turns its own settings into pixels,
 * offers the child a size through UpdateSize, and takes its own size from the child's answer.
 * SetPosition then places the child at an offset inside the frame. The offsets come from
 * RecomputeSize: x_offset_, y_offset_ and the scaled padding, so a layout must run before
 * positioning. ClippedFrame narrows the clip rectangle while positioning and applies it as a GL
 * scissor box while rendering.
 */
#include "VundFrameDecorators.h"

#include <algorithm>
#include <cmath>

#include "OpenGl.h"

namespace {

int ToPixels(double pixels) {
  if (std::isnan(pixels)) return 0;
  // Both bounds are checked before the int cast, so a double beyond int range is never converted.
  if (pixels >= kNoLimitPixels) return kNoLimitPixels;
  if (pixels <= -kNoLimitPixels) return -kNoLimitPixels;
  return int(pixels);
}

// A minimum on one axis in pixels; no minimum is far below any size.
int MinimumPixels(float minimum, int offered, int window_side) {
  // The sentinels are compared exactly, so only the constants themselves select these cases.
  if (minimum == kOfferedSize) return offered;
  // A minimum this low loses every std::max against a real size, and JustifiedOffset then clamps
  // the extra room to 0.
  if (minimum == kNoSizeLimit) return -kNoLimitPixels;
  return FractionToPixels(minimum, window_side);
}

// Where the child lies inside the extra room a minimum leaves.
int JustifiedOffset(int minimum, int child_size, float justify) {
  // With a minimum of 200, a child of 120 and justify 0.5, the extra room is 80 and the offset is
  // 40. A child at or above the minimum gets 0.
  return int(float(std::max(minimum - child_size, 0)) * justify);
}

int WindowWidth() { return VundFrame::GetWindowWidth(); }
int WindowHeight() { return VundFrame::GetWindowHeight(); }

}  // namespace

// A fraction of 0.25 on an 800-pixel side gives 200.
int FractionToPixels(float fraction, int side) { return ToPixels(double(fraction) * side); }

// ---- PaddedFrame ----

PaddedFrame::PaddedFrame(VundFrame* child, int padding)
    : left_(padding), top_(padding), right_(padding), bottom_(padding) {
  SetChild(child);
}

void PaddedFrame::SetPadding(int left, int top, int right, int bottom) {
  // Shifting padding within an axis, as from (2,0,4,0) to (3,0,3,0), keeps the size clean. Only
  // the child's position changes, and SetPosition reads that from left_ and top_.
  if (left + right != left_ + right_ || top + bottom != top_ + bottom_) DirtySize();
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
}

void PaddedFrame::RecomputeSize(int width, int height) {
  if (child_ == nullptr) {
    VundFrame::RecomputeSize(width, height);
    return;
  }
  // The child is offered the room inside the padding. A 300-wide offer with 10 pixels on each side
  // offers 280.
  child_->UpdateSize(width - left_ - right_, height - top_ - bottom_);
  // The frame's size is the child's actual size plus padding, so a child that takes less than it
  // was offered shrinks the frame too.
  width_ = child_->GetWidth() + left_ + right_;
  height_ = child_->GetHeight() + top_ + bottom_;
}

void PaddedFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                              int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  if (child_ != nullptr)
    child_->SetPosition(x + left_, y + top_, clip_x1, clip_y1, clip_x2, clip_y2);
}

// ---- ScalingPaddedFrame ----

ScalingPaddedFrame::ScalingPaddedFrame(VundFrame* child, float padding)
    : ScalingPaddedFrame(child, padding, padding, padding, padding) {}

ScalingPaddedFrame::ScalingPaddedFrame(VundFrame* child, float left, float top,
                                       float right, float bottom)
    : rel_left_(left), rel_top_(top), rel_right_(right), rel_bottom_(bottom) {
  SetChild(child);
}

void ScalingPaddedFrame::SetPadding(float left, float top, float right, float bottom) {
  // This is unconditional, because the pixel padding is only derived again inside RecomputeSize.
  DirtySize();
  rel_left_ = left;
  rel_top_ = top;
  rel_right_ = right;
  rel_bottom_ = bottom;
}

void ScalingPaddedFrame::RecomputeSize(int width, int height) {
  if (child_ == nullptr) {
    VundFrame::RecomputeSize(width, height);
    return;
  }
  // The padding uses the window's smaller side, so equal fractions give equal pixels on both axes.
  // In a 1024x768 window, 0.02 gives int(15.36) = 15.
  float side = float(std::min(GetWindowWidth(), GetWindowHeight()));
  left_ = int(rel_left_ * side);
  top_ = int(rel_top_ * side);
  right_ = int(rel_right_ * side);
  bottom_ = int(rel_bottom_ * side);
  child_->UpdateSize(width - left_ - right_, height - top_ - bottom_);
  width_ = child_->GetWidth() + left_ + right_;
  height_ = child_->GetHeight() + top_ + bottom_;
}

void ScalingPaddedFrame::SetPosition(int x, int y, int clip_x1, int clip_y1,
                                     int clip_x2, int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  if (child_ != nullptr)
    child_->SetPosition(x + left_, y + top_, clip_x1, clip_y1, clip_x2, clip_y2);
}

// ---- Minimum sizes ----

MinSizeFrame::MinSizeFrame(VundFrame* child, float min_width, float min_height,
                           float horz_justify, float vert_justify)
    : min_width_(min_width), min_height_(min_height), horz_justify_(horz_justify),
      vert_justify_(vert_justify) {
  SetChild(child);
}

void MinSizeFrame::RecomputeSize(int width, int height) {
  // For kOfferedSize the minimum is the size offered on that axis.
  int min_w = MinimumPixels(min_width_, width, WindowWidth());
  int min_h = MinimumPixels(min_height_, height, WindowHeight());
  if (child_ == nullptr) {
    // Without a child, the frame is as large as its minimum; std::max turns "no minimum" into 0.
    width_ = std::max(0, min_w);
    height_ = std::max(0, min_h);
    x_offset_ = y_offset_ = 0;
    return;
  }
  // The child gets the whole offered size, not the minimum. The minimum only widens this frame
  // around the child.
  child_->UpdateSize(width, height);
  width_ = std::max(child_->GetWidth(), min_w);
  height_ = std::max(child_->GetHeight(), min_h);
  // These offsets wait for SetPosition. They stay 0 on any axis where the child already meets the
  // minimum.
  x_offset_ = JustifiedOffset(min_w, child_->GetWidth(), horz_justify_);
  y_offset_ = JustifiedOffset(min_h, child_->GetHeight(), vert_justify_);
}

void MinSizeFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                               int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  if (child_ != nullptr)
    child_->SetPosition(x + x_offset_, y + y_offset_, clip_x1, clip_y1, clip_x2, clip_y2);
}

// ---- Recommended sizes ----

RecSizeFrame::RecSizeFrame(VundFrame* child, float width, float height)
    : rec_width_(width), rec_height_(height) {
  SetChild(child);
}

void RecSizeFrame::RecomputeSize(int, int) {
  // The offered size is ignored. For example, 0.5 of a 1280-wide window passes 640 to the base
  // layout.
  SingleParentFrame::RecomputeSize(FractionToPixels(rec_width_, WindowWidth()),
                                   FractionToPixels(rec_height_, WindowHeight()));
}

RecWidthFrame::RecWidthFrame(VundFrame* child, float width, float aspect)
    : rec_width_(width), aspect_(aspect) {
  SetChild(child);
}

void RecWidthFrame::RecomputeSize(int, int height) {
  double c = double(rec_width_) * WindowWidth();
  // An aspect of exactly -1 keeps the offered height. Otherwise 0.5 of a 1000-wide window with
  // aspect 2 gives a width of 500 and a height of 250.
  int h = aspect_ == -1 ? height : ToPixels(c / aspect_);
  int w = ToPixels(c);
  SingleParentFrame::RecomputeSize(w, h);
}

RecHeightFrame::RecHeightFrame(VundFrame* child, float height, float aspect)
    : rec_height_(height), aspect_(aspect) {
  SetChild(child);
}

void RecHeightFrame::RecomputeSize(int width, int) {
  double c = double(rec_height_) * WindowHeight();
  // An aspect of exactly -1 keeps the offered width. Otherwise 0.5 of a 600-high window with
  // aspect 1.5 gives a height of 300 and a width of 450.
  int w = aspect_ == -1 ? width : ToPixels(c * aspect_);
  int h = ToPixels(c);
  SingleParentFrame::RecomputeSize(w, h);
}

// ---- ClippedFrame ----

ClippedFrame::ClippedFrame(VundFrame* child) { SetChild(child); }

void ClippedFrame::SetFixedClip(int x1, int y1, int x2, int y2) {
  // The fixed rectangle is used from now until ClipToOwnRectangle sets clips_to_self_ again.
  clips_to_self_ = false;
  fixed_x1_ = x1;
  fixed_y1_ = y1;
  fixed_x2_ = x2;
  fixed_y2_ = y2;
}

void ClippedFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                               int clip_y2) {
  int ref_x1 = fixed_x1_, ref_y1 = fixed_y1_, ref_x2 = fixed_x2_, ref_y2 = fixed_y2_;
  if (clips_to_self_) {
    ref_x1 = x;
    ref_y1 = y;
    // The corners are inclusive, so x = 10 with width 100 covers 10 to 109. width_ comes from the
    // last RecomputeSize.
    ref_x2 = x + width_ - 1;
    ref_y2 = y + height_ - 1;
  }
  // This is the intersection of the clip from the parent with the reference rectangle. If they do
  // not overlap, x2 < x1 or y2 < y1, which Render tests.
  SingleParentFrame::SetPosition(x, y, std::max(clip_x1, ref_x1), std::max(clip_y1, ref_y1),
                                 std::min(clip_x2, ref_x2), std::min(clip_y2, ref_y2));
}

void ClippedFrame::Render() const {
  // An empty clip draws nothing and leaves the GL scissor state untouched.
  if (clip_x2_ < clip_x1_ || clip_y2_ < clip_y1_) return;
  GLint saved_box[4];
  // Saving the outer box lets a nested ClippedFrame restore its parent's scissor after drawing,
  // instead of switching the test off.
  bool was_on = glIsEnabled(GL_SCISSOR_TEST);
  if (was_on)
    glGetIntegerv(GL_SCISSOR_BOX, saved_box);
  else
    glEnable(GL_SCISSOR_TEST);
  // GL counts y upward from the bottom of the window.
  glScissor(clip_x1_, GetWindowHeight() - clip_y2_ - 1, clip_x2_ - clip_x1_ + 1,
            clip_y2_ - clip_y1_ + 1);
  // The child is drawn only while it is shown, and always inside the scissor box set above.
  if (child_ != nullptr && child_->IsShown()) child_->Render();
  // This restores exactly the state found on entry: the saved box, or a disabled scissor test.
  if (was_on)
    glScissor(saved_box[0], saved_box[1], saved_box[2], saved_box[3]);
  else
    glDisable(GL_SCISSOR_TEST);
}
