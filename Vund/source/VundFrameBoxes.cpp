/*
 * Sizes, places and draws the two box frames around their optional child. Sizing offers the child
 * the offer less the border on both sides and adds the border back to its result. Positioning
 * moves the child in by the same border and passes the box's clip rectangle on unchanged. Drawing
 * paints the box first and a shown child on top.
 */
#include "VundFrameBoxes.h"

#include "OpenGl.h"

namespace {

void UseColor(const Color& c) { glColor4f(c.r, c.g, c.b, c.a); }

// The child inset by b pixels on every side; without one, the offer.
void InsetSize(VundFrame* child, int b, int width, int height, int* out_w, int* out_h) {
  if (child == nullptr) {
    *out_w = width;
    *out_h = height;
    return;
  }
  // Example: b = 1 and an offer of 100 x 40 offers the child 98 x 38; a child that settles at 60 x
  // 20 makes the box 62 x 22.
  child->UpdateSize(width - 2 * b, height - 2 * b);
  *out_w = child->GetWidth() + 2 * b;
  *out_h = child->GetHeight() + 2 * b;
}

}  // namespace

// ---- SolidBoxFrame ----

SolidBoxFrame::SolidBoxFrame(VundFrame* child, const Color& fill_color)
    : has_border_(false), fill_color_(fill_color) {
  SetChild(child);
}

SolidBoxFrame::SolidBoxFrame(VundFrame* child, const Color& fill_color,
                             const Color& border_color)
    : has_border_(true), fill_color_(fill_color), border_color_(border_color) {
  SetChild(child);
}

void SolidBoxFrame::RecomputeSize(int width, int height) {
  InsetSize(child_, BorderSize(), width, height, &width_, &height_);
}

void SolidBoxFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                                int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  int b = BorderSize();
  if (child_ != nullptr)
    child_->SetPosition(x + b, y + b, clip_x1, clip_y1, clip_x2, clip_y2);
}

void SolidBoxFrame::Render() const {
  // Corners are inclusive: a box at x 10 with width 5 spans columns 10 to 14.
  int x2 = x_ + width_ - 1, y2 = y_ + height_ - 1;
  UseColor(fill_color_);
  GlUtils2d::FillRectangle(x_, y_, x2, y2);
  // The border goes over the fill's outermost pixels, the ones the child's inset leaves free.
  if (has_border_) {
    UseColor(border_color_);
    GlUtils2d::DrawRectangle(x_, y_, x2, y2);
  }
  // A hidden child keeps its size and place but is not drawn.
  if (child_ != nullptr && child_->IsShown()) child_->Render();
}

// ---- HollowBoxFrame ----

HollowBoxFrame::HollowBoxFrame(VundFrame* child, const Color& color) : color_(color) {
  SetChild(child);
}

void HollowBoxFrame::RecomputeSize(int width, int height) {
  InsetSize(child_, 1, width, height, &width_, &height_);
}

void HollowBoxFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                                 int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  if (child_ != nullptr)
    child_->SetPosition(x + 1, y + 1, clip_x1, clip_y1, clip_x2, clip_y2);
}

void HollowBoxFrame::Render() const {
  UseColor(color_);
  GlUtils2d::DrawRectangle(x_, y_, x_ + width_ - 1, y_ + height_ - 1);
  if (child_ != nullptr && child_->IsShown()) child_->Render();
}
