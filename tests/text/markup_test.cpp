// Marked-up text: tags, malformed groups, line cutting within a width.
#include <gtest/gtest.h>

#include "fake_reader.h"

namespace {

const std::string T(1, '\1');  // the tag byte

GuiTextStyle Base() { return GuiTextStyle(Color(0, 0, 0, 1), 0.025f, nullptr, 0); }

struct Cut {
  bool ok;
  std::string working;
  int num_lines;
  std::vector<MarkupLine> lines;
  int leaked;
};

// Both passes as the frame runs them; width < 0 means no soft returns.
Cut CutText(const std::string& text, int width, float justify = 0.5f) {
  FakeReader reader(Base(), justify);
  std::vector<MarkupStatus> active;
  Cut cut{true, text, 0, {}, 0};
  if (width >= 0) {
    cut.ok = reader.BreakLines(text, width, &active, &cut.working, &cut.num_lines);
  } else {
    cut.num_lines = 1;
    for (char c : text) cut.num_lines += c == '\n';
  }
  if (cut.ok) cut.ok = reader.CutRuns(cut.working, cut.num_lines, &active, &cut.lines);
  reader.StopParsing(&active);
  cut.leaked = reader.live;
  return cut;
}

std::vector<std::string> RunTexts(const MarkupLine& line) {
  std::vector<std::string> texts;
  for (const MarkupRun& r : line.runs) texts.push_back(r.text);
  return texts;
}

// The widest line as the frame measures it: each run's width with the
// first flag on the line's first run and the last flag on its last one.
int WidestLine(const Cut& cut) {
  int widest = 0;
  for (const MarkupLine& line : cut.lines) {
    int w = 0;
    for (size_t i = 0; i < line.runs.size(); i++) {
      const MarkupRun& r = line.runs[i];
      int per = int(std::lround(r.status.style.size * 400));  // renderers are gone
      w += int(r.text.size()) * per + (i + 1 == line.runs.size() && !r.text.empty() ? 1 : 0);
    }
    widest = std::max(widest, w);
  }
  return widest;
}

}  // namespace

TEST(MarkupTags, StylesOfRuns) {
  Cut cut = CutText(T + "Cff0000" + T + "red" + T + "BS2" + T + "Big" + T + "/BCffffff80" + T +
                    "x",
                -1);
  ASSERT_TRUE(cut.ok);
  ASSERT_EQ(cut.lines.size(), 1u);
  const auto& runs = cut.lines[0].runs;
  ASSERT_EQ(RunTexts(cut.lines[0]), (std::vector<std::string>{"red", "Big", "x"}));
  EXPECT_EQ(runs[0].status.style.color, Color(1, 0, 0, 1));
  EXPECT_EQ(runs[1].status.style.flags, unsigned(GuiTextStyle::kBold));
  EXPECT_FLOAT_EQ(runs[1].status.style.size, 0.05f);
  EXPECT_EQ(runs[2].status.style.flags, 0u);
  EXPECT_FLOAT_EQ(runs[2].status.style.color.a, 128.0f / 255);
  // S scales the base size, not the current one.
  Cut twice = CutText(T + "S2" + T + "a" + T + "S3" + T + "b", -1);
  ASSERT_TRUE(twice.ok);
  EXPECT_FLOAT_EQ(twice.lines[0].runs[1].status.style.size, 0.075f);
  EXPECT_EQ(twice.leaked, 0);
}

TEST(MarkupTags, MalformedTextsFail) {
  const std::string cases[] = {
      T + "B",                      // group never closed
      T + "Cfff" + T + "x",         // three digits
      T + "CFF0000" + T + "x",      // uppercase digits end the run: C with none
      T + "S" + T + "x",            // no number
      T + "x" + T,                  // no such tag
      T + "/Q" + T + "x",           // slash and another letter
      T + "S1.2.3" + T + "x",       // two points
      T + "B\n" + T + "x",          // line break inside a group
      T + "F" + T + "x",            // no font handle
      T + "F123456789" + T + "x",   // more than 8 digits
      T + "F7fff" + T + "x",        // names no font
      "fine " + T + "J" + T,        // at the end: no number
  };
  for (const std::string& text : cases) {
    for (int width : {-1, 1000}) {
      Cut cut = CutText(text, width);
      EXPECT_FALSE(cut.ok) << "text " << ::testing::PrintToString(text) << " width " << width;
      EXPECT_EQ(cut.leaked, 0);
    }
  }
}

TEST(MarkupTags, FontHandlesNameRegisteredFonts) {
  const Font* fake_font = reinterpret_cast<const Font*>(&Base);
  uint32_t handle = RegisterMarkupFont(fake_font);
  char hex[16];
  snprintf(hex, sizeof hex, "%x", handle);
  Cut cut = CutText(T + "F" + hex + T + "x", -1);
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(cut.lines[0].runs[0].status.style.font, fake_font);
  UnregisterMarkupFont(handle);
  EXPECT_FALSE(CutText(T + "F" + hex + T + "x", -1).ok);
}

