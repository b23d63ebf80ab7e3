#include "VundFrameTables.h"

#include <algorithm>
#include <climits>

namespace {

// Truncation toward zero that stays inside int for any length or fraction a
// caller hands in (NaN counts as 0).
int TruncToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= double(INT_MAX)) return INT_MAX;
  if (value <= double(INT_MIN)) return INT_MIN;
  return int(value);
}

// The share factor of a rule in the carry-flag computation.
double ShareFactor(const CellSize& rule, int count) {
  if (rule.kind == CellSize::kEqualShare) return 1.0 / count;
  if (rule.kind == CellSize::kFraction) return double(rule.fraction);
  return 0;
}

// The length a rule offers a cell on one axis. rest is what the other cells
// leave of the offered length.
int OfferedLength(const CellSize& rule, int count, int available, bool carry, int present,
                  int rest) {
  double round_up = carry ? 0.999999 : 0.0;
  switch (rule.kind) {
    case CellSize::kEqualShare:
      return TruncToInt(1.0 / count * available + round_up);
    case CellSize::kFraction:
      return TruncToInt(double(rule.fraction) * available + round_up);
    case CellSize::kMatch:
      return present;
    default:  // kRest, kRestAfterMatch
      return rest;
  }
}

// Carry flags make the truncated shares add up to the available length: the
// lines where the running sum of shares crosses an integer round up.
// share_of(i) is the factor of line i's largest share.
template <class ShareOf>
std::vector<bool> CarryFlags(int count, ShareOf share_of) {
  std::vector<bool> carry(count, false);
  double sum = 0;
  for (int i = 0; i < count; i++) {
    double share = std::max(share_of(i), 0.0);
    carry[i] = TruncToInt(sum) + TruncToInt(share) != TruncToInt(sum + share);
    sum += share;
  }
  return carry;
}

bool IsValidKind(const CellSize& rule) {
  return rule.kind >= CellSize::kEqualShare && rule.kind <= CellSize::kRestAfterMatch;
}

}  // namespace

TableFrame::TableFrame(int num_cols, int num_rows, float default_horz_justify,
                       float default_vert_justify)
    : default_horz_justify_(default_horz_justify),
      default_vert_justify_(default_vert_justify) {
  Resize(num_cols, num_rows);
}

TableFrame::~TableFrame() {}

// A frame taken out through the container's own removals leaves its cell empty.
void TableFrame::OnChildLeaving(ListId id) {
  for (Cell& cell : cells_)
    if (!id.IsValid() || cell.id == id) cell.id = ListId();
}

// Cells that never held a frame still take part in the carry flags, as equal
// shares: filling one later does not move the others.
TableFrame::Cell TableFrame::NewCell() const {
  Cell cell;
  cell.horz_justify = default_horz_justify_;
  cell.vert_justify = default_vert_justify_;
  return cell;
}

void TableFrame::CheckCell(int col, int row) const {
  ASSERT(col >= 0 && col < num_cols_ && row >= 0 && row < num_rows_);
}

void TableFrame::DeleteCellFrame(Cell* cell) {
  if (cell->id.IsValid()) RemoveChild(cell->id);
  cell->id = ListId();
}

void TableFrame::SetCell(int col, int row, VundFrame* frame, const CellSize& width_rule,
                         const CellSize& height_rule, float horz_justify,
                         float vert_justify) {
  CheckCell(col, row);
  if (frame != nullptr) ASSERT(IsValidKind(width_rule) && IsValidKind(height_rule));
  Cell& cell = CellAt(col, row);
  bool same = frame != nullptr && cell.id.IsValid() && GetChild(cell.id) == frame;
  if (!same) {
    if (cell.id.IsValid()) delete ClearCellNoDelete(col, row);
    if (frame == nullptr) return;
    // A frame in another container (or in another cell) would end up owned twice.
    ASSERT(frame->GetParent() == 0);
    cell.id = AddChild(frame);
  } else {
    DirtySize();
  }
  cell.width_rule = width_rule;
  cell.height_rule = height_rule;
  cell.horz_justify = horz_justify;
  cell.vert_justify = vert_justify;
}

VundFrame* TableFrame::ClearCellNoDelete(int col, int row) {
  CheckCell(col, row);
  Cell& cell = CellAt(col, row);
  if (!cell.id.IsValid()) return nullptr;
  VundFrame* frame = RemoveChildNoDelete(cell.id);
  cell.id = ListId();
  DirtySize();
  return frame;
}

VundFrame* TableFrame::GetCell(int col, int row) const {
  CheckCell(col, row);
  const Cell& cell = CellAt(col, row);
  return cell.id.IsValid() ? GetChild(cell.id) : nullptr;
}

