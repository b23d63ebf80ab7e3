/*
 * Turns keys and mouse events into edits of a one-line text. DummyTextPromptFrame keeps a
 * TextFrame child, the cursor, the selection, the blink timer and the paddings that its view
 * picks, and maps pixels to characters. BaseTextPromptFrame has that frame as its only child and
 * changes it only through SetText, SetCursorPos and SetSelection, with anchor_ as the fixed end of
 * a selection. Each edit asks the subclass's CanInsertCharacter first and calls its ReformText
 * afterwards. The widgets at the end wrap a prompt in a box of fixed width.
 */
#include "VundFramePrompts.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Font.h"
#include "Input.h"
#include "VundFrameDecorators.h"
#include "VundFrameMaxSize.h"
#include "VundFrameSimple.h"
#include "VundFrameText.h"
#include "VundFrameViews.h"

namespace {

// When lo > hi, lo wins: Clamp(5, 0, -1) gives 0. This keeps an empty text's positions at 0.
int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// 16 bytes hold the 11 characters of "-2147483648" and the terminator.
std::string IntText(int value) {
  char text[16];
  snprintf(text, sizeof text, "%d", value);
  return text;
}

// a > b for texts of digits (and a sign) compared as numbers of one sign.
bool IsTextGreater(const std::string& a, const std::string& b) {
  // A longer text is the larger magnitude. At equal length, byte order is digit order. For two
  // negatives this compares magnitudes: "-150" is greater than "-100".
  if (a.size() != b.size()) return a.size() > b.size();
  return a > b;
}

// A key with no state counts as up.
bool IsDown(const Input* input, const VundKey& key) {
  const Input::KeyState* state = input->GetKeyState(key);
  return state != nullptr && state->is_down;
}

// Depends on the enum's order: kPress and every type declared after it count as presses.
bool IsPressType(KeyEvent::Type type) { return type >= KeyEvent::kPress; }

}  // namespace

// ---- DummyTextPromptFrame ----

DummyTextPromptFrame::DummyTextPromptFrame(const std::string& text, const TextPromptView* view)
    : view_(view) {
  // The child is always this TextFrame, and the static casts below depend on it.
  SetChild(new TextFrame(text, view->GetTextStyle()));
}

TextFrame* DummyTextPromptFrame::GetTextFrame() const { return static_cast<TextFrame*>(GetChild()); }

const std::string& DummyTextPromptFrame::GetText() const { return GetTextFrame()->GetText(); }

// Returning early on the same text keeps the cursor and the selection where they are.
void DummyTextPromptFrame::SetText(const std::string& text) {
  if (text == GetText()) return;
  GetTextFrame()->SetText(text);
  SetCursorPos(GetLength());
  SetSelection(0, 0);
}

void DummyTextPromptFrame::SetCursorPos(int position) {
  cursor_ = Clamp(position, 0, GetLength());
  cursor_timer_ = 0;
}

// For example, (7, 2) on a text of length 5 gives start 2 and end 5.
void DummyTextPromptFrame::SetSelection(int a, int b) {
  int n = GetLength();
  selection_start_ = Clamp(std::min(a, b), 0, n);
  selection_end_ = Clamp(std::max(a, b), 0, n);
}

// The first and last flags go to the renderer, so a character's width can depend on where it
// stands. Out of range, or with no renderer, the width is 0.
int DummyTextPromptFrame::CharWidth(int i, bool first, bool last) const {
  const TextRenderer* renderer = GetTextFrame()->GetRenderer();
  if (renderer == nullptr || i < 0 || i >= GetLength()) return 0;
  return renderer->GetCharWidth(GetText()[i], first, last);
}

// In a one-character text, that character is both first and last.
int DummyTextPromptFrame::CharWidth(int i) const {
  return CharWidth(i, i == 0, i == GetLength() - 1);
}

// Adds up the widths of the characters before i, so it costs O(i). x2 is inclusive. With widths 5,
// 6 and left_ 2, character 1 covers 7 to 12. Past the end the width is 0, so x2 = x1 - 1.
void DummyTextPromptFrame::GetCharacterExtents(int i, int* x1, int* x2) const {
  int s = 0;
  for (int j = 0; j < i; j++) s += CharWidth(j);
  *x1 = left_ + s;
  *x2 = *x1 + CharWidth(i) - 1;
}

