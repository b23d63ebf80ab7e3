// Routing of key events to the focus frames: the top layer's focus chain
// first; then clicks, focus magnets and the GUI select keys may move the focus.
#include <vector>

#include "Input.h"
#include "VundFrameFocus.h"
#include "VundWindow.h"

bool VundWindow::SendKeyEventToFrame(FocusFrame* frame, const KeyEvent& event,
                                     bool gained_focus) {
  // Walks outward through the enclosing frames while each has its focus set; the first that
  // handles the event ends the walk, and a frame out of focus stops it.
  for (FocusFrame* f = frame; f != nullptr && f->IsFocusSet(); f = f->GetEnclosing())
    if (f->OnKeyEvent(event, gained_focus)) return true;
  return false;
}

FocusFrame* VundWindow::ChooseFocus(FocusFrame* current,
                                    const std::vector<FocusFrame*>& candidates) const {
  if (candidates.empty()) return current;
  // Only innermost candidates count: drop every frame enclosing another one.
  std::vector<FocusFrame*> enclosing;
  auto collected = [&](FocusFrame* f) {
    for (FocusFrame* e : enclosing)
      if (e == f) return true;
    return false;
  };
  for (FocusFrame* c : candidates) {
    // The walk up stops at a frame already collected, since its enclosing frames were added with
    // it.
    for (FocusFrame* e = c->GetEnclosing(); e != nullptr && !collected(e); e = e->GetEnclosing())
      enclosing.push_back(e);
  }
  FocusFrame* chosen = nullptr;
  for (FocusFrame* c : candidates) {
    if (collected(c)) continue;
    // The focus stays where it is when a candidate is one of its sub focus frames.
    if (current->IsSubFocusFrame(c)) return current;
    // Of several innermost candidates, the last in ring order wins.
    chosen = c;
  }
  if (chosen == nullptr) return current;
  if (chosen->CanBePrimaryFocus()) return chosen;
  // One lap at most: the steps stop where they began or cannot move on.
  FocusFrame* first = GetNextPossibleFocusFrame(chosen);
  // A candidate that cannot be the primary focus passes it to the first possible frame along the
  // ring that lies inside it.
  for (FocusFrame* f = first; f != chosen;) {
    for (FocusFrame* e = f; e != nullptr; e = e->GetEnclosing())
      if (e == chosen) return f;
    FocusFrame* next = GetNextPossibleFocusFrame(f);
    if (next == f || next == first) break;
    f = next;
  }
  return current;
}

void VundWindow::OnKeyEvent(const KeyEvent& event) {
  FocusFrame* focus = GetFocusFrame();
  if (focus == nullptr) return;
  if (SendKeyEventToFrame(focus, event, false)) return;

  if (event.type == KeyEvent::kPress || event.type == KeyEvent::kDoublePress) {
    std::vector<FocusFrame*> candidates;
    // A click makes every ring frame under the pointer a candidate; the click then goes to the
    // chosen frame, with gained_focus only when the focus moved, and never reaches the select
    // keys.
    if (event.HasKey(kGuiKeyPrimaryClick) || event.HasKey(kGuiKeySecondaryClick)) {
      int mx = input_->GetMouseX(), my = input_->GetMouseY();
      FocusFrame* f = focus;
      do {
        if (f->IsPointVisible(mx, my)) candidates.push_back(f);
        f = f->next_focus_;
      } while (f != nullptr && f != focus);
      FocusFrame* chosen = ChooseFocus(focus, candidates);
      if (chosen != focus) DemandFocus(chosen, true);
      SendKeyEventToFrame(chosen, event, chosen != focus);
      return;
    }
    FocusFrame* f = focus;
    do {
      if (f->IsFocusMagnet(event)) candidates.push_back(f);
      f = f->next_focus_;
    } while (f != nullptr && f != focus);
    FocusFrame* chosen = ChooseFocus(focus, candidates);
    if (chosen != focus) {
      DemandFocus(chosen, true);
      SendKeyEventToFrame(chosen, event, true);
      return;
    }
  }

  // Counts on the event types at or after kPress in the enum being press-like.
  if (event.type >= KeyEvent::kPress) {
    bool next = event.HasKey(kGuiKeySelectNext), prev = event.HasKey(kGuiKeySelectPrev);
    // Both select keys or neither: the focus does not move.
    if (next == prev) return;
    FocusFrame* target = next ? GetNextPossibleFocusFrame(focus) : GetPrevPossibleFocusFrame(focus);
    if (target != focus) {
      DemandFocus(target, true);
      SendKeyEventToFrame(target, event, true);
    }
  }
}
