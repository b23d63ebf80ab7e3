/*
 * Wraps one OS window and its GL context, and owns a root tableau frame that every added frame
 * hangs under, plus the input handler. Each call to Think runs four steps in order. TakeInput
 * pumps the OS, tracks size and focus, and feeds input. LayOut sizes and places the frame tree.
 * Draw renders it. Present swaps the buffers. frame_step_ records the last step that finished, so
 * a step that stops early (window closed, minimised) makes the later steps do nothing. The frame
 * methods at the end forward to the root frame.
 */
#include "VundWindow.h"

#include <algorithm>
#include <cmath>

#include "Input.h"
#include "OpenGl.h"
#include "Os.h"
#include "VundFrameTableau.h"
#include "VundWindowGl.h"

// The root frame learns its window before anything is added to it.
VundWindow::VundWindow() : focus_stack_(1, nullptr) {
  root_frame_ = new TableauFrame;
  root_frame_->SetWindow(this);
  input_ = new Input(this);
}

// Destroy runs first so the frame hook hears that the context is ending while the root frame and
// input still exist. The static frame size is then reset to 0.
VundWindow::~VundWindow() {
  Destroy();
  delete root_frame_;
  delete input_;
  VundFrame::SetWindowSize(0, 0);
}

// Also stores the size in VundFrame's static, which is what views read, for example to scale
// borders.
void VundWindow::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  VundFrame::SetWindowSize(width, height);
}

// Safe to call repeatedly. The hook is told before the GL objects are released, so it can free its
// own GL resources while the context still exists.
void VundWindow::Destroy() {
  if (!is_created_) return;
  if (frame_hook_ != nullptr) frame_hook_(this, kContextEnding);
  VundWindowGl::ReleaseObjects();
  Os::DestroyWindow(os_data_);
  os_data_ = nullptr;
  is_created_ = false;
}

void VundWindow::SetTitle(const std::string& title) {
  // The title is kept even without a window, so the next Create opens with it.
  if (title != title_ && is_created_) Os::SetTitle(os_data_, title);
  title_ = title;
}

void VundWindow::SetIcon(const Image* icon) {
  if (icon != icon_ && is_created_) Os::SetIcon(os_data_, icon);
  icon_ = icon;
}

// Clamps to the minimum sides and to the allowed aspect range while keeping about the same area.
// For example, 1000x500 with 640x480 minimums and min_inverse_aspect_ratio 0.75 gives a = 1/0.75,
// r = 1.1547 and side = sqrt(500000) = 707.1, which comes out as about 817x612.
void VundWindow::ChooseValidSize(int width, int height, int* out_width,
                                 int* out_height) const {
  const VundWindowSettings& s = settings_;
  float w = float(std::max(width, int(s.min_width)));
  float h = float(std::max(height, int(s.min_height)));
  // A minimised window reports 0 x 0: take the aspect of the raised size
  // rather than dividing by zero.
  float a = (width > 0 && height > 0) ? float(width) / float(height) : w / h;
  a = std::max(s.min_aspect_ratio, a);
  if (s.min_inverse_aspect_ratio > 1 / a) a = 1 / s.min_inverse_aspect_ratio;
  float r = std::sqrt(a);
  float side = std::max(std::max(float(s.min_width) / r, float(s.min_height) * r),
                        std::sqrt(w * h));
  *out_width = int(r * side + 0.5f);
  *out_height = int(double(side / r) + 0.5);
}

static bool SameSettings(const VundWindowSettings& a, const VundWindowSettings& b) {
  return a.stencil_bits == b.stencil_bits && a.is_resizable == b.is_resizable &&
         a.min_width == b.min_width && a.min_height == b.min_height &&
         a.min_aspect_ratio == b.min_aspect_ratio &&
         a.min_inverse_aspect_ratio == b.min_inverse_aspect_ratio;
}

