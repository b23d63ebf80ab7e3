// A single-child frame that can hold the keyboard focus. The window keeps the
// focus frames of each focus layer in a ring and decides which one has the
// focus; this side registers, counts nested focus frames and tells the frames
// inside when the focus changes.
#pragma once

#include "VundFrameBase.h"

class FocusFrame : public SingleParentFrame {
 public:
  explicit FocusFrame(VundFrame* child);
  // The child goes while this is still a FocusFrame: it asks it for its focus.
  ~FocusFrame() override { SetChild(nullptr); }

  std::string GetType() const override { return "FocusFrame"; }
  void RegisterFocusFrames() override;
  void UnregisterFocusFrames() override;
  // A focus frame is its own focus frame, whatever is above it.
  void SetFocusFrame(FocusFrame*) override {}
  // Its state changes only through SetIsInFocus.
  void NotifyFocusChange() override {}

  // Called only by the window.
  void SetIsInFocus(bool is_in_focus);
  // The flag itself (VundFrame::IsInFocus reads it through the focus frame).
  bool IsFocusSet() const { return is_in_focus_; }
  // Asks the window for the focus; the frame must be able to be primary.
  void DemandFocus(bool ping);
  bool CanBePrimaryFocus() const { return num_sub_focus_frames_ == 0; }
  // Whether other has sub focus frames in this frame's layer and is this
  // frame or encloses it.
  bool IsSubFocusFrame(const FocusFrame* other) const;

  int GetLayer() const { return layer_; }
  int GetNumSubFocusFrames() const { return num_sub_focus_frames_; }
  // The enclosing focus frame: the parent's focus frame (null without one),
  // whatever its layer.
  FocusFrame* GetEnclosing() const;

 private:
  friend class VundWindow;

  FocusFrame* next_focus_ = nullptr;  // the window's ring of one layer
  FocusFrame* prev_focus_ = nullptr;
  bool is_in_focus_ = false;
  int layer_ = 0;
  int num_sub_focus_frames_ = 0;
};
