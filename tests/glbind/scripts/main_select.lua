-- Selection, feedback, the name stack, the main part's kept client arrays
-- and the calls that draw from them, and calls that take tables of values.
gl.Viewport(0, 0, 64, 64)  -- the cases below draw into 64 x 64
local V = raw.value
local SELECT, FEEDBACK = 6, 7  -- the core's kinds of kept buffers
local function ints(pname, n) return {raw.get("i", pname, n)} end

-- SelectBuffer returns the new buffer's entries; GL writes hit records
-- into it. A replacement GL refuses in SELECT mode leaves GL's buffer kept.
local sel = gl.SelectBuffer(16)
eq(#sel, 16, "SelectBuffer's table")
eq(sel[16], 0, "a fresh buffer")
eq(ints("SELECTION_BUFFER_SIZE"), {16}, "GL's selection buffer size")
eq(raw.pointer("SELECTION_BUFFER_POINTER"), (raw.kept(SELECT)), "GL points at the kept buffer")
gl.RenderMode("SELECT")
eq(ints("RENDER_MODE"), {V("SELECT")}, "RenderMode")
gl.InitNames()
gl.PushName(7)
gl.LoadName(9)
eq(ints("NAME_STACK_DEPTH"), {1}, "PushName")
gl.Begin("POINTS") gl.Vertex(0, 0) gl.End()
local before = raw.kept(SELECT)
gl.SelectBuffer(4)
gl_error("INVALID_OPERATION", "GL refuses a new selection buffer in SELECT mode")
eq(raw.kept(SELECT), before, "the buffer GL writes into stays kept")
eq(select(2, raw.kept(SELECT)), 16, "with its length")
gl.PushName(11)  -- writes the first hit record
gl.Begin("POINTS") gl.Vertex(0, 0) gl.End()
gl.PopName()     -- writes the second
gl.RenderMode("RENDER")
local hits = raw.kept_values(SELECT, 16)
eq({hits[1], hits[4], hits[5], hits[8], hits[9]}, {1, 9, 2, 9, 11}, "hit records")
truthy(hits[2] > 2 ^ 30 and hits[2] < 2 ^ 32, "depths as unsigned ints")
no_gl_error("selection")
for _, size in ipairs({0, -1, 0.5, "x", 2 ^ 31, 1e12, 0 / 0}) do
  raises(arg_error("SelectBuffer"), gl.SelectBuffer, size)
end
raises(arg_error("SelectBuffer"), gl.SelectBuffer)
eq(raw.kept(SELECT), before, "refused sizes keep the buffer")
for _, name in ipairs({"LoadName", "PushName"}) do raises(arg_error(name), gl[name], "x") end
raises(string_error("RenderMode"), gl.RenderMode, "SELECTS")
raises(arg_error("RenderMode"), gl.RenderMode, {})
no_gl_error("selection errors")

-- FeedbackBuffer: GL writes tokens and values as floats.
gl.FeedbackBuffer(64, "2D")
local fb = raw.kept(FEEDBACK)
eq(raw.pointer("FEEDBACK_BUFFER_POINTER"), fb, "GL points at the kept feedback buffer")
gl.RenderMode("FEEDBACK")
gl.PassThrough(5.5)
gl.FeedbackBuffer(8, "3D")
gl_error("INVALID_OPERATION", "GL refuses a new feedback buffer in FEEDBACK mode")
eq(raw.kept(FEEDBACK), fb, "the feedback buffer GL writes into stays kept")
gl.Begin("POINTS") gl.Vertex(0.5, 0.5) gl.End()
gl.RenderMode("RENDER")
eq(raw.kept_values(FEEDBACK, 5), {V("PASS_THROUGH_TOKEN"), 5.5, V("POINT_TOKEN"), 48, 48}, "feedback values")
gl.FeedbackBuffer(8, "TEXTURE_2D")
gl_error("INVALID_ENUM", "a type GL refuses")
eq(raw.kept(FEEDBACK), fb, "a refused type keeps the old buffer")
eq(raw.pointer("FEEDBACK_BUFFER_POINTER"), fb, "and GL's pointer")
for _, args in ipairs({{0, "2D"}, {-5, "2D"}, {"x", "2D"}, {1e12, "2D"}, {2 ^ 30, "2D"}, {8, {}}, {8}}) do
  raises(arg_error("FeedbackBuffer"), gl.FeedbackBuffer, unpack(args))
end
raises(string_error("FeedbackBuffer"), gl.FeedbackBuffer, 8, "2DS")
no_gl_error("feedback errors")

-- IndexPointer and EdgeFlagPointer keep their buffers for GL.
gl.IndexPointer({4, 5, 6})
eq(raw.pointer("INDEX_ARRAY_POINTER"), (raw.kept(4)), "GL points at the kept index array")
eq(raw.kept_values(4, 3), {4, 5, 6}, "index values as doubles")
eq(ints("INDEX_ARRAY_TYPE"), {V("DOUBLE")}, "index type")
gl.EdgeFlagPointer({true, false, 0})
eq(raw.pointer("EDGE_FLAG_ARRAY_POINTER"), (raw.kept(5)), "GL points at the kept edge flags")
eq(raw.kept_values(5, 3), {1, 0, 1}, "edge flags as bytes")
raises(arg_error("IndexPointer"), gl.IndexPointer, 5)
raises(arg_error("EdgeFlagPointer"), gl.EdgeFlagPointer, "x")
no_gl_error("pointers")

-- ArrayElement reads the element from every enabled array: refused past
-- the end of one, also inside Begin/End, where GL answers no queries.
raw.client_state("INDEX_ARRAY", true)
gl.ArrayElement(2)
eq(ints("CURRENT_INDEX"), {6}, "ArrayElement set the index")
raises(arg_error("ArrayElement"), gl.ArrayElement, 3)
raises(arg_error("ArrayElement"), gl.ArrayElement, -1)
gl.Begin("POINTS")
gl.ArrayElement(0)
local inside = pcall(gl.ArrayElement, 3)
gl.End()
eq(inside, false, "refused inside Begin/End")
no_gl_error("ArrayElement asks GL nothing inside Begin/End")
gl.EdgeFlagPointer({true, false})
raw.client_state("EDGE_FLAG_ARRAY", true)
raises(arg_error("ArrayElement"), gl.ArrayElement, 2)  -- two flags only
gl.ArrayElement(1)
raw.client_state("EDGE_FLAG_ARRAY", false)
raw.client_state("TEXTURE_COORD_ARRAY", true)  -- enabled without a buffer
raises(arg_error("ArrayElement"), gl.ArrayElement, 0)
raw.client_state("TEXTURE_COORD_ARRAY", false)
no_gl_error("ArrayElement")

-- A pop of the client attributes makes GL point at the earlier array
-- again: that buffer must still be there and is the one drawn from.
gl.PushClientAttrib("CLIENT_VERTEX_ARRAY_BIT")
gl.IndexPointer({9})
eq(raw.kept_values(4, 1), {9}, "the new array while pushed")
raises(arg_error("ArrayElement"), gl.ArrayElement, 1)
gl.PopClientAttrib()
eq(raw.pointer("INDEX_ARRAY_POINTER"), (raw.kept(4)), "after the pop GL's pointer is kept")
eq(raw.kept_values(4, 3), {4, 5, 6}, "the earlier array is back")
gl.ArrayElement(2)
eq(ints("CURRENT_INDEX"), {6}, "drawn from the earlier array")
gl.PushClientAttrib("CLIENT_VERTEX_ARRAY_BIT")
gl.PushClientAttrib("CLIENT_VERTEX_ARRAY_BIT")
gl.IndexPointer({1, 1})
gl.IndexPointer({2, 2, 2, 2})
gl.PopClientAttrib()
eq(raw.kept_values(4, 3), {4, 5, 6}, "two levels down")
gl.PopClientAttrib()
eq(raw.kept_values(4, 3), {4, 5, 6}, "and the last pop")
no_gl_error("client attributes")

-- A display list that opens a primitive: GL is inside Begin/End after the
-- list, unseen by the binding, and ArrayElement still holds to the array.
local opener = gl.GenLists(1)
gl.NewList(opener, "COMPILE")
gl.Begin("POINTS")
gl.EndList()
gl.CallList(opener)
local past = pcall(gl.ArrayElement, 3)
gl.ArrayElement(2)
gl.End()
eq(past, false, "refused inside a Begin a list opened")
no_gl_error("ArrayElement after a list")
gl.IndexPointer({1, 2, 3, 4, 5})
gl.ArrayElement(4)
eq(ints("CURRENT_INDEX"), {5}, "a new array after End")
raw.client_state("INDEX_ARRAY", false)

-- CallLists runs lists by number.
local base = gl.GenLists(2)
gl.NewList(base, "COMPILE") gl.LineStipple(3, 1) gl.EndList()
gl.NewList(base + 1, "COMPILE") gl.LineStipple(5, 1) gl.EndList()
gl.CallLists({base + 1, base})
eq(ints("LINE_STIPPLE_REPEAT"), {3}, "CallLists in order")
gl.CallLists({})
raises(arg_error("CallLists"), gl.CallLists, base)
no_gl_error("CallLists")

-- AreTexturesResident and PrioritizeTextures.
local t1 = raw.texture("TEXTURE_2D", 1, 1, {0, 0, 0, 0})
local t2 = raw.texture("TEXTURE_2D", 1, 1, {0, 0, 0, 0})
eq(gl.AreTexturesResident({t1, t2}), {1, 1}, "AreTexturesResident")
eq(gl.AreTexturesResident({}), {}, "no textures")
raises(arg_error("AreTexturesResident"), gl.AreTexturesResident, t1)
gl.PrioritizeTextures({t1, t2}, {0.25})
near(raw.tex_param("TEXTURE_2D", "TEXTURE_PRIORITY"), 1, "t2 keeps its priority")
raw.bind("TEXTURE_2D", t1)
near(raw.tex_param("TEXTURE_2D", "TEXTURE_PRIORITY"), 0.25, "t1's priority")
gl.PrioritizeTextures({t1}, {0.75, 0.5})
near(raw.tex_param("TEXTURE_2D", "TEXTURE_PRIORITY"), 0.75, "the shorter length")
raises(arg_error("PrioritizeTextures"), gl.PrioritizeTextures, {t1})
raises(arg_error("PrioritizeTextures"), gl.PrioritizeTextures, t1, {1})
no_gl_error("texture tables")
