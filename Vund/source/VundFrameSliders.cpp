/*
 * Builds a scroll bar from a geometry frame and a controller frame. DummySliderFrame keeps the
 * logical tab size, total and position, turns them into a tab span in pixels along the track
 * between its two arrow buttons, and recomputes that span after each change of size or position.
 * SliderFrame has one DummySliderFrame as its child. In Think it steps the tab for arrow presses,
 * and in OnKeyEvent it pages on hot keys and on clicks beside the tab, and drags the tab while the
 * primary click is held. SliderButtonFrame reads its parent slider to decide whether a press can
 * move the tab.
 */
#include "VundFrameSliders.h"

#include <algorithm>
#include <cstdint>

#include "Input.h"
#include "VundFrameSimple.h"

// ---- DummySliderFrame ----

DummySliderFrame::DummySliderFrame(Direction direction, int tab_size, int total_size,
                                   int tab_position, ButtonFactory factory,
                                   const SliderView* view)
    : direction_(direction),
      tab_size_(tab_size),
      total_size_(total_size),
      tab_position_(tab_position),
      view_(view) {
  bool horizontal = direction == Horizontal;
  // The first button is the back one (left or up) and the second the forward one; both get the
  // slider view's arrow and button views.
  first_button_ = factory(horizontal ? ArrowView::Left : ArrowView::Up, view->GetArrowView(),
                          view->GetButtonView());
  second_button_ = factory(horizontal ? ArrowView::Right : ArrowView::Down,
                           view->GetArrowView(), view->GetButtonView());
  AddChild(first_button_);
  AddChild(second_button_);
}

ButtonFrame* DummySliderFrame::GetFirstButton() const {
  // A factory frame that is not a ButtonFrame gives null here, and SliderFrame::Think then does no
  // arrow stepping.
  return dynamic_cast<ButtonFrame*>(first_button_);
}

ButtonFrame* DummySliderFrame::GetSecondButton() const {
  return dynamic_cast<ButtonFrame*>(second_button_);
}

int DummySliderFrame::LengthOf(const VundFrame* frame) const {
  return IsHorizontal() ? frame->GetWidth() : frame->GetHeight();
}

void DummySliderFrame::SetTabPosition(int position) {
  // The max comes first, so when the tab exceeds the total the negative upper bound wins: with tab
  // 10 and total 6, any position becomes -4.
  tab_position_ = std::min(std::max(position, 0), total_size_ - tab_size_);
  RecomputeTabScreenPosition();
}

void DummySliderFrame::SetTabSize(int size) {
  tab_size_ = size;
  // Re-clamping keeps the position valid for the new size and recomputes the tab's pixels.
  SetTabPosition(tab_position_);
}

void DummySliderFrame::SetTotalSize(int size) {
  total_size_ = size;
  SetTabPosition(tab_position_);
}

void DummySliderFrame::GetTabCoordinates(int* x1, int* y1, int* x2, int* y2) const {
  *x1 = tab_x1_;
  *y1 = tab_y1_;
  *x2 = tab_x2_;
  *y2 = tab_y2_;
}

int DummySliderFrame::PixelToPixelLocation(int x, int y) const {
  // Subtracting the first button's length makes 0 the first track pixel; points on that button
  // come out negative.
  return IsHorizontal() ? x - first_button_->GetWidth() : y - first_button_->GetHeight();
}

// Products in 64 bits: a long content times a long track passes an int.
int DummySliderFrame::LogicalPositionToFirstPixelLocation(int position) const {
  if (tab_size_ >= total_size_) return 0;
  // Maps 0 ... total - tab linearly onto 0 ... track - tab length. With total 100, tab 20, track
  // 90 and tab length 30, position 40 gives 40 * 60 / 80 = 30.
  return int(int64_t(position) * (track_length_ - tab_length_) / (total_size_ - tab_size_));
}

int DummySliderFrame::PixelLocationToLogicalPosition(int pixel) const {
  if (tab_length_ >= track_length_ || tab_size_ >= total_size_) return 0;
  int last = total_size_ - tab_size_;
  // Starts one below the linear estimate and walks up while the next position's first pixel is not
  // past the pixel. With the numbers above, pixel 30 starts at 30 * 80 / 60 - 1 = 39. Positions 40
  // and 41 both map to 30, and 42 maps to 31, so the result is 41.
  int p = int(int64_t(pixel) * last / (track_length_ - tab_length_)) - 1;
  while (p < last && LogicalPositionToFirstPixelLocation(p + 1) <= pixel) p++;
  return p;
}

