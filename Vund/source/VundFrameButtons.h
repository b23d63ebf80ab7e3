// Buttons and hot keys. A button goes down and comes up under the keyboard,
// the mouse and its hot keys, and tells its owner once per displayed frame
// whether it was pressed and whether it was clicked. DummyButtonFrame is the
// look (a ButtonView around a padded content), ButtonFrame the behaviour,
// ButtonWidget the focusable text button of dialogs.
#pragma once

#include <string>

#include "Input.h"
#include "List.h"
#include "VundFrameBase.h"
#include "VundFrameFocus.h"
#include "VundFrameStyle.h"

class ButtonView;
class PaddedFrame;

// The hot keys of a widget: they act on it while its focus frame has the
// focus and pull the focus to it when pressed elsewhere. Embedded by value.
class HotKeyTracker {
 public:
  // The key may be Any: every key but modifiers, motion and derived keys.
  ListId AddHotKey(const VundKey& key);
  // Forgets the hot key and the held keys that only it matched. True when the
  // tracker was down and no held key remains; the state is then put up, so
  // the owner must cancel its press (the release would no longer match).
  bool RemoveHotKey(ListId id);
  // Forgets every held key and puts the state up; the hot keys stay.
  void Clear();
  static bool IsMatchingKey(const VundKey& hot_key, const VundKey& key);
  bool IsFocusMagnet(const KeyEvent& event) const;
  // Handled for a matching press, repeat, double press or release. *reported
  // is always written: the event's type, or None (also for the release that
  // lets go of the last held key).
  bool OnKeyEvent(const KeyEvent& event, KeyEvent::Type* reported);

  // Down while at least one held key remains. The owner calls Think on it at
  // the start of each frame.
  Input::KeyState& GetState() { return state_; }
  const Input::KeyState& GetState() const { return state_; }
  int GetNumHotKeys() const { return hot_keys_.size(); }
  int GetNumHeldKeys() const { return held_keys_.size(); }

 private:
  Input::KeyState state_;
  List<VundKey> hot_keys_;
  // The actual keys held, once per hot key that they matched.
  List<VundKey> held_keys_;
};

// A button's look: drawn up or down, its content padded as the view asks.
class DummyButtonFrame : public SingleParentFrame {
 public:
  // Owns the content (through a padded frame); the view is not owned.
  DummyButtonFrame(VundFrame* content, const ButtonView* view);

  std::string GetType() const override { return "DummyButtonFrame"; }
  void Render() const override;
  void RecomputeSize(int width, int height) override;

  void SetIsDown(bool is_down);
  bool IsDown() const { return is_down_; }
  PaddedFrame* GetPaddedFrame() const;

 private:
  void ApplyPadding(int width, int height);

  bool is_down_ = false;
  const ButtonView* view_;
};

class ButtonFrame : public SingleParentFrame {
 public:
  enum DownType {
    Down = 0,
    UpCancelled = 1,  // up; the release is no click
    UpClicked = 2,    // up; a release from down is a click
  };

  ButtonFrame(VundFrame* content, const ButtonView* view);

  std::string GetType() const override { return "ButtonFrame"; }
  bool OnKeyEvent(const KeyEvent& event, bool gained_focus) override;
  // A new frame of the per-frame reports; the child is not told.
  void Think(int dt) override;
  bool IsFocusMagnet(const KeyEvent& event) const override;
  // Losing the focus brings the button up with no click.
  void OnFocusChange() override;

  void SetIsDown(DownType type);
  bool IsDown() const;
  // Went down, or a key pressing it was pressed or repeated, this frame.
  bool WasPressed() const { return state_.is_pressed; }
  bool WasPressedWithoutRepeat() const { return state_.is_pressed_without_repeat; }
  bool WasReleased() const { return state_.is_released; }
  bool WasDownThisFrame() const { return state_.was_down_this_frame; }
  bool WasClicked() const { return is_clicked_; }
  const Input::KeyState& GetButtonState() const { return state_; }

  ListId AddHotKey(const VundKey& key) { return hot_keys_.AddHotKey(key); }
  // A press held only by that key is cancelled.
  void RemoveHotKey(ListId id);
  const HotKeyTracker& GetHotKeys() const { return hot_keys_; }
  DummyButtonFrame* GetDummyFrame() const;

 protected:
  // Whether going down asks for the button to be scrolled into view.
  void SetPingOnPress(bool ping) { ping_on_press_ = ping; }

 private:
  bool ping_on_press_ = true;
  bool confirm_down_ = false;
  HotKeyTracker hot_keys_;
  Input::KeyState state_;
  bool is_clicked_ = false;
  bool mouse_down_ = false;
};

// FocusFrame > ButtonFrame > DummyButtonFrame > PaddedFrame > TextFrame.
class ButtonWidget : public FocusFrame {
 public:
  ButtonWidget(const std::string& text, const GuiTextStyle& style, const ButtonView* view);

  std::string GetType() const override { return "ButtonWidget"; }

  ButtonFrame* GetButtonFrame() const { return static_cast<ButtonFrame*>(GetChild()); }
  void SetIsDown(ButtonFrame::DownType type) { GetButtonFrame()->SetIsDown(type); }
  bool IsDown() const { return GetButtonFrame()->IsDown(); }
  bool WasPressed() const { return GetButtonFrame()->WasPressed(); }
  bool WasPressedWithoutRepeat() const { return GetButtonFrame()->WasPressedWithoutRepeat(); }
  bool WasReleased() const { return GetButtonFrame()->WasReleased(); }
  bool WasClicked() const { return GetButtonFrame()->WasClicked(); }
  ListId AddHotKey(const VundKey& key) { return GetButtonFrame()->AddHotKey(key); }
  void RemoveHotKey(ListId id) { GetButtonFrame()->RemoveHotKey(id); }
};
