// Table gaps follow the height of the System's window.
#include <gtest/gtest.h>

#include <memory>

#include "Vund/source/VundFrameTables.h"
#include "window_fixture.h"

namespace {

class Box : public VundFrame {
 public:
  Box(int w, int h) : w_(w), h_(h) {}
  void Render() const override {}
  void RecomputeSize(int, int) override {
    width_ = w_;
    height_ = h_;
  }
  int w_, h_;
};

class TableInWindow : public WindowTest {
 protected:
  // A 3 x 2 table of 10 x 10 boxes with both gaps at 3 % of the height.
  static TableFrame* MakeTable() {
    TableFrame* t = new TableFrame(3, 2, 0, 0);
    for (int r = 0; r < 2; r++)
      for (int c = 0; c < 3; c++)
        t->SetCell(c, r, new Box(10, 10), CellSize(CellSize::kEqualShare),
                   CellSize(CellSize::kEqualShare), 0, 0);
    t->SetPadding(0.03f, 0.03f);
    return t;
  }
  TableFrame* AddTable() {
    TableFrame* t = MakeTable();
    window_->AddFrame(t, 0, 0, 0, 0, 0);
    return t;
  }
};

TEST_F(TableInWindow, GapsComeFromTheWindowHeight) {
  ASSERT_EQ(window_->GetHeight(), 768);
  TableFrame* t = AddTable();
  Frame(10);
  EXPECT_EQ(t->GetColPosition(1), 10 + 23);
  EXPECT_EQ(t->GetRowPosition(1), 10 + 23);
  EXPECT_EQ(t->GetWidth(), 30 + 2 * 23);
  EXPECT_EQ(t->GetCell(2, 1)->GetX(), 20 + 2 * 23);
}

// In a wide and low window the horizontal gap still takes the height.
TEST_F(TableInWindow, AResizedWindowRescalesTheGaps) {
  TableFrame* t = AddTable();
  Frame(10);
  FakeOs::state().width = 1600;
  FakeOs::state().height = 400;
  Frame(10);
  ASSERT_EQ(window_->GetHeight(), 400);
  ASSERT_EQ(window_->GetWidth(), 1600);
  EXPECT_EQ(t->GetColPosition(1), 10 + 12);  // int(400 x 0.03 + 0.5)
  EXPECT_EQ(t->GetRowPosition(1), 10 + 12);
}

// Views and widgets measure frames of their own that are in no window's
// tree: a table there takes its gaps from the window all the same.
TEST_F(TableInWindow, TablesOutsideTheWindowsTreeGetTheSameGaps) {
  TableFrame* in_tree = AddTable();
  Frame(10);
  std::unique_ptr<TableFrame> alone(MakeTable());
  alone->UpdateSize(1024, 768);
  ColFrame holder(1);
  TableFrame* held = MakeTable();
  holder.SetCell(0, held);
  holder.UpdateSize(1024, 768);
  ASSERT_EQ(in_tree->GetWindow(), window_);
  ASSERT_EQ(alone->GetWindow(), nullptr);
  ASSERT_EQ(held->GetWindow(), nullptr);
  struct Case {
    const char* where;
    const TableFrame* table;
  } cases[] = {{"in the window's tree", in_tree},
               {"measured on its own", alone.get()},
               {"inside a frame of no window", held}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.table->GetColPosition(1), 10 + 23) << c.where;
    EXPECT_EQ(c.table->GetRowPosition(1), 10 + 23) << c.where;
    EXPECT_EQ(c.table->GetWidth(), 30 + 2 * 23) << c.where;
    EXPECT_EQ(c.table->GetHeight(), 20 + 23) << c.where;
  }
}

TEST_F(TableInWindow, RowAndColumnGapsLieOnTheirOwnAxis) {
  RowFrame* row = new RowFrame(2);
  ColFrame* col = new ColFrame(2);
  for (int i = 0; i < 2; i++) {
    row->SetCell(i, new Box(10, 10));
    col->SetCell(i, new Box(10, 10));
  }
  row->SetPadding(0.03f);
  col->SetPadding(0.03f);
  window_->AddFrame(row, 0, 0, 0, 0, 0);
  window_->AddFrame(col, 0, 0, 0, 0, 0);
  Frame(10);
  EXPECT_EQ(row->GetWidth(), 20 + 23);
  EXPECT_EQ(row->GetHeight(), 10);
  EXPECT_EQ(col->GetWidth(), 10);
  EXPECT_EQ(col->GetHeight(), 20 + 23);
}

}  // namespace
