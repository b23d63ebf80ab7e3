-- The main part's calls with fixed arguments: names, numbers, booleans,
-- masks. Each row: a call and the GL state it leaves (read from GL), and
-- arguments that raise the type error and the string error.
local V = raw.value

local function ints(pname, n) return {raw.get("i", pname, n)} end
local function floats(pname, n) return {raw.get("f", pname, n)} end

local rows = {
  {"Accum", {"LOAD", 1}, gl_error = "INVALID_OPERATION",  -- no accumulation buffer
   type = {{"LOAD", "x"}, {{}, 1}}, name = {{"LOADS", 1}, {"LOADS", "x"}}},
  {"ClearAccum", {0.5, 0.25, 0, 1}, check = function() near(floats("ACCUM_CLEAR_VALUE", 4), {0.5, 0.25, 0, 1}) end,
   type = {{0.5, 0.25, 0, "x"}, {0.5, 0.25, 0}}},
  {"ClearIndex", {3}, check = function() eq(ints("INDEX_CLEAR_VALUE"), {3}) end, type = {{}, {true}}},
  {"ColorMaterial", {"FRONT", "AMBIENT"},
   check = function() eq(ints("COLOR_MATERIAL_FACE"), {V("FRONT")}); eq(ints("COLOR_MATERIAL_PARAMETER"), {V("AMBIENT")}) end,
   type = {{"FRONT", {}}, {"FRONT"}}, name = {{"FRONT", "AMBIENTS"}, {"FRONTS", "AMBIENT"}}},
  {"CopyPixels", {0, 0, 1, 1, "COLOR"}, type = {{0, 0, 1, "x", "COLOR"}, {0, 0, 1, 1}}, name = {{0, 0, 1, 1, "COLORS"}}},
  {"DrawBuffer", {"FRONT"}, check = function() eq(ints("DRAW_BUFFER"), {V("FRONT")}) end, type = {{true}}, name = {{"FRONTS"}}},
  {"DrawBuffer", {"BACK"}, check = function() eq(ints("DRAW_BUFFER"), {V("BACK")}) end},
  {"ReadBuffer", {"FRONT"}, check = function() eq(ints("READ_BUFFER"), {V("FRONT")}) end, type = {{}}, name = {{"3042"}, {3042}}},
  {"ReadBuffer", {"BACK"}, check = function() eq(ints("READ_BUFFER"), {V("BACK")}) end},
  {"IndexMask", {"1111"}, check = function() eq(ints("INDEX_WRITEMASK"), {15}) end, type = {{true}, {}}},
  {"IndexMask", {255}, check = function() eq(ints("INDEX_WRITEMASK"), {255}) end},
  {"IndexMask", {"255"}, check = function() eq(ints("INDEX_WRITEMASK"), {0}) end},  -- a mask text, not 255
  {"LineStipple", {2, "1111000011110000"},
   check = function() eq(ints("LINE_STIPPLE_REPEAT"), {2}); eq(ints("LINE_STIPPLE_PATTERN"), {0xF0F0}) end,
   type = {{"x", 1}, {1, true}, {1}}},
  {"LineStipple", {3, 0x1FFF0}, check = function() eq(ints("LINE_STIPPLE_PATTERN"), {0xFFF0}) end},
  {"ListBase", {5}, check = function() eq(ints("LIST_BASE"), {5}) end, type = {{"five"}}},
  {"ListBase", {0}, check = function() eq(ints("LIST_BASE"), {0}) end},
  {"PassThrough", {1}, string_for_numbers = {{"x"}, {}}},
  {"PixelStore", {"UNPACK_ALIGNMENT", 1}, check = function() eq(ints("UNPACK_ALIGNMENT"), {1}) end,
   type = {{"UNPACK_ALIGNMENT", "x"}, {"UNPACK_ALIGNMENT"}, {{}, 1}}, name = {{"UNPACK_ALIGN", 1}}},
  {"PixelStore", {"UNPACK_ALIGNMENT", 4}, check = function() eq(ints("UNPACK_ALIGNMENT"), {4}) end},
  {"PixelStore", {"UNPACK_SWAP_BYTES", true}, check = function() eq(ints("UNPACK_SWAP_BYTES"), {1}) end},
  {"PixelStore", {"UNPACK_SWAP_BYTES", false}, check = function() eq(ints("UNPACK_SWAP_BYTES"), {0}) end},
  {"PixelTransfer", {"RED_SCALE", 2}, check = function() near(floats("RED_SCALE"), {2}) end,
   type = {{"RED_SCALE", "2x"}, {"RED_SCALE"}}, name = {{"RED_SCALES", 2}}},
  {"PixelTransfer", {"RED_SCALE", true}, check = function() near(floats("RED_SCALE"), {1}) end},
  {"PixelTransfer", {"MAP_COLOR", false}, check = function() eq(ints("MAP_COLOR"), {0}) end},
  {"PixelZoom", {2, 0.5}, check = function() near(floats("ZOOM_X"), {2}); near(floats("ZOOM_Y"), {0.5}) end,
   string_for_numbers = {{2}, {2, "x"}, {}}},
  {"PixelZoom", {1, 1}},
  {"PolygonMode", {"FRONT_AND_BACK", "LINE"}, check = function() eq(ints("POLYGON_MODE", 2), {V("LINE"), V("LINE")}) end,
   type = {{"FRONT_AND_BACK", {}}, {"FRONT_AND_BACK"}}, name = {{"FRONT_AND_BACK", "LINES_"}}},
  {"PolygonMode", {"FRONT_AND_BACK", "FILL"}, check = function() eq(ints("POLYGON_MODE", 2), {V("FILL"), V("FILL")}) end},
  {"PushAttrib", {"ENABLE_BIT,LINE_BIT"}, check = function() eq(ints("ATTRIB_STACK_DEPTH"), {1}) end,
   type = {{}, {{}}}, name = {{"ENABLE_BITS"}}},
  {"PopAttrib", {}, check = function() eq(ints("ATTRIB_STACK_DEPTH"), {0}) end},
  {"PushClientAttrib", {"CLIENT_PIXEL_STORE_BIT,CLIENT_VERTEX_ARRAY_BIT"},
   check = function() eq(ints("CLIENT_ATTRIB_STACK_DEPTH"), {1}) end, type = {{false}}, name = {{"CLIENT_BIT"}}},
  {"PopClientAttrib", {}, check = function() eq(ints("CLIENT_ATTRIB_STACK_DEPTH"), {0}) end},
  {"ColorMask", {true, false, true, false}, check = function() eq(ints("COLOR_WRITEMASK", 4), {1, 0, 1, 0}) end,
   type = {{1, true, true, true}, {true, true, true}, {true, true, true, "true"}}},
  {"ColorMask", {true, true, true, true}, check = function() eq(ints("COLOR_WRITEMASK", 4), {1, 1, 1, 1}) end},
  {"ArrayElement", {0}, type = {{"x"}, {}}},
  {"CallList", {12345}, type = {{"x"}, {}}},
  {"DeleteLists", {1000, 1}, type = {{"x", 1}, {1}}},
}

