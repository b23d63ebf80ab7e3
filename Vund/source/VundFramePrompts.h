// Text prompts: one-line editable text with a cursor between characters, a
// selection, typing, deleting, word jumps, Shift selection and mouse clicks,
// drags and double clicks. DummyTextPromptFrame is the look (text, cursor and
// selection through a TextPromptView; pixels to characters),
// BaseTextPromptFrame the editing, and its subclasses decide which characters
// go in and how the text is normalised. Positions are character boundaries:
// a text of length n has positions 0 to n.
#pragma once

#include <string>

#include "VundFrameBase.h"
#include "VundFrameFocus.h"

class ExactWidthFrame;
class InputBoxView;
class TextFrame;
class TextPromptView;

class DummyTextPromptFrame : public SingleParentFrame {
 public:
  DummyTextPromptFrame(const std::string& text, const TextPromptView* view);

  std::string GetType() const override { return "DummyTextPromptFrame"; }
  void Render() const override;
  void Think(int dt) override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  void RecomputeSize(int width, int height) override;
  void OnFocusChange() override;

  TextFrame* GetTextFrame() const;
  const std::string& GetText() const;
  int GetLength() const { return int(GetText().size()); }
  // A new text puts the cursor at its end and empties the selection; the
  // same text changes nothing.
  void SetText(const std::string& text);
  // Limited to 0 ... length; restarts the cursor's blink.
  void SetCursorPos(int position);
  int GetCursorPos() const { return cursor_; }
  // Either order; both ends limited to 0 ... length.
  void SetSelection(int a, int b);
  int GetSelectionStart() const { return selection_start_; }
  int GetSelectionEnd() const { return selection_end_; }
  int GetCursorTimer() const { return cursor_timer_; }
  int GetLeftPadding() const { return left_; }

  // Pixel columns relative to the frame's left edge, as of the last layout.
  void GetCharacterExtents(int i, int* x1, int* x2) const;
  void GetCursorExtents(int i, int* x1, int* x2) const;
  // The character under x, 0 ... length - 1 (0 for an empty text).
  int PixelToCharacterPosition(int x) const;
  // The boundary nearest to x, 0 ... length.
  int PixelToBoundaryPosition(int x) const;

 private:
  // Width of character i with its first and last flags.
  int CharWidth(int i, bool first, bool last) const;
  int CharWidth(int i) const;

  int cursor_ = 0;
  int cursor_timer_ = 0;
  int selection_start_ = 0, selection_end_ = 0;
  int left_ = 0, top_ = 0, right_ = 0;
  const TextPromptView* view_;
};

class BaseTextPromptFrame : public SingleParentFrame {
 public:
  // Asks for a character of the prompt to be scrolled into view. The
  // position is limited to the text when the ping is resolved, after layout.
  class CharacterPing : public Ping {
   public:
    CharacterPing(BaseTextPromptFrame* frame, int position)
        : Ping(frame, false), position_(position) {}
    void GetCoords(int* x1, int* y1, int* x2, int* y2) const override;

   private:
    int position_;
  };

  enum FocusGainAction { kNothing = 0, kCursorToStart = 1, kCursorToEnd = 2, kSelectAll = 3 };

  BaseTextPromptFrame(const std::string& text, const TextPromptView* view);

  std::string GetType() const override { return "BaseTextPromptFrame"; }
  bool OnKeyEvent(const KeyEvent& event, bool gained_focus) override;
  void OnFocusChange() override;
  // Whether ch may go in now; with ignore_state, whether it may go in at all.
  virtual bool CanInsertCharacter(char ch, bool ignore_state) const = 0;
  // Normalises the text after each edit.
  virtual void ReformText() = 0;

  DummyTextPromptFrame* GetDummyFrame() const;
  const std::string& GetText() const { return GetDummyFrame()->GetText(); }
  int GetCursorPos() const { return GetDummyFrame()->GetCursorPos(); }
  int GetAnchor() const { return anchor_; }
  bool IsDragging() const { return dragging_; }
  void SetFocusGainAction(FocusGainAction action) { focus_gain_action_ = action; }

  void SetText(const std::string& text);
  void SetCursorPos(int position, bool move_anchor);
  // Word starts follow a space. Both answers lie within 0 ... length.
  int GetPrevWordBoundary(int position) const;
  int GetNextWordBoundary(int position) const;
  void InsertCharacter(char ch);
  // The character must exist: forward needs cursor < length, back cursor > 0.
  void DeleteCharacter(bool forward);
  void DeleteSelection();
  // The anchor (when something is selected), then the cursor, into view.
  void PingSelection();

 private:
  bool OnMouseEvent(const KeyEvent& event, bool* handled);
  bool OnEditKey(const KeyEvent& event);

  FocusGainAction focus_gain_action_ = kSelectAll;
  bool dragging_ = false;
  int anchor_ = 0;
};

class StringPromptFrame : public BaseTextPromptFrame {
 public:
  // The initial text is not shortened.
  StringPromptFrame(const std::string& text, int max_length, const TextPromptView* view);

  std::string GetType() const override { return "StringPromptFrame"; }
  bool CanInsertCharacter(char ch, bool ignore_state) const override;
  void ReformText() override {}

  void Set(const std::string& text);
  std::string Get() const { return GetText(); }

 private:
  int max_length_;
};

class IntegerPromptFrame : public BaseTextPromptFrame {
 public:
  IntegerPromptFrame(int value, int min_value, int max_value, const TextPromptView* view);

  std::string GetType() const override { return "IntegerPromptFrame"; }
  bool CanInsertCharacter(char ch, bool ignore_state) const override;
  // No leading zeros; a value past the bound of its sign becomes that bound.
  void ReformText() override;

  void Set(int value);
  // The number at the start of the text (0 for "" and "-"), brought within
  // the bounds.
  int Get() const;

 private:
  int min_, max_;
};

// The boxed, focusable prompts of dialogs: widget > InputBoxFrame >
// PaddedFrame (1 pixel) > ExactWidthFrame of the given width > the prompt.
class StringPromptWidget : public FocusFrame {
 public:
  StringPromptWidget(const std::string& text, int max_length, float width,
                     const TextPromptView* text_prompt_view, const InputBoxView* input_box_view);

  std::string GetType() const override { return "StringPromptWidget"; }
  StringPromptFrame* GetPromptFrame() const { return prompt_; }
  ExactWidthFrame* GetExactWidthFrame() const { return exact_width_; }
  std::string Get() const { return prompt_->Get(); }
  void Set(const std::string& text) { prompt_->Set(text); }

 private:
  ExactWidthFrame* exact_width_;
  StringPromptFrame* prompt_;
};

class IntegerPromptWidget : public FocusFrame {
 public:
  IntegerPromptWidget(int value, int min_value, int max_value, float width,
                      const TextPromptView* text_prompt_view, const InputBoxView* input_box_view);

  std::string GetType() const override { return "IntegerPromptWidget"; }
  IntegerPromptFrame* GetPromptFrame() const { return prompt_; }
  ExactWidthFrame* GetExactWidthFrame() const { return exact_width_; }
  int Get() const { return prompt_->Get(); }
  void Set(int value) { prompt_->Set(value); }

 private:
  ExactWidthFrame* exact_width_;
  IntegerPromptFrame* prompt_;
};