TEST(MarkupTags, EmptyGroupStartsANewRun) {
  Cut cut = CutText("ab" + T + T + "cd", -1);
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(RunTexts(cut.lines[0]), (std::vector<std::string>{"ab", "cd"}));
  // Groups that follow each other directly read as one.
  Cut chained = CutText(T + "B" + T + T + "I" + T + "x", -1);
  ASSERT_TRUE(chained.ok);
  EXPECT_EQ(chained.lines[0].runs[0].status.style.flags, 3u);
}

TEST(MarkupLines, EmptyLinesKeepARun) {
  Cut cut = CutText("a\n\nb", -1);
  ASSERT_TRUE(cut.ok);
  ASSERT_EQ(cut.lines.size(), 3u);
  EXPECT_EQ(RunTexts(cut.lines[1]), (std::vector<std::string>{""}));
  EXPECT_EQ(cut.lines[1].horz_justify, 0);  // no characters
  EXPECT_EQ(cut.lines[0].horz_justify, 0.5f);
}

TEST(MarkupLines, JustificationFromTheNextLineOn) {
  Cut cut = CutText("a" + T + "J0" + T + "b\nc" + T + "J1" + T + "\n" + T + "J0.25" + T + "d", -1);
  ASSERT_TRUE(cut.ok);
  ASSERT_EQ(cut.lines.size(), 3u);
  EXPECT_EQ(cut.lines[0].horz_justify, 0.5f);
  EXPECT_EQ(cut.lines[1].horz_justify, 0.0f);
  // A J tag right before a line's first character counts for that line.
  EXPECT_EQ(cut.lines[2].horz_justify, 0.25f);
}

TEST(MarkupLines, SoftReturns) {
  // Characters are 10 wide, 11 at a run's end; "-" likewise.
  struct Case {
    std::string text;
    int width;
    std::string working;
  } cases[] = {
      {"aaa bbb", 51, "aaa\nbbb"},            // "aaa b" fits, the break is at the blank
      {"aaa   bbb", 40, "aaa\nbbb"},          // blanks after the break are dropped
      {"aaa   bbb", 51, "aaa  \nbbb"},        // the break is at the last blank
      {"aaa bbb   ", 71, "aaa bbb\n"},        // trailing blanks add no line
      {"aaa bbb ", 70, "aaa\nbbb "},
      {"aaaaaa", 41, "aaa-\naaa"},            // hyphen, and the line stays within 41
      {"aaaa", 25, "a-\na-\naa"},
      {"aaaa", 15, "a\na\na\na"},             // narrower than "-": no hyphen
      {"aaa", 5, "a\na\na\n"},                // not even one character fits
      {"ab\ncd", 1000, "ab\ncd"},
  };
  for (const Case& c : cases) {
    Cut cut = CutText(c.text, c.width);
    ASSERT_TRUE(cut.ok) << c.text;
    EXPECT_EQ(cut.working, c.working) << c.text << " in " << c.width;
    int lines = 1;
    for (char ch : cut.working) lines += ch == '\n';
    if (!cut.working.empty() && cut.working.back() == '\n' && c.text.back() == ' ') lines--;
    EXPECT_EQ(cut.num_lines, lines) << c.text;
    EXPECT_EQ(cut.leaked, 0);
  }
}

TEST(MarkupLines, HyphenatedLinesKeepWithinTheWidth) {
  for (int width = 12; width < 80; width++) {
    Cut cut = CutText("abcdefghijklmnop", width);
    ASSERT_TRUE(cut.ok);
    EXPECT_LE(WidestLine(cut), width) << cut.working;
  }
}

TEST(MarkupLines, NarrowWidthStepsOverWholeTagGroups) {
  // Every engine text begins with a colour group; in a width where nothing
  // fits each line takes one character, never a part of a group.
  const std::string text = T + "Cffffffff" + T + "hi " + T + "B" + T + "yo";
  for (int width : {0, 5, 15}) {
    Cut cut = CutText(text, width);
    ASSERT_TRUE(cut.ok) << width;
    std::vector<std::string> shown;
    for (const MarkupLine& line : cut.lines) {
      std::string s;
      for (const MarkupRun& r : line.runs) s += r.text;
      shown.push_back(s);
    }
    // Where a blank does not fit, the break at it drops it; where the last
    // character had to be forced, an empty line follows.
    std::vector<std::string> expected = {"h", "i", "y", "o"};
    if (width < 10) expected = {"h", "i", " ", "y", "o", ""};
    EXPECT_EQ(shown, expected) << width;
    EXPECT_EQ(cut.lines[0].runs[0].status.style.color, Color(1, 1, 1, 1));
    EXPECT_EQ(cut.lines[3].runs[0].status.style.flags, unsigned(GuiTextStyle::kBold));
    EXPECT_EQ(cut.leaked, 0);
  }
}