// Spans left_ + right_ columns from s, and s here does not include left_. With width 5 before the
// boundary, left_ 2 and right_ 3, boundary 1 covers 5 to 9.
void DummyTextPromptFrame::GetCursorExtents(int i, int* x1, int* x2) const {
  int s = 0;
  for (int j = 0; j < i; j++) s += CharWidth(j);
  *x1 = s;
  *x2 = s + left_ + right_ - 1;
}

// Takes the width of each character, starting with the first, off the distance from the left
// padding, and returns the character at which it runs out. Anything past the second last character
// is the last one. With widths 5, 6, 7 and left_ 2, x = 8 gives 1 and x = 20 gives 2.
int DummyTextPromptFrame::PixelToCharacterPosition(int x) const {
  int n = GetLength();
  if (n == 0) return 0;
  int r = x - left_ - CharWidth(0, true, n == 1);
  if (r <= 0) return 0;
  if (n <= 2) return n - 1;
  for (int i = 1; i <= n - 2; i++) {
    r -= CharWidth(i, false, false);
    if (r <= 0) return i;
  }
  return n - 1;
}

// Measures from midpoints. The first step takes half of character 0. Each loop step takes the
// rounded-up second half of character i and the rounded-down first half of character i + 1. With
// widths 5, 6, 7 and left_ 2, x = 4 gives 0 and x = 5 gives 1.
int DummyTextPromptFrame::PixelToBoundaryPosition(int x) const {
  int n = GetLength();
  if (n == 0) return 0;
  int r = x - left_ - CharWidth(0, true, n == 1) / 2;
  if (r <= 0) return 0;
  if (n == 1) return 1;
  for (int i = 0; i <= n - 2; i++) {
    r -= CharWidth(i + 1, false, i == n - 2) / 2 + (CharWidth(i, i == 0, false) + 1) / 2;
    if (r <= 0) return i + 1;
  }
  return n;
}

// The text must be sized first, because the view chooses the paddings from it. The bottom padding
// only adds to the height, so it is not kept.
void DummyTextPromptFrame::RecomputeSize(int width, int height) {
  TextFrame* text = GetTextFrame();
  text->UpdateSize(width, height);
  int bottom;
  view_->OnResize(width, height, text, &left_, &top_, &right_, &bottom);
  width_ = text->GetWidth() + left_ + right_;
  height_ = text->GetHeight() + top_ + bottom;
}

void DummyTextPromptFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                                       int clip_y2) {
  // The text sits inside the left and top paddings.
  GetTextFrame()->SetPosition(x + left_, y + top_, clip_x1, clip_y1, clip_x2, clip_y2);
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
}

void DummyTextPromptFrame::Render() const {
  view_->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, cursor_, cursor_timer_,
                selection_start_, selection_end_, IsInFocus(), GetTextFrame());
}

// Restarting the timer on focus makes the cursor blink from the start of its cycle. Losing focus
// clears the selection but keeps the cursor.
void DummyTextPromptFrame::Think(int dt) {
  // The blink repeats every second; keeping the remainder keeps it from
  // overflowing in a prompt left open for weeks.
  cursor_timer_ = (cursor_timer_ + dt) % 1000;
  SingleParentFrame::Think(dt);
}

void DummyTextPromptFrame::OnFocusChange() {
  if (IsInFocus())
    cursor_timer_ = 0;
  else
    SetSelection(0, 0);
}

// ---- BaseTextPromptFrame ----

void BaseTextPromptFrame::CharacterPing::GetCoords(int* x1, int* y1, int* x2, int* y2) const {
  // The ping's frame is the BaseTextPromptFrame, whose child is the look. The region grows from
  // the cursor to take in the characters on both sides of p. At p = n both are the last character.
  // The height runs from 0 to GetHeight(), not GetHeight() - 1.
  const DummyTextPromptFrame* look = static_cast<BaseTextPromptFrame*>(GetFrame())->GetDummyFrame();
  int n = look->GetLength();
  int p = Clamp(position_, 0, n);
  look->GetCursorExtents(p, x1, x2);
  if (n > 0) {
    int a1, a2, b1, b2;
    look->GetCharacterExtents(std::max(p - 1, 0), &a1, &a2);
    look->GetCharacterExtents(std::min(p, n - 1), &b1, &b2);
    *x1 = std::min(*x1, a1);
    *x2 = std::max(*x2, b2);
  }
  *y1 = 0;
  *y2 = look->GetHeight();
}

