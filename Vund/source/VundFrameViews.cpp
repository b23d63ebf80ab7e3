/*
 * Draws the default look of each widget kind with immediate-mode OpenGL and builds the default
 * style from those views. Each view has an OnResize that reports the padding its decorations need
 * around the content, and a Render that draws those decorations and then asks the inner frames to
 * render themselves. Button and slider borders scale with the window's smaller side, so the same
 * widget grows on a bigger window. InitDefaultFrameStyle first deletes every view through
 * ClearFrameStyle and then builds the views in an order that lets the composite views (slider,
 * dialog) hold pointers to ones already made. The view globals stay null until that first call.
 */
#include "VundFrameViews.h"

#include <algorithm>

#include "Font.h"
#include "OpenGl.h"
#include "VundFrameDecorators.h"
#include "VundFrameText.h"

// Null until InitDefaultFrameStyle runs; widgets read their views from these.
const InputBoxView* gInputBoxView = nullptr;
const TextPromptView* gTextPromptView = nullptr;
const ArrowView* gArrowView = nullptr;
const ButtonView* gButtonView = nullptr;
const SliderView* gSliderView = nullptr;
const WindowView* gWindowView = nullptr;
const MenuView* gMenuView = nullptr;
const DialogView* gDialogView = nullptr;

namespace {

// Sets the current immediate-mode colour, alpha included, for the vertices and rectangles that
// follow.
void SetColor(const Color& c) { glColor4f(c.r, c.g, c.b, c.a); }

// The window's smaller side, which border sizes are fractions of.
float SmallerSide() {
  // This is the size last stored through VundFrame::SetWindowSize, so it is 0 before a window has
  // a size or after one is torn down.
  return float(std::min(VundFrame::GetWindowWidth(), VundFrame::GetWindowHeight()));
}

// Corners are in window pixels. Begin and End go through the EngineGl object so the engine's GL
// state bookkeeping sees the primitive.
void FillTriangle(int ax, int ay, int bx, int by, int cx, int cy) {
  const GlContextState::EngineGl gl;
  gl.Begin(GL_TRIANGLES);
  glVertex2i(ax, ay);
  glVertex2i(bx, by);
  glVertex2i(cx, cy);
  gl.End();
}

// The raised look of a button face: highlight inside the border, lowlight
// bevels along the bottom and right with l and r pixels of bevel.
void DrawRaised(int x1, int y1, int x2, int y2, int l, int r, const Color& border,
                const Color& highlight, const Color& lowlight, const Color& face) {
  // The 1-pixel border goes first, then the highlight fills the whole interior; the lowlight
  // bevels and the face are painted over it, so only the top and left strips stay highlighted.
  SetColor(border);
  GlUtils2d::DrawRectangle(x1, y1, x2, y2);
  SetColor(highlight);
  GlUtils2d::FillRectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  SetColor(lowlight);
  // Bottom bevel: the last r - 1 rows above the border, from the face's left edge to the right.
  // The triangle after it mitres the bottom-left corner diagonally into the highlight.
  GlUtils2d::FillRectangle(x1 + l, y2 - r + 1, x2 - 1, y2 - 1);
  FillTriangle(x1 + 1, y2, x1 + l, y2 - r + 1, x1 + l, y2);
  // Right bevel: the last r - 1 columns, from the face's top edge down. Its triangle mitres the
  // top-right corner.
  GlUtils2d::FillRectangle(x2 - r + 1, y1 + l, x2 - 1, y2 - 1);
  FillTriangle(x2 - r + 1, y1 + l, x2, y1 + 1, x2, y1 + l);
  SetColor(face);
  // The face is inset by l on the top-left and by r on the bottom-right, the same insets the
  // button's OnResize gives as padding, so the content sits exactly on the face.
  GlUtils2d::FillRectangle(x1 + l, y1 + l, x2 - r, y2 - r);
}

}  // namespace

// ---- Input box ----

void DefaultInputBoxView::OnResize(int, int, int* left, int* top, int* right,
                                   int* bottom) const {
  *left = *top = *right = *bottom = 1;
}

