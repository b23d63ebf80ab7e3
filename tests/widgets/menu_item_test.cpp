// The four menu items in a menu, driven through the window's input path:
// each kind's value as it is confirmed, edited, accepted and cancelled, and
// the faults around the selection that used to leave a menu confirmed.
#include <string>
#include <vector>

#include "Vund/source/VundFramePrompts.h"
#include "menu_fixture.h"

namespace {

struct ItemCase {
  const char* name;
  int start;  // 0 name, 1 number, 2 key, 3 level
  // Words as the menu fixture's keys.
  const char* script;
  // Per frame: selection:name,number,key,level and c while confirmed.
  const char* expected;
};

const ItemCase kItemCases[] = {
    {"select steps and wraps", 3, "E E E", "3:bob,5,F1,0 3:bob,5,F1,1 3:bob,5,F1,2"},
    {"string prompt, Escape keeps the value", 0, "E t:x Esc",
     "0:bob,5,F1,2c 0:bob,5,F1,2c 0:bob,5,F1,2"},
    {"string prompt, Enter takes the text", 0, "E t:x E",
     "0:bob,5,F1,2c 0:bob,5,F1,2c 0:bobx,5,F1,2"},
    {"string prompt, key pad Enter", 0, "E BS BS BS t:al KPE",
     "0:bob,5,F1,2c 0:bob,5,F1,2c 0:bob,5,F1,2c 0:bob,5,F1,2c 0:bob,5,F1,2c 0:al,5,F1,2"},
    {"string prompt's maximum length", 0, "E t:abcdefgh E",
     "0:bob,5,F1,2c 0:bob,5,F1,2c 0:bobabcde,5,F1,2"},
    {"arrows stay with a confirmed prompt", 0, "E D Esc D",
     "0:bob,5,F1,2c 0:bob,5,F1,2c 0:bob,5,F1,2 1:bob,5,F1,2"},
    {"integer prompt", 1, "E t:0 E", "1:bob,5,F1,2c 1:bob,5,F1,2c 1:bob,50,F1,2"},
    {"integer prompt emptied", 1, "E BS E", "1:bob,5,F1,2c 1:bob,5,F1,2c 1:bob,0,F1,2"},
    {"integer prompt bound", 1, "E t:000 E", "1:bob,5,F1,2c 1:bob,5,F1,2c 1:bob,100,F1,2"},
    {"key, cancelled", 2, "E Esc", "2:bob,5,F1,2c 2:bob,5,F1,2"},
    {"key, cleared", 2, "E BS", "2:bob,5,F1,2c 2:bob,5,None,2"},
    {"key, chosen", 2, "E F5 F5", "2:bob,5,F1,2c 2:bob,5,F5,2 2:bob,5,F5,2"},
    {"the confirming press is no choice", 2, "E - -", "2:bob,5,F1,2c 2:bob,5,F1,2c 2:bob,5,F1,2c"},
};

class MenuItemTest : public MenuTest {
 protected:
  void Build(int start) {
    MenuFrame* menu = new MenuFrame(gMenuView);
    menu->AddItem(name_item_ = new StringPromptMenuItem("name", "bob", 8, &name_, gMenuView));
    menu->AddItem(new IntegerPromptMenuItem("number", 5, -10, 100, &number_, gMenuView));
    menu->AddItem(new KeyPromptMenuItem("key", kKeyF1, kKeyEscape, kKeyBackspace, &key_, gMenuView));
    menu->AddItem(new StringSelectMenuItem("level", {"low", "mid", "high"}, 2, &level_, gMenuView));
    menu->SetSelection(start);
    BuildMenu(menu, 0, 0);
  }
  std::string State() const {
    std::string s = std::to_string(menu_->GetSelection()) + ":" + name_ + "," +
                    std::to_string(number_) + "," + key_.GetName() + "," + std::to_string(level_);
    return menu_->IsConfirmed() ? s + "c" : s;
  }
  std::string Run(const std::string& script) {
    return RunScript(
        script,
        [this](const std::string& word) {
          if (!KeyAction(word)) ADD_FAILURE() << "unknown action " << word;
        },
        [this] { return State(); });
  }

