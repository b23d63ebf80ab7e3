/*
 * Shows a content frame through a view. The content sits in a ClippedFrame, and a horizontal or
 * vertical SliderFrame is made only when the content is larger than the view; a slider's tab
 * position is the scroll offset on its axis. RecomputeSize picks the sliders and sizes, and
 * carries the old scroll over. SetPosition moves the content back by the offsets and handles the
 * relative make-visible requests queued since the last layout. Pings from the content first scroll
 * their region into view and then go up.
 */
#include "VundFrameScrolling.h"

#include <algorithm>

#include "VundFrameDecorators.h"
#include "VundFrameMaxSize.h"
#include "VundFrameSliders.h"

namespace {

// With no slider on an axis, the offset is 0.
int TabPosition(const SliderFrame* slider) {
  return slider != nullptr ? slider->GetTabPosition() : 0;
}

}  // namespace

UnfocusableScrollingFrame::UnfocusableScrollingFrame(VundFrame* content, const SliderView* view)
    : content_(content), view_(view) {
  clipped_ = new ClippedFrame(content);
  AddChild(clipped_);
}

int UnfocusableScrollingFrame::GetXOffset() const { return TabPosition(horizontal_); }
int UnfocusableScrollingFrame::GetYOffset() const { return TabPosition(vertical_); }

// The slider starts with zero sizes until RecomputeSize sets its tab and total. Its child id is
// kept so that the slider can be removed when it is no longer needed.
SliderFrame* UnfocusableScrollingFrame::MakeSlider(bool horizontal) {
  SliderFrame* slider = new SliderFrame(
      horizontal ? DummySliderFrame::Horizontal : DummySliderFrame::Vertical, 0, 0, 0, view_);
  DummySliderFrame* dummy = slider->GetDummyFrame();
  dummy->GetFirstButton()->AddHotKey(horizontal ? kGuiKeyScrollLeft : kGuiKeyScrollUp);
  dummy->GetSecondButton()->AddHotKey(horizontal ? kGuiKeyScrollRight : kGuiKeyScrollDown);
  slider->GetPageBackKeys().AddHotKey(horizontal ? kGuiKeyPageLeft : kGuiKeyPageUp);
  slider->GetPageForwardKeys().AddHotKey(horizontal ? kGuiKeyPageRight : kGuiKeyPageDown);
  (horizontal ? horizontal_id_ : vertical_id_) = AddChild(slider);
  return slider;
}

// The old offsets and sizes are kept so that the scroll can be carried over. Old sliders are
// reused, not rebuilt.
void UnfocusableScrollingFrame::RecomputeSize(int width, int height) {
  int old_view_width = view_width_, old_view_height = view_height_;
  int old_content_width = content_->GetWidth(), old_content_height = content_->GetHeight();
  int old_x = TabPosition(horizontal_), old_y = TabPosition(vertical_);
  SliderFrame* old_horizontal = horizontal_;
  SliderFrame* old_vertical = vertical_;
  horizontal_ = vertical_ = nullptr;
  view_width_ = width;
  view_height_ = height;

  // A slider takes its thickness from the view, never more than there is:
  // a negative view would turn the page keys round and scroll past the end.
  for (;;) {
    // A horizontal slider makes the view lower, which may call for a vertical one. A vertical
    // slider makes the view narrower, and continue checks the width again. Each slider is added at
    // most once, so the loop ends. For a 100x100 view and 95x120 content, the vertical slider
    // narrows the view to 90, and that in turn needs the horizontal slider.
    clipped_->UpdateSize(view_width_, view_height_);
    bool added_horizontal = false;
    if (content_->GetWidth() > view_width_ && horizontal_ == nullptr) {
      horizontal_ = old_horizontal != nullptr ? old_horizontal : MakeSlider(true);
      old_horizontal = nullptr;
      // Sized against the whole area first, to learn its thickness.
      horizontal_->UpdateSize(width, height);
      view_height_ = std::max(view_height_ - horizontal_->GetHeight(), 0);
      added_horizontal = true;
    }
    if (content_->GetHeight() > view_height_ && vertical_ == nullptr) {
      vertical_ = old_vertical != nullptr ? old_vertical : MakeSlider(false);
      old_vertical = nullptr;
      vertical_->UpdateSize(width, height);
      view_width_ = std::max(view_width_ - vertical_->GetWidth(), 0);
      continue;
    }
    if (!added_horizontal) break;
  }

  // An axis without a slider shrinks to the content.
  if (horizontal_ == nullptr) view_width_ = content_->GetWidth();
  if (vertical_ == nullptr) view_height_ = content_->GetHeight();
  // With both sliders, each is shortened to the view so they do not share the corner.
  if (horizontal_ != nullptr && vertical_ != nullptr) {
    horizontal_->UpdateSize(view_width_, height);
    vertical_->UpdateSize(width, view_height_);
  }
  width_ = view_width_ + (vertical_ != nullptr ? vertical_->GetWidth() : 0);
  height_ = view_height_ + (horizontal_ != nullptr ? horizontal_->GetHeight() : 0);

  // An old slider that is still set here was not reused, so it is removed.
  if (old_horizontal != nullptr) {
    RemoveChild(horizontal_id_);
    horizontal_id_ = ListId();
  }
  if (old_vertical != nullptr) {
    RemoveChild(vertical_id_);
    vertical_id_ = ListId();
  }

  if (horizontal_ != nullptr) {
    DummySliderFrame* d = horizontal_->GetDummyFrame();
    d->SetTabSize(view_width_);
    d->SetTotalSize(content_->GetWidth());
    d->SetTabPosition(GetScrollAfterResize(old_x, old_view_width, old_content_width,
                                           view_width_, content_->GetWidth()));
  }
  if (vertical_ != nullptr) {
    DummySliderFrame* d = vertical_->GetDummyFrame();
    d->SetTabSize(view_height_);
    d->SetTotalSize(content_->GetHeight());
    d->SetTabPosition(GetScrollAfterResize(old_y, old_view_height, old_content_height,
                                           view_height_, content_->GetHeight()));
  }
}