void DummySliderFrame::RecomputeTabScreenPosition() {
  bool horizontal = IsHorizontal();
  int m = horizontal ? view_->GetMinTabLengthOnResize(track_length_, height_, true)
                     : view_->GetMinTabLengthOnResize(width_, track_length_, false);
  // A tab smaller than the total gets its share of the track less one pixel, but at least the
  // view's minimum. For example, tab 20 of total 100 on a 91-pixel track gives 20 * 90 / 100 = 18.
  // Otherwise the tab fills the track.
  if (tab_size_ < total_size_)
    tab_length_ = std::max(int(int64_t(tab_size_) * (track_length_ - 1) / total_size_), m);
  else
    tab_length_ = track_length_;
  // Tab coordinates are relative to the slider's top left, so the first button's length is added
  // to the track offset. Across the axis the tab spans the whole thickness.
  int start = LogicalPositionToFirstPixelLocation(tab_position_) + LengthOf(first_button_);
  int end = start + tab_length_ - 1;
  int across = (horizontal ? height_ : width_) - 1;
  if (horizontal) {
    tab_x1_ = start;
    tab_x2_ = end;
    tab_y1_ = 0;
    tab_y2_ = across;
  } else {
    tab_y1_ = start;
    tab_y2_ = end;
    tab_x1_ = 0;
    tab_x2_ = across;
  }
}

void DummySliderFrame::RecomputeSize(int width, int height) {
  bool horizontal = IsHorizontal();
  // The view gives the thickness. Along the axis the slider takes all the offered length, and each
  // button is offered half of it.
  int t = view_->GetWidthOnResize(width, height, horizontal);
  if (horizontal) {
    width_ = width;
    height_ = t;
    first_button_->UpdateSize(width / 2, t);
    second_button_->UpdateSize(width / 2, t);
  } else {
    width_ = t;
    height_ = height;
    first_button_->UpdateSize(t, height / 2);
    second_button_->UpdateSize(t, height / 2);
  }
  // Buttons are sized first, because the track is whatever length they leave between them.
  track_length_ = LengthOf(this) - LengthOf(first_button_) - LengthOf(second_button_);
  // Also when only the thickness changed: the tab spans it.
  RecomputeTabScreenPosition();
}

void DummySliderFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                                   int clip_y2) {
  first_button_->SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  // The second button is put flush with the far corner, so the track lies between the two buttons.
  second_button_->SetPosition(x + width_ - second_button_->GetWidth(),
                              y + height_ - second_button_->GetHeight(), clip_x1, clip_y1,
                              clip_x2, clip_y2);
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
}

void DummySliderFrame::Render() const {
  // The tab's relative coordinates are made absolute here by adding the slider's origin.
  view_->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, IsHorizontal(), IsPrimaryFocus(),
                x_ + tab_x1_, y_ + tab_y1_, x_ + tab_x2_, y_ + tab_y2_, first_button_,
                second_button_);
}

// ---- SliderButtonFrame ----

SliderButtonFrame::SliderButtonFrame(ArrowView::Direction direction,
                                     const ArrowView* arrow_view,
                                     const ButtonView* button_view)
    : ButtonFrame(new ArrowFrame(direction, arrow_view), button_view),
      moves_back_(direction == ArrowView::Up || direction == ArrowView::Left) {
  // Indexed by the direction's value, so each arrow's hot key is the entry at its direction's
  // number.
  static const VundKey kKeys[] = {kGuiKeyUp, kGuiKeyRight, kGuiKeyDown, kGuiKeyLeft};
  AddHotKey(kKeys[direction]);
}

VundFrame* SliderButtonFrame::Factory(ArrowView::Direction direction,
                                      const ArrowView* arrow_view,
                                      const ButtonView* button_view) {
  return new SliderButtonFrame(direction, arrow_view, button_view);
}

bool SliderButtonFrame::OnKeyEvent(const KeyEvent& event, bool gained_focus) {
  const DummySliderFrame* slider = static_cast<const DummySliderFrame*>(GetParent());
  // A back button can move the tab while its position is above 0, and a forward one while the
  // tab's end is below the total.
  bool can_move = moves_back_
                      ? slider->GetTabPosition() > 0
                      : slider->GetTabPosition() + slider->GetTabSize() < slider->GetTotalSize();
  // At an end, the ping is turned off and the press is reported unhandled even if the button took
  // it.
  SetPingOnPress(can_move);
  bool handled = ButtonFrame::OnKeyEvent(event, gained_focus);
  return can_move && handled;
}

// ---- SliderFrame ----

SliderFrame::SliderFrame(Direction direction, int tab_size, int total_size, int tab_position,
                         const SliderView* view) {
  // Factory is the button maker, so both arrows are SliderButtonFrames and can read this slider.
  SetChild(new DummySliderFrame(direction, tab_size, total_size, tab_position,
                                SliderButtonFrame::Factory, view));
}

