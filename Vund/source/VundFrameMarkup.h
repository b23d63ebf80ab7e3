// The in-line markup of marked-up text and its cutting into lines and runs
// of one style. The fonts are reached only through the hooks of
// MarkupReader, so the rules here can be checked against any metrics.
//
// Byte 1 opens a group of tags and the next byte 1 closes it; "\n" ends a
// line. Tags: B I U and /B /I /U (style flags), C + 6 or 8 lowercase hex
// digits (colour), S + number (size as a multiple of the base size),
// J + number (justification of the lines that begin after it), F + hex
// handle (a font registered with RegisterMarkupFont).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VundFrameStyle.h"

class TextRenderer;

// The reader's state while it walks the text.
struct MarkupStatus {
  int position = 0;
  float horz_justify = 0.5f;
  GuiTextStyle style;
  // A reference taken for the style, or null.
  TextRenderer* renderer = nullptr;
};

// Fonts that "F" tags may name. Handles are never 0 and never reused.
uint32_t RegisterMarkupFont(const Font* font);
void UnregisterMarkupFont(uint32_t handle);
// Null for a handle that names no font.
const Font* GetMarkupFont(uint32_t handle);

// One run of text in one style; a line of runs with its justification.
struct MarkupRun {
  std::string text;
  MarkupStatus status;
};
struct MarkupLine {
  float horz_justify = 0;
  std::vector<MarkupRun> runs;
};

class MarkupReader {
 public:
  enum Result { kCharacter = 0, kTagsAndCharacter = 1, kError = 2 };
  static constexpr char kTagByte = 1;

  MarkupReader(const GuiTextStyle& base_style, float horz_justify)
      : base_style_(base_style), horz_justify_(horz_justify) {}
  virtual ~MarkupReader() {}

  MarkupStatus CreateParseStatus() const;
  // Gives the status a renderer for its style and keeps a copy in the list.
  void StartParsing(MarkupStatus* status, std::vector<MarkupStatus>* active) const;
  // Releases every renderer in the list and empties it.
  void StopParsing(std::vector<MarkupStatus>* active) const;
  // Reads one character, with the tag groups in front of it. The end of the
  // text reads as the character 0 (and the position stays there).
  Result ParseNextCharacter(const std::string& text, MarkupStatus* status,
                            std::vector<MarkupStatus>* active, char* c) const;

  // Pass one: the text with soft returns so that every line fits the width
  // (as far as the text allows), and its number of lines. False on bad
  // markup.
  bool BreakLines(const std::string& text, int width, std::vector<MarkupStatus>* active,
                  std::string* out, int* num_lines) const;
  // Pass two: the runs of each line. False on bad markup.
  bool CutRuns(const std::string& text, int num_lines, std::vector<MarkupStatus>* active,
               std::vector<MarkupLine>* lines) const;

  const GuiTextStyle& GetBaseStyle() const { return base_style_; }

 protected:
  // The fonts' side: a renderer reference for a style, its release, and a
  // character's width (TextRenderer::GetCharWidth).
  virtual TextRenderer* AddRenderer(const GuiTextStyle& style) const = 0;
  virtual void FreeRenderer(TextRenderer* renderer) const = 0;
  virtual int GetCharWidth(const TextRenderer* renderer, char c, bool is_first,
                           bool is_last) const = 0;

 private:
  bool ReadTag(const std::string& text, MarkupStatus* status) const;

  GuiTextStyle base_style_;
  float horz_justify_;
};
