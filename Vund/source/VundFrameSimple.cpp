/*
 * Builds small frames that leave sizing and drawing to a view object. FpsFrame wraps a text frame
 * and rewrites its text from a rate callback at each Think. ArrowFrame has its view set its size
 * from the offered room and its direction. InputBoxFrame and WindowFrame wrap their content in
 * padded frames, ask the view for paddings at each resize before laying the child out, and hand
 * the padded frames to the view when drawing; a titled window stacks the title above the content
 * in a column.
 */
#include "VundFrameSimple.h"

#include <utility>

#include "System.h"
#include "VundFrameDecorators.h"
#include "VundFrameTables.h"
#include "VundFrameText.h"

// ---- FpsFrame ----

FpsFrame::FpsFrame(const GuiTextStyle& style)
    : FpsFrame(style, [] { return system()->GetFrameRate(); }) {}

FpsFrame::FpsFrame(const GuiTextStyle& style, std::function<float()> rate)
    : text_(new TextFrame("", style)), rate_(std::move(rate)) {
  SetChild(text_);
}

void FpsFrame::Think(int) {
  // SetText relays out only a text that changed.
  text_->SetText(Format("%.2f fps", rate_()));
}

// ---- ArrowFrame ----

ArrowFrame::ArrowFrame(ArrowView::Direction direction, const ArrowView* view)
    : direction_(direction), view_(view) {}

void ArrowFrame::RecomputeSize(int width, int height) {
  // The view writes width_ and height_ directly, so the frame may end up smaller or larger than
  // the room offered.
  view_->OnResize(width, height, direction_, &width_, &height_);
}

void ArrowFrame::Render() const {
  view_->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, direction_);
}

// ---- InputBoxFrame ----

InputBoxFrame::InputBoxFrame(VundFrame* content, const InputBoxView* view)
    : padded_(new PaddedFrame(content, 0)), view_(view) {
  SetChild(padded_);
}

void InputBoxFrame::RecomputeSize(int width, int height) {
  int left, top, right, bottom;
  view_->OnResize(width, height, &left, &top, &right, &bottom);
  padded_->SetPadding(left, top, right, bottom);
  // Paddings are set first so that the base layout sizes the content inside them.
  SingleParentFrame::RecomputeSize(width, height);
}

void InputBoxFrame::Render() const {
  view_->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, padded_);
}

// ---- WindowFrame ----

WindowFrame::WindowFrame(VundFrame* content, const WindowView* view)
    : inner_(new PaddedFrame(content, 0)), view_(view) {
  SetChild(inner_);
}

WindowFrame::WindowFrame(VundFrame* content, const std::string& title, const WindowView* view)
    : title_(new PaddedFrame(new TextFrame(title, view->GetTitleStyle()), 0)),
      inner_(new PaddedFrame(content, 0)),
      view_(view) {
  ColFrame* col = new ColFrame(2, 0, 0.5f);
  TableFrame* table = col->GetTable();
  table->SetCell(0, 0, title_, CellSize(CellSize::kEqualShare),
                 CellSize(CellSize::kEqualShare), table->GetDefaultHorzJustify(),
                 table->GetDefaultVertJustify());
  table->SetCell(0, 1, inner_, CellSize(CellSize::kEqualShare), CellSize(CellSize::kRest),
                 table->GetDefaultHorzJustify(), table->GetDefaultVertJustify());
  SetChild(col);
}

void WindowFrame::RecomputeSize(int width, int height) {
  int tl, tt, tr, tb, il, it, ir, ib;
  // Whether there is a title tells the view if title paddings are needed; without one, tl to tb
  // are left unused.
  view_->OnResize(width, height, title_ != nullptr, &tl, &tt, &tr, &tb, &il, &it, &ir, &ib);
  if (title_ != nullptr) title_->SetPadding(tl, tt, tr, tb);
  inner_->SetPadding(il, it, ir, ib);
  SingleParentFrame::RecomputeSize(width, height);
}

void WindowFrame::Render() const {
  view_->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, title_, inner_);
}
