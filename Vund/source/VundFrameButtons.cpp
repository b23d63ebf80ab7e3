/*
 * Tracks the hot keys, look and behaviour of buttons. Each key event to a ButtonFrame passes
 * through its HotKeyTracker, then the confirm key, then the primary click. From those three
 * sources of holding it picks down, up cancelled or up clicked. SetIsDown hands that state to the
 * DummyButtonFrame, whose view re-pads the content. The per-frame reports live in the key state
 * and the click flag, which Think resets.
 */
#include "VundFrameButtons.h"

#include "VundFrameDecorators.h"
#include "VundFrameText.h"
#include "VundFrameViews.h"

// ---- HotKeyTracker ----

ListId HotKeyTracker::AddHotKey(const VundKey& key) { return ListId(hot_keys_.push_back(key)); }

bool HotKeyTracker::RemoveHotKey(ListId id) {
  hot_keys_.erase(id);
  // A held entry survives if any remaining hot key still matches it: removing a hot key A while
  // Any remains keeps a held A.
  for (ListId h = held_keys_.begin(), next; h.IsValid(); h = next) {
    next = held_keys_.next(h);
    bool matches = false;
    for (ListId k = hot_keys_.begin(); k.IsValid() && !matches; k = hot_keys_.next(k))
      matches = IsMatchingKey(hot_keys_[k], held_keys_[h]);
    if (!matches) held_keys_.erase(h);
  }
  if (!state_.is_down || !held_keys_.empty()) return false;
  state_.SetIsDown(false, true);
  return true;
}

void HotKeyTracker::Clear() {
  held_keys_.clear();
  state_.SetIsDown(false, true);
}

bool HotKeyTracker::IsMatchingKey(const VundKey& hot_key, const VundKey& key) {
  if (hot_key == kKeyAny)
    return !key.IsModifierKey() && !key.IsMotionKey() && !key.IsDerivedKey();
  return hot_key == key;
}

bool HotKeyTracker::IsFocusMagnet(const KeyEvent& event) const {
  for (ListId h = hot_keys_.begin(); h.IsValid(); h = hot_keys_.next(h))
    for (const VundKey& key : event.keys)
      if (IsMatchingKey(hot_keys_[h], key)) return true;
  return false;
}

bool HotKeyTracker::OnKeyEvent(const KeyEvent& event, KeyEvent::Type* reported) {
  *reported = KeyEvent::kNone;
  if (event.type == KeyEvent::kNone || event.keys.empty()) return false;
  bool changed = false;
  if (event.type == KeyEvent::kRelease) {
    for (const VundKey& key : event.keys) {
      // A release drops every held entry of that key, so a key held twice through two matching hot
      // keys lets go at once.
      for (ListId h = held_keys_.begin(), next; h.IsValid(); h = next) {
        next = held_keys_.next(h);
        if (IsMatchingKey(held_keys_[h], key)) {
          held_keys_.erase(h);
          changed = true;
        }
      }
    }
  } else {
    // Repeats count as activity but add no entries, so the held entries grow only on presses and
    // double presses.
    bool holds = event.type != KeyEvent::kRepeatPress;
    for (ListId h = hot_keys_.begin(); h.IsValid(); h = hot_keys_.next(h)) {
      for (const VundKey& key : event.keys) {
        if (!IsMatchingKey(hot_keys_[h], key)) continue;
        changed = true;
        if (holds) held_keys_.push_back(key);
      }
    }
  }
  if (!changed) return false;
  bool down = !held_keys_.empty();
  state_.SetIsDown(down, false);
  // Example: A and B are held and A is released, so the tracker is still down and Release is
  // reported; when B is released the state goes up and None is reported.
  if (event.type != KeyEvent::kRelease || down) *reported = event.type;
  return true;
}

// ---- DummyButtonFrame ----

DummyButtonFrame::DummyButtonFrame(VundFrame* content, const ButtonView* view) : view_(view) {
  SetChild(new PaddedFrame(content, 0));
}

PaddedFrame* DummyButtonFrame::GetPaddedFrame() const {
  return static_cast<PaddedFrame*>(GetChild());
}

void DummyButtonFrame::ApplyPadding(int width, int height) {
  int left, top, right, bottom;
  view_->OnResize(width, height, is_down_, &left, &top, &right, &bottom);
  GetPaddedFrame()->SetPadding(left, top, right, bottom);
}

void DummyButtonFrame::SetIsDown(bool is_down) {
  if (is_down == is_down_) return;
  is_down_ = is_down;
  // Re-pads with the last size offered to UpdateSize, which is -1 x -1 before the first layout.
  ApplyPadding(cached_width_, cached_height_);
}

