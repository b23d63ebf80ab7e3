/*
 * Implements the frame tree's base behaviour: each frame's position, clip rectangle, lazy size and
 * focus link, plus the two container kinds. One container forwards each call to a single child,
 * the other to a list of children. Sizes are computed on demand: DirtySize marks a frame and its
 * ancestors, and UpdateSize recomputes only a dirty frame or one offered a new size. SetParent
 * re-points a frame's whole subtree at the parent's window and focus frame. Container loops go
 * through ChildWalk, which stays valid when a child is removed during the walk.
 */
#include "VundFrameBase.h"

#include <algorithm>

#include "VundFrameFocus.h"
#include "VundWindow.h"

namespace {
// Clip bounds this far out leave the frame unclipped.
const int kNoClip = 1000000000;
// One window size is shared by every frame and set through SetWindowSize.
int gWindowWidth = 0, gWindowHeight = 0;
}  // namespace

void VundFrame::SetWindowSize(int width, int height) {
  gWindowWidth = width;
  gWindowHeight = height;
}
int VundFrame::GetWindowWidth() { return gWindowWidth; }
int VundFrame::GetWindowHeight() { return gWindowHeight; }

// ---- Pings ----

void VundFrame::AbsolutePing::GetCoords(int* x1, int* y1, int* x2, int* y2) const {
  *x1 = x1_;
  *y1 = y1_;
  *x2 = x2_;
  *y2 = y2_;
}

// The stored factors scale the frame's current size. The far corner scales by the size less one,
// so a factor of 1 lands on the last pixel: a width of 200 gives an x2 of 199.
void VundFrame::RelativePing::GetCoords(int* x1, int* y1, int* x2, int* y2) const {
  const VundFrame* frame = GetFrame();
  float w = float(frame->GetWidth()), h = float(frame->GetHeight());
  *x1 = int(w * x1_);
  *y1 = int(h * y1_);
  *x2 = int((w - 1) * x2_);
  *y2 = int((h - 1) * y2_);
}

// ---- VundFrame ----

VundFrame::VundFrame()
    : clip_x1_(-kNoClip), clip_y1_(-kNoClip), clip_x2_(kNoClip), clip_y2_(kNoClip) {
  // Starting dirty makes the first UpdateSize compute the size, whatever size it is offered.
  DirtySize();
}

VundFrame::~VundFrame() {
  // A frame must be detached from its parent before it is deleted. Pings registered for it are
  // dropped along with it.
  ASSERT(GetParent() == 0);
  VundWindow::UnregisterAllPings(this);
}

bool VundFrame::OnKeyEvent(const KeyEvent&, bool) { return false; }

void VundFrame::Think(int) {}

void VundFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                            int clip_y2) {
  x_ = x;
  y_ = y;
  clip_x1_ = clip_x1;
  clip_y1_ = clip_y1;
  clip_x2_ = clip_x2;
  clip_y2_ = clip_y2;
}

bool VundFrame::IsFocusMagnet(const KeyEvent&) const { return false; }

bool VundFrame::IsPointVisible(int px, int py) const {
  // Bounds are inclusive on both ends. A frame at x 10 with width 5 covers 10 to 14, and the clip
  // rectangle can cut it further.
  return std::max(x_, clip_x1_) <= px && px <= std::min(x_ + width_ - 1, clip_x2_) &&
         std::max(y_, clip_y1_) <= py && py <= std::min(y_ + height_ - 1, clip_y2_);
}

bool VundFrame::IsPointVisibleInFocusFrame(int x, int y) const {
  if (focus_frame_ != nullptr) return focus_frame_->IsPointVisible(x, y);
  return IsPointVisible(x, y);
}

void VundFrame::RecomputeSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void VundFrame::OnChildPing(VundFrame*, int x1, int y1, int x2, int y2, bool center) {
  // A child's ping is passed on as an absolute ping of this frame, using the child's coordinates
  // unchanged.
  AddPing(new AbsolutePing(this, x1, y1, x2, y2, center));
}

void VundFrame::OnFocusChange() {}

void VundFrame::OnWindowResize(int, int) { DirtySize(); }

std::string VundFrame::GetContextStringHelper(bool, bool ascend,
                                              const std::string& prefix) const {
  std::string result;
  if (ascend && parent_ != nullptr)
    result = parent_->GetContextStringHelper(false, true, "");
  if (!prefix.empty())
    result += Format("%s+", prefix.substr(0, prefix.size() - 1).c_str());
  result += Format("%s: (%d, %d) - (%d, %d)\n", GetType().c_str(), x_, y_,
                   x_ + width_ - 1, y_ + height_ - 1);
  return result;
}

