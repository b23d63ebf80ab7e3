/*
 * Lays menu items out in a grid and runs the menu's behaviour on top of it. DummyMenuFrame keeps
 * the item frames as children, maps each index to a column and row, sizes every cell to the
 * largest item plus the view's margins, and gives the MenuView the shown children that meet the
 * clip rectangle. MenuFrame wraps each item's frame in a holder and a bordered frame, and keeps
 * items_ index for index with the look's items. For selection, confirmation, time and keys it asks
 * every item in turn, gathers their Actions through RecordAction, then HandleActions swaps in new
 * frames and carries the actions out.
 */
#include "VundFrameMenus.h"

#include <algorithm>
#include <cstdint>

#include "Input.h"
#include "VundFrameDecorators.h"
#include "VundFrameFocus.h"
#include "VundFrameMaxSize.h"
#include "VundFrameViews.h"
#include "VundWindow.h"

namespace {

// Typed characters extend the search until this long passes without one.
const int kPrefixTimeoutMs = 300;

// A quotient by a cell length, 0 where the cells have no size.
int DivideByCell(int64_t value, int cell) { return cell > 0 ? int(value / cell) : 0; }

}  // namespace

// ---- DummyMenuFrame ----

void DummyMenuFrame::ItemPing::GetCoords(int* x1, int* y1, int* x2, int* y2) const {
  static_cast<const DummyMenuFrame*>(GetFrame())->GetItemCoords(index_, x1, y1, x2, y2);
}

// An items_per_line below 1 is raised to 1, so the divisions in GetNumLines, GetColumn and GetRow
// never divide by zero.
DummyMenuFrame::DummyMenuFrame(int items_per_line, bool row_major, const MenuView* view)
    : items_per_line_(std::max(items_per_line, 1)), row_major_(row_major), view_(view) {}

VundFrame* DummyMenuFrame::GetItem(int index) const {
  ASSERT(index >= 0 && index < GetNumItems());
  // item_ids_ holds the item order; index lookups go through it, not through the order of the
  // child list.
  return GetChild(item_ids_[index]);
}

void DummyMenuFrame::AddItem(VundFrame* frame, int index) {
  ASSERT(index >= 0 && index <= GetNumItems());
  item_ids_.insert(item_ids_.begin() + index, AddChild(frame));
  // selection_ is negative only in an empty menu, so the first item added becomes selection 0.
  // Inserting at or before the selection shifts it along with its item: with selection 2,
  // inserting at 1 or 2 makes it 3.
  if (selection_ < 0 || index <= selection_) selection_++;
}

void DummyMenuFrame::SetItem(int index, VundFrame* frame) {
  ASSERT(index >= 0 && index < GetNumItems());
  RemoveChild(item_ids_[index]);
  item_ids_[index] = AddChild(frame);
}

VundFrame* DummyMenuFrame::SetItemNoDelete(int index, VundFrame* frame) {
  ASSERT(index >= 0 && index < GetNumItems());
  // The old frame is handed back and the caller must delete it.
  VundFrame* old = RemoveChildNoDelete(item_ids_[index]);
  item_ids_[index] = AddChild(frame);
  return old;
}

VundFrame* DummyMenuFrame::RemoveItemNoDelete(int index) {
  ASSERT(index >= 0 && index < GetNumItems());
  VundFrame* frame = RemoveChildNoDelete(item_ids_[index]);
  item_ids_.erase(item_ids_.begin() + index);
  // With three items and selection 2, removing index 0 gives 1; removing index 2 keeps 2, which
  // the next line limits to 1; removing the last remaining item gives min(0, -1) = -1.
  if (index < selection_) selection_--;
  selection_ = std::min(selection_, GetNumItems() - 1);
  return frame;
}

void DummyMenuFrame::Clear() {
  ClearChildren();
  item_ids_.clear();
  selection_ = -1;
}

void DummyMenuFrame::SetSelection(int index) {
  if (GetNumItems() == 0) return;
  // The early return keeps an empty menu at -1.
  selection_ = std::max(0, std::min(GetNumItems() - 1, index));
}

int DummyMenuFrame::GetNumLines() const {
  // Rounds up: 7 items at 3 per line need 3 lines.
  return (GetNumItems() + items_per_line_ - 1) / items_per_line_;
}

