// Views: how big a widget's decorations are and how it is drawn, apart from
// what it does. Eight kinds, each an abstract class whose instances its own
// list owns (DeleteAll); one default of each kind makes the default frame
// style, installed by InitDefaultFrameStyle.
#pragma once

#include <vector>

#include "List.h"
#include "VundFrameStyle.h"

class Font;
class PaddedFrame;
class TextFrame;
class VundFrame;

// Every view kind keeps the views made of it; they live until DeleteAll.
template <typename Kind>
class ViewInstances {
 public:
  // The list is swapped out before deleting, so it is already empty while the destructors run. Any
  // view made during the deletion lands in the fresh list and survives.
  static void DeleteAll() {
    std::vector<ViewInstances*> views;
    views.swap(instances_);
    for (ViewInstances* v : views) delete v;
  }
  // This includes views made outside InitDefaultFrameStyle, such as the menu's own prompt view.
  static const std::vector<ViewInstances*>& GetInstances() { return instances_; }

 protected:
  // Registered as the base: the view is not yet of its own type here.
  ViewInstances() { instances_.push_back(this); }
  // Virtual so that deleting through this base pointer in DeleteAll runs the concrete view's
  // destructor.
  virtual ~ViewInstances() {}

 private:
  // Each Kind instantiates its own static list, so the eight view kinds never share one.
  static std::vector<ViewInstances*> instances_;
};

// Defined in the header so every Kind's list is defined wherever the template is used.
template <typename Kind>
std::vector<ViewInstances<Kind>*> ViewInstances<Kind>::instances_;

// Out-parameters are the paddings (left, top, right, bottom) the view needs
// around its content at the offered size; rectangles are inclusive pixels.

class InputBoxView : public ViewInstances<InputBoxView> {
 public:
  // The width and height are the size on offer. The four outputs are the padding the input box
  // draws in.
  virtual void OnResize(int width, int height, int* left, int* top, int* right,
                        int* bottom) const = 0;
  // The rectangle is the whole box. The inner frame is already placed inside the padding and is
  // rendered by the view.
  virtual void Render(int x1, int y1, int x2, int y2, const PaddedFrame* inner) const = 0;
};

// The arrow is sized as a whole box, not as padding. The default answers with a square the size of
// the smaller offered side.
class ArrowView : public ViewInstances<ArrowView> {
 public:
  // These values matter: the default GetTriangle switches on them as a plain int.
  enum Direction { Up = 0, Right = 1, Down = 2, Left = 3 };
  virtual void OnResize(int width, int height, Direction direction, int* out_width,
                        int* out_height) const = 0;
  virtual void Render(int x1, int y1, int x2, int y2, Direction direction) const = 0;
};

// is_down is passed so the padding can shift the content while the button is pressed.
class ButtonView : public ViewInstances<ButtonView> {
 public:
  virtual void OnResize(int width, int height, bool is_down, int* left, int* top, int* right,
                        int* bottom) const = 0;
  // is_primary_focus asks the view to mark the button as the one holding keyboard focus.
  virtual void Render(int x1, int y1, int x2, int y2, bool is_down, bool is_primary_focus,
                      const PaddedFrame* inner) const = 0;
};

// The prompt view lays out and draws editable text, with a cursor and a selection.
class TextPromptView : public ViewInstances<TextPromptView> {
 public:
  // This is the style the prompt's text frame is made with.
  virtual const GuiTextStyle& GetTextStyle() const = 0;
  virtual void OnResize(int width, int height, const TextFrame* text, int* left, int* top,
                        int* right, int* bottom) const = 0;
  // cursor and the selection bounds are character indices into the text. cursor_timer drives the
  // cursor's blink.
  virtual void Render(int x1, int y1, int x2, int y2, int cursor, int cursor_timer,
                      int selection_start, int selection_end, bool is_in_focus,
                      const TextFrame* text) const = 0;
};

// The window view supplies padding for both the title and the body in one call.
class WindowView : public ViewInstances<WindowView> {
 public:
  virtual const GuiTextStyle& GetTitleStyle() const = 0;
  // has_title lets a view drop the title padding for a window without one. The default ignores it.
  virtual void OnResize(int width, int height, bool has_title, int* title_left,
                        int* title_top, int* title_right, int* title_bottom, int* inner_left,
                        int* inner_top, int* inner_right, int* inner_bottom) const = 0;
  // title is null for a window without one.
  virtual void Render(int x1, int y1, int x2, int y2, const PaddedFrame* title,
                      const PaddedFrame* inner) const = 0;
};

