// Solid and hollow boxes: the border's room around the child.
#include <gtest/gtest.h>

#include "test_frames.h"
#include "Vund/source/VundFrameBoxes.h"

// Each box is offered 100 x 50 and its child is 10 x 10. Inset 0 means the box adds no border
// room, and inset 1 means one pixel on every side. With the solid box with a border, the child is
// offered 98 x 48, the box becomes 12 x 12, and the child is placed at (21, 31).
TEST(Boxes, BorderRoomAroundTheChild) {
  struct Case {
    const char* name;
    SingleParentFrame* box;
    int inset;  // where the child sits and half of what is added
  };
  // The children are kept in their own array so that their offers and positions can still be read
  // after each box has been built around them.
  LeafFrame* children[3] = {new LeafFrame("a", 10, 10), new LeafFrame("b", 10, 10),
                            new LeafFrame("c", 10, 10)};
  Case cases[] = {
      {"solid without border", new SolidBoxFrame(children[0], Color::Red), 0},
      {"solid with border", new SolidBoxFrame(children[1], Color::Red, Color::Blue), 1},
      {"hollow", new HollowBoxFrame(children[2], Color::Blue), 1},
  };
  // Case i wraps children[i], so the loop index picks both the box and the child it checks.
  for (int i = 0; i < 3; i++) {
    Case& c = cases[i];
    SCOPED_TRACE(c.name);
    c.box->UpdateSize(100, 50);
    EXPECT_EQ(children[i]->last_offer_w, 100 - 2 * c.inset);
    EXPECT_EQ(children[i]->last_offer_h, 50 - 2 * c.inset);
    EXPECT_EQ(c.box->GetWidth(), 10 + 2 * c.inset);
    EXPECT_EQ(c.box->GetHeight(), 10 + 2 * c.inset);
    // The clip (0, 1, 200, 201) reaches the child unchanged: the border moves the child's corner
    // but does not narrow its clip.
    c.box->SetPosition(20, 30, 0, 1, 200, 201);
    EXPECT_EQ(children[i]->GetX(), 20 + c.inset);
    EXPECT_EQ(children[i]->GetY(), 30 + c.inset);
    EXPECT_EQ(children[i]->GetClipY1(), 1);
    EXPECT_EQ(children[i]->GetClipX2(), 200);
    delete c.box;
  }
}

// With a null child, both kinds of box take the whole offer as their size. Here that is a fully
// transparent 640 x 480 solid box and a 30 x 20 hollow one.
TEST(Boxes, WithoutAChildTakeTheOffer) {
  SolidBoxFrame fader(nullptr, Color(0, 0, 0, 0));
  fader.UpdateSize(640, 480);
  EXPECT_EQ(fader.GetWidth(), 640);
  EXPECT_EQ(fader.GetHeight(), 480);
  HollowBoxFrame hollow(nullptr, Color::Red);
  hollow.UpdateSize(30, 20);
  EXPECT_EQ(hollow.GetWidth(), 30);
  EXPECT_EQ(hollow.GetHeight(), 20);
}

// A solid box built with one color has no border. The hollow box reports the SingleParentFrame
// type name, not a name of its own.
TEST(Boxes, Types) {
  SolidBoxFrame solid(nullptr, Color::Red);
  HollowBoxFrame hollow(nullptr, Color::Red);
  EXPECT_EQ(solid.GetType(), "SolidBoxFrame");
  EXPECT_FALSE(solid.HasBorder());
  EXPECT_EQ(hollow.GetType(), "SingleParentFrame");
}
