#include "gl_window.h"

#include <algorithm>
#include <memory>

#include "fatal_trap.h"

namespace {

typedef std::vector<std::pair<int, int>> Pixels;

Pixels Rect(int left, int top, int right, int bottom) {
  Pixels p;
  for (int y = top; y <= bottom; y++)
    for (int x = left; x <= right; x++) p.push_back({x, y});
  return p;
}

TEST_F(GlWindowTest, FilledRectanglesCoverTheirInclusivePixels) {
  struct Case {
    int x1, y1, x2, y2;
    Pixels want;
  } cases[] = {
      {5, 5, 5, 5, Rect(5, 5, 5, 5)},
      {7, 3, 2, 1, Rect(2, 1, 7, 3)},
      {0, 0, 3, 0, Rect(0, 0, 3, 0)},
      {159, 119, 150, 110, Rect(150, 110, 159, 119)},
  };
  for (const Case& c : cases) {
    Clear();
    GlUtils2d::FillRectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(Lit(Read()), c.want) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(GlWindowTest, LinesAndOutlinesLightBothEnds) {
  Clear();
  GlUtils2d::DrawLine(9, 9, 9, 9);
  EXPECT_EQ(Lit(Read()), Rect(9, 9, 9, 9));
  Clear();
  GlUtils2d::DrawLine(2, 10, 8, 10);
  EXPECT_EQ(Lit(Read()), Rect(2, 10, 8, 10));
  Clear();
  GlUtils2d::DrawLine(4, 2, 4, 6);
  EXPECT_EQ(Lit(Read()), Rect(4, 2, 4, 6));
  Clear();
  GlUtils2d::DrawRectangle(3, 3, 9, 7);
  Pixels outline;
  for (auto& p : Rect(3, 3, 9, 7))
    if (p.first == 3 || p.first == 9 || p.second == 3 || p.second == 7) outline.push_back(p);
  EXPECT_EQ(Lit(Read()), outline);
}

// A picture of four coloured quarters: red, green / blue, white.
Image* Quarters(int width, int height) {
  std::vector<unsigned char> px(width * height * 4);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      unsigned char* p = &px[(y * width + x) * 4];
      bool right = x >= width / 2, bottom = y >= height / 2;
      p[0] = (!bottom && !right) || (bottom && right) ? 255 : 0;
      p[1] = (!bottom && right) || (bottom && right) ? 255 : 0;
      p[2] = bottom ? 255 : 0;
      p[3] = 255;
    }
  return new Image(px.data(), width, height, 32);
}

std::vector<int> Rgb(const std::vector<unsigned char>& px, int x, int y) {
  const unsigned char* p = GlWindowTest::At(px, x, y);
  return {p[0], p[1], p[2]};
}

const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kWhite{255, 255, 255}, kBlack{0, 0, 0};

TEST_F(GlWindowTest, TexturesDrawAndSurviveANewContext) {
  std::unique_ptr<Image> image(Quarters(4, 4));
  Texture texture(image.get(), GL_NEAREST, GL_NEAREST);
  EXPECT_NE(texture.GetGlIdUnchecked(), 0u);  // the context is live: uploaded at once
  for (int round = 0; round < 2; round++) {
    Clear();
    GlUtils2d::RenderTexture(10, 10, 17, 17, 0, 0, 1, 1, true, &texture, Color::White);
    std::vector<unsigned char> px = Read();
    EXPECT_EQ(Rgb(px, 10, 10), kRed) << round;
    EXPECT_EQ(Rgb(px, 17, 10), kGreen) << round;
    EXPECT_EQ(Rgb(px, 10, 17), kBlue) << round;
    EXPECT_EQ(Rgb(px, 17, 17), kWhite) << round;
    EXPECT_EQ(Rgb(px, 18, 17), kBlack) << round;
    EXPECT_EQ(Rgb(px, 10, 9), kBlack) << round;
    // The window goes: every name is dropped; a new window uploads again.
    Close();
    EXPECT_EQ(texture.GetGlIdUnchecked(), 0u);
    Open();
    EXPECT_NE(texture.GetGlIdUnchecked(), 0u);
  }
  // The colour modulates; reversed corners draw the same quad.
  Clear();
  GlUtils2d::RenderTexture(17, 17, 10, 10, 0, 0, 1, 1, false, &texture, Color(1, 0, 0));
  EXPECT_EQ(Rgb(Read(), 17, 17), kRed);
}

TEST_F(GlWindowTest, TexturesMadeBeforeTheContextWaitForIt) {
  Close();
  std::unique_ptr<Image> image(Quarters(6, 2));  // padded to 8 x 4
  Texture texture(image.get(), GL_NEAREST, GL_NEAREST);
  EXPECT_EQ(texture.GetGlIdUnchecked(), 0u);
  EXPECT_NE(FatalTextOf([&] { Texture::GetGlId(&texture); })
                .find("Vund/source/OpenGl.h:\n\ntexture->gl_id_."),
            std::string::npos);
  Open();
  ASSERT_NE(texture.GetGlIdUnchecked(), 0u);
  EXPECT_NE(FatalTextOf([&] { texture.GlInit(); }).find("gl_id_ == 0"), std::string::npos);
  EXPECT_NE(FatalTextOf([] { Texture(nullptr, GL_NEAREST, GL_NEAREST); }).find("image != 0"),
            std::string::npos);
}

TEST_F(GlWindowTest, RotatedTexturesTurnClockwiseOnASquare) {
  // 20 x 10: the top half red, the bottom half blue.
  std::vector<unsigned char> px(20 * 10 * 3, 0);
  for (int i = 0; i < 200; i++) px[i * 3 + (i < 100 ? 0 : 2)] = 255;
  std::unique_ptr<Image> image(new Image(px.data(), 20, 10, 24));
  Texture texture(image.get(), GL_NEAREST, GL_NEAREST);
  struct Case {
    float degrees;
    int red_x, red_y, blue_x, blue_y;
  } cases[] = {
      {0, 50, 42, 50, 57},   // upright: red above
      {90, 57, 50, 42, 50},  // top points right
      {180, 50, 57, 50, 42},
      {-90, 42, 50, 57, 50},
  };
  for (const Case& c : cases) {
    Clear();
    // x 40..59: a 20 x 20 square centred on (50, 50) whatever the height given.
    GlUtils2d::RenderRotatedTexture(40, 45, 59, 54, c.degrees, false, &texture, Color::White);
    std::vector<unsigned char> shot = Read();
    EXPECT_EQ(Rgb(shot, c.red_x, c.red_y), kRed) << c.degrees;
    EXPECT_EQ(Rgb(shot, c.blue_x, c.blue_y), kBlue) << c.degrees;
    EXPECT_EQ(Lit(shot).size() + 0, 200u) << c.degrees;  // red half of 20 x 20
    EXPECT_EQ(Rgb(shot, 39, 50), kBlack);
    EXPECT_EQ(Rgb(shot, 60, 50), kBlack);
    EXPECT_NE(Rgb(shot, 50, 40), kBlack);
    EXPECT_NE(Rgb(shot, 50, 59), kBlack);
  }
}

struct CountingList : DisplayList {
  int renders = 0;
  void Render() override {
    renders++;
    GlUtils2d::FillRectangle(1, 1, 2, 2);
  }
};

struct CountingLists : DisplayLists {
  CountingLists() : DisplayLists(3) {}
  mutable int renders = 0;
  void Render(int index) const override {
    renders++;
    GlUtils2d::FillRectangle(index * 10, 0, index * 10 + 1, 1);
  }
};

TEST_F(GlWindowTest, DisplayListsCompileOnFirstUse) {
  CountingList list;
  EXPECT_EQ(list.GetGlName(), 0u);
  list.Call();  // records and draws
  EXPECT_EQ(list.renders, 1);
  EXPECT_EQ(Lit(Read()), Rect(1, 1, 2, 2));
  Clear();
  list.Call();
  EXPECT_EQ(list.renders, 1);
  EXPECT_EQ(Lit(Read()), Rect(1, 1, 2, 2));

  CountingLists block;
  const unsigned char which[] = {2, 0};
  block.Call(2, GL_UNSIGNED_BYTE, which);
  EXPECT_EQ(block.renders, 3);
  Clear();
  block.Call(1, GL_UNSIGNED_BYTE, which);
  EXPECT_EQ(block.renders, 3);
  EXPECT_EQ(Lit(Read()), Rect(20, 0, 21, 1));

  Close();
  EXPECT_EQ(list.GetGlName(), 0u);
  EXPECT_EQ(block.GetBase(), 0u);
  Open();
  list.Call();
  block.Call(1, GL_UNSIGNED_BYTE, which);
  EXPECT_EQ(list.renders, 2);
  EXPECT_EQ(block.renders, 6);
}

// The pixels of both, in row order.
Pixels Both(Pixels a, const Pixels& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end(), [](const std::pair<int, int>& p, const std::pair<int, int>& q) {
    return std::make_pair(p.second, p.first) < std::make_pair(q.second, q.first);
  });
  return a;
}

// Called while another list compiles, a list of ours draws into that one and
// compiles nothing of its own (GL refuses a list inside a list, and its
// glEndList would end the outer one), whether the compiler said so (as the
// script binding does) or only GL knows. It compiles at a later call.
TEST_F(GlWindowTest, ListsCalledWhileAnotherCompilesDrawIntoIt) {
  const unsigned char which[] = {2, 0};
  const Pixels after = Rect(50, 50, 51, 51);  // drawn into the outer list next
  for (bool block : {false, true})
    for (GLenum mode : {GL_COMPILE, GL_COMPILE_AND_EXECUTE})
      for (bool told : {true, false}) {
        SCOPED_TRACE(std::string(block ? "block " : "list ") +
                     (mode == GL_COMPILE ? "COMPILE " : "COMPILE_AND_EXECUTE ") +
                     (told ? "told" : "not told"));
        CountingList list;
        CountingLists lists;
        auto call = [&] {
          if (block)
            lists.Call(2, GL_UNSIGNED_BYTE, which);
          else
            list.Call();
        };
        auto compiled = [&] { return block ? lists.GetBase() : list.GetGlName(); };
        const Pixels own = block ? Both(Rect(20, 0, 21, 1), Rect(0, 0, 1, 1)) : Rect(1, 1, 2, 2);
        Clear();
        const GLuint outer = glGenLists(1);
        glNewList(outer, mode);
        if (told) GlContextState::SetOtherList(outer);
        call();
        GlUtils2d::FillRectangle(50, 50, 51, 51);
        if (told) GlContextState::SetOtherList(0);
        glEndList();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        EXPECT_EQ(Lit(Read()), mode == GL_COMPILE ? Pixels() : Both(own, after));
        EXPECT_EQ(compiled(), 0u);
        Clear();
        glCallList(outer);
        EXPECT_EQ(Lit(Read()), Both(own, after));
        Clear();
        call();
        EXPECT_NE(compiled(), 0u);
        EXPECT_EQ(Lit(Read()), own);
        glDeleteLists(outer, 1);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
      }
}

// GL refuses glDeleteLists between glBegin and glEnd: lists deleted there
// wait, their names still reserved, for the primitive to end, or for the
// context to go (no name of it may reach the next context).
TEST_F(GlWindowTest, ListsDeletedInsideAPrimitiveWaitForItsEnd) {
  const unsigned char which[] = {1};
  for (bool block : {false, true})
    for (bool by_context : {false, true}) {
      SCOPED_TRACE(std::string(block ? "block " : "list ") + (by_context ? "context" : "glEnd"));
      CountingList* list = new CountingList;
      CountingLists* lists = new CountingLists;
      if (block)
        lists->Call(1, GL_UNSIGNED_BYTE, which);
      else
        list->Call();
      const GLuint first = block ? lists->GetBase() : list->GetGlName();
      const GLuint count = block ? 3 : 1;
      ASSERT_NE(first, 0u);
      glBegin(GL_POINTS);
      GlContextState::SetMayBeInPrimitive(true);
      delete list;
      delete lists;
      glVertex2i(0, 0);
      glEnd();
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
      for (GLuint i = 0; i < count; i++) EXPECT_TRUE(glIsList(first + i)) << i;
      CountingList other;
      other.Call();
      EXPECT_TRUE(other.GetGlName() < first || other.GetGlName() >= first + count);
      if (!by_context) {
        GlContextState::SetMayBeInPrimitive(false);
        for (GLuint i = 0; i < count; i++) EXPECT_FALSE(glIsList(first + i)) << i;
        EXPECT_TRUE(glIsList(other.GetGlName()));
      } else {
        Close();
        Open();
        CountingList next;
        next.Call();
        GlContextState::SetMayBeInPrimitive(true);
        GlContextState::SetMayBeInPrimitive(false);
        EXPECT_TRUE(glIsList(next.GetGlName()));
        Clear();
        next.Call();
        EXPECT_EQ(Lit(Read()), Rect(1, 1, 2, 2));
      }
      EXPECT_EQ(GlContextState::WaitingNameCount(), 0u);
      EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

// The four quarters of Quarters drawn at 10..17.
void ExpectQuarters(const std::vector<unsigned char>& px) {
  EXPECT_EQ(Rgb(px, 10, 10), kRed);
  EXPECT_EQ(Rgb(px, 17, 10), kGreen);
  EXPECT_EQ(Rgb(px, 10, 17), kBlue);
  EXPECT_EQ(Rgb(px, 17, 17), kWhite);
}

// GL compiles a texture's upload into the list being compiled instead of
// doing it: a texture made while a script's list compiles is uploaded at once
// (outside the list it draws its picture) and the list only draws with it
// (calling the list uploads nothing again).
TEST_F(GlWindowTest, TexturesMadeWhileAListCompilesUploadAtOnce) {
  for (GLenum mode : {GL_COMPILE, GL_COMPILE_AND_EXECUTE}) {
    SCOPED_TRACE(mode == GL_COMPILE ? "COMPILE" : "COMPILE_AND_EXECUTE");
    std::unique_ptr<Image> image(Quarters(4, 4));
    const GLuint outer = glGenLists(1);
    Clear();
    glNewList(outer, mode);
    GlContextState::SetOtherList(outer);
    std::unique_ptr<Texture> texture(new Texture(image.get(), GL_NEAREST, GL_NEAREST));
    GlUtils2d::RenderTexture(10, 10, 17, 17, 0, 0, 1, 1, true, texture.get(), Color::White);
    GlContextState::SetOtherList(0);
    glEndList();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    if (mode == GL_COMPILE_AND_EXECUTE) ExpectQuarters(Read());
    Clear();
    GlUtils2d::RenderTexture(10, 10, 17, 17, 0, 0, 1, 1, true, texture.get(), Color::White);
    ExpectQuarters(Read());
    Clear();
    glCallList(outer);
    ExpectQuarters(Read());
    // Painted green since: the list draws what the texture holds now.
    const std::vector<unsigned char> green(4 * 4 * 4, 255);
    std::vector<unsigned char> px(green);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = px[i + 2] = 0;
    glBindTexture(GL_TEXTURE_2D, texture->GetGlIdUnchecked());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 4, 4, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    Clear();
    glCallList(outer);
    EXPECT_EQ(Rgb(Read(), 10, 10), kGreen);
    GlContextState::CallDeleteLists(outer, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

// A script's list holds what it was compiled with for as long as it lives:
// our lists called meanwhile drew their geometry into it (it calls none of
// them), and the textures it drew with stay, their names reserved, after
// their owners deleted them, until no list of the script holds them.
TEST_F(GlWindowTest, WhatAScriptsListDrewWithLastsAsLongAsTheList) {
  enum End {
    kDeleted, kRecompiled, kDeletedInAPrimitive, kDeletedAfterAListCall, kStateGone, kContextGone
  };
  for (End end : {kDeleted, kRecompiled, kDeletedInAPrimitive, kDeletedAfterAListCall, kStateGone,
                  kContextGone}) {
    SCOPED_TRACE(int(end));
    std::unique_ptr<Image> image(Quarters(4, 4));
    Texture* texture = new Texture(image.get(), GL_NEAREST, GL_NEAREST);
    CountingList* line = new CountingList;
    CountingLists* glyphs = new CountingLists;
    const unsigned char which[] = {2};
    line->Call();  // compiled before the script's list
    glyphs->Call(1, GL_UNSIGNED_BYTE, which);
    const GLuint line_name = line->GetGlName(), glyphs_base = glyphs->GetBase();
    const GLuint texture_name = texture->GetGlIdUnchecked();
    const GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);
    GlContextState::SetOtherList(outer);
    line->Call();
    glyphs->Call(1, GL_UNSIGNED_BYTE, which);
    GlUtils2d::RenderTexture(10, 10, 17, 17, 0, 0, 1, 1, true, texture, Color::White);
    GlContextState::SetOtherList(0);
    glEndList();
    Clear();
    glCallList(outer);
    const std::vector<unsigned char> before = Read();
    ExpectQuarters(before);
    EXPECT_EQ(Rgb(before, 1, 1), kWhite);
    EXPECT_EQ(Rgb(before, 20, 0), kWhite);

    delete texture;
    delete line;
    delete glyphs;
    EXPECT_FALSE(glIsList(line_name));
    EXPECT_FALSE(glIsList(glyphs_base));
    EXPECT_TRUE(glIsTexture(texture_name));
    Texture later(image.get(), GL_NEAREST, GL_NEAREST);
    EXPECT_NE(later.GetGlIdUnchecked(), texture_name);
    Clear();
    glCallList(outer);
    EXPECT_TRUE(Read() == before);

    switch (end) {
      case kDeleted:
        GlContextState::CallDeleteLists(outer, 1);
        break;
      case kRecompiled:
        glNewList(outer, GL_COMPILE);
        GlContextState::SetOtherList(outer);
        GlContextState::SetOtherList(0);
        glEndList();
        break;
      case kDeletedInAPrimitive:
        glBegin(GL_POINTS);
        GlContextState::SetMayBeInPrimitive(true);
        GlContextState::CallDeleteLists(outer, 1);  // GL would refuse: it waits
        glEnd();
        EXPECT_EQ(glGetError(), GLenum(GL_INVALID_OPERATION));  // asked inside
        EXPECT_TRUE(glIsTexture(texture_name));
        Clear();
        glCallList(outer);
        EXPECT_TRUE(Read() == before);
        GlContextState::SetMayBeInPrimitive(false);
        EXPECT_FALSE(glIsList(outer));
        break;
      case kDeletedAfterAListCall:
        GlContextState::SetMayBeInPrimitive(true);  // as after a list call
        GlContextState::CallDeleteLists(outer, 1);  // GL answers: at once
        EXPECT_FALSE(glIsList(outer));
        EXPECT_FALSE(GlContextState::MayBeInPrimitive());
        break;
      case kStateGone:
        GlContextState::ReleaseAllPins();
        break;
      case kContextGone:
        Close();
        Open();
        break;
    }
    if (end != kContextGone) {
      EXPECT_FALSE(glIsTexture(texture_name));
    }
    EXPECT_EQ(GlContextState::PinnedTextureCount(), 0u);
    EXPECT_EQ(GlContextState::WaitingNameCount(), 0u);
    glDeleteLists(outer, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
}

TEST_F(GlWindowTest, ShapesScreenshot) {
  std::unique_ptr<Image> image(Quarters(16, 16));
  Texture texture(image.get(), GL_NEAREST, GL_NEAREST);
  glColor3f(1, 1, 0);
  GlUtils2d::FillRectangle(4, 4, 40, 30);
  glColor3f(0, 1, 1);
  GlUtils2d::DrawRectangle(50, 4, 90, 30);
  GlUtils2d::DrawLine(100, 4, 150, 30);
  GlUtils2d::RenderTexture(4, 40, 43, 79, 0, 0, 1, 1, true, &texture, Color::White);
  GlUtils2d::RenderRotatedTexture(60, 40, 99, 79, 30.0f, false, &texture, Color::White);
  GlUtils2d::RenderRotatedTexture(110, 40, 149, 79, 0.0f, true, &texture, Color::White);
  Shot shot = ThroughPng(Read());
  ASSERT_EQ(shot.width, int(kWidth));
  ASSERT_EQ(shot.height, int(kHeight));
  auto is = [&](int x, int y, const std::vector<int>& c) {
    const unsigned char* p = shot.At(x, y);
    return std::vector<int>{p[0], p[1], p[2]} == c;
  };
  const std::vector<int> kYellow{255, 255, 0}, kCyan{0, 255, 255};
  // The filled rectangle, corners included, and nothing beside it.
  EXPECT_TRUE(is(4, 4, kYellow) && is(40, 30, kYellow) && is(22, 17, kYellow));
  EXPECT_TRUE(is(3, 4, kBlack) && is(41, 30, kBlack) && is(40, 31, kBlack));
  // The outline: its four sides, an empty inside.
  EXPECT_TRUE(is(50, 4, kCyan) && is(90, 30, kCyan) && is(70, 4, kCyan) && is(50, 17, kCyan));
  EXPECT_TRUE(is(70, 17, kBlack));
  // The line, one pixel per column.
  EXPECT_GE(Count(shot, 100, 4, 150, 30,
                  [](const unsigned char* p) { return p[0] == 0 && p[1] == 255 && p[2] == 255; }),
            45);
  // The quarters upright, then mirrored left for right.
  EXPECT_TRUE(is(4, 40, kRed) && is(13, 49, kRed) && is(33, 49, kGreen) && is(43, 40, kGreen));
  EXPECT_TRUE(is(13, 69, kBlue) && is(4, 79, kBlue) && is(33, 69, kWhite) && is(43, 79, kWhite));
  EXPECT_TRUE(is(119, 49, kGreen) && is(139, 49, kRed) && is(119, 69, kWhite) &&
              is(139, 69, kBlue));
  // Turned by 30 degrees: the bounding box's corner stays empty, all four colours show.
  EXPECT_TRUE(is(60, 40, kBlack) && is(99, 79, kBlack));
  for (const std::vector<int>& c : {kRed, kGreen, kBlue, kWhite}) {
    int n = 0;
    for (int y = 40; y <= 79; y++)
      for (int x = 60; x <= 99; x++) n += is(x, y, c) ? 1 : 0;
    EXPECT_GT(n, 200) << c[0] << " " << c[1] << " " << c[2];
  }
}

}  // namespace