void VundFrame::SetWindow(VundWindow* window) { window_ = window; }

void VundFrame::RegisterFocusFrames() {}

void VundFrame::UnregisterFocusFrames() {}

void VundFrame::SetFocusFrame(FocusFrame* focus_frame) { focus_frame_ = focus_frame; }

void VundFrame::NotifyFocusChange() { OnFocusChange(); }

void VundFrame::DirtySize() {
  size_dirty_ = true;
  // Everything above a dirty frame is dirty already.
  for (VundFrame* p = parent_; p != nullptr && !p->size_dirty_; p = p->parent_)
    p->size_dirty_ = true;
}

void VundFrame::UpdateSize(int width, int height) {
  // The cache holds the offered size, not the clamped one, so offering 0 twice skips the second
  // recompute. The frame itself never gets smaller than 1 by 1.
  if (!size_dirty_ && width == cached_width_ && height == cached_height_) return;
  RecomputeSize(std::max(width, 1), std::max(height, 1));
  cached_width_ = width;
  cached_height_ = height;
  size_dirty_ = false;
}

void VundFrame::SetToMaxSize(int max_width, int max_height, float aspect) {
  width_ = max_width;
  // This fits the largest box with the given aspect. With a maximum of 800 by 600 and aspect 1, a
  // height of 800 is too tall, so the result is 600 by 600.
  height_ = int(float(max_width) / aspect + 0.5f);
  if (height_ > max_height) {
    height_ = max_height;
    width_ = int(float(max_height) * aspect + 0.5f);
  }
}

void VundFrame::SetParent(VundFrame* parent) {
  bool was_in_focus = IsInFocus();
  // Focus frames are unregistered under the old window before the focus frame and window change.
  // They are registered again under the new ones, so no registration stays with a window the frame
  // has left.
  if (window_ != nullptr) UnregisterFocusFrames();
  SetFocusFrame(parent != nullptr ? parent->GetFocusFrame() : nullptr);
  VundWindow* window = parent != nullptr ? parent->GetWindow() : nullptr;
  if (window != window_) SetWindow(window);
  parent_ = parent;
  if (window_ != nullptr) RegisterFocusFrames();
  // Only a real change of focus state reaches OnFocusChange through the subtree.
  if (IsInFocus() != was_in_focus) NotifyFocusChange();
}

bool VundFrame::IsInFocus() const {
  return focus_frame_ != nullptr && focus_frame_->IsFocusSet();
}

Input* VundFrame::GetInput() const { return window_ ? window_->GetInput() : nullptr; }

bool VundFrame::IsOwnFocusFrame() const {
  return static_cast<const VundFrame*>(focus_frame_) == this;
}

bool VundFrame::IsPrimaryFocus() const {
  if (!IsInFocus() || !focus_frame_->CanBePrimaryFocus()) return false;
  // The frame is the primary focus only when its focus frame can be primary and covers exactly the
  // same rectangle.
  const VundFrame* f = focus_frame_;
  return f->GetX() == x_ && f->GetY() == y_ && f->GetWidth() == width_ &&
         f->GetHeight() == height_;
}

void VundFrame::AddPing(Ping* ping) { VundWindow::RegisterPing(ping); }

// ---- SingleParentFrame ----

SingleParentFrame::~SingleParentFrame() { SetChild(nullptr); }

void SingleParentFrame::SetChild(VundFrame* child) {
  // The size is marked dirty before the early return, so setting the same child again still forces
  // a recompute.
  DirtySize();
  // Handing back the frame it already holds must not delete it.
  if (child == child_) return;
  if (child != nullptr) ASSERT(child->GetParent() == 0);
  if (child_ != nullptr) {
    VundFrame* old = child_;
    // The slot is emptied before the old child is detached, so calls made during the detach no
    // longer find it as the child. The old child is then deleted.
    child_ = nullptr;
    old->SetParent(nullptr);
    delete old;
  }
  child_ = child;
  if (child_ != nullptr) child_->SetParent(this);
}

// Works like SetChild(nullptr), but hands the detached child to the caller instead of deleting it.
VundFrame* SingleParentFrame::RemoveChildNoDelete() {
  DirtySize();
  VundFrame* old = child_;
  child_ = nullptr;
  if (old != nullptr) old->SetParent(nullptr);
  return old;
}

void SingleParentFrame::Render() const {
  if (child_ != nullptr && child_->IsShown()) child_->Render();
}

