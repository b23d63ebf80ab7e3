// Sliders: a tab that moves along a track between two arrow buttons; its size
// and position stand for a window onto a larger logical range (a scroll bar).
// DummySliderFrame holds the geometry and draws through a SliderView,
// SliderFrame steps with the arrows, pages with its hot keys and with clicks
// beside the tab, and drags the tab; SliderButtonFrame is the arrow button.
#pragma once

#include <string>

#include "VundFrameButtons.h"
#include "VundFrameViews.h"

class DummySliderFrame : public MultiParentFrame {
 public:
  enum Direction { Horizontal = 0, Vertical = 1 };
  // Makes one arrow button; the slider owns it.
  typedef VundFrame* (*ButtonFactory)(ArrowView::Direction direction,
                                      const ArrowView* arrow_view,
                                      const ButtonView* button_view);

  // The tab position is kept as given until the first SetTabPosition.
  DummySliderFrame(Direction direction, int tab_size, int total_size, int tab_position,
                   ButtonFactory factory, const SliderView* view);

  std::string GetType() const override { return "DummySliderFrame"; }
  void Render() const override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  void RecomputeSize(int width, int height) override;

  // Within 0 ... total size - tab size; a tab larger than the total gives
  // that negative difference.
  void SetTabPosition(int position);
  void SetTabSize(int size);
  void SetTotalSize(int size);
  int GetTabPosition() const { return tab_position_; }
  int GetTabSize() const { return tab_size_; }
  int GetTotalSize() const { return total_size_; }
  // Relative to the slider's top left.
  void GetTabCoordinates(int* x1, int* y1, int* x2, int* y2) const;
  int GetTabLength() const { return tab_length_; }
  int GetTrackLength() const { return track_length_; }
  bool IsHorizontal() const { return direction_ == Horizontal; }
  ButtonFrame* GetFirstButton() const;
  ButtonFrame* GetSecondButton() const;

  // A point relative to the slider's top left as a distance along the track.
  int PixelToPixelLocation(int x, int y) const;
  int LogicalPositionToFirstPixelLocation(int position) const;
  // The largest position whose first pixel is not after the pixel.
  int PixelLocationToLogicalPosition(int pixel) const;
  void RecomputeTabScreenPosition();

 private:
  // Along the slider's axis.
  int LengthOf(const VundFrame* frame) const;

  Direction direction_;
  VundFrame* first_button_;
  VundFrame* second_button_;
  int tab_size_, total_size_, tab_position_;
  int tab_x1_ = 0, tab_y1_ = 0, tab_x2_ = 0, tab_y2_ = 0;
  int tab_length_ = 0;
  int track_length_ = 0;
  const SliderView* view_;
};

class SliderFrame : public SingleParentFrame {
 public:
  typedef DummySliderFrame::Direction Direction;
  enum MouseMode { kNone = 0, kPaging = 1, kDragging = 2 };

  SliderFrame(Direction direction, int tab_size, int total_size, int tab_position,
              const SliderView* view);

  std::string GetType() const override { return "SliderFrame"; }
  bool OnKeyEvent(const KeyEvent& event, bool gained_focus) override;
  // Steps for the arrow buttons pressed in the frame just past.
  void Think(int dt) override;
  void OnFocusChange() override;

  DummySliderFrame* GetDummyFrame() const;
  int GetTabPosition() const { return GetDummyFrame()->GetTabPosition(); }
  void SetTabPosition(int position) { GetDummyFrame()->SetTabPosition(position); }
  int GetPage() const { return (9 * GetDummyFrame()->GetTabSize() + 9) / 10; }
  int GetStep() const { return (GetDummyFrame()->GetTabSize() + 9) / 10; }
  MouseMode GetMouseMode() const { return mouse_mode_; }
  HotKeyTracker& GetPageBackKeys() { return page_back_keys_; }
  HotKeyTracker& GetPageForwardKeys() { return page_forward_keys_; }

 private:
  MouseMode mouse_mode_ = kNone;
  int drag_offset_ = 0;
  int press_location_ = 0;
  // While paging: -1 when the press was before the tab, 1 after it.
  int page_side_ = 0;
  HotKeyTracker page_back_keys_;
  HotKeyTracker page_forward_keys_;
};

// An arrow button of a slider; the back buttons (up, left) lower the tab
// position.
class SliderButtonFrame : public ButtonFrame {
 public:
  static VundFrame* Factory(ArrowView::Direction direction, const ArrowView* arrow_view,
                            const ButtonView* button_view);

  std::string GetType() const override { return "SliderButtonFrame"; }
  // Handled only while the tab can move this way; nor does it ping then.
  bool OnKeyEvent(const KeyEvent& event, bool gained_focus) override;

  bool MovesBack() const { return moves_back_; }

 private:
  SliderButtonFrame(ArrowView::Direction direction, const ArrowView* arrow_view,
                    const ButtonView* button_view);

  bool moves_back_;
};