// Returns true when the window exists with the requested state. Returns false when no window
// opens, or when only the previous window could be reopened.
bool VundWindow::Create(int width, int height, bool is_full_screen,
                        const VundWindowSettings& settings) {
  // Sized by the settings in force; new ones rule from the next size chosen.
  ChooseValidSize(width, height, &width, &height);

  // Nothing changed, so the window and context are kept.
  if (is_created_ && width == width_ && height == height_ &&
      is_full_screen == is_full_screen_ && SameSettings(settings, settings_))
    return true;

  bool was_open = is_created_;
  is_recreated_ = true;
  Destroy();
  os_data_ = Os::CreateWindow(title_, windowed_x_, windowed_y_, width, height, is_full_screen,
                              settings.stencil_bits, icon_, settings.is_resizable);
  // There was no previous window to fall back on, so the window stays uncreated.
  if (os_data_ == nullptr && !was_open) return false;
  bool reopened = false;
  // The new window failed but an old one existed: reopen with the old size, mode and settings, and
  // leave those members unchanged.
  if (os_data_ == nullptr) {
    os_data_ = Os::CreateWindow(title_, windowed_x_, windowed_y_, width_, height_,
                                is_full_screen_, settings_.stencil_bits, icon_,
                                settings_.is_resizable);
    ASSERT(os_data_ != 0);
    reopened = true;
  }
  // Set on every creation, before the context is set up.
  GlDataManager::SetSharedContextRunner(&Os::RunInSharedContext);
  if (reopened)
    VundWindowGl::SetUpContext(width_, height_);
  else
    VundWindowGl::SetUpContext(width, height);
  is_created_ = true;
  // A new context starts with the driver's swap interval: ask again.
  vsync_applied_ = false;
  // Recording the OS size here keeps the next TakeInput from taking the new window for a user
  // resize.
  os_width_ = reopened ? width_ : width;
  os_height_ = reopened ? height_ : height;
  if (reopened) return false;

  is_in_focus_ = true;
  is_minimized_ = false;
  is_full_screen_ = is_full_screen;
  settings_ = settings;
  SetSize(width, height);
  return true;
}

// Returns Present's timing, which is 0 whenever a step was skipped.
int VundWindow::Think(int dt) {
  TakeInput(dt);
  LayOut();
  Draw();
  return Present();
}

// The step is reset first, so any early return below cancels layout, drawing and presenting for
// this call.
void VundWindow::TakeInput(int dt) {
  frame_step_ = kNoStep;
  if (!is_created_) return;
  if (!vsync_applied_) {
    // Applied here rather than in Create, and again after every recreation.
    swap_waits_ = Os::EnableVSync(vsync_requested_);
    vsync_applied_ = true;
  }
  Os::WindowThink(os_data_);

  // The OS window may stay at the user's size; act when that size changes.
  // A side of 0 (minimised) keeps the present size.
  int os_w = 0, os_h = 0;
  Os::GetWindowSize(os_data_, &os_w, &os_h);
  if (os_w > 0 && os_h > 0 && (os_w != os_width_ || os_h != os_height_)) {
    os_width_ = os_w;
    os_height_ = os_h;
    int w, h;
    ChooseValidSize(os_w, os_h, &w, &h);
    if (w != os_w || h != os_h) Os::SetWindowSize(os_data_, w, h);
    // The frames are resized and told only when the valid size actually changes, not on every OS
    // size change.
    if (w != width_ || h != height_) {
      SetSize(w, h);
      VundWindowGl::SetViewport(width_, height_);
      root_frame_->OnWindowResize(width_, height_);
    }
  }

  // The OS reports only the loss of focus; a return counts as a change too,
  // or the frames would stay out of focus and get no keys.
  bool in_focus = false, focus_changed = false;
  Os::GetWindowFocusState(os_data_, &in_focus, &focus_changed);
  focus_changed |= in_focus != is_in_focus_;
  is_in_focus_ = in_focus;
  // Cheap when in line; also catches frames registered while out of focus.
  UpdateFramesInFocus();

  is_minimized_ = Os::IsWindowMinimized(os_data_);
  if (!is_full_screen_) Os::GetWindowPosition(os_data_, &windowed_x_, &windowed_y_);

  // Frames think before input is delivered.
  root_frame_->Think(dt);
  // Frames and listeners may close the window from inside their calls.
  if (!is_created_) return;
  // Input is told to reset after a recreation, while out of focus, or on a focus change.
  input_->Think(is_recreated_ || !is_in_focus_ || focus_changed, dt);
  is_recreated_ = false;
  if (!is_created_) return;
  frame_step_ = kInputTaken;
}

