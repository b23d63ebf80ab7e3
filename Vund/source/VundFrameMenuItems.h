// Menu items. An item owns no screen space: it offers the menu a frame to
// show, is told about selection, confirmation, keys and time, and answers
// with an Action that the menu carries out. The four items here show a label
// and a value side by side and write the chosen value through the owner's
// pointer, at construction and at every change.
#pragma once

#include <string>
#include <vector>

#include "Input.h"
#include "Keys.h"

class DummyTextPromptFrame;
class IntegerPromptFrame;
class MenuView;
class StringPromptFrame;
class TextFrame;
class VundFrame;

class GuiMenuItem {
 public:
  // What an item asks of its menu.
  enum Action {
    None = 0,
    Select = 1,
    SelectAndPing = 2,  // select it and scroll it into view
    SelectAndConfirm = 3,
    Unconfirm = 4,  // only for the confirmed, selected item
  };

  explicit GuiMenuItem(const std::string& name) : name_(name) {}
  // Never deletes the frame: once the item is in a menu the menu owns it.
  virtual ~GuiMenuItem() {}
  GuiMenuItem(const GuiMenuItem&) = delete;
  GuiMenuItem& operator=(const GuiMenuItem&) = delete;

  // Each call gets *action set to None.
  virtual void Think(bool selected, bool confirmed, int dt, Action* action);
  virtual bool OnKeyEvent(bool selected, bool confirmed, const KeyEvent& event, Action* action);
  virtual void OnConfirmationChange(bool selected, bool confirmed, Action* action);
  virtual void OnSelectionChange(bool selected, Action* action);

  // The frame the menu shows; an item may set a new one in any call, and the
  // menu swaps it in (deleting the old) after the call.
  VundFrame* GetFrame() const { return frame_; }
  // The menu's typed search matches the start of it.
  const std::string& GetName() const { return name_; }

 protected:
  void SetFrame(VundFrame* frame) { frame_ = frame; }
  // The label and the value side by side, in the view's text style.
  static VundFrame* MakeRow(const std::string& label, VundFrame* value, const MenuView* view);

 private:
  VundFrame* frame_ = nullptr;
  std::string name_;
};

// Steps through its options each time it is confirmed, wrapping round, and
// ends the confirmation at once.
class StringSelectMenuItem : public GuiMenuItem {
 public:
  // The options must not be empty; an initial index outside them is limited
  // to the nearest option.
  StringSelectMenuItem(const std::string& name, const std::vector<std::string>& options,
                       int initial_index, int* value_out, const MenuView* view);

  void OnConfirmationChange(bool selected, bool confirmed, Action* action) override;

  int GetIndex() const { return index_; }
  const std::vector<std::string>& GetOptions() const { return options_; }

 private:
  std::vector<std::string> options_;
  TextFrame* value_frame_;
  int index_;
  int* value_out_;
};

// Confirmed, it shows a prompt with the value, cursor at the end: Enter (or
// key pad Enter) takes the text, Escape keeps the old value.
class StringPromptMenuItem : public GuiMenuItem {
 public:
  StringPromptMenuItem(const std::string& name, const std::string& initial_value,
                       int max_length, std::string* value_out, const MenuView* view);

  bool OnKeyEvent(bool selected, bool confirmed, const KeyEvent& event, Action* action) override;
  void OnConfirmationChange(bool selected, bool confirmed, Action* action) override;
  // A new frame for the state: the value, or the prompt editing it.
  void ResetFrame(bool confirmed);

  const std::string& GetValue() const { return value_; }
  // Null unless confirmed.
  StringPromptFrame* GetPrompt() const { return prompt_; }

 private:
  std::string label_;
  std::string value_;
  std::string* value_out_;
  int max_length_;
  StringPromptFrame* prompt_ = nullptr;
  const MenuView* view_;
};

class IntegerPromptMenuItem : public GuiMenuItem {
 public:
  IntegerPromptMenuItem(const std::string& name, int initial_value, int min_value,
                        int max_value, int* value_out, const MenuView* view);

  bool OnKeyEvent(bool selected, bool confirmed, const KeyEvent& event, Action* action) override;
  void OnConfirmationChange(bool selected, bool confirmed, Action* action) override;
  void ResetFrame(bool confirmed);

  int GetValue() const { return value_; }
  IntegerPromptFrame* GetPrompt() const { return prompt_; }

 private:
  std::string label_;
  int value_;
  int min_, max_;
  int* value_out_;
  IntegerPromptFrame* prompt_ = nullptr;
  const MenuView* view_;
};

// Confirmed, it waits for a key: the cancel key keeps the old one, the clear
// key chooses None, any other valid key is the choice. Auto-repeats are not.
class KeyPromptMenuItem : public GuiMenuItem {
 public:
  KeyPromptMenuItem(const std::string& name, const VundKey& initial_key,
                    const VundKey& cancel_key, const VundKey& clear_key, VundKey* value_out,
                    const MenuView* view);

  bool OnKeyEvent(bool selected, bool confirmed, const KeyEvent& event, Action* action) override;
  void OnConfirmationChange(bool selected, bool confirmed, Action* action) override;
  // Which keys may be chosen; every key by default.
  virtual bool IsValidKey(const VundKey& key) const;
  void ResetFrame(bool confirmed);

  const VundKey& GetKey() const { return key_; }

 private:
  std::string label_;
  VundKey cancel_key_, clear_key_;
  VundKey key_;
  VundKey* value_out_;
  const MenuView* view_;
};
