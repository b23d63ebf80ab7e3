// Text frames: one line in one style (TextFrame), and marked-up text cut into
// runs of one style, wrapped to the offered width (FancyTextFrame; its
// markup is described in VundFrameMarkup.h).
#pragma once

#include <string>
#include <vector>

#include "Font.h"
#include "VundFrameBase.h"
#include "VundFrameMarkup.h"
#include "VundFrameStyle.h"

// Exactly as large as its text, at a pixel height that follows the window.
class TextFrame : public VundFrame {
 public:
  // The style must have a font.
  TextFrame(const std::string& text, const GuiTextStyle& style);
  ~TextFrame() override;

  std::string GetType() const override { return "TextFrame"; }
  void Render() const override;
  void RecomputeSize(int width, int height) override;

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text);
  void SetTextSize(float size);
  // The colour does not change the size.
  void SetColor(const Color& color) { style_.color = color; }
  const GuiTextStyle& GetTextStyle() const { return style_; }
  // The renderer of the last layout; null before the first.
  const TextRenderer* GetRenderer() const { return renderer_; }

  // The window's height times the size, truncated, from 0 to the fonts'
  // kMaxFontPixelHeight.
  static int GetFontPixelHeight(float size);

 private:
  std::string text_;
  GuiTextStyle style_;
  TextRenderer* renderer_ = nullptr;
  // The glyphs as drawn last: an unchanged text is not laid out or sent again.
  mutable TextLine line_;
};

class FancyTextFrame : public MultiParentFrame {
 public:
  using ParseStatus = MarkupStatus;
  struct TextBlock {
    ListId id;  // the run's TextFrame among the children
    int x, y;   // from the frame's top left
  };

  // Centred, with soft returns. The style must have a font.
  FancyTextFrame(const std::string& text, const GuiTextStyle& style);
  FancyTextFrame(const std::string& text, bool add_soft_returns, float horz_justify,
                 const GuiTextStyle& style);
  ~FancyTextFrame() override;

  std::string GetType() const override { return "FancyTextFrame"; }
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  // Bad markup leaves the frame empty (0 x 0) until a sound text is set.
  void RecomputeSize(int width, int height) override;

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text);
  const std::vector<std::vector<TextBlock>>& GetTextBlocks() const { return text_blocks_; }

  ParseStatus CreateParseStatus() const;
  void StartParsing(ParseStatus* status, std::vector<ParseStatus>* active) const;
  void StopParsing(std::vector<ParseStatus>* active) const;
  int ParseNextCharacter(const std::string& text, ParseStatus* status,
                         std::vector<ParseStatus>* active, char* c) const;

 private:
  void OnChildLeaving(ListId id) override;

  std::string text_;
  float horz_justify_;
  GuiTextStyle base_style_;
  bool add_soft_returns_;
  std::vector<std::vector<TextBlock>> text_blocks_;
};
