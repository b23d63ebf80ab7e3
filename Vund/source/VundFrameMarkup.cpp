/*
 * Parses text with byte-1 tag groups into characters and style changes, and cuts it in two passes:
 * BreakLines inserts soft returns so each line fits a width, then CutRuns splits each line into
 * runs of one style. Both walk the text with ParseNextCharacter, which reads tag groups through
 * ReadTag into a MarkupStatus. Each status that starts a run gets a renderer reference from
 * AddRenderer and a copy in the active list, and StopParsing releases them all. A process-wide map
 * turns the hex handles of F tags into fonts.
 */
#include "VundFrameMarkup.h"

#include <map>

#include "Utils.h"

// ---- Font handles ----

namespace {

struct MarkupFonts {
  std::map<uint32_t, const Font*> fonts;
  // Handles start at 1 and only grow, so 0 never names a font and an erased handle is not handed
  // out again.
  uint32_t next = 1;
};

MarkupFonts& markup_fonts() {
  // Never deleted, so it stays usable while other static objects are destroyed.
  static MarkupFonts* fonts = new MarkupFonts;  // outlives every frame
  return *fonts;
}

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// Only for characters that passed IsLowerHex: '7' gives 7, 'c' gives 12.
int HexValue(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

}  // namespace

uint32_t RegisterMarkupFont(const Font* font) {
  MarkupFonts& f = markup_fonts();
  uint32_t handle = f.next++;
  f.fonts[handle] = font;
  return handle;
}

void UnregisterMarkupFont(uint32_t handle) { markup_fonts().fonts.erase(handle); }

const Font* GetMarkupFont(uint32_t handle) {
  const MarkupFonts& f = markup_fonts();
  auto it = f.fonts.find(handle);
  return it == f.fonts.end() ? nullptr : it->second;
}

// ---- Reading ----

MarkupStatus MarkupReader::CreateParseStatus() const {
  // The status for the start of the text: the reader's base style and justification, and no
  // renderer until StartParsing.
  MarkupStatus status;
  status.position = 0;
  status.horz_justify = horz_justify_;
  status.style = base_style_;
  status.renderer = nullptr;
  return status;
}

void MarkupReader::StartParsing(MarkupStatus* status,
                                std::vector<MarkupStatus>* active) const {
  // Each call takes a new reference; the status and its copy in active share it, and it is
  // released once, through StopParsing.
  status->renderer = AddRenderer(status->style);
  active->push_back(*status);
}

void MarkupReader::StopParsing(std::vector<MarkupStatus>* active) const {
  for (const MarkupStatus& s : *active)
    if (s.renderer != nullptr) FreeRenderer(s.renderer);
  active->clear();
}

// One tag at the status's position (inside a group, not its closing byte).
bool MarkupReader::ReadTag(const std::string& text, MarkupStatus* status) const {
  const int size = int(text.size());
  int& pos = status->position;
  GuiTextStyle& style = status->style;
  // Consumes the longest run of matching characters from pos and returns it; an empty run leaves
  // pos unchanged.
  auto run_of = [&](bool (*belongs)(char)) {
    int start = pos;
    while (pos < size && belongs(text[pos])) pos++;
    return text.substr(start, pos - start);
  };

  // The caller has already checked that a byte other than the closing one is here.
  char tag = text[pos++];
  switch (tag) {
    case 'B': style.flags |= GuiTextStyle::kBold; return true;
    case 'I': style.flags |= GuiTextStyle::kItalic; return true;
    case 'U': style.flags |= GuiTextStyle::kUnderline; return true;
    case '/': {
      if (pos >= size) return false;
      char which = text[pos++];
      if (which == 'B') style.flags &= ~unsigned(GuiTextStyle::kBold);
      else if (which == 'I') style.flags &= ~unsigned(GuiTextStyle::kItalic);
      else if (which == 'U') style.flags &= ~unsigned(GuiTextStyle::kUnderline);
      else return false;
      return true;
    }
    case 'C': {
      std::string digits = run_of(IsLowerHex);
      if (digits.size() != 6 && digits.size() != 8) return false;
      // Alpha defaults to opaque and only an 8-digit tag sets it: "ff8000" gives channels 255,
      // 128, 0, 255, so colour (1, 0.502, 0, 1).
      float channel[4] = {0, 0, 0, 255};
      for (size_t i = 0; i < digits.size() / 2; i++)
        channel[i] = float(HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]));
      style.color = Color(channel[0] / 255, channel[1] / 255, channel[2] / 255,
                          channel[3] / 255);
      return true;
    }
    case 'S':
    case 'J': {
      float value;
      if (!ToFloat(run_of(IsNumberChar), &value)) return false;
      // Relative to the base size, not the current one: S2 after S3 gives twice the base size.
      if (tag == 'S') style.size = value * base_style_.size;
      else status->horz_justify = value;
      return true;
    }
    case 'F': {
      std::string digits = run_of(IsLowerHex);
      if (digits.empty() || digits.size() > 8) return false;
      uint32_t handle = 0;
      // "a" reads as handle 10 and "1f" as 31; at most 8 digits keep the value within 32 bits.
      for (char d : digits) handle = handle * 16 + uint32_t(HexValue(d));
      const Font* font = GetMarkupFont(handle);
      if (font == nullptr) return false;
      style.font = font;
      return true;
    }
    default:
      return false;
  }
}

