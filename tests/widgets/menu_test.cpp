// Menu navigation driven by raw key and mouse events through the window's
// input path: arrows and pages in both orders with several items per line,
// the typed search and its timeout, hovering and clicking, confirmation, an
// empty menu, and items put in and taken out around the selection.
#include <string>

#include "Vund/source/VundFrameMaxSize.h"
#include "menu_fixture.h"

namespace {

const char* const kNames[] = {"alpha", "beta",  "bell",  "gamma", "delta", "echo",   "fox",
                              "golf",  "hotel", "india", "jade",  "kilo",  "lima",   "mike",
                              "nova",  "oscar", "papa",  "quartz", "romeo", "sierra"};

enum Place {
  kTopLeft,  // at (0, 0)
  kMiddle,   // at (300, 300), the whole window visible
  kClipped,  // at (0, 0) in a frame 96 pixels high that scrolls
};

struct MenuCase {
  const char* name;
  int per_line;
  bool row_major;
  int mouse_mode;
  int count;
  int start;  // the selection before the script
  Place place;
  // One frame per word: U D L R PU PD E Esc Tab, t:abc types, w:N makes the
  // frame N ms long, h:i moves the pointer over item i, c:i clicks it; the
  // owner's calls: ins:i puts a new item in at i, add appends one, rm:i
  // removes item i, clear, unc unconfirms.
  const char* script;
  // Per frame: the selection (-1 none), c while confirmed, u when a press
  // went unhandled.
  const char* expected;
};

const MenuCase kMenuCases[] = {
    // 7 items, 3 per line: rows 0-2, 3-5, 6.
    {"row-major arrows", 3, true, 1, 7, 4, kTopLeft, "D U U L L R R R", "6 3 0 0u 0u 1 2 3"},
    {"up from the first line", 3, true, 1, 7, 1, kTopLeft, "U U", "0 0u"},
    {"down on the last item", 3, true, 1, 7, 6, kTopLeft, "D R U", "6u 6u 3"},
    // Lines are columns: 0-2, 3-5, 6.
    {"column-major arrows", 3, false, 1, 7, 4, kTopLeft, "D D D R L U L L",
     "5 6 6u 6u 3 2 0 0u"},
    {"fewer items than per line", 5, true, 1, 3, 0, kTopLeft, "R R R D L", "1 2 2u 2u 1"},
    // Typed search: gamma 3, golf 7, oscar 15.
    {"prefix", 1, true, 1, 20, 0, kTopLeft, "t:g t:o", "3 7"},
    {"prefix in one frame", 1, true, 1, 20, 0, kTopLeft, "t:bel", "2"},
    {"prefix times out", 1, true, 1, 20, 0, kTopLeft, "t:g w:400 t:o", "3 3 15"},
    {"prefix keeps a failed character", 1, true, 1, 20, 0, kTopLeft, "t:g t:x t:o", "3 3 3"},
    {"unknown first character", 1, true, 1, 20, 4, kTopLeft, "t:x t:a", "4u 0"},
    // Pages jump to the edge of the visible part, in the same column.
    {"page down, row-major", 3, true, 1, 12, 4, kMiddle, "PD PU", "10 1"},
    {"page up, row-major", 3, true, 1, 12, 4, kMiddle, "PU", "1"},
    {"page down, column-major", 3, false, 1, 12, 4, kMiddle, "PD PU", "10 1"},
    {"page up, column-major", 3, false, 1, 12, 4, kMiddle, "PU", "1"},
    {"page at the ends", 3, true, 1, 12, 0, kMiddle, "PU PD PD", "0u 9 9"},
    // 96 visible pixels: rows 0-3 whole, row 4 cut.
    {"pages through a scrolled part", 1, true, 1, 20, 0, kClipped, "PD PD PD PU PU",
     "4 8 12 8 4"},
    // Mouse modes: 1 hovering selects, 2 clicks only, 0 ignored.
    {"hover selects", 1, true, 1, 7, 0, kTopLeft, "h:2 h:5 -", "2 5 5"},
    {"hover in a grid", 3, true, 1, 7, 0, kTopLeft, "h:4 h:6", "4 6"},
    {"a still pointer does not select again", 1, true, 1, 7, 0, kTopLeft, "h:2 U - -",
     "2 1 1 1"},
    {"after an unconfirm, only a move selects", 1, true, 1, 7, 0, kTopLeft,
     "h:2 U E unc - h:3", "2 1 1c 1 1 3"},
    {"click selects, click on the selection confirms", 1, true, 2, 7, 0, kTopLeft,
     "h:2 c:2 c:2", "0 2 2c"},
    {"clicks ignored", 1, true, 0, 7, 0, kTopLeft, "c:2", "0u"},
    // Confirmed, the menu holds still and takes every key.
    {"confirmed holds everything", 1, true, 1, 7, 0, kTopLeft, "E D t:b c:3 h:4 Tab unc D",
     "0c 0c 0c 0c 0c 0c 0 1"},
    // An empty menu has no selection and takes no key.
    {"empty menu", 1, true, 1, 0, 0, kTopLeft, "E D U PD PU t:a add E",
     "-1u -1u -1u -1u -1u -1u 0 0c"},
    // The selection stays on its item, and names an item or none.
    {"removals around the selection", 1, true, 1, 6, 4, kTopLeft,
     "rm:1 rm:3 rm:0 rm:0 rm:0 rm:0 add", "3 3 2 1 0 -1 0"},
    {"insertions around the selection", 1, true, 1, 5, 2, kTopLeft, "ins:0 ins:5 ins:3 D",
     "3 3 4 5"},
    {"cleared and refilled", 1, true, 1, 10, 7, kTopLeft, "clear add add add E unc D D D",
     "-1 0 0 0 0c 0 1 2 2u"},
};

class MenuNavigationTest : public MenuTest {
 protected:
  void Build(const MenuCase& c) {
    MenuFrame* menu = new MenuFrame(gMenuView, c.per_line, c.row_major, c.mouse_mode);
    for (int i = 0; i < c.count; i++) menu->AddItem(new NamedItem(kNames[i]));
    if (c.count > 0) menu->SetSelection(c.start);
    int at = c.place == kMiddle ? 300 : 0;
    if (c.place == kClipped)
      BuildMenu(menu, 0, 0, [](VundFrame* f) { return new MaxSizeFrame(f, kNoSizeLimit, 0.125f); });
    else
      BuildMenu(menu, at, at);
  }

