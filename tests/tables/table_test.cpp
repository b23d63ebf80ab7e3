// Cell sizes, gaps, justification and the grid operations of tables, rows and
// columns.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Vund/source/VundFrameTables.h"
#include "system_fixture.h"

namespace {

// Tables measure against the System's window; here it never opens, so laid
// out through UpdateSize they have no gaps (LayOut takes a window height).
::testing::Environment* const kSystem = ::testing::AddGlobalTestEnvironment(new UnopenedSystem);

void FatalToStderr(const std::string& message) { fprintf(stderr, "%s\n", message.c_str()); }

// A leaf of a fixed size, or of the offered size on an axis given as -1. It
// records what it was offered and flags its own deletion.
class Leaf : public VundFrame {
 public:
  explicit Leaf(int w = -1, int h = -1, bool* deleted = nullptr)
      : w_(w), h_(h), deleted_(deleted) {}
  ~Leaf() override {
    if (deleted_) *deleted_ = true;
  }
  void Render() const override {}
  void RecomputeSize(int w, int h) override {
    offers.push_back({w, h});
    width_ = w_ < 0 ? w : w_;
    height_ = h_ < 0 ? h : h_;
  }
  int w_, h_;
  bool* deleted_;
  std::vector<std::pair<int, int>> offers;
};

const CellSize kEqual(CellSize::kEqualShare);

std::vector<int> ColWidths(const TableFrame& t) {
  std::vector<int> out;
  for (int c = 0; c < t.GetNumCols(); c++) out.push_back(t.GetColWidth(c));
  return out;
}

std::vector<int> RowHeights(const TableFrame& t) {
  std::vector<int> out;
  for (int r = 0; r < t.GetNumRows(); r++) out.push_back(t.GetRowHeight(r));
  return out;
}

// Equal shares round up where the running sum crosses an integer, so the
// truncated shares add up to the offered length, on both axes.
TEST(TableLayout, EqualSharesAddUpToTheOfferedLength) {
  struct Case {
    int n, length;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {3, 100, {33, 33, 34}}, {2, 99, {49, 50}}, {4, 10, {2, 3, 2, 3}}, {1, 7, {7}}};
  for (const Case& k : cases) {
    TableFrame wide(k.n, 1, 0, 0);
    TableFrame tall(1, k.n, 0, 0);
    for (int i = 0; i < k.n; i++) {
      wide.SetCell(i, 0, new Leaf, kEqual, kEqual, 0, 0);
      tall.SetCell(0, i, new Leaf, kEqual, kEqual, 0, 0);
    }
    wide.UpdateSize(k.length, 20);
    tall.UpdateSize(20, k.length);
    EXPECT_EQ(ColWidths(wide), k.expected) << k.n << " columns of " << k.length;
    EXPECT_EQ(RowHeights(tall), k.expected) << k.n << " rows of " << k.length;
    EXPECT_EQ(wide.GetWidth(), k.length);
    EXPECT_EQ(tall.GetHeight(), k.length);
    EXPECT_EQ(wide.GetHeight(), 20);
  }
}

TEST(TableLayout, ColumnPositionsFollowTheWidths) {
  TableFrame t(3, 1, 0, 0);
  for (int c = 0; c < 3; c++) t.SetCell(c, 0, new Leaf, kEqual, kEqual, 0, 0);
  t.UpdateSize(100, 10);
  EXPECT_EQ(t.GetColPosition(0), 0);
  EXPECT_EQ(t.GetColPosition(1), 33);
  EXPECT_EQ(t.GetColPosition(2), 66);
  EXPECT_EQ(t.GetRowPosition(0), 0);
}

// Empty cells count as equal shares for the rounding, so filling one later
// does not move the others.
TEST(TableLayout, EmptyCellsKeepTheirShareInTheRounding) {
  TableFrame t(3, 1, 0, 0);
  Leaf* last = new Leaf;
  t.SetCell(2, 0, last, kEqual, kEqual, 0, 0);
  t.UpdateSize(100, 10);
  EXPECT_EQ(last->offers.back().first, 34);
  EXPECT_EQ(ColWidths(t), (std::vector<int>{0, 0, 34}));
  EXPECT_EQ(t.GetWidth(), 34);
}

TEST(TableLayout, FractionsOfTheAvailableLength) {
  TableFrame t(2, 2, 0, 0);
  Leaf* a = new Leaf;
  Leaf* b = new Leaf;
  t.SetCell(0, 0, a, CellSize(CellSize::kFraction, 0.25f), CellSize(CellSize::kFraction, 0.5f), 0, 0);
  t.SetCell(1, 1, b, CellSize(CellSize::kFraction, 0.75f), CellSize(CellSize::kFraction, 0.5f), 0, 0);
  t.UpdateSize(200, 60);
  EXPECT_EQ(a->offers.back(), std::make_pair(50, 30));
  EXPECT_EQ(b->offers.back(), std::make_pair(150, 30));
  EXPECT_EQ(ColWidths(t), (std::vector<int>{50, 150}));
  EXPECT_EQ(RowHeights(t), (std::vector<int>{30, 30}));
}

// Columns are as wide as their widest child and rows as high as their
// highest, whatever was offered.
TEST(TableLayout, LinesFollowTheirChildrenNotTheOffer) {
  TableFrame narrow(3, 1, 0, 0);
  for (int c = 0; c < 3; c++) narrow.SetCell(c, 0, new Leaf(10 + c, 5), kEqual, kEqual, 0, 0);
  narrow.UpdateSize(300, 50);
  EXPECT_EQ(ColWidths(narrow), (std::vector<int>{10, 11, 12}));
  EXPECT_EQ(narrow.GetWidth(), 33);
  EXPECT_EQ(narrow.GetHeight(), 5);

  TableFrame tall(1, 2, 0, 0);
  tall.SetCell(0, 0, new Leaf(-1, 80), kEqual, kEqual, 0, 0);
  tall.SetCell(0, 1, new Leaf(-1, 10), kEqual, kEqual, 0, 0);
  tall.UpdateSize(40, 50);
  EXPECT_EQ(RowHeights(tall), (std::vector<int>{80, 10}));
  EXPECT_EQ(tall.GetHeight(), 90);
  EXPECT_EQ(tall.GetRowPosition(1), 80);

  TableFrame widest(1, 2, 0, 0);
  widest.SetCell(0, 0, new Leaf(15, 5), kEqual, kEqual, 0, 0);
  widest.SetCell(0, 1, new Leaf(25, 5), kEqual, kEqual, 0, 0);
  widest.UpdateSize(100, 100);
  EXPECT_EQ(ColWidths(widest), (std::vector<int>{25}));
}

// A rest cell takes what the other columns and the gaps leave, so the table
// fills the offered length exactly.
TEST(TableLayout, RestTakesWhatTheOthersLeave) {
  TableFrame t(3, 1, 0, 0);
  Leaf* rest = new Leaf;
  t.SetCell(0, 0, new Leaf(20, 5), kEqual, kEqual, 0, 0);
  t.SetCell(1, 0, rest, CellSize(CellSize::kRest), kEqual, 0, 0);
  t.SetCell(2, 0, new Leaf, CellSize(CellSize::kFraction, 0.25f), kEqual, 0, 0);
  t.SetPadding(0.1f, 0);
  t.LayOut(200, 30, 100);  // gap 10, available 180
  // Pass 0 places the first and last cells (20 and 45); the rest comes after.
  EXPECT_EQ(rest->offers.back().first, 200 - 20 - 45 - 2 * 10);
  EXPECT_EQ(ColWidths(t), (std::vector<int>{20, 115, 45}));
  EXPECT_EQ(t.GetWidth(), 200);

  // The same on the vertical axis.
  TableFrame col(1, 2, 0, 0);
  Leaf* below = new Leaf;
  col.SetCell(0, 0, new Leaf(5, 12), kEqual, kEqual, 0, 0);
  col.SetCell(0, 1, below, kEqual, CellSize(CellSize::kRest), 0, 0);
  col.UpdateSize(50, 100);
  EXPECT_EQ(below->offers.back(), std::make_pair(50, 88));
  EXPECT_EQ(col.GetHeight(), 100);
}

// A matching cell is offered what its column (or row) has after the earlier
// passes, not a share.
TEST(TableLayout, MatchTakesTheLineAsItIsSoFar) {
  TableFrame col(1, 2, 0, 0);
  Leaf* match = new Leaf;
  col.SetCell(0, 0, new Leaf(40, 10), kEqual, kEqual, 0, 0);
  col.SetCell(0, 1, match, CellSize(CellSize::kMatch), kEqual, 0, 0);
  col.UpdateSize(100, 100);
  EXPECT_EQ(match->offers.back(), std::make_pair(40, 50));
  EXPECT_EQ(ColWidths(col), (std::vector<int>{40}));

  TableFrame row(2, 1, 0, 0);
  Leaf* same_height = new Leaf;
  row.SetCell(0, 0, new Leaf(10, 25), kEqual, kEqual, 0, 0);
  row.SetCell(1, 0, same_height, kEqual, CellSize(CellSize::kMatch), 0, 0);
  row.UpdateSize(100, 100);
  EXPECT_EQ(same_height->offers.back(), std::make_pair(50, 25));
  EXPECT_EQ(row.GetHeight(), 25);

  // A match in a line nothing else has sized yet gets the smallest offer.
  TableFrame lone(1, 1, 0, 0);
  Leaf* alone = new Leaf;
  lone.SetCell(0, 0, alone, CellSize(CellSize::kMatch), kEqual, 0, 0);
  lone.UpdateSize(100, 100);
  EXPECT_EQ(alone->offers.back(), std::make_pair(1, 100));
}

// A rest cell is placed before the matching cells widen a column; a rest
// after matching is offered the rest again once they have.
TEST(TableLayout, RestAfterMatchSeesTheMatchedCells) {
  struct Case {
    int kind;
    int last_offer;
    int visits;
  };
  const Case cases[] = {{CellSize::kRest, 80, 1}, {CellSize::kRestAfterMatch, 50, 2}};
  for (const Case& k : cases) {
    TableFrame t(2, 2, 0, 0);
    Leaf* rest = new Leaf(-1, 5);
    t.SetCell(0, 0, new Leaf(-1, 5), CellSize(CellSize::kFraction, 0.2f), kEqual, 0, 0);
    t.SetCell(1, 0, new Leaf(30, 5), kEqual, kEqual, 0, 0);
    t.SetCell(0, 1, new Leaf(50, 5), CellSize(CellSize::kMatch), kEqual, 0, 0);
    t.SetCell(1, 1, rest, CellSize(k.kind), kEqual, 0, 0);
    t.UpdateSize(100, 100);
    EXPECT_EQ(rest->offers.back().first, k.last_offer) << "kind " << k.kind;
    EXPECT_EQ(int(rest->offers.size()), k.visits) << "kind " << k.kind;
    EXPECT_EQ(ColWidths(t), (std::vector<int>{50, 80})) << "kind " << k.kind;
  }
}

// Both gaps are fractions of the window's height, rounded to the nearest
// pixel; the window's width plays no part.
TEST(TableLayout, GapsScaleWithTheWindowHeight) {
  struct Case {
    float fraction;
    int window_height;
    int gap;
  };
  const Case cases[] = {{0.03f, 768, 23}, {0.03f, 100, 3}, {0.05f, 100, 5}, {0, 768, 0}};
  for (const Case& k : cases) {
    TableFrame t(3, 2, 0, 0);
    for (int r = 0; r < 2; r++)
      for (int c = 0; c < 3; c++) t.SetCell(c, r, new Leaf(10, 10), kEqual, kEqual, 0, 0);
    t.SetPadding(k.fraction, k.fraction);
    t.LayOut(1000, 1000, k.window_height);
    EXPECT_EQ(t.GetColPosition(1), 10 + k.gap) << k.window_height;
    EXPECT_EQ(t.GetColPosition(2), 20 + 2 * k.gap) << k.window_height;
    EXPECT_EQ(t.GetRowPosition(1), 10 + k.gap) << k.window_height;
    EXPECT_EQ(t.GetWidth(), 30 + 2 * k.gap) << k.window_height;
    EXPECT_EQ(t.GetHeight(), 20 + k.gap) << k.window_height;
  }
}

// Gaps come out of the length shared between the columns.
TEST(TableLayout, GapsAreTakenFromTheAvailableLength) {
  TableFrame t(3, 1, 0, 0);
  for (int c = 0; c < 3; c++) t.SetCell(c, 0, new Leaf, kEqual, kEqual, 0, 0);
  t.SetPadding(0.05f, 0);
  t.LayOut(100, 10, 100);
  EXPECT_EQ(ColWidths(t), (std::vector<int>{30, 30, 30}));
  EXPECT_EQ(t.GetColPosition(2), 70);
  EXPECT_EQ(t.GetWidth(), 100);
}

// Before the window opens there is no window height to scale by: the gaps
// are 0.
TEST(TableLayout, NoWindowMeansNoGaps) {
  ASSERT_FALSE(window()->IsCreated());
  TableFrame t(2, 1, 0, 0);
  for (int c = 0; c < 2; c++) t.SetCell(c, 0, new Leaf, kEqual, kEqual, 0, 0);
  t.SetPadding(0.25f, 0.25f);
  t.UpdateSize(100, 10);
  EXPECT_EQ(ColWidths(t), (std::vector<int>{50, 50}));
  EXPECT_EQ(t.GetWidth(), 100);
}

TEST(TableLayout, SetPaddingDirtiesOnlyOnChange) {
  TableFrame t(1, 1, 0, 0);
  t.UpdateSize(10, 10);
  ASSERT_FALSE(t.IsSizeDirty());
  t.SetPadding(0, 0);
  EXPECT_FALSE(t.IsSizeDirty());
  t.SetPadding(0, 0.1f);
  EXPECT_TRUE(t.IsSizeDirty());
}

// Tables without columns or rows have no gaps and no size.
TEST(TableLayout, EmptyGridsHaveNoSize) {
  for (int n : {0, 1}) {
    TableFrame t(n, 1 - n, 0, 0);
    t.SetPadding(0.1f, 0.1f);
    t.LayOut(100, 100, 100);
    EXPECT_EQ(t.GetWidth(), 0);
    EXPECT_EQ(t.GetHeight(), 0);
  }
}

TEST(TableLayout, AChildThatChangesRelaysTheTable) {
  TableFrame t(2, 1, 0, 0);
  Leaf* a = new Leaf(10, 10);
  t.SetCell(0, 0, a, kEqual, kEqual, 0, 0);
  t.SetCell(1, 0, new Leaf(10, 10), kEqual, kEqual, 0, 0);
  t.UpdateSize(100, 100);
  EXPECT_EQ(t.GetWidth(), 20);
  a->w_ = 30;
  a->DirtySize();
  t.UpdateSize(100, 100);
  EXPECT_EQ(t.GetWidth(), 40);
}

// Each child sits in its cell by the cell's justification; the clip
// rectangle passes down unchanged.
TEST(TablePosition, ChildrenAreJustifiedInsideTheirCells) {
  TableFrame t(2, 2, 0, 0);
  Leaf* big = new Leaf(50, 40);
  Leaf* centred = new Leaf(10, 10);
  Leaf* corner = new Leaf(20, 10);
  Leaf* quarter = new Leaf(10, 10);
  t.SetCell(0, 0, big, kEqual, kEqual, 0, 0);
  t.SetCell(1, 0, centred, kEqual, kEqual, 0.5f, 0.5f);
  t.SetCell(0, 1, corner, kEqual, kEqual, 1, 1);
  t.SetCell(1, 1, quarter, kEqual, kEqual, 0.25f, 0.25f);
  t.UpdateSize(10, 10);
  ASSERT_EQ(ColWidths(t), (std::vector<int>{50, 10}));
  ASSERT_EQ(RowHeights(t), (std::vector<int>{40, 10}));
  t.SetPosition(100, 200, 1, 2, 3, 4);
  EXPECT_EQ(t.GetX(), 100);
  EXPECT_EQ(big->GetX(), 100);
  EXPECT_EQ(big->GetY(), 200);
  EXPECT_EQ(centred->GetX(), 150);
  EXPECT_EQ(centred->GetY(), 200 + 15);
  EXPECT_EQ(corner->GetX(), 100 + 30);
  EXPECT_EQ(corner->GetY(), 240);
  EXPECT_EQ(quarter->GetX(), 150);
  EXPECT_EQ(centred->GetClipX1(), 1);
  EXPECT_EQ(quarter->GetClipY2(), 4);

  // Fractions of a pixel are dropped: 30 x 0.25 = 7.5.
  TableFrame two(1, 2, 0, 0);
  Leaf* high = new Leaf(40, 40);
  Leaf* low = new Leaf(10, 10);
  two.SetCell(0, 0, high, kEqual, kEqual, 0, 0);
  two.SetCell(0, 1, low, kEqual, kEqual, 0.25f, 0);
  two.UpdateSize(40, 40);
  two.SetPosition(0, 0, 0, 0, 99, 99);
  EXPECT_EQ(low->GetX(), 7);
  EXPECT_EQ(low->GetY(), 40);
}

TEST(TableCells, SetCellReplacesAndDeletesTheOldFrame) {
  TableFrame t(2, 1, 0, 0);
  bool old_deleted = false, new_deleted = false;
  Leaf* old_leaf = new Leaf(5, 5, &old_deleted);
  Leaf* new_leaf = new Leaf(5, 5, &new_deleted);
  t.SetCell(0, 0, old_leaf, kEqual, kEqual, 0, 0);
  EXPECT_EQ(old_leaf->GetParent(), &t);
  t.SetCell(0, 0, new_leaf, kEqual, kEqual, 0, 0);
  EXPECT_TRUE(old_deleted);
  EXPECT_EQ(t.GetCell(0, 0), new_leaf);
  EXPECT_EQ(t.GetNumChildren(), 1);

  // Setting the frame a cell already holds keeps it and takes the new rules.
  t.UpdateSize(100, 10);
  t.SetCell(0, 0, new_leaf, CellSize(CellSize::kFraction, 0.1f), kEqual, 0, 0);
  EXPECT_FALSE(new_deleted);
  EXPECT_TRUE(t.IsSizeDirty());
  new_leaf->w_ = -1;
  t.UpdateSize(100, 10);
  EXPECT_EQ(new_leaf->offers.back().first, 10);

  t.SetCell(0, 0, nullptr, kEqual, kEqual, 0, 0);
  EXPECT_TRUE(new_deleted);
  EXPECT_EQ(t.GetCell(0, 0), nullptr);
  EXPECT_EQ(t.GetNumChildren(), 0);
}

TEST(TableCells, ClearCellNoDeleteHandsTheFrameBack) {
  TableFrame t(1, 1, 0, 0);
  bool deleted = false;
  Leaf* leaf = new Leaf(5, 5, &deleted);
  t.SetCell(0, 0, leaf, kEqual, kEqual, 0, 0);
  t.UpdateSize(10, 10);
  EXPECT_EQ(t.ClearCellNoDelete(0, 0), leaf);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(leaf->GetParent(), nullptr);
  EXPECT_TRUE(t.IsSizeDirty());
  EXPECT_EQ(t.GetCell(0, 0), nullptr);
  EXPECT_EQ(t.ClearCellNoDelete(0, 0), nullptr);
  t.UpdateSize(10, 10);
  EXPECT_EQ(t.GetWidth(), 0);
  delete leaf;
  EXPECT_TRUE(deleted);
}

// The frames of a grid as a picture: one letter per cell, '.' when empty.
std::string Picture(const TableFrame& t, const std::vector<Leaf*>& leaves) {
  std::string out;
  for (int r = 0; r < t.GetNumRows(); r++) {
    if (r > 0) out += '/';
    for (int c = 0; c < t.GetNumCols(); c++) {
      VundFrame* f = t.GetCell(c, r);
      char ch = '.';
      for (size_t i = 0; i < leaves.size(); i++)
        if (leaves[i] == f) ch = char('a' + i);
      out += ch;
    }
  }
  return out;
}

// A 3 x 2 grid "abc/def" put through each grid operation.
TEST(TableCells, GridOperationsMoveKeepAndDeleteCells) {
  struct Case {
    const char* name;
    void (*op)(TableFrame*);
    const char* picture;
    const char* deleted;
  };
  const Case cases[] = {
      {"DeleteCol(0)", [](TableFrame* t) { t->DeleteCol(0); }, "bc/ef", "ad"},
      {"DeleteCol(2)", [](TableFrame* t) { t->DeleteCol(2); }, "ab/de", "cf"},
      {"DeleteRow(0)", [](TableFrame* t) { t->DeleteRow(0); }, "def", "abc"},
      {"InsertRow(0)", [](TableFrame* t) { t->InsertRow(0); }, ".../abc/def", ""},
      {"InsertRow(2)", [](TableFrame* t) { t->InsertRow(2); }, "abc/def/...", ""},
      {"InsertCol(1)", [](TableFrame* t) { t->InsertCol(1); }, "a.bc/d.ef", ""},
      {"InsertCol(3)", [](TableFrame* t) { t->InsertCol(3); }, "abc./def.", ""},
      {"Resize(2, 3)", [](TableFrame* t) { t->Resize(2, 3); }, "ab/de/..", "cf"},
      {"Resize(4, 1)", [](TableFrame* t) { t->Resize(4, 1); }, "abc.", "def"},
      {"Resize(0, 0)", [](TableFrame* t) { t->Resize(0, 0); }, "", "abcdef"},
  };
  for (const Case& k : cases) {
    TableFrame t(3, 2, 0, 0);
    std::vector<Leaf*> leaves;
    bool deleted[6] = {};
    for (int i = 0; i < 6; i++) {
      leaves.push_back(new Leaf(5, 5, &deleted[i]));
      t.SetCell(i % 3, i / 3, leaves.back(), kEqual, kEqual, 0, 0);
    }
    t.UpdateSize(90, 90);
    k.op(&t);
    EXPECT_TRUE(t.IsSizeDirty()) << k.name;
    EXPECT_EQ(Picture(t, leaves), k.picture) << k.name;
    std::string gone;
    for (int i = 0; i < 6; i++)
      if (deleted[i]) gone += char('a' + i);
    EXPECT_EQ(gone, k.deleted) << k.name;
    EXPECT_EQ(t.GetNumChildren(), 6 - int(gone.size())) << k.name;
    // The moved cells lay out at their new places.
    t.UpdateSize(90, 90);
    t.SetPosition(0, 0, 0, 0, 999, 999);
    if (t.GetNumCols() > 0 && t.GetNumRows() > 0 && t.GetCell(0, 0) != nullptr) {
      EXPECT_EQ(t.GetCell(0, 0)->GetX(), 0) << k.name;
      EXPECT_EQ(t.GetCell(0, 0)->GetY(), 0) << k.name;
    }
  }
}

// Cells moved by an insertion keep their rules.
TEST(TableCells, MovedCellsKeepTheirRules) {
  TableFrame t(2, 1, 0, 0);
  t.SetCell(0, 0, new Leaf, CellSize(CellSize::kFraction, 0.75f), kEqual, 0, 0);
  t.SetCell(1, 0, new Leaf, CellSize(CellSize::kFraction, 0.25f), kEqual, 0, 0);
  t.InsertCol(0);
  Leaf* fresh = new Leaf;
  t.SetCell(0, 0, fresh, CellSize(CellSize::kFraction, 0.5f), kEqual, 0, 0);
  t.UpdateSize(100, 10);
  EXPECT_EQ(ColWidths(t), (std::vector<int>{50, 75, 25}));
}

TEST(TableCells, TypesAndWrappers) {
  TableFrame t(1, 1, 0, 0);
  RowFrame row(2);
  ColFrame col(2);
  EXPECT_EQ(t.GetType(), "TableFrame");
  EXPECT_EQ(row.GetType(), "RowFrame");
  EXPECT_EQ(col.GetType(), "ColFrame");
  EXPECT_EQ(row.GetChild(), row.GetTable());
  EXPECT_EQ(row.GetTable()->GetNumCols(), 2);
  EXPECT_EQ(row.GetTable()->GetNumRows(), 1);
  EXPECT_EQ(col.GetTable()->GetNumCols(), 1);
  EXPECT_EQ(col.GetTable()->GetNumRows(), 2);
  EXPECT_EQ(row.GetTable()->GetDefaultHorzJustify(), 0.5f);
  EXPECT_EQ(col.GetTable()->GetDefaultVertJustify(), 0.5f);
}

// A row shares its width equally and centres each child in its cell; its
// gap lies only between the cells.
TEST(RowAndCol, RowSharesTheWidthAndCentres) {
  RowFrame row(2);
  Leaf* a = new Leaf(20, 10);
  Leaf* b = new Leaf(-1, 30);
  row.SetCell(0, a);
  row.SetCell(1, b);
  row.SetPadding(0.1f);
  EXPECT_EQ(row.GetTable()->GetHorzGap(), 0.1f);
  EXPECT_EQ(row.GetTable()->GetVertGap(), 0.0f);
  row.UpdateSize(100, 50);
  EXPECT_EQ(b->offers.back(), std::make_pair(50, 50));
  EXPECT_EQ(row.GetWidth(), 70);
  EXPECT_EQ(row.GetHeight(), 30);
  row.SetPosition(10, 10, 0, 0, 999, 999);
  EXPECT_EQ(a->GetX(), 10);
  EXPECT_EQ(a->GetY(), 20);
  EXPECT_EQ(b->GetX(), 30);
}

TEST(RowAndCol, ColumnStacksWithItsJustification) {
  ColFrame col(3, 1.0f, 0.0f);
  Leaf* a = new Leaf(40, 10);
  Leaf* b = new Leaf(10, 10);
  col.SetCell(0, a);
  col.SetCell(2, b);
  col.SetPadding(0.1f);
  EXPECT_EQ(col.GetTable()->GetHorzGap(), 0.0f);
  EXPECT_EQ(col.GetTable()->GetVertGap(), 0.1f);
  col.GetTable()->LayOut(100, 90, 100);  // a gap of 10 between the rows
  col.SetPosition(0, 0, 0, 0, 999, 999);
  EXPECT_EQ(col.GetTable()->GetRowPosition(2), 30);
  EXPECT_EQ(b->GetY(), 30);
  EXPECT_EQ(b->GetX(), 30);  // right-justified under the 40-wide a
  EXPECT_EQ(col.GetTable()->GetHeight(), 40);

  // Replacing a cell's frame deletes the old one.
  bool deleted = false;
  col.SetCell(1, new Leaf(5, 5, &deleted));
  col.SetCell(1, new Leaf(5, 5));
  EXPECT_TRUE(deleted);
}

// Indexes outside the grid and frames that already have a parent are
// refused with an assertion rather than reading or owning out of bounds.
TEST(TableDeathTest, BadArgumentsFailClearly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [](void (*body)()) {
    SetFatalErrorHandler(FatalToStderr, false);
    body();
  };
  EXPECT_DEATH(run([] {
                 TableFrame t(3, 1, 0, 0);
                 t.SetCell(3, 0, new Leaf, kEqual, kEqual, 0, 0);
               }),
               "Assertion failed.*col >= 0 && col < num_cols_ && row >= 0 && row < num_rows_\\.");
  EXPECT_DEATH(run([] {
                 TableFrame t(3, 1, 0, 0);
                 t.ClearCellNoDelete(0, -1);
               }),
               "Assertion failed.*col >= 0 && col < num_cols_ && row >= 0 && row < num_rows_\\.");
  EXPECT_DEATH(run([] {
                 TableFrame t(3, 1, 0, 0);
                 t.DeleteRow(1);
               }),
               "Assertion failed.*row >= 0 && row < num_rows_\\.");
  EXPECT_DEATH(run([] {
                 TableFrame t(3, 1, 0, 0);
                 t.InsertCol(4);
               }),
               "Assertion failed.*col >= 0 && col <= num_cols_\\.");
  EXPECT_DEATH(run([] { TableFrame t(-1, 1, 0, 0); }), "Assertion failed.*num_cols >= 0 && num_rows >= 0\\.");
  EXPECT_DEATH(run([] {
                 TableFrame t(2, 1, 0, 0);
                 Leaf* leaf = new Leaf;
                 t.SetCell(0, 0, leaf, kEqual, kEqual, 0, 0);
                 t.SetCell(1, 0, leaf, kEqual, kEqual, 0, 0);
               }),
               "Assertion failed.*frame->GetParent\\(\\) == 0\\.");
  EXPECT_DEATH(run([] {
                 TableFrame t(1, 1, 0, 0);
                 t.SetCell(0, 0, new Leaf, CellSize(5), kEqual, 0, 0);
               }),
               "Assertion failed.*IsValidKind\\(width_rule\\) && IsValidKind\\(height_rule\\)\\.");
}

// A row or column keeps its table by pointer, so the table cannot be swapped
// or taken out through the wrapper itself...
template <class T, class = void>
struct CanSetChild : std::false_type {};
template <class T>
struct CanSetChild<T, std::void_t<decltype(std::declval<T&>().SetChild(nullptr))>>
    : std::true_type {};
template <class T, class = void>
struct CanRemoveChild : std::false_type {};
template <class T>
struct CanRemoveChild<T, std::void_t<decltype(std::declval<T&>().RemoveChildNoDelete())>>
    : std::true_type {};
static_assert(CanSetChild<SingleParentFrame>::value && CanRemoveChild<SingleParentFrame>::value,
              "the detection works");
static_assert(!CanSetChild<RowFrame>::value && !CanRemoveChild<RowFrame>::value,
              "a row's table stays its child");
static_assert(!CanSetChild<ColFrame>::value && !CanRemoveChild<ColFrame>::value,
              "a column's table stays its child");

// ...and when it is through the base class, the wrapper refuses to use the
// stale pointer instead of reaching a deleted table.
TEST(TableDeathTest, RowAndColumnRefuseATableThatIsNoLongerTheirChild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    void (*body)();
  };
  const Case cases[] = {
      {"row, table replaced, SetCell",
       [] {
         RowFrame row(2);
         static_cast<SingleParentFrame&>(row).SetChild(new Leaf);
         row.SetCell(0, new Leaf);
       }},
      {"row, table taken out, SetPadding",
       [] {
         RowFrame row(2);
         delete static_cast<SingleParentFrame&>(row).RemoveChildNoDelete();
         row.SetPadding(0.1f);
       }},
      {"column, table replaced, SetPadding",
       [] {
         ColFrame col(2);
         static_cast<SingleParentFrame&>(col).SetChild(new Leaf);
         col.SetPadding(0.1f);
       }},
      {"column, table taken out, SetCell",
       [] {
         ColFrame col(2);
         delete static_cast<SingleParentFrame&>(col).RemoveChildNoDelete();
         col.SetCell(1, new Leaf);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(
        {
          SetFatalErrorHandler(FatalToStderr, false);
          c.body();
        },
        "Assertion failed.*GetChild\\(\\) == table_\\.");
  }
}

}  // namespace