// The menu view carries the text style and the prompt view that menu items are made with.
class MenuView : public ViewInstances<MenuView> {
 public:
  virtual const GuiTextStyle& GetTextStyle() const = 0;
  virtual const TextPromptView* GetTextPromptView() const = 0;
  virtual void OnResize(int width, int height, int* left, int* top, int* right,
                        int* bottom) const = 0;
  // The selection rectangle is in window pixels. frames are the menu's items, which the view
  // renders.
  virtual void Render(int x1, int y1, int x2, int y2, int selection_x1, int selection_y1,
                      int selection_x2, int selection_y2, bool is_in_focus,
                      const List<VundFrame*>& frames) const = 0;
};

// The slider view is composite: its arrows and tab use the arrow and button views it hands out.
class SliderView : public ViewInstances<SliderView> {
 public:
  virtual const ArrowView* GetArrowView() const = 0;
  virtual const ButtonView* GetButtonView() const = 0;
  // Returns the slider's thickness across its axis.
  virtual int GetWidthOnResize(int width, int height, bool is_horizontal) const = 0;
  // Returns the shortest the tab may be. The default picks a for horizontal sliders and b for
  // vertical ones.
  virtual int GetMinTabLengthOnResize(int a, int b, bool is_horizontal) const = 0;
  // The tab rectangle is the draggable part. arrow1 and arrow2 are the frames at the two ends of
  // the track.
  virtual void Render(int x1, int y1, int x2, int y2, bool is_horizontal,
                      bool is_primary_focus, int tab_x1, int tab_y1, int tab_x2, int tab_y2,
                      const VundFrame* arrow1, const VundFrame* arrow2) const = 0;
};

// The dialog view is purely a bundle: the views and styles a dialog builds its parts from, plus
// its layout numbers.
class DialogView : public ViewInstances<DialogView> {
 public:
  virtual const TextPromptView* GetTextPromptView() const = 0;
  virtual const InputBoxView* GetInputBoxView() const = 0;
  virtual const WindowView* GetWindowView() const = 0;
  virtual const ButtonView* GetButtonView() const = 0;
  virtual const SliderView* GetSliderView() const = 0;
  virtual const GuiTextStyle& GetTextStyle() const = 0;
  virtual const GuiTextStyle& GetButtonTextStyle() const = 0;
  virtual float GetVertJustify() const = 0;
  virtual float GetRecWidth() const = 0;
  virtual float GetRecHeight() const = 0;
  virtual float GetTextHorzJustify() const = 0;
  virtual float GetButtonsHorzJustify() const = 0;
  // The padding is reported through pointers, in the same left, top, right, bottom order as the
  // views' OnResize.
  virtual void GetPadding(float* left, float* top, float* right, float* bottom) const = 0;
  virtual float GetInnerHorzPadding() const = 0;
  virtual float GetInnerVertPadding() const = 0;
};

// ---- The default views ----

class DefaultInputBoxView : public InputBoxView {
 public:
  // This is the view behind the single shared gInputBoxView.
  DefaultInputBoxView(const Color& background, const Color& border)
      : background_color_(background), border_color_(border) {}
  void OnResize(int width, int height, int* left, int* top, int* right,
                int* bottom) const override;
  void Render(int x1, int y1, int x2, int y2, const PaddedFrame* inner) const override;

 private:
  // The border is drawn 1 pixel wide, with the background filled inside it.
  Color background_color_, border_color_;
};

class DefaultTextPromptView : public TextPromptView {
 public:
  // The selection colour fills behind selected text. The cursor colour's alpha is replaced on each
  // draw by the blink value.
  DefaultTextPromptView(const Color& selection, const Color& cursor, const GuiTextStyle& style)
      : selection_color_(selection), cursor_color_(cursor), text_style_(style) {}
  const GuiTextStyle& GetTextStyle() const override { return text_style_; }
  void OnResize(int width, int height, const TextFrame* text, int* left, int* top, int* right,
                int* bottom) const override;
  void Render(int x1, int y1, int x2, int y2, int cursor, int cursor_timer,
              int selection_start, int selection_end, bool is_in_focus,
              const TextFrame* text) const override;

  // The cursor's opacity at a time of its blink cycle: shown 400 ms, fading
  // out over 100, hidden 400, fading in over 100.
  static float GetCursorAlpha(int cursor_timer);

