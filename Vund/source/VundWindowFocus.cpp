// Focus layers: a stack of layers, each a ring of focus frames with one of
// them as the layer's focus. Only the top layer's focus chain (the focus and
// its enclosing focus frames of the same layer) is in focus, and only while
// the window has the system's keyboard focus.
#include <vector>

#include "VundFrameFocus.h"
#include "VundWindow.h"

namespace {

// The frame and its enclosing focus frames of the same layer, innermost first.
std::vector<FocusFrame*> FocusChain(FocusFrame* frame) {
  std::vector<FocusFrame*> chain;
  for (FocusFrame* f = frame; f != nullptr; ) {
    chain.push_back(f);
    FocusFrame* enclosing = f->GetEnclosing();
    if (enclosing == nullptr || enclosing->GetLayer() != frame->GetLayer()) break;
    f = enclosing;
  }
  return chain;
}

}  // namespace

void VundWindow::LinkFocusFrameBefore(FocusFrame* frame, FocusFrame* before) {
  frame->next_focus_ = before;
  frame->prev_focus_ = before->prev_focus_;
  before->prev_focus_->next_focus_ = frame;
  before->prev_focus_ = frame;
}

void VundWindow::UnlinkFocusFrame(FocusFrame* frame) {
  if (frame->next_focus_ == nullptr) return;
  frame->prev_focus_->next_focus_ = frame->next_focus_;
  frame->next_focus_->prev_focus_ = frame->prev_focus_;
  frame->next_focus_ = frame->prev_focus_ = nullptr;
}

int VundWindow::RegisterFocusFrame(FocusFrame* frame) {
  FocusFrame* top = GetFocusFrame();
  if (top != nullptr) {
    LinkFocusFrameBefore(frame, top);
  } else {
    frame->next_focus_ = frame->prev_focus_ = frame;
    focus_stack_.back() = frame;
    // The frame is not linked to its layer yet; the chain needs its layer.
    frame->layer_ = int(focus_stack_.size()) - 1;
    if (is_in_focus_) UpdateFramesInFocus(nullptr, frame, false);
  }
  return int(focus_stack_.size()) - 1;
}

void VundWindow::UnregisterFocusFrame(FocusFrame* frame) {
  int layer = frame->layer_;
  if (layer < int(focus_stack_.size()) && focus_stack_[layer] == frame) {
    FocusFrame* new_focus = GetPrevPossibleFocusFrame(frame);
    if (new_focus == frame) new_focus = nullptr;
    focus_stack_[layer] = new_focus;
    // A layer under a modal one is not in focus; its frames stay out of it.
    if (layer == int(focus_stack_.size()) - 1) UpdateFramesInFocus(frame, new_focus, false);
  }
  UnlinkFocusFrame(frame);
}

void VundWindow::DemandFocus(FocusFrame* frame, bool ping) {
  ASSERT(frame->CanBePrimaryFocus());
  FocusFrame* old_focus = focus_stack_[frame->layer_];
  focus_stack_[frame->layer_] = frame;
  if (frame->layer_ == int(focus_stack_.size()) - 1)
    UpdateFramesInFocus(old_focus, frame, ping);
}

void VundWindow::PushFocus() {
  UpdateFramesInFocus(GetFocusFrame(), nullptr, false);
  focus_stack_.push_back(nullptr);
}

void VundWindow::PopFocus() {
  ASSERT(focus_stack_.size() > 1 && focus_stack_[focus_stack_.size() - 1] == 0);
  focus_stack_.pop_back();
  UpdateFramesInFocus(nullptr, GetFocusFrame(), false);
}

void VundWindow::SetFocusSuccessor(FocusFrame* base, FocusFrame* successor) {
  ASSERT(base != successor && base->layer_ == successor->layer_);
  UnlinkFocusFrame(successor);
  LinkFocusFrameBefore(successor, base->next_focus_);
}

void VundWindow::SetFocusPredecessor(FocusFrame* base, FocusFrame* predecessor) {
  ASSERT(base != predecessor && base->layer_ == predecessor->layer_);
  UnlinkFocusFrame(predecessor);
  LinkFocusFrameBefore(predecessor, base);
}

FocusFrame* VundWindow::GetNextPossibleFocusFrame(FocusFrame* frame) const {
  if (frame->next_focus_ == nullptr) return frame;
  for (FocusFrame* f = frame->next_focus_; f != frame; f = f->next_focus_)
    if (f->CanBePrimaryFocus()) return f;
  return frame;
}

FocusFrame* VundWindow::GetPrevPossibleFocusFrame(FocusFrame* frame) const {
  if (frame->prev_focus_ == nullptr) return frame;
  for (FocusFrame* f = frame->prev_focus_; f != frame; f = f->prev_focus_)
    if (f->CanBePrimaryFocus()) return f;
  return frame;
}

void VundWindow::UpdateFramesInFocus() {
  FocusFrame* top = GetFocusFrame();
  if (top == nullptr || top->IsFocusSet() == is_in_focus_) return;
  for (FocusFrame* f : FocusChain(top)) f->SetIsInFocus(is_in_focus_);
}

void VundWindow::UpdateFramesInFocus(FocusFrame* old_focus, FocusFrame* new_focus,
                                     bool ping) {
  if (is_in_focus_) {
    std::vector<FocusFrame*> old_chain, new_chain;
    if (old_focus != nullptr) old_chain = FocusChain(old_focus);
    if (new_focus != nullptr) new_chain = FocusChain(new_focus);
    while (!old_chain.empty() && !new_chain.empty() && old_chain.back() == new_chain.back()) {
      old_chain.pop_back();
      new_chain.pop_back();
    }
    for (FocusFrame* f : old_chain) f->SetIsInFocus(false);
    for (FocusFrame* f : new_chain) f->SetIsInFocus(true);
  }
  if (new_focus != nullptr && new_focus != old_focus && ping)
    new_focus->AddPing(new VundFrame::RelativePing(new_focus, 0, 0, 1, 1, false));
}
