-- Calls that reached GL in forms that crash or stall it: each is refused
-- with the binding's own error, or done safely, and the script goes on.
local function drain() while raw.error() ~= "NO_ERROR" do end end
local function filled(n, v)
  local t = {}
  for i = 1, n do t[i] = v end
  return t
end

-- ArrayElement checks the arrays as they are at the call, also where GL
-- may be inside a primitive and answers no queries: after a list call, or
-- after a Begin that GL refused.
gl.CallList(424242)  -- no such list
gl.EnableClientState("COLOR_ARRAY")  -- no colour buffer
raises(arg_error("ArrayElement"), gl.ArrayElement, 100000)
raises(arg_error("ArrayElement"), gl.ArrayElement, 0)
gl.DisableClientState("COLOR_ARRAY")
gl.End()
drain()

gl.VertexPointer({{0, 0}, {1, 1}, {2, 2}, {3, 3}})
gl.EnableClientState("VERTEX_ARRAY")
gl.CallList(424242)
gl.VertexPointer({{0, 0}})  -- replaces the 4 vertices remembered at the call
raises(arg_error("ArrayElement"), gl.ArrayElement, 3)
gl.ArrayElement(0)
gl.End()
drain()

local fb = raw.genframebuffer()
gl.BindFramebuffer("FRAMEBUFFER", fb)  -- no attachment: GL refuses to draw
gl.Begin("POINTS")
gl.EnableClientState("COLOR_ARRAY")
raises(arg_error("ArrayElement"), gl.ArrayElement, 100000)
gl.End()
gl.BindFramebuffer("FRAMEBUFFER", 0)
gl.DisableClientState("COLOR_ARRAY")
gl.DisableClientState("VERTEX_ARRAY")
drain()

-- Only the arrays the binding keeps can be enabled: joined names give the
-- secondary colour and fog coordinate arrays of later GL versions, whose
-- pointers the binding never sets and its draw checks do not know.
for _, name in ipairs({"TEXTURE_BLUE_SIZE,FRONT_LEFT", "RGB5_A1,FRONT_LEFT", "TEXTURE_2D"}) do
  raises(string_error("EnableClientState"), gl.EnableClientState, name)
end
eq(raw.enabled(0x845E), false, "the secondary colour array stays off")
eq(raw.enabled(0x8457), false, "the fog coordinate array stays off")
gl.DisableClientState("TEXTURE_BLUE_SIZE,FRONT_LEFT")  -- turning off is harmless
local list = gl.GenLists(2)
gl.NewList(list, "COMPILE")
gl.VertexPointer({{0, 0}, {1, 1}})
gl.EnableClientState("VERTEX_ARRAY")
pcall(gl.EnableClientState, "TEXTURE_BLUE_SIZE,FRONT_LEFT")
pcall(gl.EnableClientState, "RGB5_A1,FRONT_LEFT")
gl.DrawArrays("POINTS", 0, 2)
gl.DrawElements("POINTS", {0, 1})
gl.EndList()
gl.DisableClientState("VERTEX_ARRAY")
no_gl_error("draws compiled with the kept arrays only")

-- Name ranges are capped like texture counts.
raises(arg_error("GenLists"), gl.GenLists, 2147483647)
raises(arg_error("DeleteLists"), gl.DeleteLists, 1, 2147483647)
gl.DeleteLists(list, 2)
eq(gl.IsList(list), false, "a small range is deleted")
no_gl_error("list ranges")

-- Pixel rectangles are bounded by what GL can hold, without overflow.
local max_w, max_h = raw.get("i", "MAX_VIEWPORT_DIMS", 2)
expect_errors({
  {"CopyPixels", "arg", 0, 0, 2147483647, 8, "COLOR"},
  {"CopyPixels", "arg", 0, 0, 8, max_h + 1, "COLOR"},
  {"CopyPixels", "arg", 2147483647, 0, 8, 8, "COLOR"},
  {"CopyPixels", "arg", 0, -2147483648, 8, 8, "COLOR"},
  {"ReadPixels", "arg", 0, 2147483647, 512, 512, "RGBA", {}},
  {"ReadPixels", "arg", 0, 1 / 0, 512, 512, "RGBA", {}},
  {"ReadPixels", "arg", -1 / 0, 0, 16, 16, "RGBA", {}},
  {"ReadPixels", "arg", 0, 0, max_w + 1, 1, "RGBA", {}},
  {"CopyTexImage", "arg", 0, "RGBA", 0, 2147483647, 0, 8, 8},
  {"CopyTexImage", "arg", 0, "RGBA", 0, 0, 0, 2147483647},
  {"CopyTexSubImage", "arg", 0, 0, -2147483648, 0, 8, 0, 8},
  {"CopyTexSubImage", "arg", 0, 0, 0, 0, max_w + 1},
})
gl.ReadPixels(-8, -8, 16, 16, "RGBA", {})  -- partly outside the window
gl.ReadPixels(0, 0, max_w, 1, "RGBA", {})
gl.RasterPos(0, 0)
gl.CopyPixels(-8, -8, 16, 16, "COLOR")
no_gl_error("rectangles GL can hold")

