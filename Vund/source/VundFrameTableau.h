// Free placement: each child is anchored at a point given in fractions of the
// tableau's size, with a justification saying which point of the child sits
// on the anchor, and a depth ordering the drawing (higher on top).
#pragma once

#include <vector>

#include "VundFrameBase.h"

class TableauFrame : public MultiParentFrame {
 public:
  TableauFrame() {}
  ~TableauFrame() override;

  ListId AddChild(VundFrame* child, float rel_x, float rel_y, float horz_justify,
                  float vert_justify, int depth);
  // A new anchor: the child is laid out again.
  void MoveChild(ListId id, float rel_x, float rel_y);
  // A new depth: the child goes on top of its equals; no new layout.
  void MoveChild(ListId id, int depth);
  void SetChildJustify(ListId id, float horz_justify, float vert_justify);

  float GetChildRelX(ListId id) const { return child_pos_[id].rel_x; }
  float GetChildRelY(ListId id) const { return child_pos_[id].rel_y; }
  float GetChildHorzJustify(ListId id) const { return child_pos_[id].horz_justify; }
  float GetChildVertJustify(ListId id) const { return child_pos_[id].vert_justify; }
  int GetChildDepth(ListId id) const { return child_pos_[id].depth; }
  // Slots of the drawing order, 0 slots included until the next Render.
  int GetRenderOrderSize() const { return int(render_order_.size()); }

  std::string GetType() const override { return "TableauFrame"; }
  void Render() const override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  void RecomputeSize(int width, int height) override;

 private:
  struct Placement {
    float horz_justify, vert_justify;
    float rel_x, rel_y;
    int depth;
    int order_index;
  };

  void OnChildLeaving(ListId id) override;
  void SortRenderOrder() const;
  void CompactRenderOrder();

  // Render keeps the order indexes current, so they change under const.
  mutable List<Placement> child_pos_;
  // Sorted lazily by Render, which is const.
  mutable std::vector<ListId> render_order_;
  mutable bool order_dirty_ = false;
  mutable bool rendering_ = false;
};
