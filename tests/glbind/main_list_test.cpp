// The main part's wrapper list: its names in order, each once, none shared
// with the common part.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "torvy/GlBind_common.h"

namespace {

// The list ends at a row with a null name. Every row needs a function, the names must match the 69
// expected ones in order, and the set catches a name listed twice.
TEST(GlMainList, NamesInOrderOnceEach) {
  const std::vector<std::string> kExpected = {
      "Accum", "AreTexturesResident", "ArrayElement", "Begin", "Bitmap", "CallList", "CallLists",
      "ClearAccum", "ClearIndex", "Color", "ColorMaterial", "CopyPixels", "DeleteLists",
      "DrawBuffer", "DrawPixels", "EdgeFlag", "EdgeFlagPointer", "End", "EndList", "EvalCoord",
      "EvalMesh", "EvalPoint", "FeedbackBuffer", "GenLists", "GetArray", "GetConst", "GetMap",
      "GetPixelMap", "GetPolygonStipple", "GetTexGen", "GetTexImage", "GetTexLevelParameter",
      "Index", "IndexMask", "IndexPointer", "InitNames", "IsList", "LineStipple", "ListBase",
      "LoadName", "Map", "MapGrid", "NewList", "PassThrough", "PixelMap", "PixelTransfer",
      "PixelZoom", "PolygonMode", "PolygonStipple", "PopAttrib", "PopClientAttrib", "PopName",
      "PrioritizeTextures", "PushClientAttrib", "PushName", "RasterPos", "ReadBuffer", "Rect",
      "RenderMode", "SelectBuffer", "TexCoord", "TexGen", "Vertex", "ColorMask", "CopyTexImage",
      "CopyTexSubImage", "PixelStore", "PushAttrib", "TexParameter"};
  ASSERT_EQ(kExpected.size(), 69u);
  std::vector<std::string> names;
  std::set<std::string> unique;
  for (const luaL_Reg* r = glbind_main_functions; r->name; ++r) {
    ASSERT_NE(r->func, nullptr) << r->name;
    names.push_back(r->name);
    EXPECT_TRUE(unique.insert(r->name).second) << "twice: " << r->name;
  }
  EXPECT_EQ(names, kExpected);
  // No name of the common list may also be in the main list.
  for (const luaL_Reg* r = glbind_common_functions; r->name; ++r)
    EXPECT_EQ(unique.count(r->name), 0u) << "also in the common part: " << r->name;
}

}  // namespace
