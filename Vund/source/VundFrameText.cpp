/*
 * Lays out text on screen: TextFrame draws one string in one style through a font renderer it
 * shares by reference count, and FancyTextFrame turns marked-up text into lines of style runs,
 * each run a TextFrame child. FancyTextFrame::RecomputeSize has a markup reader wrap or split the
 * text and cut it into runs, then measures every run, justifies each line and aligns its runs on a
 * shared baseline. SetPosition then places each child at the offset stored for it. A layout must
 * come before positioning or rendering, since renderers and offsets exist only after
 * RecomputeSize.
 */
#include "VundFrameText.h"

#include <algorithm>
#include <cmath>

#include "Font.h"

namespace {

// A line's start in the room its frame leaves, truncated. The markup allows
// any justification: one whose product passes the pixel limit (or is NaN,
// from an infinite one times no room) is held at the limit rather than
// converted out of range.
int JustifiedX(float justify, int room) {
  // Kept well inside int's range, so the cast at the end cannot overflow.
  const float limit = 1e9f;
  float x = justify * float(room);
  // NaN and infinities fail this test and fall to the checks below; for example justify 0.5 with
  // room 101 gives 50.5, returned as 50.
  if (x > -limit && x < limit) return int(x);
  if (std::isnan(x)) return 0;
  return x > 0 ? int(limit) : -int(limit);
}

}  // namespace

// ---- TextFrame ----

TextFrame::TextFrame(const std::string& text, const GuiTextStyle& style)
    : text_(text), style_(style) {
  ASSERT(style.font != 0);
}

TextFrame::~TextFrame() {
  // Drops the reference taken by the last RecomputeSize.
  if (renderer_ != nullptr) TextRenderer::FreeRef(renderer_);
}

int TextFrame::GetFontPixelHeight(float size) {
  float height = float(GetWindowHeight()) * size;
  // Bounded before the conversion, which is undefined past int's range.
  if (!(height > 0)) return 0;  // NaN too
  if (height >= float(kMaxFontPixelHeight)) return kMaxFontPixelHeight;
  // For example a window 600 high and size 0.05 give 30.0, so 30 pixels.
  return int(height);
}

void TextFrame::SetText(const std::string& text) {
  // An unchanged text skips DirtySize, so no new layout is asked for.
  if (text == text_) return;
  text_ = text;
  DirtySize();
}

void TextFrame::SetTextSize(float size) {
  // Unlike SetText, this always asks for a new layout, even for the same size.
  style_.size = size;
  DirtySize();
}

void TextFrame::RecomputeSize(int, int) {
  // The new reference first: an unchanged height and style keep the shared
  // renderer (and its glyphs) alive instead of rebuilding them.
  TextRenderer* renderer = nullptr;
  if (style_.font != nullptr)
    renderer = style_.font->AddRef(GetFontPixelHeight(style_.size), style_.flags);
  // line_ holds glyphs made by the old renderer, so it is dropped whenever a different renderer
  // comes back.
  if (renderer != renderer_) line_.Reset();
  if (renderer_ != nullptr) TextRenderer::FreeRef(renderer_);
  renderer_ = renderer;
  // With no font the frame is 0 x 0 and Render draws nothing.
  if (renderer_ == nullptr) {
    width_ = height_ = 0;
    return;
  }
  const Font* font = renderer_->GetFont();
  // The text is measured as both the first and the last run of its line.
  width_ = renderer_->GetTextWidth(text_, true, true);
  // For example ascent 12 and descent 3 give a height of 16; FancyTextFrame ends each line with
  // the same sum.
  height_ = font->GetAscent(renderer_->GetBitmap()) + font->GetDescent(renderer_->GetBitmap()) + 1;
}

void TextFrame::Render() const {
  // Before the first layout, or with empty text, nothing is drawn.
  if (renderer_ != nullptr && !text_.empty()) renderer_->Print(x_, y_, text_, style_.color, &line_);
}

// ---- FancyTextFrame ----

namespace {

// The markup's measuring, done by the fonts.
class FontMarkupReader : public MarkupReader {
 public:
  using MarkupReader::MarkupReader;

 protected:
  // Uses TextFrame's pixel height, so the reader measures with the same sizes the run children
  // later draw with.
  TextRenderer* AddRenderer(const GuiTextStyle& style) const override {
    return style.font->AddRef(TextFrame::GetFontPixelHeight(style.size), style.flags);
  }
  void FreeRenderer(TextRenderer* renderer) const override { TextRenderer::FreeRef(renderer); }
  int GetCharWidth(const TextRenderer* renderer, char c, bool is_first,
                   bool is_last) const override {
    return renderer->GetCharWidth(c, is_first, is_last);
  }
};

}  // namespace

FancyTextFrame::FancyTextFrame(const std::string& text, const GuiTextStyle& style)
    : text_(text), horz_justify_(0.5f), base_style_(style), add_soft_returns_(true) {
  ASSERT(style.font != 0);
}

FancyTextFrame::FancyTextFrame(const std::string& text, bool add_soft_returns,
                               float horz_justify, const GuiTextStyle& style)
    : text_(text),
      horz_justify_(horz_justify),
      base_style_(style),
      add_soft_returns_(add_soft_returns) {
  ASSERT(style.font != 0);
}