  void Act(const std::string& word) {
    if (KeyAction(word)) return;
    if (word == "add") menu_->AddItem(new NamedItem("zulu"));
    else if (word.rfind("ins:", 0) == 0) menu_->AddItem(new NamedItem("zulu"), std::stoi(word.substr(4)));
    else if (word.rfind("rm:", 0) == 0) menu_->RemoveItem(std::stoi(word.substr(3)));
    else if (word == "clear") menu_->Clear();
    else if (word == "unc") menu_->Confirm(false);
    else ADD_FAILURE() << "unknown action " << word;
  }

  std::string Run(const std::string& script) {
    return RunScript(
        script,
        [this](const std::string& word) {
          recorder_->unhandled = false;
          Act(word);
        },
        [this] {
          std::string s = std::to_string(menu_->GetSelection());
          if (menu_->IsConfirmed()) s += "c";
          if (recorder_->unhandled) s += "u";
          return s;
        });
  }
};

TEST_F(MenuNavigationTest, InputSequences) {
  for (const MenuCase& c : kMenuCases) {
    SCOPED_TRACE(c.name);
    Build(c);
    EXPECT_EQ(Run(c.script), c.expected);
    TearDownMenu();
  }
}

TEST_F(MenuNavigationTest, InsertedItemBeforeTheSelectionKeepsItSelected) {
  Build(kMenuCases[0]);
  menu_->AddItem(new NamedItem("zulu"), 0);
  EXPECT_EQ(menu_->GetSelection(), 5);
  EXPECT_EQ(menu_->GetItem(5)->GetName(), "delta");
  TearDownMenu();
}

// Cells are equal: the largest item plus the view's margins; a row-major
// menu has per-line columns, its lines as rows.
TEST_F(MenuNavigationTest, CellsAndLines) {
  struct {
    int per_line;
    bool row_major;
    int count;
    int width, height;
  } cases[] = {{3, true, 7, 300, 60}, {3, false, 7, 300, 60}, {5, true, 3, 500, 20},
               {1, true, 4, 100, 80}, {2, false, 0, 0, 0}};
  for (const auto& c : cases) {
    MenuFrame* menu = new MenuFrame(gMenuView, c.per_line, c.row_major);
    for (int i = 0; i < c.count; i++) menu->AddItem(new NamedItem(kNames[i]));
    BuildMenu(menu, 0, 0);
    EXPECT_EQ(menu->GetWidth(), c.width);
    EXPECT_EQ(menu->GetHeight(), c.height);
    if (c.count == 7) {
      int x1, y1, x2, y2;
      menu->GetDummyFrame()->GetItemCoords(5, &x1, &y1, &x2, &y2);
      // Row-major item 5 is column 2 of row 1; column-major, column 1, row 2.
      EXPECT_EQ(x1, c.row_major ? 200 : 100);
      EXPECT_EQ(y1, c.row_major ? 20 : 40);
      EXPECT_EQ(menu->GetDummyFrame()->GetItem(5)->GetX(), x1 + 1);
    }
    TearDownMenu();
  }
}

// A new border style rebuilds every cell around the same item frames.
TEST_F(MenuNavigationTest, BorderStyleWrapsEveryItem) {
  MenuFrame* menu = new MenuFrame(gMenuView, 2, true);
  for (int i = 0; i < 3; i++) menu->AddItem(new NamedItem(kNames[i]));
  BuildMenu(menu, 0, 0);
  VundFrame* item_frame = menu->GetItem(1)->GetFrame();
  menu->SetBorderStyle(new MenuFrame::BasicItemBorderFactory(3));
  Frame();
  EXPECT_EQ(menu->GetWidth(), 2 * 106);
  EXPECT_EQ(menu->GetHeight(), 2 * 26);
  EXPECT_EQ(item_frame->GetX(), menu->GetX() + 106 + 1 + 3);
  // At least the cell's share: half the window's width less the margins.
  menu->SetBorderStyle(new MenuFrame::BasicItemBorderFactory(
      0, 0, MenuFrame::BasicItemBorderFactory::kMin));
  Frame();
  EXPECT_EQ(menu->GetWidth(), 1024);
  TearDownMenu();
}

// A click that moves the focus to the menu selects; only the next click on
// the selected item confirms.
TEST_F(MenuNavigationTest, ClickThatGivesTheFocusOnlySelects) {
  MenuFrame* menu = new MenuFrame(gMenuView, 1, true, MenuFrame::kMouseClicksOnly);
  for (int i = 0; i < 4; i++) menu->AddItem(new NamedItem(kNames[i]));
  BuildMenu(menu, 0, 0);
  window()->DemandFocus(other_, false);
  Frame();
  MouseToItem(0);
  Click();
  Frame();
  EXPECT_EQ(window()->GetFocusFrame(), menu_focus_);
  EXPECT_FALSE(menu->IsConfirmed());
  Click();
  Frame();
  EXPECT_TRUE(menu->IsConfirmed());
  TearDownMenu();
}

}  // namespace