int DummyMenuFrame::GetNumColumns() const {
  if (GetNumItems() == 0) return 0;
  // Row-major, the column count is items_per_line_ even with fewer items, so 2 items at 3 per line
  // take 3 columns.
  return row_major_ ? items_per_line_ : GetNumLines();
}

int DummyMenuFrame::GetNumRows() const {
  if (GetNumItems() == 0) return 0;
  return row_major_ ? GetNumLines() : items_per_line_;
}

int DummyMenuFrame::GetColumn(int index) const {
  // Row-major at 3 per line, index 7 is column 1, row 2; column-major it is column 2, row 1.
  return row_major_ ? index % items_per_line_ : index / items_per_line_;
}

int DummyMenuFrame::GetRow(int index) const {
  return row_major_ ? index / items_per_line_ : index % items_per_line_;
}

int DummyMenuFrame::GetIndex(int column, int row) const {
  // The inverse of GetColumn and GetRow; a position in the unfilled end of the last line gives an
  // index at or past the count, which callers check or limit.
  return row_major_ ? column + row * items_per_line_ : row + column * items_per_line_;
}

// Every cell has the same size, and the corners are inclusive.
void DummyMenuFrame::GetItemCoords(int index, int* x1, int* y1, int* x2, int* y2) const {
  *x1 = GetColumn(index) * cell_width_;
  *y1 = GetRow(index) * cell_height_;
  *x2 = *x1 + cell_width_ - 1;
  *y2 = *y1 + cell_height_ - 1;
}

void DummyMenuFrame::RecomputeSize(int width, int height) {
  // The view writes the margins kept around each item.
  view_->OnResize(width, height, &item_left_, &item_top_, &item_right_, &item_bottom_);
  // An empty menu keeps zero cells, so its width and height come out 0.
  cell_width_ = cell_height_ = 0;
  int columns = GetNumColumns(), rows = GetNumRows();
  if (columns > 0) {
    // Each item is offered its share less the margins: width 300 over 3 columns with margins of 5
    // and 5 offers 90.
    int item_width = width / columns - item_left_ - item_right_;
    int item_height = height / rows - item_top_ - item_bottom_;
    int widest = 0, highest = 0;
    for (ListId id : item_ids_) {
      VundFrame* item = GetChild(id);
      item->UpdateSize(item_width, item_height);
      widest = std::max(widest, item->GetWidth());
      highest = std::max(highest, item->GetHeight());
    }
    // Cells fit the largest item, so the menu's size can differ from the size it was offered.
    cell_width_ = widest + item_left_ + item_right_;
    cell_height_ = highest + item_top_ + item_bottom_;
  }
  width_ = cell_width_ * columns;
  height_ = cell_height_ * rows;
}

void DummyMenuFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                                 int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  for (int i = 0; i < GetNumItems(); i++) {
    // Each item sits inside its cell after the left and top margins, and all items share the
    // menu's clip rectangle.
    GetItem(i)->SetPosition(x + item_left_ + GetColumn(i) * cell_width_,
                            y + item_top_ + GetRow(i) * cell_height_, clip_x1, clip_y1, clip_x2,
                            clip_y2);
  }
}

void DummyMenuFrame::Render() const {
  // Stays -1 when there is no selection; otherwise it is moved to screen coordinates.
  int sx1 = -1, sy1 = -1, sx2 = -1, sy2 = -1;
  if (selection_ >= 0) {
    GetItemCoords(selection_, &sx1, &sy1, &sx2, &sy2);
    sx1 += x_;
    sx2 += x_;
    sy1 += y_;
    sy2 += y_;
  }
  List<VundFrame*> visible;
  for (ListId id = children_begin(); id.IsValid(); id = children_next(id)) {
    VundFrame* c = GetChild(id);
    // The clip edges are inclusive, hence the +1; children that are hidden or wholly outside are
    // left out of the view's render.
    if (c->IsShown() && c->GetX() < clip_x2_ + 1 && c->GetX() + c->GetWidth() > clip_x1_ &&
        c->GetY() < clip_y2_ + 1 && c->GetY() + c->GetHeight() > clip_y1_)
      visible.push_back(c);
  }
  view_->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, sx1, sy1, sx2, sy2, IsInFocus(),
                visible);
}

// ---- MenuFrame::BasicItemBorderFactory ----

