#include "VundFrameDecorators.h"

#include <algorithm>

#include "System.h"
#include "VundWindow.h"

// ---- PaddedFrame ----

PaddedFrame::PaddedFrame(VundFrame* child, int padding)
    : left_(padding), top_(padding), right_(padding), bottom_(padding) {
  SetChild(child);
}

void PaddedFrame::SetPadding(int left, int top, int right, int bottom) {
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
  child_->UpdateSize(width - left_ - right_, height - top_ - bottom_);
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
  float side = float(std::min(window()->GetWidth(), window()->GetHeight()));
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