bool SingleParentFrame::OnKeyEvent(const KeyEvent& event, bool gained_focus) {
  // A child that is its own focus frame gets no keys or magnet checks through its parent.
  if (child_ == nullptr || child_->IsOwnFocusFrame()) return false;
  return child_->OnKeyEvent(event, gained_focus);
}

bool SingleParentFrame::IsFocusMagnet(const KeyEvent& event) const {
  if (child_ == nullptr || child_->IsOwnFocusFrame()) return false;
  return child_->IsFocusMagnet(event);
}

void SingleParentFrame::Think(int dt) {
  if (child_ != nullptr) child_->Think(dt);
}

void SingleParentFrame::SetPosition(int x, int y, int clip_x1, int clip_y1,
                                    int clip_x2, int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  if (child_ != nullptr) child_->SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
}

void SingleParentFrame::RecomputeSize(int width, int height) {
  if (child_ == nullptr) {
    VundFrame::RecomputeSize(width, height);
    return;
  }
  // A frame with a single child takes on its child's size.
  child_->UpdateSize(width, height);
  width_ = child_->GetWidth();
  height_ = child_->GetHeight();
}

void SingleParentFrame::OnWindowResize(int width, int height) {
  DirtySize();
  if (child_ != nullptr) child_->OnWindowResize(width, height);
}

std::string SingleParentFrame::GetContextStringHelper(bool descend, bool ascend,
                                                      const std::string& prefix) const {
  std::string result = VundFrame::GetContextStringHelper(descend, ascend, prefix);
  if (descend && child_ != nullptr)
    result += child_->GetContextStringHelper(true, false, prefix + " ");
  return result;
}

void SingleParentFrame::SetWindow(VundWindow* window) {
  VundFrame::SetWindow(window);
  if (child_ != nullptr && child_->GetWindow() != window) child_->SetWindow(window);
}

void SingleParentFrame::RegisterFocusFrames() {
  if (child_ != nullptr) child_->RegisterFocusFrames();
}

void SingleParentFrame::UnregisterFocusFrames() {
  if (child_ != nullptr) child_->UnregisterFocusFrames();
}

void SingleParentFrame::SetFocusFrame(FocusFrame* focus_frame) {
  VundFrame::SetFocusFrame(focus_frame);
  if (child_ != nullptr) child_->SetFocusFrame(focus_frame);
}

void SingleParentFrame::NotifyFocusChange() {
  OnFocusChange();
  if (child_ != nullptr) child_->NotifyFocusChange();
}

// ---- MultiParentFrame ----

MultiParentFrame::~MultiParentFrame() { ClearChildren(); }

// The frame holds the walk only for the walk's lifetime: the destructor
// takes it out again, which the compiler's dangling check cannot see.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
MultiParentFrame::ChildWalk::ChildWalk(const MultiParentFrame* frame)
    : frame_(frame), outer_(frame->walks_), current_(frame->children_.begin()) {
  // The next child is fixed before the loop body runs, so removing the current child keeps the
  // walk on track.
  next_ = current_.IsValid() ? frame_->children_.next(current_) : ListId();
  // Walks nest as a stack through outer_, most recent first. The destructor requires them to end
  // in the reverse order.
  frame->walks_ = this;
}
#pragma GCC diagnostic pop

MultiParentFrame::ChildWalk::~ChildWalk() {
  ASSERT(frame_->walks_ == this);
  frame_->walks_ = outer_;
}

void MultiParentFrame::ChildWalk::Next() {
  current_ = next_;
  gone_ = false;
  next_ = current_.IsValid() ? frame_->children_.next(current_) : ListId();
}

void MultiParentFrame::OnChildLeaving(ListId) {}

void MultiParentFrame::UnlinkChild(ListId id) {
  OnChildLeaving(id);
  ListId after = children_.next(id);
  // Every walk open on this frame steps over the leaving child. A pending next moves on to the
  // child's successor, and a walk currently on it is marked gone.
  for (ChildWalk* w = walks_; w != nullptr; w = w->outer_) {
    if (w->next_ == id) w->next_ = after;
    if (w->current_ == id) w->gone_ = true;
  }
  children_.erase(id);
}

ListId MultiParentFrame::AddChild(VundFrame* child) {
  ASSERT(child->GetParent() == 0);
  DirtySize();
  ListId id(children_.push_back(child));
  child->SetParent(this);
  return id;
}

VundFrame* MultiParentFrame::RemoveChildNoDelete(ListId id) {
  VundFrame* child = children_[id];
  UnlinkChild(id);
  child->SetParent(nullptr);
  return child;
}