void VundWindow::LayOut() {
  if (frame_step_ != kInputTaken) return;
  // The root frame covers the whole window as an inclusive pixel rectangle.
  root_frame_->UpdateSize(width_, height_);
  root_frame_->SetPosition(0, 0, 0, 0, width_ - 1, height_ - 1);
  // Pings are delivered after the whole tree has been sized and positioned for this step.
  DeliverPings();
  frame_step_ = kLaidOut;
}

void VundWindow::Draw() {
  // A minimised window is neither drawn nor presented, since Present needs kDrawn.
  if (frame_step_ != kLaidOut || is_minimized_) return;
  VundWindowGl::BeginFrame(width_, height_, settings_.stencil_bits > 0);
  root_frame_->Render();
  // A frame ends in the state every frame starts in.
  const GlContextState::EngineGl frame_end(GlContextState::EngineGl::kCloseText);
  // The hook runs after the state has been closed and before Present swaps.
  if (frame_hook_ != nullptr) frame_hook_(this, kFrameBeforeSwap);
  frame_step_ = kDrawn;
}

int VundWindow::Present() {
  if (frame_step_ != kDrawn) return 0;
  frame_step_ = kNoStep;
  // Times only the buffer swap, in Os::GetTime units, which can show waiting for vsync.
  int t = Os::GetTime();
  Os::SwapBuffers(os_data_);
  return Os::GetTime() - t;
}

std::string VundWindow::GetFrameContextString() const {
  // The text comes from the root frame's recursive helper.
  return root_frame_->GetContextStringHelper(true, true, "");
}

// ---- Frames ----

ListId VundWindow::AddFrame(VundFrame* frame, float rel_x, float rel_y, float horz_justify,
                            float vert_justify, int depth) {
  // Frames are placed by the root tableau frame, which expects relative positions and
  // justification, with depth setting the stacking order.
  return root_frame_->AddChild(frame, rel_x, rel_y, horz_justify, vert_justify, depth);
}

void VundWindow::RemoveFrame(ListId id) { root_frame_->RemoveChild(id); }

VundFrame* VundWindow::RemoveFrameNoDelete(ListId id) {
  return root_frame_->RemoveChildNoDelete(id);
}

void VundWindow::ClearFrames() { root_frame_->ClearChildren(); }

void VundWindow::MoveFrame(ListId id, int depth) { root_frame_->MoveChild(id, depth); }

void VundWindow::MoveFrame(ListId id, float rel_x, float rel_y) {
  root_frame_->MoveChild(id, rel_x, rel_y);
}

void VundWindow::MoveFrame(ListId id, float rel_x, float rel_y, int depth) {
  // Depth is set before the position.
  root_frame_->MoveChild(id, depth);
  root_frame_->MoveChild(id, rel_x, rel_y);
}

void VundWindow::SetFrameJustify(ListId id, float horz_justify, float vert_justify) {
  root_frame_->SetChildJustify(id, horz_justify, vert_justify);
}

VundFrame* VundWindow::GetFrame(ListId id) const { return root_frame_->GetChild(id); }
float VundWindow::GetFrameRelX(ListId id) const { return root_frame_->GetChildRelX(id); }
float VundWindow::GetFrameRelY(ListId id) const { return root_frame_->GetChildRelY(id); }
int VundWindow::GetFrameDepth(ListId id) const { return root_frame_->GetChildDepth(id); }
float VundWindow::GetFrameHorzJustify(ListId id) const {
  return root_frame_->GetChildHorzJustify(id);
}
float VundWindow::GetFrameVertJustify(ListId id) const {
  return root_frame_->GetChildVertJustify(id);
}
// Iterate with frame_begin and frame_next until the id is no longer valid, as the menu does with
// its items.
ListId VundWindow::frame_begin() const { return root_frame_->children_begin(); }
ListId VundWindow::frame_next(ListId id) const { return root_frame_->children_next(id); }