BaseTextPromptFrame::BaseTextPromptFrame(const std::string& text, const TextPromptView* view) {
  SetChild(new DummyTextPromptFrame(text, view));
}

DummyTextPromptFrame* BaseTextPromptFrame::GetDummyFrame() const {
  return static_cast<DummyTextPromptFrame*>(GetChild());
}

// Clears the selection and puts the anchor on the cursor, even when the text is unchanged. Any
// ReformText that calls this drops a selection. If the text did change, it also moves the cursor
// to the end.
void BaseTextPromptFrame::SetText(const std::string& text) {
  DummyTextPromptFrame* look = GetDummyFrame();
  look->SetText(text);
  look->SetSelection(0, 0);
  anchor_ = look->GetCursorPos();
}

// move_anchor false keeps the anchor, so that Shift moves and drags extend the selection.
void BaseTextPromptFrame::SetCursorPos(int position, bool move_anchor) {
  GetDummyFrame()->SetCursorPos(position);
  if (move_anchor) anchor_ = GetCursorPos();
}

namespace {
// Position 0 never counts.
bool IsWordStart(const std::string& text, int p) {
  return p > 0 && p < int(text.size()) && text[p - 1] == ' ' && text[p] != ' ';
}
}  // namespace

// p >= n only happens for an empty text. Otherwise it walks back to a word start, or to 0. In "ab
// cd", p = 4 gives 3 and p = 2 gives 0.
int BaseTextPromptFrame::GetPrevWordBoundary(int p) const {
  const std::string& text = GetText();
  int n = int(text.size());
  p = Clamp(p, 0, std::max(n - 1, 0));
  if (p >= n || p <= 0) return p;
  while (p > 0 && !IsWordStart(text, p)) p--;
  return p;
}

// Walks forward to a word start, or to n. In "ab cd", 1 gives 3 and 4 gives 5. p = 0 returns 0
// without moving.
int BaseTextPromptFrame::GetNextWordBoundary(int p) const {
  const std::string& text = GetText();
  int n = int(text.size());
  // The end of the text is a boundary too, so a jump from the last word
  // reaches it.
  p = Clamp(p, 0, n);
  if (p >= n || p <= 0) return p;
  while (p < n && !IsWordStart(text, p)) p++;
  return p;
}

// text refers to the live string, so the new text is built before SetText replaces it. That
// SetText puts the cursor at the end, so the next line moves it back to just after ch.
void BaseTextPromptFrame::InsertCharacter(char ch) {
  const std::string& text = GetText();
  int cursor = GetCursorPos();
  SetText(text.substr(0, cursor) + ch + text.substr(cursor));
  SetCursorPos(cursor + 1, true);
}

// Forward removes the character at the cursor and back removes the one before it. In both cases
// the cursor lands on i. An index out of range changes nothing.
void BaseTextPromptFrame::DeleteCharacter(bool forward) {
  const std::string& text = GetText();
  int i = forward ? GetCursorPos() : GetCursorPos() - 1;
  if (i < 0 || i >= int(text.size())) return;
  SetText(text.substr(0, i) + text.substr(i + 1));
  SetCursorPos(i, true);
}

// An empty selection leaves the text as it is and only moves the cursor to start. Ending the drag
// here keeps a later mouse move from selecting again.
void BaseTextPromptFrame::DeleteSelection() {
  const std::string& text = GetText();
  int start = GetDummyFrame()->GetSelectionStart(), end = GetDummyFrame()->GetSelectionEnd();
  SetText(text.substr(0, start) + text.substr(end));
  SetCursorPos(start, true);
  dragging_ = false;
}

// The anchor is pinged only when there is a selection. The cursor is always pinged.
void BaseTextPromptFrame::PingSelection() {
  const DummyTextPromptFrame* look = GetDummyFrame();
  if (look->GetSelectionStart() != look->GetSelectionEnd())
    AddPing(new CharacterPing(this, anchor_));
  AddPing(new CharacterPing(this, look->GetCursorPos()));
}

