-- Vertex-like calls: one table or loose numbers; the count picks the GL
-- call. Current values are read from GL; vertices through feedback, whose
-- buffer is read as GL wrote it.
gl.Viewport(0, 0, 64, 64)  -- the cases below draw into 64 x 64
local POINT_TOKEN = raw.value("POINT_TOKEN")

local function floats(pname, n) return {raw.get("f", pname, n)} end

-- The points (window x, y, z) that `draw` makes inside Begin("POINTS").
local function points(draw)
  gl.FeedbackBuffer(256, "3D")
  gl.RenderMode("FEEDBACK")
  gl.Begin("POINTS")
  draw()
  gl.End()
  gl.RenderMode("RENDER")
  local buffer = raw.kept_values(7, 256)
  local out, i = {}, 1
  while buffer[i] == POINT_TOKEN do
    out[#out + 1] = {buffer[i + 1], buffer[i + 2], buffer[i + 3]}
    i = i + 4
  end
  return out
end

-- Vertex: 2, 3 or 4 values; a longer table uses its first four; a table of
-- fewer than two draws nothing; loose: every argument a number, at least two.
local vertex_cases = {
  {{0.5, -0.5}, {{48, 16, 0.5}}},
  {{0.5, -0.5, 1}, {{48, 16, 1}}},
  {{1, 1, 0, 2}, {{48, 48, 0.5}}},
  {{1, 1, 0, 2, 99}, {{48, 48, 0.5}}},
  {{{0.5, -0.5}}, {{48, 16, 0.5}}},
  {{{0.5, -0.5, -1}}, {{48, 16, 0}}},
  {{{1, 1, 0, 2, 99}}, {{48, 48, 0.5}}},
  {{{1}}, {}},
  {{{}}, {}},
}
for i, c in ipairs(vertex_cases) do
  near(points(function() gl.Vertex(unpack(c[1])) end), c[2], "Vertex case " .. i)
end
for _, args in ipairs({{}, {1}, {1, "x"}, {1, 2, 3, 4, "x"}, {"x", 1}, {0, "0x"}, {0, 0, false}}) do
  raises(arg_error("Vertex"), gl.Vertex, unpack(args))
end
no_gl_error("Vertex")

-- The current values the other calls set, read from GL after each case
-- (a case that draws nothing leaves the previous row's value).
local current_cases = {
  {"Color", {1, 0, 0}, "CURRENT_COLOR", {1, 0, 0, 1}},
  {"Color", {{0, 1, 0, 0.5}}, "CURRENT_COLOR", {0, 1, 0, 0.5}},
  {"Color", {{0, 0, 1, 0.25, 9}}, "CURRENT_COLOR", {0, 0, 1, 0.25}},
  {"Color", {0.5, 0.5}, "CURRENT_COLOR", {0, 0, 1, 0.25}},
  {"Color", {}, "CURRENT_COLOR", {0, 0, 1, 0.25}},
  {"Color", {{1}}, "CURRENT_COLOR", {0, 0, 1, 0.25}},
  {"Color", {{0.5, 0.5, 0.5}}, "CURRENT_COLOR", {0.5, 0.5, 0.5, 1}},
  {"Color", {1, 1, 1, 1, "ignored"}, "CURRENT_COLOR", {1, 1, 1, 1}},
  {"TexCoord", {0.5}, "CURRENT_TEXTURE_COORDS", {0.5, 0, 0, 1}},
  {"TexCoord", {{1, 2}}, "CURRENT_TEXTURE_COORDS", {1, 2, 0, 1}},
  {"TexCoord", {{1, 2, 3}}, "CURRENT_TEXTURE_COORDS", {1, 2, 3, 1}},
  {"TexCoord", {{9, 9, 9, 9, 9}}, "CURRENT_TEXTURE_COORDS", {1, 2, 3, 1}},
  {"TexCoord", {{}}, "CURRENT_TEXTURE_COORDS", {1, 2, 3, 1}},
  {"TexCoord", {1, 2, 3, 4, 5}, "CURRENT_TEXTURE_COORDS", {1, 2, 3, 4}},
  -- Numeric texts count as numbers, zeros too.
  {"TexCoord", {0, "0.5", "0"}, "CURRENT_TEXTURE_COORDS", {0, 0.5, 0, 1}},
  {"Color", {"0", 0, "1"}, "CURRENT_COLOR", {0, 0, 1, 1}},
  {"RasterPos", {0, 0}, "CURRENT_RASTER_POSITION", {32, 32, 0.5, 1}},
  {"RasterPos", {{0.5, 0.5, 1}}, "CURRENT_RASTER_POSITION", {48, 48, 1, 1}},
  {"RasterPos", {{1, 1, 0, 2, 7}}, "CURRENT_RASTER_POSITION", {48, 48, 0.5, 2}},
  {"RasterPos", {{1}}, "CURRENT_RASTER_POSITION", {48, 48, 0.5, 2}},
  {"RasterPos", {0.25}, "CURRENT_RASTER_POSITION", {48, 48, 0.5, 2}},
  {"RasterPos", {-0.5, -0.5, 0, 1}, "CURRENT_RASTER_POSITION", {16, 16, 0.5, 1}},
  {"Index", {5}, "CURRENT_INDEX", {5}},
  {"Index", {{6, 7}}, "CURRENT_INDEX", {6}},
}
for i, c in ipairs(current_cases) do
  gl[c[1]](unpack(c[2]))
  near(floats(c[3], #c[4]), c[4], c[1] .. " case " .. i)
end
local errors = {
  Color = {{1, "x", 0}, {"x", 1, 1, 1}},
  TexCoord = {{}, {"x"}, {1, 2, 3, "x"}, {0, "x"}, {0, {}}},
  RasterPos = {{1, "x"}, {1, 2, 3, true}, {0, 0, false}},
  Index = {{}, {{}}, {"x"}, {true}},
  EvalCoord = {{"x"}, {1, "x"}},
  EvalPoint = {{"x"}, {{1}}, {1, "x"}},
}
for name, list in pairs(errors) do
  for _, args in ipairs(list) do raises(arg_error(name), gl[name], unpack(args)) end
end
no_gl_error("current values")

-- Evaluators: EvalCoord and EvalPoint through a line from (0, 0) to (1, 1).
gl.Map("MAP1_VERTEX_3", 0, 1, {0, 0, 0, 1, 1, 0})
raw.enable("MAP1_VERTEX_3", true)
gl.MapGrid(2, 0, 1)
local eval_cases = {
  {"EvalCoord", {0.5}, {{48, 48, 0.5}}},
  {"EvalCoord", {{0}}, {{32, 32, 0.5}}},
  {"EvalCoord", {{}}, {}},
  {"EvalCoord", {}, {}},
  {"EvalCoord", {0.5, 0.5}, {}},  -- two values: the 2D map, not enabled
  {"EvalPoint", {1}, {{48, 48, 0.5}}},
  {"EvalPoint", {2}, {{64, 64, 0.5}}},
  {"EvalPoint", {}, {}},  -- EvalPoint2(0, 0): the 2D map again
}
for i, c in ipairs(eval_cases) do
  near(points(function() gl[c[1]](unpack(c[2])) end), c[3], c[1] .. " case " .. i)
end
raw.enable("MAP1_VERTEX_3", false)
no_gl_error("evaluators")

-- Rect: two corner tables or four numbers; drawn, then read back.
local function pixel(x, y)
  local p = raw.pixels(x, y, 1, 1)
  return {p[1], p[2], p[3], p[4]}
end
raw.clear(0, 0, 0, 1)
gl.Color(1, 0, 0)
gl.Rect({-1, -1}, {0, 0})
gl.Color(0, 1, 0)
gl.Rect(0, 0, 1, 1)
eq(pixel(10, 10), {255, 0, 0, 255}, "Rect with tables")
eq(pixel(50, 50), {0, 255, 0, 255}, "Rect with numbers")
eq(pixel(10, 50), {0, 0, 0, 255}, "Rect leaves the rest")
for _, args in ipairs({{{0}, {1, 1}}, {{0, 0}}, {0, 0, 1}, {0, 0, 1, "x"}, {{0, 0}, 1}}) do
  raises(arg_error("Rect"), gl.Rect, unpack(args))
end

-- EdgeFlag: a Lua boolean or a table's first entry read as one.
local flag_cases = {{false, 0}, {{true}, 1}, {{false}, 0}, {{0}, 1}, {true, 1}}
for i, c in ipairs(flag_cases) do
  gl.EdgeFlag(c[1])
  eq({raw.get("i", "EDGE_FLAG")}, {c[2]}, "EdgeFlag case " .. i)
end
for _, args in ipairs({{}, {1}, {{}}, {"true"}}) do raises(arg_error("EdgeFlag"), gl.EdgeFlag, unpack(args)) end
no_gl_error("Rect and EdgeFlag")
