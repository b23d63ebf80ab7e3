-- Client arrays, draws from them, textures and pixel reads: what GL is
-- handed, and the calls that used to make GL read or write past a buffer.
local VERTEX_ARRAY_POINTER, COLOR_ARRAY_POINTER = 0x808E, 0x8090
gl.Viewport(0, 0, 64, 64)
gl.MatrixMode("PROJECTION")
gl.LoadIdentity()
gl.Ortho(0, 64, 0, 64, -1, 1)
gl.MatrixMode("MODELVIEW")
gl.LoadIdentity()

-- Rows: the size is the row length; flat tables take the size given.
gl.VertexPointer({ { 0, 0 }, { 64, 0 }, { 0, 64 } })
expect("rows give the size", { raw.geti(0x807A), raw.geti(0x807B) }, { 2, 0x140A })
gl.VertexPointer({ 0, 0, 0, 64, 0, 0, 0, 64, 0 }, 3)
expect("flat with a size", raw.geti(0x807A), 3)
gl.TexCoordPointer({ { 0, 0 }, { 1, 0 }, { 0, 1 } })
expect("TexCoordPointer", raw.geti(0x8088), 2)
gl.ColorPointer({ 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1 }, 4)
expect("ColorPointer", raw.geti(0x8081), 4)
gl.NormalPointer({ { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } })
gl.NormalPointer({ 0, 0, 1, 0, 0, 1, 0, 0, 1 })
expect("NormalPointer type", raw.geti(0x807E), 0x140A)
expect_no_gl_error("pointer calls")

-- A pointer call GL refuses keeps GL on the old buffer, and the binding
-- keeps that buffer alive.
local before = raw.pointer(VERTEX_ARRAY_POINTER)
gl.VertexPointer({ 1, 2, 3, 4, 5 }, 5)
expect("refused size", raw.error(), 0x0501)
expect("GL keeps the old vertices", raw.pointer(VERTEX_ARRAY_POINTER), before)
expect("the old vertices are intact", gl.GetPointer("VERTEX_ARRAY_POINTER", 9),
       { 0, 0, 0, 64, 0, 0, 0, 64, 0 })
local colours = raw.pointer(COLOR_ARRAY_POINTER)
gl.ColorPointer({ { 1, 0 }, { 0, 1 } })  -- rows of two: no such colour size
expect("refused colour rows", raw.error(), 0x0501)
expect("GL keeps the old colours", raw.pointer(COLOR_ARRAY_POINTER), colours)

-- Draws read only what the enabled arrays hold.
gl.ClearColor(0, 0, 0, 1)
gl.Clear("COLOR_BUFFER_BIT")
gl.EnableClientState("VERTEX_ARRAY")
gl.DrawArrays("TRIANGLES", 0, 3)
expect("DrawArrays draws", { raw.pixel(5, 5) }, { 255, 255, 255, 255 })
gl.DrawArrays("TRIANGLES", 0, 0)
gl.DrawArrays("TRIANGLES", 2, 1)
raises("DrawArrays past the end", arg_error("DrawArrays"), gl.DrawArrays, "TRIANGLES", 0, 4)
raises("DrawArrays from the end", arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 3, 1)
raises("DrawArrays before the start", arg_error("DrawArrays"), gl.DrawArrays, "POINTS", -1, 2)
raises("DrawArrays huge", arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 2147483647, 2)
gl.Clear("COLOR_BUFFER_BIT")
gl.EnableClientState("COLOR_ARRAY")
gl.DrawElements("TRIANGLES", { 0, 1, 2 })
expect("DrawElements with colours", { raw.pixel(2, 2) }, { 255, 0, 0, 255 }, 40)
gl.DrawElements("TRIANGLES", { 65536, 65537, 65538 })  -- low 16 bits: 0, 1, 2
raises("DrawElements past the end", arg_error("DrawElements"), gl.DrawElements, "POINTS", { 0, 3 })
gl.ColorPointer({ { 1, 1, 1 }, { 1, 1, 1 } })  -- two colours for three vertices
raises("an enabled array too short", arg_error("DrawArrays"), gl.DrawArrays, "TRIANGLES", 0, 3)
gl.DrawArrays("LINES", 0, 2)
gl.DisableClientState("COLOR_ARRAY")
gl.EnableClientState("NORMAL_ARRAY")
gl.DrawArrays("TRIANGLES", 0, 3)
gl.NormalPointer({ { 0, 0, 1 }, { 0, 0, 1 } })
raises("normals are read three at a time", arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 0, 3)
gl.NormalPointer({ 0, 0, 1, 0, 0, 1, 0, 0 })  -- eight values: two whole normals
raises("a partial normal", arg_error("DrawElements"), gl.DrawElements, "POINTS", { 2 })
gl.DisableClientState("NORMAL_ARRAY")
gl.VertexPointer({}, 2)
raises("an empty array", arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 0, 1)
gl.DisableClientState("VERTEX_ARRAY")
gl.DrawArrays("POINTS", 0, 1000)  -- no array enabled, nothing read
expect_no_gl_error("draws")