 private:
  Color selection_color_, cursor_color_;
  GuiTextStyle text_style_;
};

class DefaultArrowView : public ArrowView {
 public:
  explicit DefaultArrowView(const Color& color) : color_(color) {}
  void OnResize(int width, int height, Direction direction, int* out_width,
                int* out_height) const override;
  void Render(int x1, int y1, int x2, int y2, Direction direction) const override;
  // The triangle's three corners (x, y pairs); false for no direction.
  static bool GetTriangle(int x1, int y1, int x2, int y2, int direction, int corners[6]);

 private:
  // A single fill colour for the whole triangle.
  Color color_;
};

class DefaultButtonView : public ButtonView {
 public:
  DefaultButtonView(float border_size, const Color& focus, const Color& border,
                    const Color& highlight, const Color& lowlight, const Color& face,
                    const Color& pressed_face)
      : border_size_(border_size), focus_color_(focus), border_color_(border),
        highlight_color_(highlight), lowlight_color_(lowlight), face_color_(face),
        pressed_face_color_(pressed_face) {}
  void OnResize(int width, int height, bool is_down, int* left, int* top, int* right,
                int* bottom) const override;
  void Render(int x1, int y1, int x2, int y2, bool is_down, bool is_primary_focus,
              const PaddedFrame* inner) const override;

 private:
  // The bevel size as a fraction of the window's smaller side, before the constant 2 pixels are
  // added.
  float border_size_;
  // focus_color_ is used only for the primary-focus outline. pressed_face_color_ replaces
  // face_color_ while the button is down.
  Color focus_color_, border_color_, highlight_color_, lowlight_color_, face_color_,
      pressed_face_color_;
};

class DefaultSliderView : public SliderView {
 public:
  DefaultSliderView(const ArrowView* arrow_view, const ButtonView* button_view, float width,
                    float tab_border_size, const Color& background, const Color& track_line,
                    const Color& tab_border, const Color& tab_highlight,
                    const Color& tab_lowlight, const Color& tab_face)
      : arrow_view_(arrow_view), button_view_(button_view), width_(width),
        tab_border_size_(tab_border_size), background_color_(background),
        track_line_color_(track_line), tab_border_color_(tab_border),
        tab_highlight_color_(tab_highlight), tab_lowlight_color_(tab_lowlight),
        tab_face_color_(tab_face) {}
  const ArrowView* GetArrowView() const override { return arrow_view_; }
  const ButtonView* GetButtonView() const override { return button_view_; }
  int GetWidthOnResize(int width, int height, bool is_horizontal) const override;
  int GetMinTabLengthOnResize(int a, int b, bool is_horizontal) const override;
  void Render(int x1, int y1, int x2, int y2, bool is_horizontal, bool is_primary_focus,
              int tab_x1, int tab_y1, int tab_x2, int tab_y2, const VundFrame* arrow1,
              const VundFrame* arrow2) const override;

 private:
  // Borrowed from each kind's instance list, which deletes them. These pointers dangle after
  // DeleteAll.
  const ArrowView* arrow_view_;
  const ButtonView* button_view_;
  // width_ is the slider thickness and tab_border_size_ the tab bevel, both as fractions of the
  // window's smaller side.
  float width_, tab_border_size_;
  // The tab colours mirror the button's raised look. The track lines are drawn along both long
  // edges.
  Color background_color_, track_line_color_, tab_border_color_, tab_highlight_color_,
      tab_lowlight_color_, tab_face_color_;
};

class DefaultWindowView : public WindowView {
 public:
  DefaultWindowView(const Color& title_bar, const Color& frame, const Color& inside,
                    const GuiTextStyle& title_style)
      : title_bar_color_(title_bar), frame_color_(frame), inside_color_(inside),
        title_style_(title_style) {}
  const GuiTextStyle& GetTitleStyle() const override { return title_style_; }
  void OnResize(int width, int height, bool has_title, int* title_left, int* title_top,
                int* title_right, int* title_bottom, int* inner_left, int* inner_top,
                int* inner_right, int* inner_bottom) const override;
  void Render(int x1, int y1, int x2, int y2, const PaddedFrame* title,
              const PaddedFrame* inner) const override;

 private:
  // frame_color_ also serves as the far end of the title gradient.
  Color title_bar_color_, frame_color_, inside_color_;
  GuiTextStyle title_style_;
};

