// Menus: a grid of items with one selected item, moved by the GUI arrow and
// page keys, the mouse or typing the start of an item's name, and confirmed
// to act on it. DummyMenuFrame is the look (equal cells, the selection, a
// MenuView), MenuFrame the behaviour: it owns the items (VundFrameMenuItems),
// shows each item's current frame in a bordered cell, routes keys to the
// items first and carries out what they ask. While an item is confirmed it
// has the keyboard and the menu stays still.
#pragma once

#include <string>
#include <vector>

#include "VundFrameBase.h"
#include "VundFrameMenuItems.h"

class EditableSingleParentFrame;
class MenuView;

class DummyMenuFrame : public MultiParentFrame {
 public:
  // Asks for an item's whole cell to be scrolled into view.
  class ItemPing : public Ping {
   public:
    ItemPing(DummyMenuFrame* frame, int index, bool center)
        : Ping(frame, center), index_(index) {}
    void GetCoords(int* x1, int* y1, int* x2, int* y2) const override;

   private:
    int index_;
  };

  // Row-major lines are rows (item i in column i % per line); otherwise
  // they are columns.
  DummyMenuFrame(int items_per_line, bool row_major, const MenuView* view);

  std::string GetType() const override { return "DummyMenuFrame"; }
  void Render() const override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  void RecomputeSize(int width, int height) override;

  // 0 <= index <= count. The first item of an empty menu becomes the
  // selection; an item put in before the selection moves it along.
  void AddItem(VundFrame* frame, int index);
  // Deletes the old frame of that index.
  void SetItem(int index, VundFrame* frame);
  VundFrame* SetItemNoDelete(int index, VundFrame* frame);
  // The selection follows its item when one before it goes, stays at its
  // index (limited) when the selected one goes, and is none once empty.
  VundFrame* RemoveItemNoDelete(int index);
  // Deletes every item frame; no selection.
  void Clear();
  // Limited to the items; ignored by an empty menu.
  void SetSelection(int index);
  // The selected index, or -1 for none (only when there are no items).
  int GetSelection() const { return selection_; }
  int GetNumItems() const { return int(item_ids_.size()); }
  VundFrame* GetItem(int index) const;

  // The cell of the index relative to the look's top left.
  void GetItemCoords(int index, int* x1, int* y1, int* x2, int* y2) const;
  // Column and row of an index, and the index of a column and row.
  int GetColumn(int index) const;
  int GetRow(int index) const;
  int GetIndex(int column, int row) const;
  int GetNumColumns() const;
  int GetNumRows() const;

  int GetItemsPerLine() const { return items_per_line_; }
  bool IsRowMajor() const { return row_major_; }
  int GetCellWidth() const { return cell_width_; }
  int GetCellHeight() const { return cell_height_; }

 private:
  int GetNumLines() const;

  std::vector<ListId> item_ids_;
  int items_per_line_;
  int selection_ = -1;
  bool row_major_;
  int item_left_ = 0, item_top_ = 0, item_right_ = 0, item_bottom_ = 0;
  int cell_width_ = 0, cell_height_ = 0;
  const MenuView* view_;
};

class MenuFrame : public SingleParentFrame {
 public:
  // Wraps an item's holder into the frame its cell shows.
  class ItemBorderFactory {
   public:
    virtual ~ItemBorderFactory() {}
    virtual VundFrame* GetBorderedItem(VundFrame* holder) const = 0;
  };

  // From the inside out: a size rule per axis (exact, at least or at most
  // the cell's share, or none), a padding in pixels, and a padding as a
  // fraction of the window's smaller side.
  class BasicItemBorderFactory : public ItemBorderFactory {
   public:
    enum SizeRule { kExact = 0, kMin = 1, kMax = 2, kNone = 3 };
    explicit BasicItemBorderFactory(int pixel_padding = 0, float scaling_padding = 0,
                                    int width_rule = kNone, int height_rule = kNone)
        : pixel_padding_(pixel_padding), scaling_padding_(scaling_padding),
          width_rule_(width_rule), height_rule_(height_rule) {}
    VundFrame* GetBorderedItem(VundFrame* holder) const override;

