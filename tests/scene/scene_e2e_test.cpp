// Textures, GL handles and scene objects as scripts reach them: each case
// runs the engine on a game of games/ in a fresh folder and reads its log.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game_folder_test.h"

namespace {

class SceneGame : public GameFolderTest {
 protected:
  void Run(const std::string& game) { run_ = RunCopy(game); }

  GameRun run_;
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
  ASSERT_EQ(run_.child.exit_code, 0) << run_.child.output;
  // data/pick.png (red, alpha in the top byte) wins; late is found as late.jpg.
  EXPECT_TRUE(run_.Has("order\t4278190335\t4294901760")) << run_.child.output;
  EXPECT_TRUE(run_.Has("missing\tnil"));
  EXPECT_TRUE(run_.Has("tostring\t<texture \"pick>"));
  // The first byte in memory is the lowest; images under 32 bits give only
  // their own bytes; rows are read through the padded width.
  const char* cases[][2] = {{"32", "4010203 14111213 1c191a1b 3c393a3b"},
                            {"24", "10203 d0e0f 131415 2b2c2d"},
                            {"16", "201 a09 e0d 1e1d"},
                            {"8", "1 5 7 f"}};
  for (const auto& c : cases) {
    EXPECT_TRUE(run_.Has(std::string("size\t") + c[0] + "\t5\t3\t8\t4")) << c[0];
    EXPECT_TRUE(run_.Has(std::string("pixels\t") + c[0] + "\t" + c[1])) << c[0] << run_.child.output;
    EXPECT_TRUE(run_.Has(Outside(std::stoi(c[0])))) << c[0] << run_.child.output;
  }
  // Bound with nearest magnification and the texture matrix half a texel
  // off (1/8 of the padded side); SetNoTexture undoes it all.
  EXPECT_TRUE(run_.Has("bound\ttrue\ttrue\tNEAREST")) << run_.child.output;
  EXPECT_TRUE(run_.Has("texture matrix\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t1\t0\t-0.0625\t-0.125\t0\t1"))
      << run_.child.output;
  EXPECT_TRUE(run_.Has("unbound\tfalse\t5888")) << run_.child.output;  // GL_MODELVIEW
  EXPECT_TRUE(run_.Has("texture matrix\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t1\t0\t0\t0\t0\t1"));
}

TEST_F(SceneGame, GlHandlesFromAScript) {
  Run("bindings");
  ASSERT_EQ(run_.child.exit_code, 0) << run_.child.output;
  EXPECT_TRUE(run_.Has("shader\ttrue\ttrue"));
  EXPECT_TRUE(
      run_.Has("bad shader\tstd::logic_error: 'GlShader needs VERTEX_SHADER or "
          "FRAGMENT_SHADER, not GEOMETRY_SHADER'"))
      << run_.child.output;
  EXPECT_TRUE(run_.Has("handles\ttrue\ttrue\ttrue\ttrue"));
  // The name is logged as it is made; collected mid-frame, it lives to the
  // frame's end and is gone in the next.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(run_.child.output, m, std::regex("made texture\t(\\d+)")));
  int logged = run_.IndexOf("torvy texid " + m[1].str());
  EXPECT_GE(logged, 0) << run_.child.output;
  EXPECT_LT(logged, run_.IndexOf("made texture\t" + m[1].str()));
  EXPECT_TRUE(run_.Has("before collect\ttrue\ttrue"));
  EXPECT_TRUE(run_.Has("after collect\ttrue\ttrue")) << run_.child.output;
  EXPECT_TRUE(run_.Has("next frame\tfalse\tfalse")) << run_.child.output;
}

TEST_F(SceneGame, SceneObjectsFromAScript) {
  Run("bindings");
  ASSERT_EQ(run_.child.exit_code, 0) << run_.child.output;
  EXPECT_TRUE(
      run_.Has("move\tstd::logic_error: 'Move needs finite coordinates'\t"
          "std::logic_error: 'Move needs finite coordinates'"))
      << run_.child.output;
  EXPECT_TRUE(run_.Has("far move\tno error"));
  EXPECT_TRUE(run_.Has("far position\t1000000\t1000000\t-1000000000\t1000000000\t-1000000\t"
                       "1000000\t1000000000\t-1000000000"))
      << run_.child.output;
  // Once for the text collected mid-frame, once for the one kept to the close.
  EXPECT_EQ(run_.Count("Obliterating text"), 2) << run_.child.output;
  int collected = run_.IndexOf("Obliterating text");
  EXPECT_LT(run_.IndexOf("before collect\ttrue\ttrue"), collected);
  EXPECT_LT(collected, run_.IndexOf("after collect\ttrue\ttrue"));
  int closing = run_.IndexOf("lua closing");
  ASSERT_GE(closing, 0);
  bool at_close = false;
  for (size_t i = closing; i < run_.lines.size(); i++) at_close |= run_.lines[i] == "Obliterating text";
  EXPECT_TRUE(at_close) << run_.child.output;
}

}  // namespace
