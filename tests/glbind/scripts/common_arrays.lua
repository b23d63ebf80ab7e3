-- Client arrays, draws from them, textures and pixel reads: what GL is
-- handed, and the calls that used to make GL read or write past a buffer.
local VERTEX_ARRAY_POINTER, COLOR_ARRAY_POINTER = 0x808E, 0x8090
flat_view(64, 64)

-- Rows: the size is the row length; flat tables take the size given.
gl.VertexPointer({ { 0, 0 }, { 64, 0 }, { 0, 64 } })
eq({ raw.get("i", 0x807A), raw.get("i", 0x807B) }, { 2, 0x140A }, "rows give the size")
gl.VertexPointer({ 0, 0, 0, 64, 0, 0, 0, 64, 0 }, 3)
eq(raw.get("i", 0x807A), 3, "flat with a size")
gl.TexCoordPointer({ { 0, 0 }, { 1, 0 }, { 0, 1 } })
eq(raw.get("i", 0x8088), 2, "TexCoordPointer")
gl.ColorPointer({ 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1 }, 4)
eq(raw.get("i", 0x8081), 4, "ColorPointer")
gl.NormalPointer({ { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 } })
gl.NormalPointer({ 0, 0, 1, 0, 0, 1, 0, 0, 1 })
eq(raw.get("i", 0x807E), 0x140A, "NormalPointer type")
no_gl_error("pointer calls")

-- A pointer call GL refuses keeps GL on the old buffer, and the binding
-- keeps that buffer alive.
local before = raw.pointer(VERTEX_ARRAY_POINTER)
gl.VertexPointer({ 1, 2, 3, 4, 5 }, 5)
eq(raw.error(), "INVALID_VALUE", "refused size")
eq(raw.pointer(VERTEX_ARRAY_POINTER), before, "GL keeps the old vertices")
eq(gl.GetPointer("VERTEX_ARRAY_POINTER", 9), { 0, 0, 0, 64, 0, 0, 0, 64, 0 },
       "the old vertices are intact")
local colours = raw.pointer(COLOR_ARRAY_POINTER)
gl.ColorPointer({ { 1, 0 }, { 0, 1 } })  -- rows of two: no such colour size
eq(raw.error(), "INVALID_VALUE", "refused colour rows")
eq(raw.pointer(COLOR_ARRAY_POINTER), colours, "GL keeps the old colours")

-- Draws read only what the enabled arrays hold.
gl.ClearColor(0, 0, 0, 1)
gl.Clear("COLOR_BUFFER_BIT")
gl.EnableClientState("VERTEX_ARRAY")
gl.DrawArrays("TRIANGLES", 0, 3)
eq({ raw.pixel(5, 5) }, { 255, 255, 255, 255 }, "DrawArrays draws")
gl.DrawArrays("TRIANGLES", 0, 0)
gl.DrawArrays("TRIANGLES", 2, 1)
raises(arg_error("DrawArrays"), gl.DrawArrays, "TRIANGLES", 0, 4)  -- DrawArrays past the end
raises(arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 3, 1)  -- DrawArrays from the end
raises(arg_error("DrawArrays"), gl.DrawArrays, "POINTS", -1, 2)  -- DrawArrays before the start
raises(arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 2147483647, 2)  -- DrawArrays huge
gl.Clear("COLOR_BUFFER_BIT")
gl.EnableClientState("COLOR_ARRAY")
gl.DrawElements("TRIANGLES", { 0, 1, 2 })
eq({ raw.pixel(2, 2) }, { 255, 0, 0, 255 }, "DrawElements with colours", 40)
gl.DrawElements("TRIANGLES", { 65536, 65537, 65538 })  -- low 16 bits: 0, 1, 2
raises(arg_error("DrawElements"), gl.DrawElements, "POINTS", { 0, 3 })  -- DrawElements past the end
gl.ColorPointer({ { 1, 1, 1 }, { 1, 1, 1 } })  -- two colours for three vertices
raises(arg_error("DrawArrays"), gl.DrawArrays, "TRIANGLES", 0, 3)  -- an enabled array too short
gl.DrawArrays("LINES", 0, 2)
gl.DisableClientState("COLOR_ARRAY")
gl.EnableClientState("NORMAL_ARRAY")
gl.DrawArrays("TRIANGLES", 0, 3)
gl.NormalPointer({ { 0, 0, 1 }, { 0, 0, 1 } })
raises(arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 0, 3)  -- normals are read three at a time
gl.NormalPointer({ 0, 0, 1, 0, 0, 1, 0, 0 })  -- eight values: two whole normals
raises(arg_error("DrawElements"), gl.DrawElements, "POINTS", { 2 })  -- a partial normal
gl.DisableClientState("NORMAL_ARRAY")
gl.VertexPointer({}, 2)
raises(arg_error("DrawArrays"), gl.DrawArrays, "POINTS", 0, 1)  -- an empty array
gl.DisableClientState("VERTEX_ARRAY")
gl.DrawArrays("POINTS", 0, 1000)  -- no array enabled, nothing read
no_gl_error("draws")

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
eq(#ids, 3, "GenTextures 3")
eq(ids[1] ~= ids[2] and ids[2] ~= ids[3], true, "distinct ids")
eq(gl.GenTextures(0), {}, "GenTextures 0")
eq(gl.GenTextures(-4), {}, "GenTextures negative")
for _, id in ipairs(ids) do gl.BindTexture("TEXTURE_2D", id) end
gl.BindTexture("TEXTURE_2D", 0)
gl.DeleteTextures(ids)
eq(gl.IsTexture(ids[2]), false, "DeleteTextures")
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
no_gl_error("ReadPixels")
