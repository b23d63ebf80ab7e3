// Free placement, offered sizes and drawing order of the tableau.
#include <gtest/gtest.h>

#include "Vund/source/VundFrameTableau.h"
#include "test_frames.h"

namespace {

// The width offered follows the anchor rel_x and the justify. Take rel_x 0.25 of 1000: justify 0
// gives the 750 to the right, justify 1 gives the 250 to the left, and 0.5 gives twice the smaller
// side, 500. With no room left the offer is raised to 1.
TEST(Tableau, OffersTheRoomBetweenAnchorAndEdges) {
  struct Case { float rel_x, justify; int offered_w; } cases[] = {
      {0.5f, 0.5f, 1000}, {0.25f, 0.5f, 500}, {0.25f, 0, 750}, {0.25f, 1, 250},
      {0, 0, 1000}, {1, 1, 1000}, {1, 0, 1},  // no room: raised to 1
      {1.5f, 0, 1},                           // an anchor outside offers below 0
  };
  for (const Case& c : cases) {
    TableauFrame t;
    LeafFrame* leaf = new LeafFrame("l");
    t.AddChild(leaf, c.rel_x, 0.5f, c.justify, 0.5f, 0);
    t.UpdateSize(1000, 800);
    EXPECT_EQ(leaf->last_offer_w, c.offered_w) << c.rel_x << " " << c.justify;
    EXPECT_EQ(leaf->last_offer_h, 800);
  }
}

// The tableau takes the offered size, whether it is empty or holds a child far larger.
TEST(Tableau, IsAlwaysTheOfferedSize) {
  TableauFrame empty;
  empty.UpdateSize(320, 240);
  EXPECT_EQ(empty.GetWidth(), 320);
  EXPECT_EQ(empty.GetHeight(), 240);
  TableauFrame t;
  t.AddChild(new LeafFrame("big", 5000, 5000), 0, 0, 0, 0, 0);
  t.UpdateSize(320, 240);
  EXPECT_EQ(t.GetWidth(), 320);
  EXPECT_EQ(t.GetHeight(), 240);
}

// a is 100 wide, centred on 0.5 of 1000, so it sits at 10 + 500 - 50 = 460. b is 5x5, centred on
// the corner, so it sits at 10 - 2 = 8 and 30 - 2 = 28. The clip is passed down unchanged.
TEST(Tableau, PlacesChildrenByAnchorAndJustification) {
  TableauFrame t;
  LeafFrame* a = new LeafFrame("a", 100, 20);
  LeafFrame* b = new LeafFrame("b", 5, 5);
  t.AddChild(a, 0.5f, 0, 0.5f, 0, 0);
  t.AddChild(b, 0, 0, 0.5f, 0.5f, 0);  // offset -2.5 truncates toward zero
  t.UpdateSize(1000, 800);
  t.SetPosition(10, 30, 1, 2, 3, 4);
  EXPECT_EQ(a->GetX(), 460);
  EXPECT_EQ(a->GetY(), 30);
  EXPECT_EQ(b->GetX(), 8);
  EXPECT_EQ(b->GetY(), 28);
  EXPECT_EQ(a->GetClipX1(), 1);
  EXPECT_EQ(a->GetClipY2(), 4);
}

TEST(Tableau, AnchorAndJustifyChangesLayOutAgainDepthChangesDoNot) {
  TableauFrame t;
  LeafFrame* a = new LeafFrame("a");
  ListId id = t.AddChild(a, 0.5f, 0.5f, 0.5f, 0.5f, 0);
  t.UpdateSize(100, 100);
  EXPECT_EQ(a->recomputes, 1);
  // A change of depth alters only the drawing order and leaves the size clean.
  t.MoveChild(id, 3);
  EXPECT_FALSE(t.IsSizeDirty());
  t.UpdateSize(100, 100);
  EXPECT_EQ(a->recomputes, 1);
  // Anchor 0.25 with centred justify offers 2 * 25 = 50; justify 0 below offers the 75 to the
  // right.
  t.MoveChild(id, 0.25f, 0.5f);
  EXPECT_TRUE(t.IsSizeDirty());
  t.UpdateSize(100, 100);
  EXPECT_EQ(a->recomputes, 2);
  EXPECT_EQ(a->last_offer_w, 50);
  t.SetChildJustify(id, 0, 0.5f);
  t.UpdateSize(100, 100);
  EXPECT_EQ(a->last_offer_w, 75);
  EXPECT_EQ(t.GetChildRelX(id), 0.25f);
  EXPECT_EQ(t.GetChildHorzJustify(id), 0);
  EXPECT_EQ(t.GetChildDepth(id), 3);
}

// Renders the tableau with a fresh log and returns the lines it wrote.
std::vector<std::string> Drawn(const TableauFrame& t) {
  FrameLog().clear();
  t.Render();
  return FrameLog();
}

// Lower depth draws first. Among equal depths, the one added or moved last draws on top.
TEST(Tableau, DrawsByDepthWithLaterEqualsOnTop) {
  TableauFrame t;
  ListId a = t.AddChild(new LeafFrame("A"), 0, 0, 0, 0, 0);
  t.AddChild(new LeafFrame("B"), 0, 0, 0, 0, 0);
  ListId c = t.AddChild(new LeafFrame("C"), 0, 0, 0, 0, 5);
  typedef std::vector<std::string> V;
  EXPECT_EQ(Drawn(t), (V{"render A", "render B", "render C"}));
  t.MoveChild(a, 0);  // same depth: back on top of its equals
  EXPECT_EQ(Drawn(t), (V{"render B", "render A", "render C"}));
  t.MoveChild(a, -1);
  EXPECT_EQ(Drawn(t), (V{"render A", "render B", "render C"}));
  t.MoveChild(c, -2);
  EXPECT_EQ(Drawn(t), (V{"render C", "render A", "render B"}));
  EXPECT_EQ(t.GetRenderOrderSize(), 3);
}

TEST(Tableau, RemovedChildrenLeaveTheDrawingOrder) {
  TableauFrame t;
  ListId a = t.AddChild(new LeafFrame("A"), 0, 0, 0, 0, 2);
  ListId b = t.AddChild(new LeafFrame("B"), 0, 0, 0, 0, 1);
  t.AddChild(new LeafFrame("C"), 0, 0, 0, 0, 0);
  t.MoveChild(b, 7);
  t.RemoveChild(a);
  // Takes out the second entry still in the list, C, without deleting it.
  VundFrame* c = t.RemoveChildNoDelete(t.children_begin().IsValid() ? t.children_next(t.children_begin()) : ListId());
  delete c;
  EXPECT_EQ(Drawn(t), (std::vector<std::string>{"render B"}));
  EXPECT_EQ(t.GetRenderOrderSize(), 1);
  // Ids are reused; the new child takes the removed one's id and draws once.
  t.AddChild(new LeafFrame("D"), 0, 0, 0, 0, 9);
  EXPECT_EQ(Drawn(t), (std::vector<std::string>{"render B", "render D"}));
  // Clearing empties the drawing order too.
  t.ClearChildren();
  EXPECT_EQ(t.GetNumChildren(), 0);
  EXPECT_TRUE(Drawn(t).empty());
  EXPECT_EQ(t.GetRenderOrderSize(), 0);
}

// A child that changes its tableau from inside drawing (as scene objects
// created or destroyed by a drawing script do).
class MutatingFrame : public LeafFrame {
 public:
  // Removes its victim and adds children at depth 100 from inside its own Render.
  MutatingFrame(TableauFrame* t) : LeafFrame("M"), t_(t) {}
  void Render() const override {
    LeafFrame::Render();
    if (victim.IsValid()) t_->RemoveChild(victim);
    for (int i = 0; i < adds; i++) t_->AddChild(new LeafFrame("new"), 0, 0, 0, 0, 100);
  }
  TableauFrame* t_;
  ListId victim;
  int adds = 0;
};

// M at depth 0 draws first and removes the victim at depth 1 before its turn, so the victim is
// never drawn. M plus 40 additions gives 41 children.
TEST(Tableau, DrawingSurvivesChildrenChangingDuringIt) {
  TableauFrame t;
  MutatingFrame* m = new MutatingFrame(&t);
  ListId mid = t.AddChild(m, 0, 0, 0, 0, 0);
  ListId victim = t.AddChild(new LeafFrame("victim"), 0, 0, 0, 0, 1);
  m->victim = victim;
  m->adds = 40;  // enough to move the order's storage more than once
  std::vector<std::string> drawn = Drawn(t);
  EXPECT_EQ(drawn[0], "render M");
  for (const std::string& s : drawn) EXPECT_NE(s, "render victim");
  EXPECT_EQ(t.GetNumChildren(), 41);
  m->victim = ListId();
  m->adds = 0;
  // At depth 1000, M draws last, and every one of the 41 children draws exactly once.
  t.MoveChild(mid, 1000);
  drawn = Drawn(t);
  EXPECT_EQ(drawn.size(), 41u);
  EXPECT_EQ(drawn.back(), "render M");
  EXPECT_EQ(t.GetRenderOrderSize(), 41);
}

}  // namespace