VundFrame* MenuFrame::BasicItemBorderFactory::GetBorderedItem(VundFrame* holder) const {
  // Wrappers go on from the inside out: the width rule, the height rule, pixel padding, then
  // scaling padding outermost; kNone falls to default and adds nothing.
  VundFrame* frame = holder;
  switch (width_rule_) {
    case kExact: frame = new ExactWidthFrame(frame, kOfferedSize); break;
    case kMin: frame = new MinWidthFrame(frame, kOfferedSize); break;
    case kMax: frame = new MaxWidthFrame(frame, kOfferedSize); break;
    default: break;
  }
  switch (height_rule_) {
    case kExact: frame = new ExactHeightFrame(frame, kOfferedSize); break;
    case kMin: frame = new MinHeightFrame(frame, kOfferedSize); break;
    case kMax: frame = new MaxHeightFrame(frame, kOfferedSize); break;
    default: break;
  }
  if (pixel_padding_ > 0) frame = new PaddedFrame(frame, pixel_padding_);
  if (scaling_padding_ > 0) frame = new ScalingPaddedFrame(frame, scaling_padding_);
  return frame;
}

// ---- MenuFrame ----

MenuFrame::MenuFrame(const MenuView* view, int items_per_line, bool row_major, int mouse_mode,
                     ItemBorderFactory* border_factory)
    : border_factory_(border_factory != nullptr ? border_factory : new BasicItemBorderFactory),
      mouse_mode_(mouse_mode) {
  // The look is the menu's single child, which GetDummyFrame casts back.
  SetChild(new DummyMenuFrame(items_per_line, row_major, view));
}

MenuFrame::~MenuFrame() {
  // Clear unconfirms first, so the confirmed item is told before any item is deleted.
  Clear();
  delete border_factory_;
}

GuiMenuItem* MenuFrame::GetItem(int index) const {
  ASSERT(index >= 0 && index < GetNumItems());
  return items_[index].item;
}

int MenuFrame::AddItem(GuiMenuItem* item, int index) {
  ASSERT(index >= 0 && index <= GetNumItems());
  // The holder lets HandleActions swap in a new item frame without rebuilding the bordered cell;
  // items_ is inserted at the same index, so both lists stay in step.
  EditableSingleParentFrame* holder = new EditableSingleParentFrame(item->GetFrame());
  GetDummyFrame()->AddItem(border_factory_->GetBorderedItem(holder), index);
  items_.insert(items_.begin() + index, ItemInfo{item, holder});
  return index;
}

void MenuFrame::RemoveItem(int index) {
  // The selection is read before removal, since the look moves it.
  ASSERT(!is_confirmed_ || GetSelection() != index);
  bool was_selected = GetSelection() == index;
  delete GetDummyFrame()->RemoveItemNoDelete(index);
  delete items_[index].item;
  items_.erase(items_.begin() + index);
  // Another item is selected now: tell them.
  if (was_selected && GetNumItems() > 0) SetSelection(GetSelection());
}

void MenuFrame::Clear() {
  Confirm(false);
  GetDummyFrame()->Clear();
  for (ItemInfo& info : items_) delete info.item;
  items_.clear();
}

void MenuFrame::SetBorderStyle(ItemBorderFactory* factory) {
  // Each item frame is taken out of its holder with RemoveChildNoDelete before SetItem deletes the
  // old cell, then wrapped again with the new factory.
  delete border_factory_;
  border_factory_ = factory;
  for (int i = 0; i < GetNumItems(); i++) {
    ItemInfo& info = items_[i];
    EditableSingleParentFrame* holder =
        new EditableSingleParentFrame(info.holder->RemoveChildNoDelete());
    info.holder = holder;
    GetDummyFrame()->SetItem(i, border_factory_->GetBorderedItem(holder));
  }
}

void MenuFrame::RecordAction(int index, GuiMenuItem::Action action, Actions* actions) {
  // None records nothing. Select actions are allowed only while nothing is confirmed, and
  // Unconfirm only from the confirmed, selected item.
  switch (action) {
    case GuiMenuItem::None:
      return;
    case GuiMenuItem::Select:
    case GuiMenuItem::SelectAndPing:
    case GuiMenuItem::SelectAndConfirm:
      ASSERT(!is_confirmed_);
      break;
    case GuiMenuItem::Unconfirm: {
      int item = index;
      ASSERT(is_confirmed_ && GetSelection() == item);
      break;
    }
    default:
      ASSERT(false);
  }
  actions->push_back(PendingAction{index, action});
}