void DummyButtonFrame::RecomputeSize(int width, int height) {
  // Padding comes first, so the base sizing measures the content with the padding of the current
  // state.
  ApplyPadding(width, height);
  SingleParentFrame::RecomputeSize(width, height);
}

void DummyButtonFrame::Render() const {
  view_->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, is_down_, IsPrimaryFocus(),
                GetPaddedFrame());
}

// ---- ButtonFrame ----

ButtonFrame::ButtonFrame(VundFrame* content, const ButtonView* view) {
  SetChild(new DummyButtonFrame(content, view));
}

DummyButtonFrame* ButtonFrame::GetDummyFrame() const {
  return static_cast<DummyButtonFrame*>(GetChild());
}

bool ButtonFrame::IsDown() const { return GetDummyFrame()->IsDown(); }

void ButtonFrame::SetIsDown(DownType type) {
  bool down = type == Down;
  if (GetDummyFrame()->IsDown() == down) return;
  GetDummyFrame()->SetIsDown(down);
  state_.SetIsDown(down, true);
  // The ping covers the whole button, not centred; the window takes ownership of it.
  if (down && ping_on_press_) AddPing(new RelativePing(this, 0, 0, 1, 1, false));
  // Set only on a real change from down, because equal states return above; Think clears it.
  if (type == UpClicked) is_clicked_ = true;
}

void ButtonFrame::RemoveHotKey(ListId id) {
  // The press stays while the confirm key or the mouse still holds the button.
  if (hot_keys_.RemoveHotKey(id) && !confirm_down_ && !mouse_down_) SetIsDown(UpCancelled);
}

bool ButtonFrame::OnKeyEvent(const KeyEvent& event, bool gained_focus) {
  KeyEvent::Type reported;
  bool handled = hot_keys_.OnKeyEvent(event, &reported);
  // mark means this event presses the button; the switch below accepts only press, double press
  // and repeat.
  bool mark = reported >= KeyEvent::kPress;
  bool is_press = event.type == KeyEvent::kPress || event.type == KeyEvent::kDoublePress;

  if (IsPrimaryFocus() && event.HasKey(kGuiKeyConfirm)) {
    if (is_press) {
      confirm_down_ = true;
      mark = handled = true;
    } else if (event.type == KeyEvent::kRelease) {
      confirm_down_ = false;
      handled = true;
    }
  }

  // The pointer is read on every event, not only on clicks, so any key event can bring a
  // mouse-held button up or down as the pointer leaves or returns.
  int mx = GetInput()->GetMouseX(), my = GetInput()->GetMouseY();
  bool over = IsPointVisible(mx, my);
  bool mouse_was_down = mouse_down_;
  if (event.HasKey(kGuiKeyPrimaryClick)) {
    if (event.type == KeyEvent::kRelease) {
      if (mouse_was_down) {
        mouse_down_ = false;
        handled = true;
      }
    } else if (event.type >= KeyEvent::kPress && over) {
      if (is_press) mouse_down_ = true;
      if (mouse_down_) mark = handled = true;
    }
  }

  // Example: the confirm key is released with the pointer elsewhere; mouse_was_down is false, so
  // the result is UpClicked, a click. A mouse press released off the button gives UpCancelled
  // instead.
  if (hot_keys_.GetState().is_down || confirm_down_)
    SetIsDown(Down);
  else if (over)
    SetIsDown(mouse_down_ ? Down : UpClicked);
  else
    SetIsDown(mouse_was_down ? UpCancelled : UpClicked);

  if (mark) {
    switch (event.type) {
      case KeyEvent::kPress:
      case KeyEvent::kDoublePress:
        state_.is_pressed = state_.is_pressed_without_repeat = true;
        break;
      case KeyEvent::kRepeatPress:
        state_.is_pressed = true;
        break;
      default:
        ASSERT(false);
    }
  }
  bool child_handled = SingleParentFrame::OnKeyEvent(event, gained_focus);
  return handled || child_handled;
}

void ButtonFrame::Think(int) {
  state_.Think();
  hot_keys_.GetState().Think();
  is_clicked_ = false;
}

bool ButtonFrame::IsFocusMagnet(const KeyEvent& event) const {
  return hot_keys_.IsFocusMagnet(event);
}

void ButtonFrame::OnFocusChange() {
  // Only losing the focus matters here: every source of holding is dropped before the button goes
  // up, so no hold outlasts the focus.
  if (IsInFocus()) return;
  confirm_down_ = false;
  mouse_down_ = false;
  hot_keys_.Clear();
  SetIsDown(UpCancelled);
}

// ---- ButtonWidget ----

ButtonWidget::ButtonWidget(const std::string& text, const GuiTextStyle& style,
                           const ButtonView* view)
    : FocusFrame(new ButtonFrame(new TextFrame(text, style), view)) {}