// The rectangle is inclusive. A 1-pixel border in border colour surrounds a background fill, which
// is why OnResize asks for 1 pixel of padding on every side. The content is drawn last so it sits
// on top.
void DefaultInputBoxView::Render(int x1, int y1, int x2, int y2,
                                 const PaddedFrame* inner) const {
  SetColor(border_color_);
  GlUtils2d::DrawRectangle(x1, y1, x2, y2);
  SetColor(background_color_);
  GlUtils2d::FillRectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
  inner->Render();
}

// ---- Text prompt ----

void DefaultTextPromptView::OnResize(int, int, const TextFrame* text, int* left, int* top,
                                     int* right, int* bottom) const {
  // A text frame without a renderer still gets a layout, with no room for the cursor.
  const TextRenderer* renderer = text->GetRenderer();
  *left = 1;
  *top = *bottom = 0;
  // Room for the cursor after the last character.
  *right = renderer == nullptr ? 0 : renderer->GetCharWidth('|', true, true) - 1;
}

// Gives the opacity from the timer modulo 1000. For example, 1450 gives t = 450, so the alpha is 1
// - 50/100 = 0.5 while fading out, and 950 gives 0.5 while fading back in. A negative timer leaves
// a negative remainder, which counts as fully shown.
float DefaultTextPromptView::GetCursorAlpha(int cursor_timer) {
  int t = cursor_timer % 1000;
  if (t <= 400) return 1;
  if (t <= 500) return 1 - float(t - 400) / 100;
  if (t <= 900) return 0;
  return float(t - 900) / 100;
}

// The x2 argument is unused: the text and cursor positions come from the character widths, not
// from the box's right edge.
void DefaultTextPromptView::Render(int x1, int y1, int, int y2, int cursor, int cursor_timer,
                                   int selection_start, int selection_end, bool is_in_focus,
                                   const TextFrame* text) const {
  const TextRenderer* renderer = text->GetRenderer();
  const std::string& s = text->GetText();
  const int n = int(s.size());
  // p[i] is the pixel offset of character i from the text's left edge, and p[n] is the full width.
  // Each width comes from the renderer with first-character and last-character flags, so edge
  // glyphs can measure differently. Without a renderer every offset stays 0.
  std::vector<int> p(n + 1, 0);
  for (int i = 0; renderer != nullptr && i < n; i++)
    p[i + 1] = p[i] + renderer->GetCharWidth(s[i], i == 0, i == n - 1);
  // The prompt keeps these within the text; a stray one must not read past it.
  auto at = [&](int i) { return p[std::max(0, std::min(i, n))]; };

  // Drawn before the text so the highlight lies behind the glyphs. It spans from the start
  // character's left edge to one pixel before the end character's left edge.
  if (selection_start != selection_end) {
    SetColor(selection_color_);
    GlUtils2d::FillRectangle(text->GetX() + at(selection_start), y1,
                             text->GetX() + at(selection_end) - 1, y2);
  }
  // The cursor is printed after the text so it is never covered. Its alpha follows the blink
  // cycle, and it is drawn only while the prompt is in focus.
  text->Render();
  if (is_in_focus && renderer != nullptr) {
    Color c = cursor_color_;
    c.a = GetCursorAlpha(cursor_timer);
    renderer->Print(x1 + at(cursor), y1, "|", c);
  }
}

// ---- Arrow ----

void DefaultArrowView::OnResize(int width, int height, Direction, int* out_width,
                                int* out_height) const {
  *out_width = *out_height = std::min(width, height);
}

// The centre is the midpoint plus one pixel, and s is 35% of the box width, rounded. For example,
// a 20x20 box at (0,0) gives cx = cy = 10 and s = int(7.5) = 7, so Up yields (18,17), (2,17),
// (10,1). Only the width sets s, which suits the square box that OnResize asks for.
bool DefaultArrowView::GetTriangle(int x1, int y1, int x2, int y2, int direction,
                                   int v[6]) {
  int cx = x1 + (x2 - x1) / 2 + 1, cy = y1 + (y2 - y1) / 2 + 1;
  int s = int(float(x2 - x1 + 1) * 0.35f + 0.5f);
  switch (direction) {
    case Up: {
      int t[6] = {cx + s + 1, cy + s, cx - s - 1, cy + s, cx, cy - s - 2};
      std::copy(t, t + 6, v);
      return true;
    }
    case Right: {
      int t[6] = {cx - s - 1, cy + s + 1, cx - s - 1, cy - s - 1, cx + s + 1, cy};
      std::copy(t, t + 6, v);
      return true;
    }
    case Down: {
      int t[6] = {cx - s - 1, cy - s - 1, cx + s + 1, cy - s - 1, cx, cy + s + 1};
      std::copy(t, t + 6, v);
      return true;
    }
    case Left: {
      int t[6] = {cx + s, cy - s - 1, cx + s, cy + s + 1, cx - s - 2, cy};
      std::copy(t, t + 6, v);
      return true;
    }
    // Any int other than 0 to 3 lands here, and Render then draws nothing.
    default:
      return false;
  }
}