template <class Source>
void TableFrame::Rebuild(int num_cols, int num_rows, Source source) {
  ASSERT(num_cols >= 0 && num_rows >= 0);
  std::vector<Cell> cells;
  cells.reserve(size_t(num_cols) * size_t(num_rows));
  std::vector<int> kept;
  for (int r = 0; r < num_rows; r++) {
    for (int c = 0; c < num_cols; c++) {
      cells.push_back(source(c, r));
      if (cells.back().id.IsValid()) kept.push_back(cells.back().id.id());
    }
  }
  std::sort(kept.begin(), kept.end());
  for (Cell& old : cells_) {
    if (old.id.IsValid() && !std::binary_search(kept.begin(), kept.end(), old.id.id())) {
      DeleteCellFrame(&old);
    }
  }
  cells_.swap(cells);
  num_cols_ = num_cols;
  num_rows_ = num_rows;
  cols_.resize(num_cols);
  rows_.resize(num_rows);
  DirtySize();
}

void TableFrame::Resize(int num_cols, int num_rows) {
  Rebuild(num_cols, num_rows, [&](int c, int r) {
    return c < num_cols_ && r < num_rows_ ? CellAt(c, r) : NewCell();
  });
}

void TableFrame::InsertRow(int row) {
  ASSERT(row >= 0 && row <= num_rows_);
  Rebuild(num_cols_, num_rows_ + 1, [&](int c, int r) {
    if (r < row) return CellAt(c, r);
    if (r > row) return CellAt(c, r - 1);
    if (row == num_rows_) return NewCell();
    Cell emptied = CellAt(c, r);
    emptied.id = ListId();
    return emptied;
  });
}

void TableFrame::InsertCol(int col) {
  ASSERT(col >= 0 && col <= num_cols_);
  Rebuild(num_cols_ + 1, num_rows_, [&](int c, int r) {
    if (c < col) return CellAt(c, r);
    if (c > col) return CellAt(c - 1, r);
    if (col == num_cols_) return NewCell();
    Cell emptied = CellAt(c, r);
    emptied.id = ListId();
    return emptied;
  });
}

void TableFrame::DeleteRow(int row) {
  ASSERT(row >= 0 && row < num_rows_);
  Rebuild(num_cols_, num_rows_ - 1,
          [&](int c, int r) { return CellAt(c, r < row ? r : r + 1); });
}

void TableFrame::DeleteCol(int col) {
  ASSERT(col >= 0 && col < num_cols_);
  Rebuild(num_cols_ - 1, num_rows_,
          [&](int c, int r) { return CellAt(c < col ? c : c + 1, r); });
}

void TableFrame::SetPadding(float horz_gap, float vert_gap) {
  if (horz_gap == horz_gap_ && vert_gap == vert_gap_) return;
  horz_gap_ = horz_gap;
  vert_gap_ = vert_gap;
  DirtySize();
}

int TableFrame::GetColPosition(int col) const {
  ASSERT(col >= 0 && col < num_cols_);
  return cols_[col].position;
}

int TableFrame::GetColWidth(int col) const {
  ASSERT(col >= 0 && col < num_cols_);
  return cols_[col].size;
}

int TableFrame::GetRowPosition(int row) const {
  ASSERT(row >= 0 && row < num_rows_);
  return rows_[row].position;
}

int TableFrame::GetRowHeight(int row) const {
  ASSERT(row >= 0 && row < num_rows_);
  return rows_[row].size;
}

// Against the window's size handed to the frame tree, as every frame
// measures: a table that a view or a widget measures on its own is in no
// window's tree.
void TableFrame::RecomputeSize(int width, int height) {
  LayOut(width, height, GetWindowHeight());
}