for _, row in ipairs(rows) do
  local name = row[1]
  local ok, msg = pcall(gl[name], unpack(row[2]))
  eq(ok and "ok" or msg, "ok", name)
  if row.check then row.check() end
  gl_error(row.gl_error or "NO_ERROR", name)
  for _, args in ipairs(row.type or {}) do raises(arg_error(name), gl[name], unpack(args)) end
  for _, args in ipairs(row.name or {}) do raises(string_error(name), gl[name], unpack(args)) end
  for _, args in ipairs(row.string_for_numbers or {}) do raises(string_error(name), gl[name], unpack(args)) end
  no_gl_error(name .. ": refused calls reach GL")
end

-- Names are all tested for text before any is looked up; Accum looks its
-- operation up before it tests the value.
raises(arg_error("PolygonMode"), gl.PolygonMode, "FRONTS", {})
raises(string_error("Accum"), gl.Accum, "LOADS", {})

-- Begin and End; a name GL refuses reaches GL.
gl.Begin("POINTS")
gl.Vertex(0, 0)
gl.End()
no_gl_error("Begin/End")
raises(arg_error("Begin"), gl.Begin, {})
raises(string_error("Begin"), gl.Begin, "POINT_S")
gl.Begin("TEXTURE_2D")
gl_error("INVALID_ENUM", "Begin with a name that is no primitive")

-- Display lists: GenLists, NewList, EndList, IsList, CallList, DeleteLists.
local base = gl.GenLists(2)
truthy(type(base) == "number" and base > 0, "GenLists gives a list number")
gl.NewList(base + 0.75, "COMPILE")  -- truncated to base
eq(ints("LIST_INDEX"), {base}, "NewList's list")
eq(ints("LIST_MODE"), {V("COMPILE")}, "NewList's mode")
gl.LineStipple(7, 1)
gl.EndList()
eq(ints("LIST_INDEX"), {0}, "EndList")
eq(gl.IsList(base), true, "IsList of a made list")
gl.CallList(base)
eq(ints("LINE_STIPPLE_REPEAT"), {7}, "CallList ran the list")
gl.DeleteLists(base, 2)
eq(gl.IsList(base), false, "IsList after DeleteLists")
raises(arg_error("IsList"), gl.IsList, "x")
raises(arg_error("GenLists"), gl.GenLists, {})
raises(arg_error("NewList"), gl.NewList, "x", "COMPILE")
raises(string_error("NewList"), gl.NewList, 1, "COMPILED")
raises(arg_error("NewList"), gl.NewList, 1, {})
eq(gl.GenLists(0), 0, "GenLists(0)")
no_gl_error("display lists")

-- Calls without arguments ignore what they are given.
gl.PushAttrib("CURRENT_BIT")
gl.PopAttrib("ignored", 1)
eq(ints("ATTRIB_STACK_DEPTH"), {0}, "PopAttrib with arguments")
gl.PopAttrib()
gl_error("STACK_UNDERFLOW", "a pop too many is GL's error")
gl.InitNames()
gl.EndList()
gl_error("INVALID_OPERATION", "EndList outside a list")
