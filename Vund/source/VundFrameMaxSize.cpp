/*
 * Scroll arithmetic, and frames that cap their content's size and scroll it. MaxSizeFrame wraps
 * the content in a ClippedFrame, takes on each axis the smaller of the child's size and the limit,
 * and keeps the scroll as a non-positive offset that GetScrollAfterResize rescales on resizes.
 * Make-visible requests set the offsets with GetScrollToShow and reposition at once; fractional
 * ones wait in a list until SetPosition knows the content's size. The one-axis and exact frames
 * nest a MaxSizeFrame.
 */
#include "VundFrameMaxSize.h"

#include <algorithm>
#include <cmath>

// Scroll 0, view 100, content 500, range 150 to 180: the range fits but lies past the view, so the
// result is 180 - 100 + 1 = 81, showing 81 to 180.
int GetScrollToShow(int scroll, int view, int content, int low, int high, bool center) {
  if (content <= view) return 0;
  if (center) return (low + high - view) / 2;
  // A range shorter than the view moves the scroll only as far as needed, to low if low lies
  // before the view.
  if (high < low + view) {
    if (low < scroll) return low;
    if (high < scroll + view) return scroll;
    return high - view + 1;
  }
  if (high < scroll + view) return high - view + 1;
  return std::max(low, scroll);
}

// Scroll 100, old view 100, old content 400: position 0.25, sum 0.25 + 200/400 = 0.75; with new
// view 200 and content 400 the result is 200 * 0.25 / 0.75, cut to 66, the same third of the
// scrollable range.
int GetScrollAfterResize(int scroll, int old_view, int old_content, int new_view,
                         int new_content) {
  int result;
  if (new_view == old_view) {
    // An unchanged view keeps the scroll; only the clamp for shrinking content below may still
    // lower it.
    result = scroll;
  } else if (old_view >= old_content) {
    // The old content fit entirely, so there was no scroll to keep.
    result = 0;
  } else {
    // Here old_content > old_view >= 0 would keep both divisors positive, but
    // a child may report a negative size: check rather than trust it.
    double position = double(scroll) / old_content;
    double sum = position + (double(old_content) - scroll - old_view) / old_content;
    double value = double(new_content - new_view) * position / sum;
    if (old_content <= 0 || !(sum > 0) || !std::isfinite(value))
      result = 0;
    else
      result = int(std::max(std::min(value, double(kNoLimitPixels)), double(-kNoLimitPixels)));
  }
  // A content that shrank would otherwise stay scrolled past its end.
  if (new_content < old_content) result = std::min(result, std::max(0, new_content - new_view));
  return result;
}

// ---- MaxSizeFrame ----

MaxSizeFrame::MaxSizeFrame(VundFrame* child, float max_width, float max_height)
    : max_width_(max_width), max_height_(max_height), clipped_(new ClippedFrame(child)) {
  SetChild(clipped_);
}

ClippedFrame* MaxSizeFrame::GetClippedFrame() const {
  return child_ == clipped_ ? clipped_ : nullptr;
}

VundFrame* MaxSizeFrame::GetContent() const {
  ClippedFrame* clipped = GetClippedFrame();
  return clipped != nullptr ? clipped->GetChild() : nullptr;
}

int MaxSizeFrame::Limit(float maximum, int offered, int window_side) const {
  // kNoLimitPixels lets the std::min in RecomputeSize pass the child's size through.
  if (maximum == kNoSizeLimit) return kNoLimitPixels;
  if (maximum == kOfferedSize) return offered;
  return FractionToPixels(maximum, window_side);
}

void MaxSizeFrame::RecomputeSize(int width, int height) {
  int old_width = width_, old_height = height_;
  // Read before the child is resized, so the scroll can be rescaled from old to new sizes.
  int old_content_width = ContentWidth(), old_content_height = ContentHeight();
  if (child_ == nullptr) {
    width_ = height_ = 0;
  } else {
    child_->UpdateSize(width, height);
    width_ = std::min(child_->GetWidth(), Limit(max_width_, width, GetWindowWidth()));
    height_ = std::min(child_->GetHeight(), Limit(max_height_, height, GetWindowHeight()));
  }
  // Offsets are minus the scroll, hence the negations on both sides.
  x_offset_ = -GetScrollAfterResize(-x_offset_, old_width, old_content_width, width_,
                                    ContentWidth());
  y_offset_ = -GetScrollAfterResize(-y_offset_, old_height, old_content_height, height_,
                                    ContentHeight());
}

void MaxSizeFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                               int clip_y2) {
  std::vector<MakeVisible> requests;
  // Taken out before positioning: AbsoluteMakeVisible below calls SetPosition again, which then
  // finds the list empty.
  requests.swap(requests_);
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  if (child_ == nullptr) return;
  if (ClippedFrame* clipped = GetClippedFrame()) {
    // A limited axis clips to the frame's own rectangle; an unlimited one keeps the clip passed
    // down.
    bool width_limited = max_width_ != kNoSizeLimit;
    bool height_limited = max_height_ != kNoSizeLimit;
    int x2 = x + width_ - 1, y2 = y + height_ - 1;
    if (width_limited && height_limited)
      clipped->SetFixedClip(x, y, x2, y2);
    else if (width_limited)
      clipped->SetFixedClip(x, clip_y1, x2, clip_y2);
    else if (height_limited)
      clipped->SetFixedClip(clip_x1, y, clip_x2, y2);
    else
      clipped->ClipToOwnRectangle();
  }
  child_->SetPosition(x + x_offset_, y + y_offset_, clip_x1, clip_y1, clip_x2, clip_y2);
  // The full size here, where a relative ping takes the size less one.
  float w = float(ContentWidth()), h = float(ContentHeight());
  // A fraction of 0.5 on content 400 wide gives pixel 200.
  for (const MakeVisible& r : requests)
    AbsoluteMakeVisible(int(w * r.x1 + 0.5f), int(h * r.y1 + 0.5f), int(w * r.x2 + 0.5f),
                        int(h * r.y2 + 0.5f), r.center);
}

void MaxSizeFrame::AbsoluteMakeVisible(int x1, int y1, int x2, int y2, bool center) {
  x_offset_ = -GetScrollToShow(-x_offset_, width_, ContentWidth(), x1, x2, center);
  y_offset_ = -GetScrollToShow(-y_offset_, height_, ContentHeight(), y1, y2, center);
  // Repositions at once so the child moves with the new offsets.
  SetPosition(x_, y_, clip_x1_, clip_y1_, clip_x2_, clip_y2_);
}

void MaxSizeFrame::RelativeMakeVisible(float x1, float y1, float x2, float y2, bool center) {
  requests_.push_back({x1, y1, x2, y2, center});
}

void MaxSizeFrame::OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2,
                               bool center) {
  int old_x = child->GetX(), old_y = child->GetY();
  // The offset is undone to reach content coordinates; the child's shift from the scroll is then
  // added, so the ping passed up names where the area now lies.
  AbsoluteMakeVisible(x1 - x_offset_, y1 - y_offset_, x2 - x_offset_, y2 - y_offset_, center);
  int dx = child->GetX() - old_x, dy = child->GetY() - old_y;
  AddPing(new AbsolutePing(this, x1 + dx, y1 + dy, x2 + dx, y2 + dy, center));
}

// ---- One axis ----

MaxWidthFrame::MaxWidthFrame(VundFrame* child, float max_width)
    : max_size_(new MaxSizeFrame(child, max_width, kNoSizeLimit)) {
  SetChild(max_size_);
}

void MaxWidthFrame::AbsoluteMakeVisible(int x1, int x2, bool center) {
  max_size_->AbsoluteMakeVisible(x1, 0, x2, 0, center);
}

void MaxWidthFrame::RelativeMakeVisible(float x1, float x2, bool center) {
  max_size_->RelativeMakeVisible(x1, 0, x2, 0, center);
}

MaxHeightFrame::MaxHeightFrame(VundFrame* child, float max_height)
    : max_size_(new MaxSizeFrame(child, kNoSizeLimit, max_height)) {
  SetChild(max_size_);
}

void MaxHeightFrame::AbsoluteMakeVisible(int y1, int y2, bool center) {
  max_size_->AbsoluteMakeVisible(0, y1, 0, y2, center);
}

void MaxHeightFrame::RelativeMakeVisible(float y1, float y2, bool center) {
  max_size_->RelativeMakeVisible(0, y1, 0, y2, center);
}

// The inner MinWidthFrame widens a narrower child to width and the MaxWidthFrame caps a wider one,
// so both bounds hold.
ExactWidthFrame::ExactWidthFrame(VundFrame* child, float width, float horz_justify)
    : MaxWidthFrame(new MinWidthFrame(child, width, horz_justify), width) {}

ExactHeightFrame::ExactHeightFrame(VundFrame* child, float height, float vert_justify)
    : MaxHeightFrame(new MinHeightFrame(child, height, vert_justify), height) {}