DummySliderFrame* SliderFrame::GetDummyFrame() const {
  return static_cast<DummySliderFrame*>(GetChild());
}

void SliderFrame::Think(int dt) {
  DummySliderFrame* slider = GetDummyFrame();
  ButtonFrame* first = slider->GetFirstButton();
  ButtonFrame* second = slider->GetSecondButton();
  if (first != nullptr && second != nullptr) {
    // A press counts only while the other button is not held, so holding both moves nothing.
    if (first->WasPressed() && !second->IsDown())
      slider->SetTabPosition(slider->GetTabPosition() - GetStep());
    if (second->WasPressed() && !first->IsDown())
      slider->SetTabPosition(slider->GetTabPosition() + GetStep());
  }
  page_back_keys_.GetState().Think();
  page_forward_keys_.GetState().Think();
  SingleParentFrame::Think(dt);
}

bool SliderFrame::OnKeyEvent(const KeyEvent& event, bool gained_focus) {
  DummySliderFrame* slider = GetDummyFrame();
  bool handled = false;
  KeyEvent::Type reported;

  // Each tracker sees every event, but its result counts only while the tab can move that way. A
  // report at or past kPress pages the tab and pings the slider's whole area.
  bool page_handled = page_back_keys_.OnKeyEvent(event, &reported);
  if (slider->GetTabPosition() != 0) {
    handled |= page_handled;
    if (reported >= KeyEvent::kPress) {
      slider->SetTabPosition(slider->GetTabPosition() - GetPage());
      AddPing(new RelativePing(this, 0, 0, 1, 1, false));
    }
  }
  page_handled = page_forward_keys_.OnKeyEvent(event, &reported);
  if (slider->GetTabPosition() != slider->GetTotalSize() - slider->GetTabSize()) {
    handled |= page_handled;
    if (reported >= KeyEvent::kPress) {
      slider->SetTabPosition(slider->GetTabPosition() + GetPage());
      AddPing(new RelativePing(this, 0, 0, 1, 1, false));
    }
  }

  int mx = GetInput()->GetMouseX(), my = GetInput()->GetMouseY();
  // m is the pointer's distance along the track from its first pixel, taken for every event and
  // not only for clicks.
  int m = slider->PixelToPixelLocation(mx - slider->GetX(), my - slider->GetY());
  bool skip_drag = false;
  if (event.HasKey(kGuiKeyPrimaryClick)) {
    int x1, y1, x2, y2;
    slider->GetTabCoordinates(&x1, &y1, &x2, &y2);
    int t = slider->PixelToPixelLocation(x1, y1), u = slider->PixelToPixelLocation(x2, y2);
    // The press must fall on the track, not on an arrow button, which means 0 ... track length - 1
    // along the axis.
    bool on_track = slider->IsPointVisible(mx, my) && m >= 0 && m <= slider->GetTrackLength() - 1;
    bool is_press = event.type == KeyEvent::kPress || event.type == KeyEvent::kDoublePress;
    if (is_press && on_track) {
      // A press outside the tab's span pages toward the press; a press inside starts a drag,
      // keeping an offset that later moves are measured against.
      if (m < t || m > u) {
        mouse_mode_ = kPaging;
        page_side_ = m < t ? -1 : 1;
      } else {
        mouse_mode_ = kDragging;
        press_location_ = m;
        drag_offset_ = slider->LogicalPositionToFirstPixelLocation(
                           slider->PixelLocationToLogicalPosition(m)) - t;
      }
      handled = true;
    }
    if (event.type >= KeyEvent::kPress && mouse_mode_ == kPaging && on_track) {
      // Only towards the side the press began on: a page may carry the tab
      // past the pointer, and paging back from there would flip it for ever.
      if (m < t && page_side_ < 0)
        slider->SetTabPosition(slider->GetTabPosition() - GetPage());
      else if (m > u && page_side_ > 0)
        slider->SetTabPosition(slider->GetTabPosition() + GetPage());
      handled = true;
    }
    // A release ends either mode and skips the drag step for this event.
    if (event.type == KeyEvent::kRelease) {
      mouse_mode_ = kNone;
      skip_drag = true;
    }
  }
  // Dragging follows the pointer on any event while it is away from the press point.
  if (!skip_drag && mouse_mode_ == kDragging && m != press_location_)
    slider->SetTabPosition(slider->PixelLocationToLogicalPosition(m - drag_offset_));

  // The child still gets the event, so the buttons see keys even after paging or dragging handled
  // them.
  bool child_handled = SingleParentFrame::OnKeyEvent(event, gained_focus);
  return child_handled || handled;
}

void SliderFrame::OnFocusChange() {
  // Losing focus ends paging or dragging, so a release that never arrives cannot leave a mode
  // running.
  if (!IsInFocus()) mouse_mode_ = kNone;
}