  StringPromptMenuItem* name_item_ = nullptr;
  std::string name_;
  int number_ = -1, level_ = -1;
  VundKey key_;
};

TEST_F(MenuItemTest, InputSequences) {
  for (const ItemCase& c : kItemCases) {
    SCOPED_TRACE(c.name);
    Build(c.start);
    EXPECT_EQ(State(), std::to_string(c.start) + ":bob,5,F1,2");
    EXPECT_EQ(Run(c.script), c.expected);
    TearDownMenu();
  }
}

TEST_F(MenuItemTest, ConfirmedPromptShowsTheValueWithTheCursorAtItsEnd) {
  Build(0);
  Run("E");
  StringPromptFrame* prompt = name_item_->GetPrompt();
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->GetText(), "bob");
  EXPECT_EQ(prompt->GetCursorPos(), 3);
  Run("Esc");
  EXPECT_EQ(name_item_->GetPrompt(), nullptr);
  TearDownMenu();
}

// Holding Enter repeats the press that confirmed the prompt; the repeats
// must not end the edit and start a new one.
TEST_F(MenuItemTest, HeldEnterKeepsThePromptConfirmed) {
  Build(0);
  Down(kKeyEnter);
  Frame();
  StringPromptFrame* prompt = name_item_->GetPrompt();
  ASSERT_NE(prompt, nullptr);
  for (int i = 0; i < 20; i++) {
    Frame(50);
    ASSERT_TRUE(menu_->IsConfirmed()) << "frame " << i;
    ASSERT_EQ(name_item_->GetPrompt(), prompt) << "frame " << i;
  }
  Up(kKeyEnter);
  Frame();
  Run("t:x E");
  EXPECT_EQ(name_, "bobx");
  TearDownMenu();
}

// Taking out an item before the confirmed one leaves the confirmation on
// the same item, which then ends it as usual.
TEST_F(MenuItemTest, RemovingAnItemBeforeTheConfirmedOne) {
  MenuFrame* menu = new MenuFrame(gMenuView);
  menu->AddItem(new NamedItem("first"));
  menu->AddItem(name_item_ = new StringPromptMenuItem("name", "bob", 8, &name_, gMenuView));
  menu->AddItem(new IntegerPromptMenuItem("number", 5, -10, 100, &number_, gMenuView));
  menu->SetSelection(1);
  BuildMenu(menu, 0, 0);
  Run("E");
  menu_->RemoveItem(0);
  EXPECT_EQ(menu_->GetSelection(), 0);
  EXPECT_EQ(menu_->GetItem(0), name_item_);
  Run("t:x E");
  EXPECT_EQ(name_, "bobx");
  EXPECT_EQ(number_, 5);
  EXPECT_FALSE(menu_->IsConfirmed());
  TearDownMenu();
}

// A 10-item menu at selection 7, cleared and refilled with 3 items: Enter
// acts on an item and ends, and Tab still moves the focus on.
TEST_F(MenuItemTest, ClearedMenuConfirmsAnItemAndLetsKeysGo) {
  MenuFrame* menu = new MenuFrame(gMenuView);
  std::vector<int> values(13, -1);
  for (int i = 0; i < 10; i++)
    menu->AddItem(new StringSelectMenuItem("old", {"a", "b"}, 0, &values[i], gMenuView));
  menu->SetSelection(7);
  BuildMenu(menu, 0, 0);
  menu_->Clear();
  for (int i = 10; i < 13; i++)
    menu_->AddItem(new StringSelectMenuItem("new", {"a", "b"}, 0, &values[i], gMenuView));
  EXPECT_EQ(menu_->GetSelection(), 0);
  Run("E");
  EXPECT_EQ(values[10], 1);
  EXPECT_FALSE(menu_->IsConfirmed());
  Run("Tab");
  EXPECT_EQ(window()->GetFocusFrame(), other_);
  TearDownMenu();
}

// An initial index outside the options is limited to them; no options at
// all is refused.
TEST_F(MenuItemTest, SelectItemIndexOutsideTheOptions) {
  int value = 9;
  StringSelectMenuItem high("level", {"low", "mid", "high"}, 7, &value, gMenuView);
  EXPECT_EQ(value, 2);
  StringSelectMenuItem low("level", {"low", "mid", "high"}, -3, &value, gMenuView);
  EXPECT_EQ(value, 0);
  // Not in a menu: the frames are the test's.
  delete high.GetFrame();
  delete low.GetFrame();
}

void FatalToStderr(const std::string& message) { fprintf(stderr, "%s\n", message.c_str()); }

TEST_F(MenuItemTest, SelectItemWithoutOptionsIsRefused) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        SetFatalErrorHandler(FatalToStderr, false);
        int value;
        StringSelectMenuItem item("level", {}, 0, &value, gMenuView);
      },
      "Assertion failed.*a select item needs at least one option");
}

}  // namespace