// Returns true when the event is done with; false sends it on to the keys.
bool BaseTextPromptFrame::OnMouseEvent(const KeyEvent& event, bool* handled) {
  // A released primary button ends the drag. Nothing else happens, and the event goes on to the
  // keys.
  if (!IsDown(GetInput(), kGuiKeyPrimaryClick)) {
    dragging_ = false;
    return false;
  }
  DummyTextPromptFrame* look = GetDummyFrame();
  int mx = GetInput()->GetMouseX(), my = GetInput()->GetMouseY();
  bool over = IsPointVisibleInFocusFrame(mx, my);
  int px = mx - x_;
  bool holds_click = event.HasKey(kGuiKeyPrimaryClick);
  // A double click selects from the start of the word under the pointer to the next word start. In
  // "ab cd", a click on 'b' (k = 1) selects 0 to 3, "ab " with its trailing space.
  if (holds_click && event.type == KeyEvent::kDoublePress && over) {
    int k = look->PixelToCharacterPosition(px);
    int a = GetPrevWordBoundary(k), b = GetNextWordBoundary(k + 1);
    anchor_ = a;
    SetCursorPos(b, false);
    look->SetSelection(a, b);
  } else if (holds_click && (event.type == KeyEvent::kPress ||
                             event.type == KeyEvent::kDoublePress) && over) {
    dragging_ = true;
    anchor_ = look->PixelToBoundaryPosition(px);
  }
  // A drag goes on with any event while the button is held, so mouse moves without the click still
  // update the selection.
  if (!dragging_) return false;
  int n = look->GetLength();
  int p = look->PixelToBoundaryPosition(px);
  // The selection is kept to the boundaries now visible. On a press that carries the click, it may
  // go one boundary past each edge, and the ping of the cursor then scrolls the text toward it.
  int lo = look->PixelToBoundaryPosition(clip_x1_ - x_);
  int hi = look->PixelToBoundaryPosition(clip_x2_ - x_);
  if (holds_click && IsPressType(event.type)) {
    lo = std::max(lo - 1, 0);
    hi = std::min(hi + 1, n);
  }
  p = std::max(lo, std::min(hi, p));
  // The text may have been replaced since the press.
  anchor_ = Clamp(anchor_, 0, n);
  SetCursorPos(p, false);
  look->SetSelection(anchor_, p);
  // Without the click the selection is updated, but the event still goes on to the keys.
  if (!holds_click) return false;
  PingSelection();
  *handled = true;
  return true;
}

