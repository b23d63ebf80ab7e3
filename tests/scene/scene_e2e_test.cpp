// Textures, GL handles and scene objects as scripts reach them: each case
// runs the engine on a game of games/ in a fresh folder and reads its log.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"

namespace fs = std::filesystem;

namespace {

const char kFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SceneGame : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    fs::create_symlink(kFont, dir_ + "/Miramo.ttf");
  }
  void TearDown() override { RemoveTree(dir_); }

  // Runs the game with the engine's own scripts; the log lines without
  // their prefix.
  void Run(const std::string& game) {
    fs::copy(std::string(GAMES) + "/" + game, dir_, fs::copy_options::recursive);
    fs::create_directories(dir_ + "/torvy");
    fs::copy(ENGINE_SCRIPTS, dir_ + "/torvy", fs::copy_options::recursive);
    child_ = RunChild({ENGINE}, dir_);
    static const std::regex prefix("^\\[[^\\]]*\\] ?");
    for (const std::string& line : SplitLines(child_.output))
      lines_.push_back(std::regex_replace(line, prefix, ""));
  }
  int IndexOf(const std::string& line) const {
    for (size_t i = 0; i < lines_.size(); i++)
      if (lines_[i] == line) return int(i);
    return -1;
  }
  bool Has(const std::string& line) const { return IndexOf(line) >= 0; }
  int Count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines_) n += l == line;
    return n;
  }

  std::string dir_;
  ChildResult child_;
  std::vector<std::string> lines_;
};

std::string Outside(int bpp) {
  auto e = [](const char* at) {
    return std::string("std::logic_error: 'GetPixel(") + at + ") is outside the 5 x 3 picture'";
  };
  return "outside\t" + std::to_string(bpp) + "\t" + e("5, 0") + "\t" + e("0, 3") + "\t" +
         e("-1, 0") + "\t" + e("0, -1");
}

TEST_F(SceneGame, TexturesFromAScript) {
  Run("bindings");
  ASSERT_EQ(child_.exit_code, 0) << child_.output;
  // data/pick.png (red, alpha in the top byte) wins; late is found as late.jpg.
  EXPECT_TRUE(Has("order\t4278190335\t4294901760")) << child_.output;
  EXPECT_TRUE(Has("missing\tnil"));
  EXPECT_TRUE(Has("tostring\t<texture \"pick>"));
  // The first byte in memory is the lowest; images under 32 bits give only
  // their own bytes; rows are read through the padded width.
  const char* cases[][2] = {{"32", "4010203 14111213 1c191a1b 3c393a3b"},
                            {"24", "10203 d0e0f 131415 2b2c2d"},
                            {"16", "201 a09 e0d 1e1d"},
                            {"8", "1 5 7 f"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Has(std::string("size\t") + c[0] + "\t5\t3\t8\t4")) << c[0];
    EXPECT_TRUE(Has(std::string("pixels\t") + c[0] + "\t" + c[1])) << c[0] << child_.output;
    EXPECT_TRUE(Has(Outside(std::stoi(c[0])))) << c[0] << child_.output;
  }
  // Bound with nearest magnification and the texture matrix half a texel
  // off (1/8 of the padded side); SetNoTexture undoes it all.
  EXPECT_TRUE(Has("bound\ttrue\ttrue\tNEAREST")) << child_.output;
  EXPECT_TRUE(Has("texture matrix\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t1\t0\t-0.0625\t-0.125\t0\t1"))
      << child_.output;
  EXPECT_TRUE(Has("unbound\tfalse\t5888")) << child_.output;  // GL_MODELVIEW
  EXPECT_TRUE(Has("texture matrix\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t1"));
}

TEST_F(SceneGame, GlHandlesFromAScript) {
  Run("bindings");
  ASSERT_EQ(child_.exit_code, 0) << child_.output;
  EXPECT_TRUE(Has("shader\ttrue\ttrue"));
  EXPECT_TRUE(
      Has("bad shader\tstd::logic_error: 'GlShader needs VERTEX_SHADER or "
          "FRAGMENT_SHADER, not GEOMETRY_SHADER'"))
      << child_.output;
  EXPECT_TRUE(Has("handles\ttrue\ttrue\ttrue\ttrue"));
  // The name is logged as it is made; collected mid-frame, it lives to the
  // frame's end and is gone in the next.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(child_.output, m, std::regex("made texture\t(\\d+)")));
  int logged = IndexOf("torvy texid " + m[1].str());
  EXPECT_GE(logged, 0) << child_.output;
  EXPECT_LT(logged, IndexOf("made texture\t" + m[1].str()));
  EXPECT_TRUE(Has("before collect\ttrue\ttrue"));
  EXPECT_TRUE(Has("after collect\ttrue\ttrue")) << child_.output;
  EXPECT_TRUE(Has("next frame\tfalse\tfalse")) << child_.output;
}

TEST_F(SceneGame, SceneObjectsFromAScript) {
  Run("bindings");
  ASSERT_EQ(child_.exit_code, 0) << child_.output;
  EXPECT_TRUE(
      Has("move\tstd::logic_error: 'Move needs finite coordinates'\t"
          "std::logic_error: 'Move needs finite coordinates'"))
      << child_.output;
  EXPECT_TRUE(Has("far move\tno error"));
  // Once for the text collected mid-frame, once for the one kept to the close.
  EXPECT_EQ(Count("Obliterating text"), 2) << child_.output;
  int collected = IndexOf("Obliterating text");
  EXPECT_LT(IndexOf("before collect\ttrue\ttrue"), collected);
  EXPECT_LT(collected, IndexOf("after collect\ttrue\ttrue"));
  int closing = IndexOf("lua closing");
  ASSERT_GE(closing, 0);
  bool at_close = false;
  for (size_t i = closing; i < lines_.size(); i++) at_close |= lines_[i] == "Obliterating text";
  EXPECT_TRUE(at_close) << child_.output;
}

}  // namespace