void TableFrame::LayOut(int width, int height, int window_height) {
  // Both gaps scale with the window's height.
  int g = int(float(window_height) * horz_gap_ + 0.5f);
  int v = int(float(window_height) * vert_gap_ + 0.5f);
  // Gaps lie only between lines: an empty axis has none.
  int col_gaps = std::max(num_cols_ - 1, 0) * g;
  int row_gaps = std::max(num_rows_ - 1, 0) * v;
  int aw = width - col_gaps;
  int ah = height - row_gaps;
  for (Span& s : cols_) s.size = 0;
  for (Span& s : rows_) s.size = 0;

  std::vector<bool> col_carry = CarryFlags(num_cols_, [&](int c) {
    double share = 0;
    for (int r = 0; r < num_rows_; r++) {
      share = std::max(share, ShareFactor(CellAt(c, r).width_rule, num_cols_) * aw +
                                  0.000001 / num_cols_);
    }
    return share;
  });
  std::vector<bool> row_carry = CarryFlags(num_rows_, [&](int r) {
    double share = 0;
    for (int c = 0; c < num_cols_; c++) {
      share = std::max(share, ShareFactor(CellAt(c, r).height_rule, num_rows_) * ah +
                                  0.000001 / num_rows_);
    }
    return share;
  });

  int tw = col_gaps, th = row_gaps;
  for (int pass = 0; pass < 4; pass++) {
    for (int r = 0; r < num_rows_; r++) {
      for (int c = 0; c < num_cols_; c++) {
        const Cell& cell = CellAt(c, r);
        if (!cell.id.IsValid()) continue;
        int wk = cell.width_rule.kind, hk = cell.height_rule.kind;
        bool has_rest = wk == CellSize::kRest || hk == CellSize::kRest;
        bool has_match = wk == CellSize::kMatch || hk == CellSize::kMatch;
        bool has_late_rest = wk == CellSize::kRestAfterMatch || hk == CellSize::kRestAfterMatch;
        bool visit = pass == 0   ? !has_rest && !has_match
                     : pass == 1 ? has_rest && !has_match
                     : pass == 2 ? has_match
                                 : has_late_rest;
        if (!visit) continue;
        Span& col = cols_[c];
        Span& row = rows_[r];
        // The rest fills the offered length exactly: the gaps are in tw and th.
        int ow = OfferedLength(cell.width_rule, num_cols_, aw, col_carry[c], col.size,
                               col.size + width - tw);
        int oh = OfferedLength(cell.height_rule, num_rows_, ah, row_carry[r], row.size,
                               row.size + height - th);
        VundFrame* child = GetChild(cell.id);
        child->UpdateSize(ow, oh);
        if (child->GetHeight() > row.size) {
          th += child->GetHeight() - row.size;
          row.size = child->GetHeight();
        }
        if (child->GetWidth() > col.size) {
          tw += child->GetWidth() - col.size;
          col.size = child->GetWidth();
        }
      }
    }
  }

  for (int c = 0; c < num_cols_; c++) {
    cols_[c].position = c == 0 ? 0 : cols_[c - 1].position + cols_[c - 1].size + g;
  }
  for (int r = 0; r < num_rows_; r++) {
    rows_[r].position = r == 0 ? 0 : rows_[r - 1].position + rows_[r - 1].size + v;
  }
  width_ = tw;
  height_ = th;
}

void TableFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                             int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  for (int r = 0; r < num_rows_; r++) {
    for (int c = 0; c < num_cols_; c++) {
      const Cell& cell = CellAt(c, r);
      if (!cell.id.IsValid()) continue;
      VundFrame* child = GetChild(cell.id);
      int cx = x + cols_[c].position +
               int(float(cols_[c].size - child->GetWidth()) * cell.horz_justify);
      int cy = y + rows_[r].position +
               int(float(rows_[r].size - child->GetHeight()) * cell.vert_justify);
      child->SetPosition(cx, cy, clip_x1, clip_y1, clip_x2, clip_y2);
    }
  }
}

RowFrame::RowFrame(int num_cells, float horz_justify, float vert_justify)
    : table_(new TableFrame(num_cells, 1, horz_justify, vert_justify)) {
  SetChild(table_);
}

// Through a SingleParentFrame pointer the table can still be replaced or
// taken out, which leaves table_ stale: refuse to use it then.
TableFrame* RowFrame::GetTable() const {
  ASSERT(GetChild() == table_);
  return table_;
}

void RowFrame::SetCell(int i, VundFrame* frame) {
  TableFrame* table = GetTable();
  table->SetCell(i, 0, frame, CellSize(CellSize::kEqualShare),
                 CellSize(CellSize::kEqualShare), table->GetDefaultHorzJustify(),
                 table->GetDefaultVertJustify());
}

void RowFrame::SetPadding(float gap) { GetTable()->SetPadding(gap, 0); }

ColFrame::ColFrame(int num_cells, float horz_justify, float vert_justify)
    : table_(new TableFrame(1, num_cells, horz_justify, vert_justify)) {
  SetChild(table_);
}

TableFrame* ColFrame::GetTable() const {
  ASSERT(GetChild() == table_);
  return table_;
}

void ColFrame::SetCell(int i, VundFrame* frame) {
  TableFrame* table = GetTable();
  table->SetCell(0, i, frame, CellSize(CellSize::kEqualShare),
                 CellSize(CellSize::kEqualShare), table->GetDefaultHorzJustify(),
                 table->GetDefaultVertJustify());
}

void ColFrame::SetPadding(float gap) { GetTable()->SetPadding(0, gap); }