void MenuFrame::HandleActions(const Actions& actions) {
  // Any item call may have set a new frame, so every holder is first brought up to its item's
  // current frame.
  for (ItemInfo& info : items_)
    if (info.item->GetFrame() != info.holder->GetChild()) info.holder->SetChild(info.item->GetFrame());
  // Actions run in item order only after every item has been told, and they may start new rounds
  // of notification through SetSelection or Confirm.
  for (const PendingAction& a : actions) {
    switch (a.action) {
      case GuiMenuItem::Select:
        SetSelection(a.index);
        break;
      case GuiMenuItem::SelectAndPing:
        SetSelectionAndPing(a.index, false);
        break;
      case GuiMenuItem::SelectAndConfirm:
        SetSelection(a.index);
        Confirm(true);
        break;
      case GuiMenuItem::Unconfirm:
        Confirm(false);
        break;
      default:
        ASSERT(false);
    }
  }
}

void MenuFrame::SetSelection(int index) {
  // Every item is told whether it is now the selected one, not only the old and new selections.
  ASSERT(!IsConfirmed());
  GetDummyFrame()->SetSelection(index);
  Actions actions;
  for (int i = 0; i < GetNumItems(); i++) {
    GuiMenuItem::Action action = GuiMenuItem::None;
    items_[i].item->OnSelectionChange(i == GetSelection(), &action);
    RecordAction(i, action, &actions);
  }
  HandleActions(actions);
}

void MenuFrame::SetSelectionAndPing(int index, bool center) {
  SetSelection(index);
  PingSelection(center);
}

void MenuFrame::PingSelection(bool center) {
  // An empty menu has no selection to scroll to.
  if (GetSelection() < 0) return;
  AddPing(new DummyMenuFrame::ItemPing(GetDummyFrame(), GetSelection(), center));
}

void MenuFrame::Confirm(bool confirmed) {
  // A repeat of the current state does nothing, so items hear only real changes.
  if (confirmed == is_confirmed_) return;
  if (confirmed) {
    ASSERT(GetNumItems() > 0);
    // Confirming takes the focus so the confirmed item gets the keys; the assert checks the focus
    // really moved.
    GetFocusFrame()->DemandFocus(false);
    ASSERT(GetWindow()->GetFocusFrame() == GetFocusFrame());
    PingSelection(false);
  } else {
    // With -1 the next key event takes the pointer's position as its baseline, so a pointer left
    // still over another item does not select it after unconfirming.
    last_mouse_x_ = last_mouse_y_ = -1;
  }
  // Set before the items are told, so RecordAction checks their actions against the new state.
  is_confirmed_ = confirmed;
  Actions actions;
  for (int i = 0; i < GetNumItems(); i++) {
    GuiMenuItem::Action action = GuiMenuItem::None;
    items_[i].item->OnConfirmationChange(i == GetSelection(), confirmed, &action);
    RecordAction(i, action, &actions);
  }
  HandleActions(actions);
}

void MenuFrame::Think(int dt) {
  GetDummyFrame()->Think(dt);
  // TypeCharacter sets 300 ms; with a dt of 16, 19 steps count it down to -4 and the next clears
  // the prefix.
  if (prefix_time_left_ > 0)
    prefix_time_left_ -= dt;
  else
    prefix_.clear();
  Actions actions;
  for (int i = 0; i < GetNumItems(); i++) {
    GuiMenuItem::Action action = GuiMenuItem::None;
    items_[i].item->Think(i == GetSelection(), is_confirmed_, dt, &action);
    RecordAction(i, action, &actions);
  }
  HandleActions(actions);
}

int MenuFrame::GetHoveredItem(int x, int y) const {
  // A point outside the visible part is over no item.
  if (!IsPointVisible(x, y)) return -1;
  const DummyMenuFrame* look = GetDummyFrame();
  // Cell width 100 and an offset of 250 give column 2; row-major at 3 per line, row 1 then gives
  // index 5, and an index past the last item gives -1.
  int column = DivideByCell(x - x_, look->GetCellWidth());
  int row = DivideByCell(y - y_, look->GetCellHeight());
  int index = look->GetIndex(column, row);
  return index < GetNumItems() ? index : -1;
}