void UnfocusableScrollingFrame::SetPosition(int x, int y, int clip_x1, int clip_y1,
                                            int clip_x2, int clip_y2) {
  // Swapping empties pending_, so each request is handled once. Requests added while these run
  // wait for the next layout.
  std::vector<MakeVisible> requests;
  requests.swap(pending_);
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  // An empty view clips everything away.
  clipped_->SetFixedClip(x, y, x + view_width_ - 1, y + view_height_ - 1);
  // The content moves back by the offsets, and the fixed clip limits it to the view.
  clipped_->SetPosition(x - GetXOffset(), y - GetYOffset(), clip_x1, clip_y1, clip_x2, clip_y2);
  if (horizontal_ != nullptr)
    horizontal_->SetPosition(x, y + view_height_, clip_x1, clip_y1, clip_x2, clip_y2);
  if (vertical_ != nullptr)
    vertical_->SetPosition(x + view_width_, y, clip_x1, clip_y1, clip_x2, clip_y2);
  if (requests.empty()) return;
  // Requests are fractions of the content size, rounded to pixels: 0.25 of 400 is 100.
  float cw = float(content_->GetWidth()), ch = float(content_->GetHeight());
  for (const MakeVisible& r : requests) {
    if (horizontal_ != nullptr)
      horizontal_->SetTabPosition(GetScrollToShow(GetXOffset(), view_width_, int(cw),
                                                  int(cw * r.x1 + 0.5f), int(cw * r.x2 + 0.5f),
                                                  r.center));
    if (vertical_ != nullptr)
      vertical_->SetTabPosition(GetScrollToShow(GetYOffset(), view_height_, int(ch),
                                                int(ch * r.y1 + 0.5f), int(ch * r.y2 + 0.5f),
                                                r.center));
  }
  Reposition();
}

void UnfocusableScrollingFrame::OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2,
                                            bool center) {
  // Only a ping from the content scrolls. The region then moves by as much as the content did, so
  // the ping passed up marks where the region now is. Pings from the sliders pass on unchanged.
  if (child == clipped_) {
    int old_x = clipped_->GetX(), old_y = clipped_->GetY();
    int dx = GetXOffset(), dy = GetYOffset();
    if (horizontal_ != nullptr)
      horizontal_->SetTabPosition(GetScrollToShow(dx, view_width_, content_->GetWidth(), x1 + dx,
                                                  x2 + dx, center));
    if (vertical_ != nullptr)
      vertical_->SetTabPosition(GetScrollToShow(dy, view_height_, content_->GetHeight(),
                                                y1 + dy, y2 + dy, center));
    Reposition();
    int mx = clipped_->GetX() - old_x, my = clipped_->GetY() - old_y;
    x1 += mx;
    x2 += mx;
    y1 += my;
    y2 += my;
  }
  AddPing(new AbsolutePing(this, x1, y1, x2, y2, center));
}

void UnfocusableScrollingFrame::MoveBy(SliderFrame* slider, bool page, int sign) {
  // Does nothing on an axis without a slider.
  if (slider == nullptr) return;
  slider->SetTabPosition(slider->GetTabPosition() +
                         sign * (page ? slider->GetPage() : slider->GetStep()));
}

void UnfocusableScrollingFrame::ScrollUp() { MoveBy(vertical_, false, -1); }
void UnfocusableScrollingFrame::ScrollDown() { MoveBy(vertical_, false, 1); }
void UnfocusableScrollingFrame::ScrollLeft() { MoveBy(horizontal_, false, -1); }
void UnfocusableScrollingFrame::ScrollRight() { MoveBy(horizontal_, false, 1); }
void UnfocusableScrollingFrame::PageUp() { MoveBy(vertical_, true, -1); }
void UnfocusableScrollingFrame::PageDown() { MoveBy(vertical_, true, 1); }
void UnfocusableScrollingFrame::PageLeft() { MoveBy(horizontal_, true, -1); }
void UnfocusableScrollingFrame::PageRight() { MoveBy(horizontal_, true, 1); }

// Takes content pixels and scrolls at once.
void UnfocusableScrollingFrame::AbsoluteMakeVisible(int x1, int y1, int x2, int y2,
                                                    bool center) {
  if (horizontal_ != nullptr)
    horizontal_->SetTabPosition(
        GetScrollToShow(GetXOffset(), view_width_, content_->GetWidth(), x1, x2, center));
  if (vertical_ != nullptr)
    vertical_->SetTabPosition(
        GetScrollToShow(GetYOffset(), view_height_, content_->GetHeight(), y1, y2, center));
  Reposition();
}

// Fractions need the content size after layout, so they wait for the next SetPosition.
void UnfocusableScrollingFrame::RelativeMakeVisible(float x1, float y1, float x2, float y2,
                                                    bool center) {
  pending_.push_back(MakeVisible{x1, y1, x2, y2, center});
}

ScrollingFrame::ScrollingFrame(VundFrame* content, const SliderView* view)
    : FocusFrame(nullptr) {
  // Wraps the scrolling frame in a FocusFrame.
  frame_ = new UnfocusableScrollingFrame(content, view);
  SetChild(frame_);
}