   private:
    int pixel_padding_;
    float scaling_padding_;
    int width_rule_, height_rule_;
  };

  enum MouseMode {
    kMouseIgnored = 0,
    kMouseHoverSelects = 1,  // and clicks act
    kMouseClicksOnly = 2,
  };

  // The border factory is owned; null takes a BasicItemBorderFactory with
  // its defaults. The view is not owned.
  explicit MenuFrame(const MenuView* view, int items_per_line = 1, bool row_major = true,
                     int mouse_mode = kMouseHoverSelects,
                     ItemBorderFactory* border_factory = nullptr);
  ~MenuFrame() override;

  std::string GetType() const override { return "MenuFrame"; }
  bool OnKeyEvent(const KeyEvent& event, bool gained_focus) override;
  void Think(int dt) override;

  // Takes the item; 0 <= index <= count. Returns the index.
  int AddItem(GuiMenuItem* item, int index);
  int AddItem(GuiMenuItem* item) { return AddItem(item, GetNumItems()); }
  // Deletes the item and its frame; it must not be the confirmed one.
  void RemoveItem(int index);
  // Unconfirms, deletes every item; no selection.
  void Clear();
  // Takes the factory and rebuilds every item's cell with it.
  void SetBorderStyle(ItemBorderFactory* factory);

  // Not while confirmed. Limited to the items; every item is told.
  void SetSelection(int index);
  void SetSelectionAndPing(int index, bool center);
  void PingSelection(bool center);
  // Confirming needs an item and moves the focus to the menu.
  void Confirm(bool confirmed);

  // The moves answer whether the selection could move that way: false at
  // the first (last) item and in an empty menu.
  bool SelectUp(bool ping);
  bool SelectDown(bool ping);
  bool SelectLeft(bool ping);
  bool SelectRight(bool ping);
  bool PageUp(bool ping);
  bool PageDown(bool ping);
  bool PageLeft(bool ping);
  bool PageRight(bool ping);

  int GetNumItems() const { return int(items_.size()); }
  // -1 only for an empty menu.
  int GetSelection() const { return GetDummyFrame()->GetSelection(); }
  bool IsConfirmed() const { return is_confirmed_; }
  GuiMenuItem* GetItem(int index) const;
  DummyMenuFrame* GetDummyFrame() const { return static_cast<DummyMenuFrame*>(GetChild()); }
  const std::string& GetTypedPrefix() const { return prefix_; }
  int GetMouseMode() const { return mouse_mode_; }
  void SetMouseMode(int mode) { mouse_mode_ = mode; }

 private:
  struct ItemInfo {
    GuiMenuItem* item;
    EditableSingleParentFrame* holder;
  };
  struct PendingAction {
    int index;
    GuiMenuItem::Action action;
  };
  using Actions = std::vector<PendingAction>;

  void RecordAction(int index, GuiMenuItem::Action action, Actions* actions);
  void HandleActions(const Actions& actions);
  // The item under the pointer, or -1.
  int GetHoveredItem(int x, int y) const;
  // Moves by a number of items along the item order (one step on a line, or
  // a whole line).
  bool Move(int delta, bool forward, bool ping);
  // Moves to the target row (or column) of the paging direction, limited to
  // the menu's lines; vertical pages rows, otherwise columns.
  bool Page(bool vertical, bool forward, bool ping);
  bool TypeCharacter(char ch);

  ItemBorderFactory* border_factory_;
  std::vector<ItemInfo> items_;
  int mouse_mode_;
  bool is_confirmed_ = false;
  int last_mouse_x_ = -1, last_mouse_y_ = -1;
  std::string prefix_;
  int prefix_time_left_ = 0;
};
