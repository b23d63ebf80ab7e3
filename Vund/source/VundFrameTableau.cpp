#include "VundFrameTableau.h"

#include <algorithm>

namespace {

// The largest fraction of the tableau's side that a child justified at j can
// take with its justified point on the anchor r, crossing neither edge.
float OfferedFraction(float j, float r) {
  if (j == 0) return 1 - r;
  if (j == 1) return r;
  return std::min((1 - r) / (1 - j), r / j);
}

}  // namespace

// Cleared while still a tableau, so each placement goes with its child.
TableauFrame::~TableauFrame() { ClearChildren(); }

ListId TableauFrame::AddChild(VundFrame* child, float rel_x, float rel_y,
                              float horz_justify, float vert_justify, int depth) {
  ListId result = MultiParentFrame::AddChild(child);
  Placement pos;
  pos.horz_justify = horz_justify;
  pos.vert_justify = vert_justify;
  pos.rel_x = rel_x;
  pos.rel_y = rel_y;
  pos.depth = depth;
  pos.order_index = int(render_order_.size());
  ASSERT(ListId(child_pos_.push_back(pos)) == result);
  render_order_.push_back(result);
  order_dirty_ = true;
  CompactRenderOrder();
  return result;
}

void TableauFrame::MoveChild(ListId id, float rel_x, float rel_y) {
  child_pos_[id].rel_x = rel_x;
  child_pos_[id].rel_y = rel_y;
  children_[id]->DirtySize();
}

void TableauFrame::MoveChild(ListId id, int depth) {
  Placement& pos = child_pos_[id];
  render_order_[pos.order_index] = ListId();
  pos.depth = depth;
  pos.order_index = int(render_order_.size());
  render_order_.push_back(id);
  order_dirty_ = true;
  CompactRenderOrder();
}

void TableauFrame::SetChildJustify(ListId id, float horz_justify, float vert_justify) {
  child_pos_[id].horz_justify = horz_justify;
  child_pos_[id].vert_justify = vert_justify;
  children_[id]->DirtySize();
}

void TableauFrame::OnChildLeaving(ListId id) {
  if (!id.IsValid()) {
    child_pos_.clear();
    render_order_.clear();
    order_dirty_ = false;
    return;
  }
  render_order_[child_pos_[id].order_index] = ListId();
  order_dirty_ = true;
  child_pos_.erase(id);
}

void TableauFrame::RecomputeSize(int width, int height) {
  width_ = width;
  height_ = height;
  for (ChildWalk w(this); w.Valid(); w.Next()) {
    const Placement& pos = child_pos_[w.id()];
    float fx = OfferedFraction(pos.horz_justify, pos.rel_x);
    float fy = OfferedFraction(pos.vert_justify, pos.rel_y);
    w.child()->UpdateSize(int(fx * float(width)), int(fy * float(height)));
  }
}

void TableauFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                               int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  float w = float(width_), h = float(height_);
  for (ChildWalk walk(this); walk.Valid(); walk.Next()) {
    VundFrame* c = walk.child();
    const Placement& pos = child_pos_[walk.id()];
    int cx = x + int(w * pos.rel_x - float(c->GetWidth()) * pos.horz_justify);
    int cy = y + int(h * pos.rel_y - float(c->GetHeight()) * pos.vert_justify);
    c->SetPosition(cx, cy, clip_x1, clip_y1, clip_x2, clip_y2);
  }
}

void TableauFrame::SortRenderOrder() const {
  std::stable_sort(render_order_.begin(), render_order_.end(),
                   [this](ListId a, ListId b) {
                     if (!a.IsValid() || !b.IsValid()) return a.IsValid() && !b.IsValid();
                     return child_pos_[a].depth < child_pos_[b].depth;
                   });
  render_order_.resize(children_.size());
  for (size_t i = 0; i < render_order_.size(); i++)
    child_pos_[render_order_[i]].order_index = int(i);
  order_dirty_ = false;
}

// Each depth change leaves an empty slot; a tableau that is not drawn (a
// minimised window) would otherwise gather them without end. Not while
// drawing: Render walks the order by index.
void TableauFrame::CompactRenderOrder() {
  if (!rendering_ && render_order_.size() > 2 * size_t(children_.size()) + 32)
    SortRenderOrder();
}

void TableauFrame::Render() const {
  if (order_dirty_) SortRenderOrder();
  rendering_ = true;
  // Drawing may add or remove children (scripts create scene objects while
  // drawing): walk by index, re-read the size, skip emptied slots.
  for (size_t i = 0; i < render_order_.size(); i++) {
    ListId id = render_order_[i];
    if (!id.IsValid()) continue;
    const VundFrame* c = children_[id];
    if (c->IsShown()) c->Render();
  }
  rendering_ = false;
}