void DefaultArrowView::Render(int x1, int y1, int x2, int y2, Direction direction) const {
  int v[6];
  if (!GetTriangle(x1, y1, x2, y2, direction, v)) return;
  SetColor(color_);
  FillTriangle(v[0], v[1], v[2], v[3], v[4], v[5]);
}

// ---- Button ----

void DefaultButtonView::OnResize(int, int, bool is_down, int* left, int* top, int* right,
                                 int* bottom) const {
  // With an 800x600 window and a border size of 0.003, 600 * 0.003 = 1.8 truncates to 1, and
  // adding 2 gives b = 3. Raised, left and top are 2 while right and bottom are 3. Pressed, left
  // and top are 3 while right and bottom are 2. The sum per axis stays 5, so the content keeps its
  // size and only moves.
  int b = int(SmallerSide() * border_size_) + 2;
  int down = is_down ? 1 : 0;
  *left = *top = b - 1 + down;  // pressing shifts the content right and down
  *right = *bottom = b - down;
}

void DefaultButtonView::Render(int x1, int y1, int x2, int y2, bool is_down,
                               bool is_primary_focus, const PaddedFrame* inner) const {
  // These paddings are the ones from OnResize, so the bevel sizes match the current up or down
  // state.
  int l = inner->GetLeftPadding(), r = inner->GetRightPadding();
  if (!is_down) {
    DrawRaised(x1, y1, x2, y2, l, r, border_color_, highlight_color_, lowlight_color_,
               face_color_);
  } else {
    // Pressed look: the border, a lowlight interior, and a darker face at the shifted insets.
    // There are no bevels.
    SetColor(border_color_);
    GlUtils2d::DrawRectangle(x1, y1, x2, y2);
    SetColor(lowlight_color_);
    GlUtils2d::FillRectangle(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    SetColor(pressed_face_color_);
    GlUtils2d::FillRectangle(x1 + l, y1 + l, x2 - r, y2 - r);
  }
  inner->Render();
  // The outer border is redrawn in the focus colour, and a dotted rectangle is drawn one pixel
  // outside the face. The 0x5555 pattern lights every other pixel. The stipple is then reset to
  // solid and disabled so later lines are not dotted.
  if (is_primary_focus) {
    SetColor(focus_color_);
    GlUtils2d::DrawRectangle(x1, y1, x2, y2);
    glLineStipple(1, 0x5555);
    glEnable(GL_LINE_STIPPLE);
    GlUtils2d::DrawRectangle(x1 + l - 1, y1 + l - 1, x2 - r + 1, y2 - r + 1);
    glLineStipple(1, 0xFFFF);
    glDisable(GL_LINE_STIPPLE);
  }
}

// ---- Slider ----

int DefaultSliderView::GetWidthOnResize(int, int, bool) const {
  // For example, 600 * 0.03 = 18 on an 800x600 window. The width never drops below 2 pixels.
  return std::max(2, int(SmallerSide() * width_));
}

int DefaultSliderView::GetMinTabLengthOnResize(int a, int b, bool is_horizontal) const {
  // The tab is at least 6 pixels long, or the whole track length when that is shorter. The axis is
  // chosen by is_horizontal.
  return std::min(6, is_horizontal ? a : b);
}

void DefaultSliderView::Render(int x1, int y1, int x2, int y2, bool is_horizontal, bool,
                               int tab_x1, int tab_y1, int tab_x2, int tab_y2,
                               const VundFrame* arrow1, const VundFrame* arrow2) const {
  // The arrow frames are rendered first. The track then shrinks by their extent so the background
  // does not paint over them.
  arrow1->Render();
  arrow2->Render();
  if (is_horizontal) {
    x1 += arrow1->GetWidth();
    x2 -= arrow2->GetWidth();
    // The tab rectangle is widened by one pixel at each end along the slider's axis before it is
    // drawn.
    tab_x1--;
    tab_x2++;
  } else {
    y1 += arrow1->GetHeight();
    y2 -= arrow2->GetHeight();
    tab_y1--;
    tab_y2++;
  }
  SetColor(background_color_);
  GlUtils2d::FillRectangle(x1, y1, x2, y2);

  // The bevel is the scaled border plus 2, capped at half of the tab's smaller inner extent so
  // opposite bevels cannot cross. For example, a tab 5 pixels across gives (5 - 1 - 2) / 2 = 1.
  int o = std::min(int(SmallerSide() * tab_border_size_) + 2,
                   std::min(tab_y2 - tab_y1 - 2, tab_x2 - tab_x1 - 2) / 2);
  DrawRaised(tab_x1, tab_y1, tab_x2, tab_y2, o, o, tab_border_color_, tab_highlight_color_,
             tab_lowlight_color_, tab_face_color_);

  // The track edges are drawn last, so they lie over anything drawn earlier on those rows or
  // columns.
  SetColor(track_line_color_);
  if (is_horizontal) {
    GlUtils2d::DrawLine(x1, y1, x2, y1);
    GlUtils2d::DrawLine(x1, y2, x2, y2);
  } else {
    GlUtils2d::DrawLine(x1, y1, x1, y2);
    GlUtils2d::DrawLine(x2, y1, x2, y2);
  }
}

// ---- Window ----

void DefaultWindowView::OnResize(int, int, bool, int* title_left, int* title_top,
                                 int* title_right, int* title_bottom, int* inner_left,
                                 int* inner_top, int* inner_right, int* inner_bottom) const {
  *title_left = *title_top = 2;
  *title_right = *title_bottom = 0;
  *inner_left = *inner_top = *inner_right = *inner_bottom = 3;
}

// t is the top of the window body: y1 without a title, or y1 plus the title's height with one.
void DefaultWindowView::Render(int x1, int y1, int x2, int y2, const PaddedFrame* title,
                               const PaddedFrame* inner) const {
  const GlContextState::EngineGl gl;
  int t = y1;
  if (title != nullptr) {
    int h = title->GetHeight();
    t = y1 + h;
    const Color& a = title_bar_color_;
    const Color& b = frame_color_;
    // Two quads make the title bar gradient. The first blends from the title colour at the top to
    // the frame colour a quarter of the way down. The second blends from there back to the title
    // colour at the body's top edge.
    gl.Begin(GL_QUADS);
    SetColor(a);
    glVertex2i(x1 + 1, y1 + 1);
    glVertex2i(x2, y1 + 1);
    SetColor(b);
    glVertex2i(x2, y1 + h / 4);
    glVertex2i(x1 + 1, y1 + h / 4);
    glVertex2i(x1 + 1, y1 + h / 4);
    glVertex2i(x2, y1 + h / 4);
    SetColor(a);
    glVertex2i(x2, t + 1);
    glVertex2i(x1, t + 1);
    gl.End();
  }
  // There are three nested 1-pixel outlines (frame, title colour, frame) and then the inside fill
  // starting 3 pixels in. This matches OnResize's inner padding of 3.
  SetColor(frame_color_);
  GlUtils2d::DrawRectangle(x1, y1, x2, y2);
  SetColor(title_bar_color_);
  GlUtils2d::DrawRectangle(x1 + 1, t + 1, x2 - 1, y2 - 1);
  SetColor(frame_color_);
  GlUtils2d::DrawRectangle(x1 + 2, t + 2, x2 - 2, y2 - 2);
  SetColor(inside_color_);
  GlUtils2d::FillRectangle(x1 + 3, t + 3, x2 - 3, y2 - 3);
  if (title != nullptr) title->Render();
  inner->Render();
}

// ---- Menu ----

void DefaultMenuView::OnResize(int, int, int* left, int* top, int* right, int* bottom) const {
  *left = *top = *right = *bottom = 1;
}

void DefaultMenuView::Render(int, int, int, int, int selection_x1, int selection_y1,
                             int selection_x2, int selection_y2, bool is_in_focus,
                             const List<VundFrame*>& frames) const {
  // The selection band is drawn before the items so they render over it. Its colour shows whether
  // the menu has focus.
  SetColor(is_in_focus ? selection_color_ : unfocused_selection_color_);
  GlUtils2d::FillRectangle(selection_x1, selection_y1, selection_x2, selection_y2);
  // Items render in list order, so a later item draws over an earlier one.
  for (ListId id = frames.begin(); id.IsValid(); id = frames.next(id)) frames[id]->Render();
}

// ---- The default style ----

void ClearFrameStyle() {
  // Each kind deletes every instance ever registered under it, including views that callers made
  // themselves.
  InputBoxView::DeleteAll();
  TextPromptView::DeleteAll();
  ArrowView::DeleteAll();
  ButtonView::DeleteAll();
  SliderView::DeleteAll();
  WindowView::DeleteAll();
  MenuView::DeleteAll();
  DialogView::DeleteAll();
}

// Calling this again rebuilds the whole style, since everything made earlier is deleted first. The
// font may be null and is passed on only into the text styles.
void InitDefaultFrameStyle(const Font* font) {
  ClearFrameStyle();
  // The shared GUI text style is replaced here along with the views.
  gGuiTextStyle = GuiTextStyle(Color(0, 0, 0, 1), 0.025f, font, 0);
  const Color kBorder(0.2f, 0.2f, 0.2f, 1);
  const Color kWhite(1, 1, 1, 1), kBlack(0, 0, 0, 1);
  const Color kLowlight(0.5f, 0.5f, 0.5f, 1), kFace(0.9f, 0.9f, 0.9f, 1);
  const GuiTextStyle kPromptText(Color(0, 0, 0.5f, 1), 0.025f, font, 0);
  const GuiTextStyle kBlackText(kBlack, 0.025f, font, 0);

  // The input box has a white background inside a dark grey border.
  gInputBoxView = new DefaultInputBoxView(kWhite, kBorder);
  gTextPromptView =
      new DefaultTextPromptView(Color(0.6f, 0.6f, 1, 1), Color(0, 0, 0.75f, 1), kPromptText);
  gArrowView = new DefaultArrowView(kBlack);
  gButtonView = new DefaultButtonView(0.003f, Color(0, 0, 1, 1), kBorder, kWhite, kLowlight,
                                      kFace, Color(0.75f, 0.75f, 0.77f, 1));
  // The slider is created after the arrow and button views because it stores pointers to them.
  gSliderView = new DefaultSliderView(gArrowView, gButtonView, 0.03f, 0.003f,
                                      Color(0.7f, 0.7f, 0.7f, 1), kBorder, kBorder, kWhite,
                                      kLowlight, kFace);
  // The window view takes its title bar, frame and inside colours, with black title text.
  gWindowView = new DefaultWindowView(Color(0.9f, 0.9f, 0.95f, 1), Color(0.6f, 0.6f, 0.7f, 1),
                                      Color(0.8f, 0.8f, 0.8f, 1), kBlackText);
  // The menu's own prompt view: only the menu view refers to it.
  const TextPromptView* menu_prompt =
      new DefaultTextPromptView(Color(0.75f, 0.75f, 1, 1), Color(0, 0, 0.75f, 1), kPromptText);
  // The menu gets its own prompt view, with a lighter selection colour than the global one.
  gMenuView = new DefaultMenuView(kBlackText, menu_prompt, Color(0.55f, 0.55f, 0.9f, 1),
                                  Color(0.7f, 0.7f, 0.95f, 1));
  // Only the fields set here are ever read, through the dialog view's getters.
  DefaultDialogView::Layout layout;
  layout.vert_justify = 0.4f;
  layout.rec_width = 0.7f;
  layout.rec_height = 0.6f;
  layout.text_horz_justify = 0;
  layout.buttons_horz_justify = 0.5f;
  layout.padding_left = layout.padding_top = layout.padding_right = layout.padding_bottom =
      0.02f;
  layout.inner_horz_padding = 0.03f;
  layout.inner_vert_padding = 0.03f;
  // The dialog is made last because it points at five of the views above.
  gDialogView = new DefaultDialogView(gInputBoxView, gButtonView, gSliderView, gTextPromptView,
                                      gWindowView, kBlackText,
                                      GuiTextStyle(Color(0, 0, 0.25f, 1), 0.025f, font, 0),
                                      layout);
}