bool BaseTextPromptFrame::OnEditKey(const KeyEvent& event) {
  if (event.type == KeyEvent::kNone || event.type == KeyEvent::kRelease) return false;
  DummyTextPromptFrame* look = GetDummyFrame();
  VundKey first = event.keys.empty() ? kKeyNone : event.keys[0];
  // ch is 0 for an event with no keys.
  int ch = event.keys.empty() ? 0 : GetInput()->GetAsciiValue(first);
  bool has_selection = look->GetSelectionStart() != look->GetSelectionEnd();

  // Delete and Backspace are used up even when there is nothing to remove. Every such case still
  // calls ReformText and pings.
  if (first == kKeyBackspace || first == kKeyDelete) {
    bool forward = first == kKeyDelete;
    if (has_selection)
      DeleteSelection();
    else if (forward ? GetCursorPos() < look->GetLength() : GetCursorPos() > 0)
      DeleteCharacter(forward);
    ReformText();
    PingSelection();
    return true;
  }

  // The ignore_state check decides whether ch is a typing key at all. A key that passes it is used
  // up even if the current text refuses it.
  if (ch != 0 && CanInsertCharacter(char(ch), true)) {
    if (!has_selection) {
      if (CanInsertCharacter(char(ch), false)) {
        InsertCharacter(char(ch));
        ReformText();
      }
    } else {
      // Keeps the whole state, because the shortened text gets its own check. In an
      // IntegerPromptFrame with "12" and "1" selected, typing '0' deletes it to "2" with the
      // cursor at 0. There '0' is refused, so "12", the selection, the cursor and the anchor are
      // restored.
      int cursor = GetCursorPos(), anchor = anchor_;
      int start = look->GetSelectionStart(), end = look->GetSelectionEnd();
      std::string text = GetText();
      DeleteSelection();
      if (CanInsertCharacter(char(ch), false)) {
        InsertCharacter(char(ch));
        ReformText();
      } else {
        look->SetText(text);
        look->SetSelection(start, end);
        SetCursorPos(cursor, false);
        anchor_ = anchor;
      }
    }
    PingSelection();
    return true;
  }

  const Input* in = GetInput();
  // Keypad digits move the cursor only while Num Lock is off.
  bool keypad = !in->IsNumLock();
  int cursor = GetCursorPos(), n = look->GetLength();
  // A move to the left is refused at 0 and while a key that moves right is held. can_right is the
  // same the other way round.
  bool can_left = cursor > 0 && !IsDown(in, kKeyRight) && !IsDown(in, kKeyEnd) &&
                  !(keypad && (IsDown(in, kKeyPad6) || IsDown(in, kKeyPad1)));
  bool can_right = cursor < n && !IsDown(in, kKeyLeft) && !IsDown(in, kKeyHome) &&
                   !(keypad && (IsDown(in, kKeyPad4) || IsDown(in, kKeyPad7)));
  bool control = in->GetKeyState(kKeyEitherControl)->was_down_this_frame;
  int target = cursor;
  // A word jump starts one before the cursor, so that a cursor already at a word start jumps to
  // the previous word. In "ab cd", the cursor at 3 goes to 0.
  if (first == kKeyLeft || (keypad && first == kKeyPad4)) {
    if (can_left) target = control ? GetPrevWordBoundary(cursor - 1) : cursor - 1;
  } else if (first == kKeyHome || (keypad && first == kKeyPad7)) {
    if (can_left) target = 0;
  } else if (first == kKeyRight || (keypad && first == kKeyPad6)) {
    if (can_right) target = control ? GetNextWordBoundary(cursor + 1) : cursor + 1;
  } else if (first == kKeyEnd || (keypad && first == kKeyPad1)) {
    if (can_right) target = n;
  } else {
    // Keys that do not move the cursor are not handled here.
    return false;
  }
  // Holding Shift keeps the anchor, so the selection grows. Without Shift the anchor follows the
  // cursor and the selection becomes empty.
  SetCursorPos(target, !IsDown(in, kKeyEitherShift));
  dragging_ = false;
  look->SetSelection(anchor_, GetCursorPos());
  PingSelection();
  return true;
}

// The mouse comes first. Only an event that the mouse handling did not finish with is tried as an
// edit key.
bool BaseTextPromptFrame::OnKeyEvent(const KeyEvent& event, bool) {
  bool handled = false;
  if (OnMouseEvent(event, &handled)) return handled;
  return OnEditKey(event);
}

void BaseTextPromptFrame::OnFocusChange() {
  // Losing focus does nothing here. The selection is cleared by
  // DummyTextPromptFrame::OnFocusChange.
  if (!IsInFocus()) return;
  DummyTextPromptFrame* look = GetDummyFrame();
  switch (focus_gain_action_) {
    case kCursorToStart:
    case kCursorToEnd:
      // The anchor moves with the cursor, so the selection set next is empty.
      SetCursorPos(focus_gain_action_ == kCursorToStart ? 0 : look->GetLength(), true);
      look->SetSelection(anchor_, GetCursorPos());
      PingSelection();
      break;
    // Selects the whole text with the cursor at the end, and sends no ping.
    case kSelectAll:
      anchor_ = 0;
      SetCursorPos(look->GetLength(), false);
      look->SetSelection(0, look->GetLength());
      break;
    case kNothing:
      break;
  }
}

// ---- StringPromptFrame ----

StringPromptFrame::StringPromptFrame(const std::string& text, int max_length,
                                     const TextPromptView* view)
    : BaseTextPromptFrame(text, view), max_length_(max_length) {}

// Only printable ASCII, 32 to 126. With a max_length_ of 0 or less, no character can be typed.
bool StringPromptFrame::CanInsertCharacter(char ch, bool ignore_state) const {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c < 32 || c > 126) return false;
  return ignore_state || int(GetText().size()) < max_length_;
}

