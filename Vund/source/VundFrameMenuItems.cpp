/*
 * Menu items that lay out as a label and a value in a two-cell row and react to selection,
 * confirmation and keys. A select item steps to its next option each time it is confirmed. Prompt
 * items rebuild their row on each confirmation change of the selected item: while confirmed, the
 * value column holds an editing prompt, and Enter or Escape ends the edit, with Enter copying the
 * prompt's value out. The key item shows an empty dummy prompt while confirmed and takes the next
 * key pressed. Each item writes its value to the caller's pointer at construction and after each
 * accepted change.
 */
#include "VundFrameMenuItems.h"

#include <algorithm>

#include "VundFrameMaxSize.h"
#include "VundFramePrompts.h"
#include "VundFrameTables.h"
#include "VundFrameText.h"
#include "VundFrameViews.h"

namespace {

// Between label and value, as a fraction of the window's height.
const float kLabelGap = 0.01f;

VundKey FirstKey(const KeyEvent& event) {
  // An event with no keys reads as kKeyNone, which matches none of the keys tested.
  return event.keys.empty() ? kKeyNone : event.keys[0];
}

bool IsPressOrDouble(const KeyEvent& event) {
  return event.type == KeyEvent::kPress || event.type == KeyEvent::kDoublePress;
}

// What Enter and Escape do to a confirmed prompt item: 1 accept, -1 cancel,
// 0 neither. Only a press or a double press counts: the press that confirmed
// the item repeats while Enter is held, and must not end the edit again.
int PromptEnding(bool selected, bool confirmed, const KeyEvent& event) {
  if (!selected || !confirmed || !IsPressOrDouble(event)) return 0;
  VundKey key = FirstKey(event);
  if (key == kKeyEnter || key == kKeyPadEnter) return 1;
  if (key == kKeyEscape) return -1;
  return 0;
}

// A prompt item's answer to an ending: Enter keeps the prompt's value,
// Escape the old one; either way the item leaves its confirmed state.
template <class Prompt, class Value>
bool EndPrompt(int ending, Prompt* prompt, Value* value, Value* value_out,
               GuiMenuItem::Action* action) {
  // Returns false for other keys, leaving the event unhandled here.
  if (ending == 0) return false;
  // Enter sets both the item's value and the caller's copy from the prompt; Escape leaves both as
  // they were.
  if (ending > 0) {
    *value = prompt->Get();
    *value_out = *value;
  }
  *action = GuiMenuItem::Unconfirm;
  return true;
}

// A prompt item's value column: the prompt while the item is confirmed
// (null when not), otherwise the value as plain text.
VundFrame* PromptValueFrame(BaseTextPromptFrame* prompt, const std::string& shown,
                            const TextPromptView* view) {
  if (!prompt) return new TextFrame(shown, view->GetTextStyle());
  // The cursor starts after the existing text when the prompt gains focus.
  prompt->SetFocusGainAction(BaseTextPromptFrame::kCursorToEnd);
  // kOfferedSize caps the prompt at the width the row offers, so a long value is clipped inside it
  // instead of widening the row.
  return new MaxWidthFrame(prompt, kOfferedSize);
}

}  // namespace

// ---- GuiMenuItem ----

void GuiMenuItem::Think(bool, bool, int, Action*) {}

// Items do not consume keys unless a subclass overrides this.
bool GuiMenuItem::OnKeyEvent(bool, bool, const KeyEvent&, Action*) { return false; }

void GuiMenuItem::OnConfirmationChange(bool, bool, Action*) {}

void GuiMenuItem::OnSelectionChange(bool, Action*) {}

VundFrame* GuiMenuItem::MakeRow(const std::string& label, VundFrame* value,
                                const MenuView* view) {
  // Two cells: the label, then the value frame.
  RowFrame* row = new RowFrame(2);
  // The cells are as wide as their texts: keep the two apart.
  row->SetPadding(kLabelGap);
  row->SetCell(0, new TextFrame(label, view->GetTextStyle()));
  row->SetCell(1, value);
  return row;
}

// ---- StringSelectMenuItem ----

StringSelectMenuItem::StringSelectMenuItem(const std::string& name,
                                           const std::vector<std::string>& options,
                                           int initial_index, int* value_out,
                                           const MenuView* view)
    : GuiMenuItem(name), options_(options), value_out_(value_out) {
  // The clamp, the index and the modulo below all need at least one option.
  ASSERT(!options_.empty() && "a select item needs at least one option");
  // With three options, an initial index of 5 becomes 2 and -1 becomes 0.
  index_ = std::max(0, std::min(int(options_.size()) - 1, initial_index));
  *value_out_ = index_;
  value_frame_ = new TextFrame(options_[index_], view->GetTextPromptView()->GetTextStyle());
  SetFrame(MakeRow(name, value_frame_, view));
}

void StringSelectMenuItem::OnConfirmationChange(bool selected, bool confirmed,
                                                Action* action) {
  if (!selected || !confirmed) return;
  // Each confirmation advances one option and wraps: with three options, index 2 goes to 0. The
  // item then unconfirms at once.
  index_ = (index_ + 1) % int(options_.size());
  *value_out_ = index_;
  // Options with equal strings leave the frame untouched.
  if (value_frame_->GetText() != options_[index_]) value_frame_->SetText(options_[index_]);
  *action = Unconfirm;
}