-- DrawPixels applies the unpack settings itself, swapped bytes and skipped
-- rows too, and draws what GL would read.
gl.Viewport(0, 0, 64, 64)
raw.clear(0, 0, 0, 1)
gl.RasterPos(-1, -1)
local one = 32831 * 2 ^ -149  -- 1.0 with its bytes swapped
gl.PixelStore("UNPACK_SWAP_BYTES", true)
gl.PixelStore("UNPACK_SKIP_ROWS", 1)
gl.DrawPixels(1, 1, "RGBA", {0, 0, 0, 0, one, 0, one, one})
local p = raw.pixels(0, 0, 1, 1)
eq({p[1], p[2], p[3], p[4]}, {255, 0, 255, 255}, "swapped bytes of the skipped-to row")
gl.PixelStore("UNPACK_SKIP_ROWS", 100000)
gl.DrawPixels(4, 4, "RGBA", filled(64, 1))
p = raw.pixels(0, 0, 1, 1)
eq({p[1], p[2], p[3]}, {0, 0, 0}, "rows past the table read zeros")
eq(raw.get("i", "UNPACK_SKIP_ROWS"), 100000, "the script's settings stay")
eq(raw.get("i", "UNPACK_SWAP_BYTES"), 1, "swap bytes stays")
gl.PixelStore("UNPACK_SWAP_BYTES", false)
gl.PixelStore("UNPACK_SKIP_ROWS", 0)
no_gl_error("DrawPixels with swapped bytes")

-- GL cannot compile a list call inside a Begin: refused while a list is
-- compiled, allowed elsewhere.
local lists = gl.GenLists(2)
gl.NewList(lists + 1, "COMPILE")
gl.Vertex(0, 0)
gl.EndList()
local refused = "incorrect argument to function 'gl.%s': no list call between gl.Begin and " ..
                "gl.End while a list is compiled"
for _, mode in ipairs({"COMPILE", "COMPILE_AND_EXECUTE"}) do
  gl.NewList(lists, mode)
  gl.Begin("POINTS")
  raises(refused:format("CallLists"), gl.CallLists, {lists + 1, lists + 1})
  raises(refused:format("CallList"), gl.CallList, lists + 1)
  gl.Vertex(0, 0)
  gl.End()
  gl.CallList(lists + 1)  -- after the End
  gl.EndList()
  no_gl_error("a list compiled around a refused call (" .. mode .. ")")
end
-- A list GL refuses to start inside the one compiled leaves that one going.
for _, mode in ipairs({"COMPILE", "COMPILE_AND_EXECUTE"}) do
  gl.NewList(lists, mode)
  gl.Begin("POINTS")
  gl.NewList(lists + 1, mode)
  raises(refused:format("CallList"), gl.CallList, lists + 1)
  gl.End()
  gl.EndList()
  drain()
end
gl.NewList(lists, "COMPILE")
gl.Begin("POINTS")
raises(refused:format("CallLists"), gl.CallLists, {1, 2})
gl.EndList()  -- the Begin left open in the list
gl.Begin("POINTS")  -- the binding takes list calls in a Begin GL executes
gl.CallList(lists + 1)
gl.CallLists({lists + 1})
gl.End()
drain()
-- The binding follows what GL did: a list GL refuses to begin inside a
-- primitive is not compiled, and one it refuses to end there goes on.
for _, mode in ipairs({"COMPILE", "COMPILE_AND_EXECUTE"}) do
  gl.Begin("POINTS")
  gl.NewList(lists, mode)
  gl.CallList(lists + 1)  -- runs: no list is compiled
  gl.End()
  drain()
  eq(raw.get("i", "LIST_INDEX"), 0, "no list after a refused NewList (" .. mode .. ")")
  gl.Begin("POINTS")
  gl.CallLists({lists + 1})
  gl.End()
  no_gl_error("list calls in a primitive after a refused NewList (" .. mode .. ")")
end
gl.NewList(lists, "COMPILE_AND_EXECUTE")
gl.Begin("POINTS")
gl.EndList()  -- GL may refuse it here (Mesa does not)
gl.End()
drain()
local open = raw.get("i", "LIST_INDEX") == lists
gl.Begin("POINTS")
if open then
  raises(refused:format("CallList"), gl.CallList, lists + 1)
else
  gl.CallList(lists + 1)
end
gl.End()
if open then gl.EndList() end
no_gl_error("the list ended as GL says, after an EndList in a primitive")
eq(raw.get("i", "LIST_INDEX"), 0, "the list ended")
gl.DeleteLists(lists, 2)
