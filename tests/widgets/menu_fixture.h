// A menu in a focus frame on the window, driven by raw events through the
// window's input path. Key presses that the menu leaves unhandled reach an outer
// focus frame, which notes them.
#pragma once

#include <string>

#include "Vund/source/VundFrameButtons.h"
#include "Vund/source/VundFrameFocus.h"
#include "Vund/source/VundFrameMenus.h"
#include "widget_fixture.h"

// A fixed size, so cells are known: 98 x 18 plus the default view's 1-pixel
// margins make 100 x 20.
class FixedFrame : public VundFrame {
 public:
  FixedFrame(int width, int height) : fixed_width_(width), fixed_height_(height) {}
  void Render() const override {}
  void RecomputeSize(int, int) override {
    width_ = fixed_width_;
    height_ = fixed_height_;
  }

 private:
  int fixed_width_, fixed_height_;
};

// An item that is only a name; confirmed, it stays confirmed.
class NamedItem : public GuiMenuItem {
 public:
  explicit NamedItem(const std::string& name) : GuiMenuItem(name) {
    SetFrame(new FixedFrame(98, 18));
  }
};

class UnhandledRecorder : public FocusFrame {
 public:
  explicit UnhandledRecorder(VundFrame* child) : FocusFrame(child) {}
  bool OnKeyEvent(const KeyEvent& event, bool) override {
    // Pointer motion comes as presses of motion keys; menus leave it alone.
    if (event.type >= KeyEvent::kPress && !event.keys[0].IsMotionKey()) unhandled = true;
    return false;
  }
  bool unhandled = false;
};

class MenuTest : public WidgetTest {
 protected:
  // The menu's top left at (x, y); an optional frame around the recorder
  // (given the recorder, it returns what goes on the window). A button
  // below the menu takes part in the focus ring.
  template <class Wrap>
  void BuildMenu(MenuFrame* menu, int x, int y, Wrap wrap) {
    menu_ = menu;
    menu_focus_ = new FocusFrame(menu_);
    recorder_ = new UnhandledRecorder(menu_focus_);
    VundFrame* top = wrap(recorder_);
    top->Hide();
    window()->AddFrame(top, x / 1024.0f, y / 768.0f, 0, 0, 0);
    other_ = new ButtonWidget("Other", gGuiTextStyle, gButtonView);
    other_->Hide();
    window()->AddFrame(other_, 0.9f, 0.9f, 0, 0, 0);
    window()->DemandFocus(menu_focus_, false);
    MouseTo(1010, 760);
    Frame();
  }
  void BuildMenu(MenuFrame* menu, int x, int y) {
    BuildMenu(menu, x, y, [](VundFrame* f) { return f; });
  }
  void TearDownMenu() {
    window()->ClearFrames();
    menu_ = nullptr;
    for (VundKey k : {kKeyLeftMouseButton, kKeyEnter, kKeyF5, kKeyTab}) Up(k);
    Frame(400);
  }

  // The window pixel at the middle of item i's cell.
  void MouseToItem(int i) {
    int x1, y1, x2, y2;
    menu_->GetDummyFrame()->GetItemCoords(i, &x1, &y1, &x2, &y2);
    MouseTo(menu_->GetX() + (x1 + x2) / 2, menu_->GetY() + (y1 + y2) / 2);
  }
  void TypeChars(const std::string& chars) {
    for (char c : chars) {
      Tap(VundKey(c, -1));
      FakeOs::state().time += 1;
    }
  }

  // Keys shared by the menu tables; false for a word they do not know.
  bool KeyAction(const std::string& word) {
    static const std::pair<const char*, VundKey> kKeys[] = {
        {"U", kKeyUp},        {"D", kKeyDown},         {"L", kKeyLeft},
        {"R", kKeyRight},     {"PU", kKeyPageUp},      {"PD", kKeyPageDown},
        {"E", kKeyEnter},     {"KPE", kKeyPadEnter},   {"Esc", kKeyEscape},
        {"BS", kKeyBackspace}, {"Tab", kKeyTab},       {"F5", kKeyF5}};
    for (const auto& k : kKeys) {
      if (word == k.first) {
        Tap(k.second);
        return true;
      }
    }
    if (word.rfind("t:", 0) == 0) {
      TypeChars(word.substr(2));
      return true;
    }
    if (word.rfind("w:", 0) == 0) {
      frame_ms_ = std::stoi(word.substr(2));
      return true;
    }
    if (word.rfind("h:", 0) == 0) {
      MouseToItem(std::stoi(word.substr(2)));
      return true;
    }
    if (word.rfind("c:", 0) == 0) {
      MouseToItem(std::stoi(word.substr(2)));
      Click();
      return true;
    }
    return word == "-";
  }

  MenuFrame* menu_ = nullptr;
  FocusFrame* menu_focus_ = nullptr;
  UnhandledRecorder* recorder_ = nullptr;
  ButtonWidget* other_ = nullptr;
};