// ---- StringPromptMenuItem ----

StringPromptMenuItem::StringPromptMenuItem(const std::string& name,
                                           const std::string& initial_value, int max_length,
                                           std::string* value_out, const MenuView* view)
    : GuiMenuItem(name), label_(name), value_(initial_value), value_out_(value_out),
      max_length_(max_length), view_(view) {
  *value_out_ = value_;
  // Starts unconfirmed, so the value shows as plain text.
  ResetFrame(false);
}

void StringPromptMenuItem::ResetFrame(bool confirmed) {
  const TextPromptView* prompt_view = view_->GetTextPromptView();
  // Each new prompt starts from the kept value, so an edit cancelled with Escape leaves no trace
  // the next time.
  prompt_ = confirmed ? new StringPromptFrame(value_, max_length_, prompt_view) : nullptr;
  SetFrame(MakeRow(label_, PromptValueFrame(prompt_, value_, prompt_view), view_));
}

bool StringPromptMenuItem::OnKeyEvent(bool selected, bool confirmed, const KeyEvent& event,
                                      Action* action) {
  return EndPrompt(PromptEnding(selected, confirmed, event), prompt_, &value_, value_out_,
                   action);
}

void StringPromptMenuItem::OnConfirmationChange(bool selected, bool confirmed, Action*) {
  // Only the selected item rebuilds: confirming shows the prompt, unconfirming returns to plain
  // text.
  if (selected) ResetFrame(confirmed);
}

// ---- IntegerPromptMenuItem ----

IntegerPromptMenuItem::IntegerPromptMenuItem(const std::string& name, int initial_value,
                                             int min_value, int max_value, int* value_out,
                                             const MenuView* view)
    : GuiMenuItem(name), label_(name), value_(initial_value), min_(min_value),
      max_(max_value), value_out_(value_out), view_(view) {
  *value_out_ = value_;
  ResetFrame(false);
}

void IntegerPromptMenuItem::ResetFrame(bool confirmed) {
  const TextPromptView* prompt_view = view_->GetTextPromptView();
  prompt_ = confirmed ? new IntegerPromptFrame(value_, min_, max_, prompt_view) : nullptr;
  // While unconfirmed the number is shown in decimal, through Format.
  SetFrame(MakeRow(label_, PromptValueFrame(prompt_, Format("%d", value_), prompt_view), view_));
}

bool IntegerPromptMenuItem::OnKeyEvent(bool selected, bool confirmed, const KeyEvent& event,
                                       Action* action) {
  return EndPrompt(PromptEnding(selected, confirmed, event), prompt_, &value_, value_out_,
                   action);
}

void IntegerPromptMenuItem::OnConfirmationChange(bool selected, bool confirmed, Action*) {
  if (selected) ResetFrame(confirmed);
}

// ---- KeyPromptMenuItem ----

KeyPromptMenuItem::KeyPromptMenuItem(const std::string& name, const VundKey& initial_key,
                                     const VundKey& cancel_key, const VundKey& clear_key,
                                     VundKey* value_out, const MenuView* view)
    : GuiMenuItem(name), label_(name), cancel_key_(cancel_key), clear_key_(clear_key),
      key_(initial_key), value_out_(value_out), view_(view) {
  *value_out_ = key_;
  ResetFrame(false);
}

void KeyPromptMenuItem::ResetFrame(bool confirmed) {
  const TextPromptView* prompt_view = view_->GetTextPromptView();
  VundFrame* value;
  if (confirmed)
    value = new DummyTextPromptFrame("", prompt_view);
  else
    value = new TextFrame(key_.GetName(), prompt_view->GetTextStyle());
  SetFrame(MakeRow(label_, value, view_));
}

// Accepts every key, so any pressed key other than the cancel and clear keys becomes the new
// value.
bool KeyPromptMenuItem::IsValidKey(const VundKey&) const { return true; }

bool KeyPromptMenuItem::OnKeyEvent(bool selected, bool confirmed, const KeyEvent& event,
                                   Action* action) {
  // Only a press or a double press counts, as for the prompt items.
  if (!selected || !confirmed || !IsPressOrDouble(event)) return false;
  // Cancel is tested first, so an event holding both the cancel and the clear key cancels.
  if (event.HasKey(cancel_key_)) {
    *action = Unconfirm;
    return true;
  }
  // Clear is looked for among all of the event's keys; only the first key can become the new
  // value.
  VundKey first = FirstKey(event);
  if (event.HasKey(clear_key_)) {
    key_ = kKeyNone;
  } else if (IsValidKey(first)) {
    key_ = first;
  } else {
    return false;
  }
  *value_out_ = key_;
  *action = Unconfirm;
  return true;
}

void KeyPromptMenuItem::OnConfirmationChange(bool selected, bool confirmed, Action*) {
  if (selected) ResetFrame(confirmed);
}