void StringPromptFrame::Set(const std::string& text) {
  // A negative maximum is treated as 0, which gives an empty text.
  SetText(text.substr(0, size_t(std::max(max_length_, 0))));
}

// ---- IntegerPromptFrame ----

IntegerPromptFrame::IntegerPromptFrame(int value, int min_value, int max_value,
                                       const TextPromptView* view)
    : BaseTextPromptFrame(IntText(value), view), min_(min_value), max_(max_value) {
  // Brings the starting value within the bound of its sign.
  ReformText();
}

// '-' may only go at position 0, and nothing may go in front of a '-'. '0' may not lead the
// digits: neither at 0 in a text that is not empty, nor right after '-'. '0' into an empty text is
// allowed, and so is '-' into an empty text, which gives "-".
bool IntegerPromptFrame::CanInsertCharacter(char ch, bool ignore_state) const {
  const std::string& text = GetText();
  int cursor = GetCursorPos();
  bool negative = !text.empty() && text[0] == '-';
  if (!ignore_state) {
    // Nothing goes before the sign.
    if (cursor == 0 && negative) return false;
    if (ch == '-' && cursor != 0) return false;
    if (ch == '0' && ((!text.empty() && cursor == 0) || (negative && cursor == 1)))
      return false;
  }
  if (ch >= '0' && ch <= '9') return true;
  return ch == '-' && min_ < 0;
}

// Removes the zeros after a sign ("-007" becomes "-7", "-0" becomes "-"), then other leading zeros
// ("007" becomes "7", while "0" stays). The clamp compares by IsTextGreater: with max 100, "250"
// becomes "100"; with min -50, "-123" becomes "-50". A changed text puts the cursor at the end.
void IntegerPromptFrame::ReformText() {
  std::string min_text = IntText(min_), max_text = IntText(max_), s = GetText();
  while (s.size() >= 2 && s[0] == '-' && s[1] == '0') s = "-" + s.substr(2);
  while (s.size() > 1 && s[0] == '0') s = s.substr(1);
  if (!s.empty() && s[0] == '-') {
    if (IsTextGreater(s, min_text)) s = min_text;
  } else if (IsTextGreater(s, max_text)) {
    s = max_text;
  }
  SetText(s);
}

void IntegerPromptFrame::Set(int value) {
  SetText(IntText(value));
  ReformText();
}

// Reads an optional sign and the digits that follow any leading whitespace, and stops at the first
// other character. The value never passes INT_MAX + 1 before the break, so the long long cannot
// overflow.
int IntegerPromptFrame::Get() const {
  const std::string& text = GetText();
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) i++;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
    value = value * 10 + (text[i] - '0');
    if (value > 1LL + INT_MAX) break;  // saturated either way
  }
  if (negative) value = -value;
  // The text may be on its way to a number (a lone digit under a negative
  // maximum, "" or "-" under a positive minimum): what is read stays inside.
  return int(std::max<long long>(min_, std::min<long long>(max_, value)));
}

// ---- The widgets ----

namespace {
// Builds the chain from the inside out. The ExactWidthFrame goes back through exact_width, and the
// outermost frame is returned.
VundFrame* BoxAround(VundFrame* prompt, float width, const InputBoxView* view,
                     ExactWidthFrame** exact_width) {
  *exact_width = new ExactWidthFrame(prompt, width);
  return new InputBoxFrame(new PaddedFrame(*exact_width, 1), view);
}
}  // namespace

// prompt_ is set in the initializer list, so it exists before the body puts the box around it.
StringPromptWidget::StringPromptWidget(const std::string& text, int max_length, float width,
                                       const TextPromptView* text_prompt_view,
                                       const InputBoxView* input_box_view)
    : FocusFrame(nullptr), prompt_(new StringPromptFrame(text, max_length, text_prompt_view)) {
  SetChild(BoxAround(prompt_, width, input_box_view, &exact_width_));
}

IntegerPromptWidget::IntegerPromptWidget(int value, int min_value, int max_value, float width,
                                         const TextPromptView* text_prompt_view,
                                         const InputBoxView* input_box_view)
    : FocusFrame(nullptr),
      prompt_(new IntegerPromptFrame(value, min_value, max_value, text_prompt_view)) {
  SetChild(BoxAround(prompt_, width, input_box_view, &exact_width_));
}