FancyTextFrame::~FancyTextFrame() {
  text_blocks_.clear();
  text_.clear();
}

// A run taken away from outside leaves no block naming it.
void FancyTextFrame::OnChildLeaving(ListId id) {
  // An invalid id removes every block.
  for (std::vector<TextBlock>& line : text_blocks_)
    line.erase(std::remove_if(line.begin(), line.end(),
                              [id](const TextBlock& b) { return !id.IsValid() || b.id == id; }),
               line.end());
}

void FancyTextFrame::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  DirtySize();
}

FancyTextFrame::ParseStatus FancyTextFrame::CreateParseStatus() const {
  // Each parse call builds a new reader from the base style and justification; no reader is kept
  // between calls.
  return FontMarkupReader(base_style_, horz_justify_).CreateParseStatus();
}

void FancyTextFrame::StartParsing(ParseStatus* status, std::vector<ParseStatus>* active) const {
  FontMarkupReader(base_style_, horz_justify_).StartParsing(status, active);
}

void FancyTextFrame::StopParsing(std::vector<ParseStatus>* active) const {
  FontMarkupReader(base_style_, horz_justify_).StopParsing(active);
}

int FancyTextFrame::ParseNextCharacter(const std::string& text, ParseStatus* status,
                                       std::vector<ParseStatus>* active, char* c) const {
  return FontMarkupReader(base_style_, horz_justify_).ParseNextCharacter(text, status, active, c);
}

void FancyTextFrame::RecomputeSize(int width, int height) {
  const FontMarkupReader reader(base_style_, horz_justify_);
  std::vector<ParseStatus> active;
  std::string working;
  int num_lines = 1;
  bool ok = true;
  if (add_soft_returns_) {
    // Returns false for markup the reader cannot break.
    ok = reader.BreakLines(text_, width, &active, &working, &num_lines);
  } else {
    working = text_;
    // Without soft returns only newlines start lines: "a\nb" gives 2.
    num_lines += int(std::count(text_.begin(), text_.end(), '\n'));
  }
  std::vector<MarkupLine> lines;
  if (ok) ok = reader.CutRuns(working, num_lines, &active, &lines);

  // Every layout rebuilds the run children from scratch, so block ids from an earlier layout no
  // longer hold.
  text_blocks_.clear();
  ClearChildren();
  if (!ok) {
    reader.StopParsing(&active);
    MultiParentFrame::RecomputeSize(width, height);  // no children: 0 x 0
    return;
  }

  struct Placed {
    int width, ascent, descent;
  };
  std::vector<std::vector<Placed>> placed(lines.size());
  std::vector<int> line_widths(lines.size(), 0), line_ascents(lines.size(), 0);
  text_blocks_.assign(lines.size(), std::vector<TextBlock>());
  int frame_width = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::vector<MarkupRun>& runs = lines[i].runs;
    for (size_t j = 0; j < runs.size(); j++) {
      TextFrame* run = new TextFrame(runs[j].text, runs[j].status.style);
      ListId id = AddChild(run);
      text_blocks_[i].push_back(TextBlock{id, 0, 0});
      // Laying the run out gives it the renderer that GetRenderer returns below; before that it is
      // null.
      run->UpdateSize(width, height);
      const TextRenderer* r = run->GetRenderer();
      const Font* font = r->GetFont();
      Placed p;
      // Measured with its place in the line, first or last, so this can differ from the run's own
      // width, which counts it as both.
      p.width = r->GetTextWidth(runs[j].text, j == 0, j + 1 == runs.size());
      p.ascent = font->GetAscent(r->GetBitmap());
      p.descent = font->GetDescent(r->GetBitmap());
      placed[i].push_back(p);
      line_widths[i] += p.width;
      // The line's baseline sits at its tallest run's ascent.
      line_ascents[i] = std::max(line_ascents[i], p.ascent);
    }
    frame_width = std::max(frame_width, line_widths[i]);
  }

  // Each line justified in the frame's width; the runs of a line share a
  // baseline.
  int y = 0;
  for (size_t i = 0; i < lines.size(); i++) {
    int x = JustifiedX(lines[i].horz_justify, frame_width - line_widths[i]);
    int next_y = y;
    for (size_t j = 0; j < text_blocks_[i].size(); j++) {
      TextBlock& block = text_blocks_[i][j];
      const Placed& p = placed[i][j];
      block.x = x;
      // A run with ascent 10 in a line of ascent 14 starts 4 pixels lower, so the baselines meet.
      block.y = y + line_ascents[i] - p.ascent;
      x += p.width;
      // The next line starts below the lowest bottom among this line's runs.
      next_y = std::max(next_y, block.y + p.ascent + p.descent + 1);
    }
    y = next_y;
  }
  width_ = frame_width;
  height_ = y;
  // The active statuses are closed on the successful path as well as on failure.
  reader.StopParsing(&active);
}

void FancyTextFrame::SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                                 int clip_y2) {
  VundFrame::SetPosition(x, y, clip_x1, clip_y1, clip_x2, clip_y2);
  // Block offsets are from the frame's top left, so moving the frame moves every run with it.
  for (const std::vector<TextBlock>& line : text_blocks_)
    for (const TextBlock& block : line)
      GetChild(block.id)->SetPosition(x + block.x, y + block.y, clip_x1, clip_y1, clip_x2,
                                      clip_y2);
}