class DefaultMenuView : public MenuView {
 public:
  DefaultMenuView(const GuiTextStyle& style, const TextPromptView* text_prompt_view,
                  const Color& selection, const Color& unfocused_selection)
      : text_style_(style), text_prompt_view_(text_prompt_view), selection_color_(selection),
        unfocused_selection_color_(unfocused_selection) {}
  const GuiTextStyle& GetTextStyle() const override { return text_style_; }
  const TextPromptView* GetTextPromptView() const override { return text_prompt_view_; }
  void OnResize(int width, int height, int* left, int* top, int* right,
                int* bottom) const override;
  void Render(int x1, int y1, int x2, int y2, int selection_x1, int selection_y1,
              int selection_x2, int selection_y2, bool is_in_focus,
              const List<VundFrame*>& frames) const override;

 private:
  GuiTextStyle text_style_;
  // Not owned: the view is deleted by the TextPromptView list.
  const TextPromptView* text_prompt_view_;
  // One colour shows the selection while the menu has focus, the other when it does not.
  Color selection_color_, unfocused_selection_color_;
};

class DefaultDialogView : public DialogView {
 public:
  // These are plain numbers, returned one by one by the getters below. Nothing here gives their
  // units.
  struct Layout {
    float vert_justify, rec_width, rec_height, text_horz_justify, buttons_horz_justify;
    float padding_left, padding_top, padding_right, padding_bottom;
    float inner_horz_padding, inner_vert_padding;
  };
  DefaultDialogView(const InputBoxView* input_box_view, const ButtonView* button_view,
                    const SliderView* slider_view, const TextPromptView* text_prompt_view,
                    const WindowView* window_view, const GuiTextStyle& text_style,
                    const GuiTextStyle& button_text_style, const Layout& layout)
      : input_box_view_(input_box_view), button_view_(button_view),
        slider_view_(slider_view), text_prompt_view_(text_prompt_view),
        window_view_(window_view), text_style_(text_style),
        button_text_style_(button_text_style), layout_(layout) {}
  const TextPromptView* GetTextPromptView() const override { return text_prompt_view_; }
  const InputBoxView* GetInputBoxView() const override { return input_box_view_; }
  const WindowView* GetWindowView() const override { return window_view_; }
  const ButtonView* GetButtonView() const override { return button_view_; }
  const SliderView* GetSliderView() const override { return slider_view_; }
  const GuiTextStyle& GetTextStyle() const override { return text_style_; }
  const GuiTextStyle& GetButtonTextStyle() const override { return button_text_style_; }
  float GetVertJustify() const override { return layout_.vert_justify; }
  float GetRecWidth() const override { return layout_.rec_width; }
  float GetRecHeight() const override { return layout_.rec_height; }
  float GetTextHorzJustify() const override { return layout_.text_horz_justify; }
  float GetButtonsHorzJustify() const override { return layout_.buttons_horz_justify; }
  void GetPadding(float* left, float* top, float* right, float* bottom) const override {
    *left = layout_.padding_left;
    *top = layout_.padding_top;
    *right = layout_.padding_right;
    *bottom = layout_.padding_bottom;
  }
  float GetInnerHorzPadding() const override { return layout_.inner_horz_padding; }
  float GetInnerVertPadding() const override { return layout_.inner_vert_padding; }

 private:
  // All five views are borrowed, and none is deleted by the dialog view.
  const InputBoxView* input_box_view_;
  const ButtonView* button_view_;
  const SliderView* slider_view_;
  const TextPromptView* text_prompt_view_;
  const WindowView* window_view_;
  GuiTextStyle text_style_, button_text_style_;
  Layout layout_;
};

// The default style. The globals keep pointing to deleted views between
// ClearFrameStyle and the next InitDefaultFrameStyle: draw nothing then.
extern const InputBoxView* gInputBoxView;
// These are set together by InitDefaultFrameStyle, in the order the definitions create them.
extern const TextPromptView* gTextPromptView;
extern const ArrowView* gArrowView;
extern const ButtonView* gButtonView;
extern const SliderView* gSliderView;
extern const WindowView* gWindowView;
extern const MenuView* gMenuView;
extern const DialogView* gDialogView;

// Deletes every view made so far (the callers' own included), then makes the
// default views and the default text style with the font (may be null).
void InitDefaultFrameStyle(const Font* font);
// Deletes every view of every kind. The globals are left unchanged.
void ClearFrameStyle();