void MultiParentFrame::RemoveChild(ListId id) {
  VundFrame* child = children_[id];
  UnlinkChild(id);
  child->SetParent(nullptr);
  delete child;
}

void MultiParentFrame::ClearChildren() {
  // One at a time, so a child that removes others while it is detached or
  // deleted leaves a consistent list behind.
  while (!children_.empty()) RemoveChild(children_.begin());
  children_.clear();
  // An invalid id tells OnChildLeaving that all the children have left.
  OnChildLeaving(ListId());
}

void MultiParentFrame::Render() const {
  for (ChildWalk w(this); w.Valid(); w.Next()) {
    const VundFrame* c = w.child();
    if (!c->IsShown()) continue;
    // Children lying wholly outside the clip rectangle are not drawn. The left and top tests use
    // the child's exclusive far edge.
    if (c->GetX() + c->GetWidth() > clip_x1_ && c->GetY() + c->GetHeight() > clip_y1_ &&
        c->GetX() <= clip_x2_ && c->GetY() <= clip_y2_)
      c->Render();
  }
}

bool MultiParentFrame::OnKeyEvent(const KeyEvent& event, bool gained_focus) {
  // Every child gets the event even after one has handled it. The result says whether any child
  // did.
  bool handled = false;
  for (ChildWalk w(this); w.Valid(); w.Next()) {
    VundFrame* c = w.child();
    if (c->IsOwnFocusFrame()) continue;
    if (c->OnKeyEvent(event, gained_focus)) handled = true;
  }
  return handled;
}

bool MultiParentFrame::IsFocusMagnet(const KeyEvent& event) const {
  for (ChildWalk w(this); w.Valid(); w.Next()) {
    const VundFrame* c = w.child();
    if (c->IsOwnFocusFrame()) continue;
    if (c->IsFocusMagnet(event)) return true;
  }
  return false;
}

void MultiParentFrame::Think(int dt) {
  for (ChildWalk w(this); w.Valid(); w.Next()) w.child()->Think(dt);
}

void MultiParentFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                                   int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  for (ChildWalk w(this); w.Valid(); w.Next())
    w.child()->SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
}

void MultiParentFrame::RecomputeSize(int width, int height) {
  // The size is the largest child width and the largest child height, each taken separately. With
  // no children it is 0 by 0.
  width_ = 0;
  height_ = 0;
  for (ChildWalk w(this); w.Valid(); w.Next()) {
    w.child()->UpdateSize(width, height);
    if (const VundFrame* c = w.child()) {
      width_ = std::max(width_, c->GetWidth());
      height_ = std::max(height_, c->GetHeight());
    }
  }
}

void MultiParentFrame::OnWindowResize(int width, int height) {
  DirtySize();
  for (ChildWalk w(this); w.Valid(); w.Next()) w.child()->OnWindowResize(width, height);
}

std::string MultiParentFrame::GetContextStringHelper(bool descend, bool ascend,
                                                     const std::string& prefix) const {
  std::string result = VundFrame::GetContextStringHelper(descend, ascend, prefix);
  if (!descend) return result;
  for (ListId id = children_.begin(); id.IsValid(); id = children_.next(id)) {
    // Every child except the last continues the tree line with "|"; the last one gets a space.
    bool last = !children_.next(id).IsValid();
    result += children_[id]->GetContextStringHelper(true, false, prefix + (last ? " " : "|"));
  }
  return result;
}

void MultiParentFrame::SetWindow(VundWindow* window) {
  VundFrame::SetWindow(window);
  for (ChildWalk w(this); w.Valid(); w.Next())
    if (w.child()->GetWindow() != window) w.child()->SetWindow(window);
}

void MultiParentFrame::RegisterFocusFrames() {
  for (ChildWalk w(this); w.Valid(); w.Next()) w.child()->RegisterFocusFrames();
}

void MultiParentFrame::UnregisterFocusFrames() {
  for (ChildWalk w(this); w.Valid(); w.Next()) w.child()->UnregisterFocusFrames();
}

void MultiParentFrame::SetFocusFrame(FocusFrame* focus_frame) {
  VundFrame::SetFocusFrame(focus_frame);
  for (ChildWalk w(this); w.Valid(); w.Next()) w.child()->SetFocusFrame(focus_frame);
}

void MultiParentFrame::NotifyFocusChange() {
  OnFocusChange();
  for (ChildWalk w(this); w.Valid(); w.Next()) w.child()->NotifyFocusChange();
}
