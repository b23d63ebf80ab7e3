// Grid layout: TableFrame lays its children out in cells, each cell sized by a
// rule per axis; RowFrame and ColFrame wrap a one-row or one-column table.
#pragma once

#include <string>
#include <vector>

#include "VundFrameBase.h"

// A cell's rule on one axis.
struct CellSize {
  enum Kind {
    kEqualShare = 0,      // 1 / number of columns (or rows) of the length
    kFraction = 1,        // the given fraction of the length
    kRest = 2,            // what is left of the length, in pass 1
    kMatch = 3,           // the column's (or row's) length so far, in pass 2
    kRestAfterMatch = 4,  // what is left again, in pass 3
  };
  CellSize() {}
  CellSize(int kind, float fraction = 0) : kind(kind), fraction(fraction) {}
  int kind = kEqualShare;
  float fraction = 0;
};

class TableFrame : public MultiParentFrame {
 public:
  TableFrame(int num_cols, int num_rows, float default_horz_justify,
             float default_vert_justify);
  ~TableFrame() override;

  // Deletes the cell's present frame (unless it is the new one); a null frame
  // only empties the cell, which keeps its old rules.
  void SetCell(int col, int row, VundFrame* frame, const CellSize& width_rule,
               const CellSize& height_rule, float horz_justify, float vert_justify);
  // The cell's frame, detached and now the caller's; null for an empty cell.
  VundFrame* ClearCellNoDelete(int col, int row);
  VundFrame* GetCell(int col, int row) const;

  // Keeps the cells that still exist in place and deletes the frames of the
  // others.
  void Resize(int num_cols, int num_rows);
  // The new row (column) is empty; the index one past the end appends.
  void InsertRow(int row);
  void InsertCol(int col);
  void DeleteRow(int row);
  void DeleteCol(int col);

  // Gaps between columns and between rows, as fractions of the window height.
  void SetPadding(float horz_gap, float vert_gap);
  float GetHorzGap() const { return horz_gap_; }
  float GetVertGap() const { return vert_gap_; }

  int GetNumCols() const { return num_cols_; }
  int GetNumRows() const { return num_rows_; }
  float GetDefaultHorzJustify() const { return default_horz_justify_; }
  float GetDefaultVertJustify() const { return default_vert_justify_; }
  // Offsets from the table's top left and lengths, from the last layout.
  int GetColPosition(int col) const;
  int GetColWidth(int col) const;
  int GetRowPosition(int row) const;
  int GetRowHeight(int row) const;

  std::string GetType() const override { return "TableFrame"; }
  void RecomputeSize(int width, int height) override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;

  // The layout for a given window height (which scales the gaps);
  // RecomputeSize passes the System's window's height.
  void LayOut(int width, int height, int window_height);

 private:
  void OnChildLeaving(ListId id) override;

  struct Span {
    int position = 0;
    int size = 0;
  };
  struct Cell {
    CellSize width_rule, height_rule;
    float horz_justify = 0.5f, vert_justify = 0.5f;
    ListId id;
  };

  Cell& CellAt(int col, int row) { return cells_[col + row * num_cols_]; }
  const Cell& CellAt(int col, int row) const { return cells_[col + row * num_cols_]; }
  Cell NewCell() const;
  void CheckCell(int col, int row) const;
  void DeleteCellFrame(Cell* cell);
  // Replaces the grid by a new one of the given size whose cell (c, r) is the
  // old cell source(c, r), or a new one when that is (-1, -1); the frames of
  // the old cells not taken are deleted.
  template <class Source>
  void Rebuild(int num_cols, int num_rows, Source source);

  int num_cols_ = 0, num_rows_ = 0;
  float horz_gap_ = 0, vert_gap_ = 0;
  float default_horz_justify_, default_vert_justify_;
  std::vector<Span> rows_;
  std::vector<Span> cols_;
  std::vector<Cell> cells_;
};

// One row of cells: a single child, an n x 1 table.
class RowFrame : public SingleParentFrame {
 public:
  explicit RowFrame(int num_cells, float horz_justify = 0.5f, float vert_justify = 0.5f);

  // Cell i with equal-share rules and the table's default justifications.
  void SetCell(int i, VundFrame* frame);
  // The gap between cells, as a fraction of the window height.
  void SetPadding(float gap);
  TableFrame* GetTable() const;

  std::string GetType() const override { return "RowFrame"; }

 private:
  // The table is the whole content and is kept by pointer: it is neither
  // swapped nor taken out.
  using SingleParentFrame::RemoveChildNoDelete;
  using SingleParentFrame::SetChild;

  TableFrame* table_;
};

// One column of cells: a single child, a 1 x n table.
class ColFrame : public SingleParentFrame {
 public:
  explicit ColFrame(int num_cells, float horz_justify = 0.5f, float vert_justify = 0.5f);

  void SetCell(int i, VundFrame* frame);
  void SetPadding(float gap);
  TableFrame* GetTable() const;

  std::string GetType() const override { return "ColFrame"; }

 private:
  // The table is the whole content and is kept by pointer: it is neither
  // swapped nor taken out.
  using SingleParentFrame::RemoveChildNoDelete;
  using SingleParentFrame::SetChild;

  TableFrame* table_;
};
