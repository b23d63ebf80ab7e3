/*
 * Lets a single-child frame hold the keyboard focus together with its window. Registration first
 * takes a layer from the window, then raises the enclosing focus frame's count of same-layer sub
 * frames, then registers the frames below, so they find this frame's layer already set.
 * SetIsInFocus, called by the window, flips the flag and tells the child subtree.
 */
#include "VundFrameFocus.h"

#include "VundWindow.h"

FocusFrame::FocusFrame(VundFrame* child) {
  focus_frame_ = this;
  SetChild(child);
}

FocusFrame* FocusFrame::GetEnclosing() const {
  return parent_ != nullptr ? parent_->GetFocusFrame() : nullptr;
}

void FocusFrame::RegisterFocusFrames() {
  layer_ = window_->RegisterFocusFrame(this);
  FocusFrame* enclosing = GetEnclosing();
  // Only the direct enclosing frame is counted, and only within one layer; a nonzero count makes
  // that frame unable to be primary focus.
  if (enclosing != nullptr && enclosing->layer_ == layer_) enclosing->num_sub_focus_frames_++;
  // Focus moves inward to a frame registered inside the present focus.
  if (enclosing == window_->GetFocusFrame()) window_->DemandFocus(this, false);
  SingleParentFrame::RegisterFocusFrames();
}

void FocusFrame::UnregisterFocusFrames() {
  FocusFrame* enclosing = GetEnclosing();
  if (enclosing != nullptr && enclosing->layer_ == layer_) enclosing->num_sub_focus_frames_--;
  window_->UnregisterFocusFrame(this);
  SingleParentFrame::UnregisterFocusFrames();
}

void FocusFrame::SetIsInFocus(bool is_in_focus) {
  // Returning on an unchanged flag keeps OnFocusChange and the child notification to real changes.
  if (is_in_focus == is_in_focus_) return;
  is_in_focus_ = is_in_focus;
  OnFocusChange();
  if (child_ != nullptr) child_->NotifyFocusChange();
}

void FocusFrame::DemandFocus(bool) {
  ASSERT(window_ != 0);
  window_->DemandFocus(this, false);
}

bool FocusFrame::IsSubFocusFrame(const FocusFrame* other) const {
  // A frame with no sub frames never matches, not even itself; otherwise other must be reached by
  // walking enclosing frames up from this one.
  if (other->layer_ != layer_ || other->num_sub_focus_frames_ < 1) return false;
  for (const FocusFrame* f = this; f != nullptr; f = f->GetEnclosing())
    if (f == other) return true;
  return false;
}