MarkupReader::Result MarkupReader::ParseNextCharacter(const std::string& text,
                                                      MarkupStatus* status,
                                                      std::vector<MarkupStatus>* active,
                                                      char* c) const {
  const int size = int(text.size());
  int& pos = status->position;
  // At the end the position stays put, so repeated calls keep reading 0.
  if (pos >= size) {
    *c = 0;
    return kCharacter;
  }
  if (text[pos] != kTagByte) {
    *c = text[pos++];
    return kCharacter;
  }
  // Consecutive groups are all read before the character: byte 1, B, byte 1, byte 1, C00ff00, byte
  // 1, x applies bold and green and returns x.
  while (pos < size && text[pos] == kTagByte) {
    pos++;
    for (;;) {
      if (pos >= size) return kError;  // a group left open
      if (text[pos] == kTagByte) {
        pos++;
        break;
      }
      if (!ReadTag(text, status)) return kError;
    }
  }
  *c = pos < size ? text[pos++] : 0;
  // A new style starts with this character, so it gets its own renderer.
  StartParsing(status, active);
  return kTagsAndCharacter;
}

// ---- Cutting ----

bool MarkupReader::BreakLines(const std::string& text, int width,
                              std::vector<MarkupStatus>* active, std::string* out,
                              int* num_lines) const {
  const int size = int(text.size());
  out->clear();
  *num_lines = 1;
  MarkupStatus committed = CreateParseStatus();
  for (;;) {
    // Each outer iteration lays out one output line, starting where the last one was committed.
    const int line_start = committed.position;
    StartParsing(&committed, active);
    MarkupStatus blank_break = committed, hyphen_break = committed;
    int x = 0;
    for (;;) {
      // Parsing works on a copy, so a character that does not fit leaves committed just before it.
      MarkupStatus working = committed;
      char c;
      if (ParseNextCharacter(text, &working, active, &c) == kError) return false;
      // Hard line ends copy the source through the newline, or to the end, unchanged.
      if (c == 0 || c == '\n') {
        committed = working;
        out->append(text, line_start, working.position - line_start);
        if (c == 0) return true;
        ++*num_lines;
        break;
      }
      // A break at a blank lies before the blank; the blanks are skipped at the start of the next
      // line.
      if (c == ' ') blank_break = committed;
      // The hyphen would stand where c stands, so the break lies before c:
      // the cut line then keeps within the width, hyphen included.
      if (x + GetCharWidth(committed.renderer, '-', false, true) <= width)
        hyphen_break = committed;
      // Measured as if c ended the line; once it fits, x grows by its width as a character that
      // does not.
      if (x + GetCharWidth(working.renderer, c, x == 0, true) > width) {
        // A blank after the line's start is preferred, then the hyphen point, then a forced cut.
        if (blank_break.position > line_start) {
          out->append(text, line_start, blank_break.position - line_start);
          *out += '\n';
          committed = blank_break;
          while (committed.position < size && text[committed.position] == ' ')
            committed.position++;
          // Only blanks remain: the soft return ends the text and no extra line is counted.
          if (committed.position >= size) return true;
        } else if (hyphen_break.position > line_start) {
          out->append(text, line_start, hyphen_break.position - line_start);
          *out += "-\n";
          committed = hyphen_break;
        } else {
          // Not even one character fits: the line takes one anyway, with
          // the tag groups in front of it, never a part of a group.
          if (committed.position == line_start) committed = working;
          out->append(text, line_start, committed.position - line_start);
          *out += '\n';
        }
        ++*num_lines;
        break;
      }
      // With width 10 and characters 4 wide, x is 8 after two; the third would reach 12, so the
      // line breaks before it.
      x += GetCharWidth(working.renderer, c, x == 0, false);
      committed = working;
    }
  }
}

bool MarkupReader::CutRuns(const std::string& text, int num_lines,
                           std::vector<MarkupStatus>* active,
                           std::vector<MarkupLine>* lines) const {
  // num_lines must be the count BreakLines gave for this text, since each line is read up to its
  // own newline or the end.
  lines->assign(num_lines, MarkupLine());
  MarkupStatus status = CreateParseStatus();
  StartParsing(&status, active);
  for (MarkupLine& line : *lines) {
    std::string run;
    bool has_characters = false;
    for (;;) {
      // The run keeps the status from before the tags that end it, so each run carries the style
      // its own characters were read in.
      MarkupStatus before = status;
      char c;
      Result result = ParseNextCharacter(text, &status, active, &c);
      if (result == kError) return false;
      bool line_end = c == 0 || c == '\n';
      // A character with tags starts a new run; a line end closes the current one.
      if (line_end || result == kTagsAndCharacter) {
        // An empty run only at a line's end, so an empty line has a height.
        if (!run.empty() || line_end) {
          line.runs.push_back(MarkupRun{run, before});
          run.clear();
        }
        if (line_end) break;
      }
      if (!has_characters) {
        // Taken after the first character's tags are read, so a J tag in front of a line's first
        // character applies to that line.
        line.horz_justify = status.horz_justify;
        has_characters = true;
      }
      run += c;
    }
  }
  return true;
}