expect_errors({
  { "VertexPointer", "arg", 5 },
  { "VertexPointer", "arg", { 1, 2, 3 } },  -- no size and no rows
  { "VertexPointer", "arg", { { 1, 2 }, 3 } },
  { "TexCoordPointer", "arg" },
  { "ColorPointer", "arg", "1,2,3" },
  { "NormalPointer", "arg", 1 },
  { "DrawArrays", "string", "TRIANGLE", 0, 3 },
  { "DrawArrays", "arg", "TRIANGLES", 0 },
  { "DrawElements", "arg", "TRIANGLES", 0 },
  { "DrawElements", "string", "TRIANGLE", { 0 } },
  { "BindTexture", "arg", "TEXTURE_2D" },
  { "BindTexture", "string", "TEXTURE_3", 1 },
  { "GenTextures", "arg", "3" .. "x" },
  { "GenTextures", "arg", 1e9 },
  { "DeleteTextures", "arg", 3 },
  { "ReadPixels", "arg", 0, 0, 1, 1, "RGBA" },
  { "ReadPixels", "arg", 0, 0, 1, "RGBA", {} },
  { "ReadPixels", "string", 0, 0, 1, 1, "RGBB", {} },
  { "ReadPixels", "string", 0, 0, 1, 1, "TEXTURE_2D", {} },  -- not a pixel format
  { "ReadPixels", "arg", 0, 0, -1, 1, "RGBA", {} },
  { "ReadPixels", "arg", 0, 0, 100000, 100000, "RGBA", {} },
})

-- Textures.
local ids = gl.GenTextures(3)
expect("GenTextures 3", #ids, 3)
expect("distinct ids", ids[1] ~= ids[2] and ids[2] ~= ids[3], true)
expect("GenTextures 0", gl.GenTextures(0), {})
expect("GenTextures negative", gl.GenTextures(-4), {})
for _, id in ipairs(ids) do gl.BindTexture("TEXTURE_2D", id) end
gl.BindTexture("TEXTURE_2D", 0)
gl.DeleteTextures(ids)
expect("DeleteTextures", gl.IsTexture(ids[2]), false)
gl.DeleteTextures({})

-- ReadPixels: the buffer covers what GL writes, whatever the script's table
-- and the pack settings.
gl.ReadPixels(0, 0, 64, 64, "RGBA", {})
raw.pixelstore(0x0D02, 200)  -- PACK_ROW_LENGTH
raw.pixelstore(0x0D03, 30)   -- PACK_SKIP_ROWS
raw.pixelstore(0x0D04, 7)    -- PACK_SKIP_PIXELS
gl.ReadPixels(0, 0, 64, 64, "LUMINANCE_ALPHA", { 1 })
gl.ReadPixels(0, 0, 0, 64, "RGB", {})
raw.pixelstore(0x0D02, 0)
raw.pixelstore(0x0D03, 0)
raw.pixelstore(0x0D04, 0)
expect_no_gl_error("ReadPixels")
done()
