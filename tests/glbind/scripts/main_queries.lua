-- State queries by name and the evaluator calls, read back from GL.
gl.Viewport(0, 0, 64, 64)  -- the cases below draw into 64 x 64
local V = raw.value

-- GetArray: a table of the query count's values; GetConst: names.
local array_cases = {
  {"VIEWPORT", {0, 0, 64, 64}},
  {"BLEND", {0}},
  {"POLYGON_MODE", {V("FILL"), V("FILL")}},
  {"CURRENT_NORMAL", {0, 0, 1}},
  {"DEPTH_RANGE", {0, 1}},
  {"MODELVIEW_MATRIX", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
  -- Joined names OR together into other parameters with other counts.
  {"FOG_DENSITY,FOG_END", {0, 0, 0, 0}},                              -- FOG_COLOR
  {"LIGHT_MODEL_LOCAL_VIEWER,LIGHT_MODEL_TWO_SIDE", {0.2, 0.2, 0.2, 1}},  -- LIGHT_MODEL_AMBIENT
  {"TEXTURE_ENV", {0}},  -- GL refuses it and writes nothing
}
for _, c in ipairs(array_cases) do near(gl.GetArray(c[1]), c[2], "GetArray " .. c[1]) end
gl_error("INVALID_ENUM", "GetArray of a pname GL refuses")
eq(#gl.GetArray("LINE_WIDTH_RANGE"), 2, "GetArray LINE_WIDTH_RANGE")
-- A join that names a later GL list of any length (compressed formats).
eq(#gl.GetArray("2D,COLOR_ARRAY_STRIDE,PIXEL_MODE_BIT"), 1, "a long list, counted as one")
eq(#gl.GetArray("EQUAL,LUMINANCE6_ALPHA2,READ_BUFFER"), 1, "a later four-value parameter, counted as one")
raw.error()
if gl.Get then
  eq(results(gl.Get, "VIEWPORT"), {n = 4, unpack(gl.GetArray("VIEWPORT"))}, "Get gives GetArray's values loose")
end

local const_cases = {
  {"SHADE_MODEL", {"SMOOTH"}},
  {"CULL_FACE_MODE", {"BACK"}},
  {"POLYGON_MODE", {"FILL", "FILL"}},
  {"MATRIX_MODE", {"MODELVIEW"}},
  {"FRONT_FACE", {"CCW"}},
  {"DEPTH_FUNC", {"LESS"}},
  {"BLEND", {"FALSE"}},
  {"FOG_DENSITY,FOG_END", {"FALSE", "FALSE", "FALSE", "FALSE"}},
}
for _, c in ipairs(const_cases) do
  local got = results(gl.GetConst, c[1])
  got.n = nil
  eq(got, c[2], "GetConst " .. c[1])
end
gl.PolygonMode("FRONT", "LINE")
eq(results(gl.GetConst, "POLYGON_MODE"), {n = 2, "LINE", "FILL"}, "GetConst after PolygonMode")
gl.PolygonMode("FRONT_AND_BACK", "FILL")
no_gl_error("GetArray and GetConst")
for _, name in ipairs({"GetArray", "GetConst"}) do
  raises(string_error(name), gl[name], "VIEWPORTS")
  raises(string_error(name), gl[name], 2978)
  raises(arg_error(name), gl[name], {})
  raises(arg_error(name), gl[name])
end

-- Map and GetMap, one and two dimensions.
gl.Map("MAP1_VERTEX_3", 0, 2, {0, 0, 0, 1, 1, 0, 2, 2, 2, 7})  -- 10 values: order 3
eq(gl.GetMap("MAP1_VERTEX_3", "ORDER"), {3}, "MAP1 order")
eq(gl.GetMap("MAP1_VERTEX_3", "DOMAIN"), {0, 2}, "MAP1 domain")
eq(gl.GetMap("MAP1_VERTEX_3", "COEFF"), {0, 0, 0, 1, 1, 0, 2, 2, 2}, "MAP1 points")
eq({raw.map("MAP1_VERTEX_3", "COEFF", 9)}, {0, 0, 0, 1, 1, 0, 2, 2, 2}, "MAP1 points in GL")
gl.Map("MAP2_TEXTURE_COORD_2", 0, 1, -1, 1, {{0, 0, 1, 0, 2, 0}, {0, 1, 1, 1, 2, 1}})
eq(gl.GetMap("MAP2_TEXTURE_COORD_2", "ORDER"), {3, 2}, "MAP2 orders")
eq(gl.GetMap("MAP2_TEXTURE_COORD_2", "DOMAIN"), {0, 1, -1, 1}, "MAP2 domain")
-- GL answers the points u-major: (u0, v0), (u0, v1), (u1, v0)...
eq(gl.GetMap("MAP2_TEXTURE_COORD_2", "COEFF"), {0, 0, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1}, "MAP2 points")
eq(gl.GetMap("MAP1_COLOR_4", "COEFF"), {1, 1, 1, 1}, "a default map")
eq(gl.GetMap("MAP2_NORMAL", "ORDER"), {1, 1}, "a default 2D map")
no_gl_error("Map and GetMap")
eq(gl.GetMap("TEXTURE_2D", "COEFF"), {}, "a target GL refuses has no order")
gl_error("INVALID_ENUM", "GetMap's target reaches GL")
eq(gl.GetMap("MAP1_VERTEX_3", "BLEND"), {}, "a query GL refuses")
gl_error("INVALID_ENUM", "GetMap's query reaches GL")
gl.Map("MAP2_VERTEX_3", 0, 1, 0, 1, {1, 2})
gl_error("INVALID_VALUE", "a table that is no table of rows")
gl.Map("MAP2_VERTEX_3", 0, 1, 0, 1, {{1, 2, 3}, 5})
gl_error("INVALID_VALUE", "a table with a row that is no table")
gl.Map("MAP1_VERTEX_4", 0, 1, {1, 2, 3})
gl_error("INVALID_VALUE", "fewer values than one point")
eq(gl.GetMap("MAP1_VERTEX_3", "ORDER"), {3}, "refused maps leave the old one")
local map_errors = {
  {arg_error, {"MAP1_VERTEX_3", "x", 1, {}}},
  {arg_error, {"MAP1_VERTEX_3", 0, 1, 5}},
  {arg_error, {"MAP1_VERTEX_3", 0, 1}},
  {arg_error, {"MAP2_VERTEX_3", 0, 1, 0, "x", {{1, 2, 3}}}},
  {arg_error, {"MAP2_VERTEX_3", 0, 1, 0, 1, 6}},
  {arg_error, {{}, 0, 1, {}}},
  {string_error, {"MAP1_VERTEX", 0, 1, {1, 2, 3}}},
}
for _, c in ipairs(map_errors) do raises(c[1]("Map"), gl.Map, unpack(c[2])) end
raises(string_error("GetMap"), gl.GetMap, "MAP1_VERTEX", "ORDER")
raises(string_error("GetMap"), gl.GetMap, "MAP1_VERTEX_3", "ORDERS")
raises(arg_error("GetMap"), gl.GetMap, "MAP1_VERTEX_3")
no_gl_error("Map errors")

-- MapGrid: one or two dimensions.
gl.MapGrid(4, 0, 1)
eq({raw.get("i", "MAP1_GRID_SEGMENTS")}, {4}, "MapGrid 1D segments")
eq({raw.get("d", "MAP1_GRID_DOMAIN", 2)}, {0, 1}, "MapGrid 1D domain")
gl.MapGrid(2, 0, 1, 3, -1, 2)
eq({raw.get("i", "MAP2_GRID_SEGMENTS", 2)}, {2, 3}, "MapGrid 2D segments")
eq({raw.get("d", "MAP2_GRID_DOMAIN", 4)}, {0, 1, -1, 2}, "MapGrid 2D domain")
gl.MapGrid(6, 0, 2, "ignored", "too")
eq({raw.get("i", "MAP1_GRID_SEGMENTS")}, {6}, "five arguments: 1D")
for _, args in ipairs({{2, 0, "x"}, {2, 0, 1, 3, 0, "x"}, {2, 0, 1, 3, 0}, {}}) do
  if #args ~= 5 then raises(arg_error("MapGrid"), gl.MapGrid, unpack(args)) end
end
no_gl_error("MapGrid")

-- EvalMesh: points of the 1D grid through feedback.
gl.MapGrid(2, 0, 2)
raw.enable("MAP1_VERTEX_3", true)
gl.FeedbackBuffer(64, "2D")
gl.RenderMode("FEEDBACK")
gl.EvalMesh("POINT", 0, 2)
gl.RenderMode("RENDER")
local fb = raw.kept_values(7, 9)
eq({fb[1], fb[4], fb[7]}, {V("POINT_TOKEN"), V("POINT_TOKEN"), 0}, "grid points; the third is outside the view")
eq({fb[2], fb[3], fb[5], fb[6]}, {32, 32, 64, 64}, "at the map's points")
gl.EvalMesh("LINE", 0, 1, 0, 1)  -- 2D: no 2D vertex map enabled, nothing drawn
raw.enable("MAP1_VERTEX_3", false)
no_gl_error("EvalMesh")
local mesh_errors = {
  {arg_error, {"POINT", "x", 1}},
  {arg_error, {"POINT", 0}},
  {arg_error, {{}, 0, 1}},
  {arg_error, {"LINE", 0, 1, 0, {}}},
  {string_error, {"POINTS_", 0, 1}},
}
for _, c in ipairs(mesh_errors) do raises(c[1]("EvalMesh"), gl.EvalMesh, unpack(c[2])) end
no_gl_error("EvalMesh errors")