bool MenuFrame::Move(int delta, bool forward, bool ping) {
  if (GetNumItems() == 0) return false;
  int before = GetSelection();
  // SetSelection limits the target, so moving past either end stops at the first or last item.
  // With 5 items, 2 per line row-major, SelectDown from 3 lands on 4 and answers true; from 4 it
  // stays and answers false.
  SetSelection(before + (forward ? delta : -delta));
  if (ping) PingSelection(false);
  return forward ? before != GetNumItems() - 1 : before != 0;
}

// Row-major lines are rows, so up and down step a whole line; column-major they step one item.
bool MenuFrame::SelectUp(bool ping) {
  return Move(GetDummyFrame()->IsRowMajor() ? GetDummyFrame()->GetItemsPerLine() : 1, false,
              ping);
}

bool MenuFrame::SelectDown(bool ping) {
  return Move(GetDummyFrame()->IsRowMajor() ? GetDummyFrame()->GetItemsPerLine() : 1, true,
              ping);
}

bool MenuFrame::SelectLeft(bool ping) {
  return Move(GetDummyFrame()->IsRowMajor() ? 1 : GetDummyFrame()->GetItemsPerLine(), false,
              ping);
}

bool MenuFrame::SelectRight(bool ping) {
  return Move(GetDummyFrame()->IsRowMajor() ? 1 : GetDummyFrame()->GetItemsPerLine(), true,
              ping);
}

bool MenuFrame::Page(bool vertical, bool forward, bool ping) {
  if (GetNumItems() == 0) return false;
  const DummyMenuFrame* look = GetDummyFrame();
  int before = GetSelection();
  int x1, y1, x2, y2;
  // Cell coordinates are relative to the look; origin adds the menu's position so they compare
  // with the clip.
  look->GetItemCoords(before, &x1, &y1, &x2, &y2);
  // Everything along the paging axis: the cell, the menu's position, the
  // visible part and the cell length.
  int64_t low = vertical ? y1 : x1, high = vertical ? y2 : x2;
  int64_t origin = vertical ? y_ : x_;
  int64_t clip_low = vertical ? clip_y1_ : clip_x1_, clip_high = vertical ? clip_y2_ : clip_x2_;
  int cell = vertical ? look->GetCellHeight() : look->GetCellWidth();
  int64_t visible = clip_high - clip_low;
  int line;
  if (!forward) {
    // A cell wholly visible and below the visible top pages to the line at that top; otherwise the
    // target is a visible length back. Cells 20 high, clip 40 to 140, origin 0: row 5 goes to row
    // 2; row 2 gives min(39, -41) / 20 = -2, limited to 0 below.
    if (clip_low < origin + low && origin + high <= clip_high)
      line = DivideByCell(clip_low - origin, cell);
    else
      line = DivideByCell(std::min(low - 1, high - visible), cell);
  } else {
    // The mirror of paging back: a cell wholly visible and above the bottom pages to the line at
    // the bottom (140 / 20 = 7), otherwise a visible length on.
    if (origin + low >= clip_low && origin + high < clip_high)
      line = DivideByCell(clip_high - origin, cell);
    else
      line = DivideByCell(std::max(high + 1, low + visible), cell);
  }
  // The edge of the visible part may lie beyond the menu's own lines.
  int lines = vertical ? look->GetNumRows() : look->GetNumColumns();
  line = std::max(0, std::min(lines - 1, line));
  // Vertical paging keeps the column and changes the row; horizontal keeps the row.
  int column = vertical ? look->GetColumn(before) : line;
  int row = vertical ? line : look->GetRow(before);
  // The index can fall in the unfilled end of the last line; SetSelection limits it.
  SetSelection(look->GetIndex(column, row));
  if (ping) PingSelection(false);
  return forward ? before != GetNumItems() - 1 : before != 0;
}

bool MenuFrame::PageUp(bool ping) { return Page(true, false, ping); }
bool MenuFrame::PageDown(bool ping) { return Page(true, true, ping); }
bool MenuFrame::PageLeft(bool ping) { return Page(false, false, ping); }
bool MenuFrame::PageRight(bool ping) { return Page(false, true, ping); }

bool MenuFrame::TypeCharacter(char ch) {
  // Characters build up a prefix, and the first item whose name starts with it, compared case by
  // case, is selected.
  prefix_ += ch;
  for (int i = 0; i < GetNumItems(); i++) {
    if (items_[i].item->GetName().compare(0, prefix_.size(), prefix_) == 0) {
      SetSelectionAndPing(i, false);
      prefix_time_left_ = kPrefixTimeoutMs;
      return true;
    }
  }
  // A single unmatched character is dropped and left unhandled for the frames around. A longer
  // unmatched prefix is kept and swallowed: with items Load and Save, typing L selects Load, then
  // Lx keeps Load selected and the prefix Lx.
  if (prefix_.size() == 1) {
    prefix_.clear();
    return false;
  }
  prefix_time_left_ = kPrefixTimeoutMs;
  return true;
}

bool MenuFrame::OnKeyEvent(const KeyEvent& event, bool gained_focus) {
  // The base class handles the event first, then every item sees it, selected or not.
  bool handled = SingleParentFrame::OnKeyEvent(event, gained_focus);

  Actions actions;
  for (int i = 0; i < GetNumItems(); i++) {
    GuiMenuItem::Action action = GuiMenuItem::None;
    if (items_[i].item->OnKeyEvent(i == GetSelection(), is_confirmed_, event, &action))
      handled = true;
    RecordAction(i, action, &actions);
  }
  HandleActions(actions);
  // While an item is confirmed the menu swallows every event and does not navigate.
  if (is_confirmed_ || handled) return true;

  // Hovering follows the pointer on every event, the empty per-step ones too.
  int mx = GetInput()->GetMouseX(), my = GetInput()->GetMouseY();
  if (last_mouse_x_ == -1 && last_mouse_y_ == -1) {
    last_mouse_x_ = mx;
    last_mouse_y_ = my;
  }
  int hovered = GetHoveredItem(mx, my);
  // Hovering selects only when the pointer has moved since the last recorded position; that
  // position is updated only over an item.
  if (mouse_mode_ == kMouseHoverSelects && hovered != -1 &&
      (mx != last_mouse_x_ || my != last_mouse_y_)) {
    last_mouse_x_ = mx;
    last_mouse_y_ = my;
    SetSelectionAndPing(hovered, false);
  }

  // Per-step events and releases end here: they move nothing.
  if (event.type == KeyEvent::kNone || event.type == KeyEvent::kRelease) return false;

  bool row_major = GetDummyFrame()->IsRowMajor();
  // Each move runs whatever handled already is, and counts as handled only if it moved, so a key
  // at the edge of the menu is left for the frames around.
  if (event.HasKey(kGuiKeyUp)) handled = SelectUp(true) || handled;
  if (event.HasKey(kGuiKeyDown)) handled = SelectDown(true) || handled;
  if (event.HasKey(kGuiKeyRight)) handled = SelectRight(true) || handled;
  if (event.HasKey(kGuiKeyLeft)) handled = SelectLeft(true) || handled;
  // Column-major lines are columns, so the page keys page sideways.
  if (event.HasKey(kGuiKeyPageUp) || event.HasKey(kGuiKeyPageLeft))
    handled = (row_major ? PageUp(true) : PageLeft(true)) || handled;
  if (event.HasKey(kGuiKeyPageDown) || event.HasKey(kGuiKeyPageRight))
    handled = (row_major ? PageDown(true) : PageRight(true)) || handled;
  // An empty menu has nothing to confirm: the key stays with the frames
  // around it.
  if (event.HasKey(kGuiKeyConfirm) && GetNumItems() > 0) {
    Confirm(true);
    handled = true;
  }

  bool is_press = event.type == KeyEvent::kPress || event.type == KeyEvent::kDoublePress;
  // The !is_confirmed_ test stops a click from acting after the confirm key confirmed in the same
  // event. A click on another item, or the click that gave the focus, selects it; a click on the
  // selected item confirms.
  if (is_press && event.HasKey(kGuiKeyPrimaryClick) && hovered != -1 &&
      mouse_mode_ != kMouseIgnored && !is_confirmed_) {
    if (hovered != GetSelection() || gained_focus)
      SetSelectionAndPing(hovered, false);
    else
      Confirm(true);
    handled = true;
  }

  // Only the first key's ASCII value counts, and only 32 to 126 may be typed; a printable key that
  // already moved the selection is not typed.
  int ch = GetInput()->GetAsciiValue(event.keys.empty() ? kKeyNone : event.keys[0]);
  if (ch < 32 || ch > 126) return handled;
  if (handled) return true;
  return TypeCharacter(char(ch));
}
