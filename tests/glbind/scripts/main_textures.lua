-- Texture images, copies, parameters and coordinate generation, read back
-- from GL.
local V = raw.value
local function ints(pname, n) return {raw.get("i", pname, n)} end

-- GetTexImage: width x height x components floats of a level.
local bytes = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 255, 255, 255, 51}
local tex2d = raw.texture("TEXTURE_2D", 2, 2, bytes)
local rgba = {}
for i = 1, 16 do rgba[i] = bytes[i] / 255 end
near(gl.GetTexImage("TEXTURE_2D", 0, "RGBA"), rgba, "GetTexImage RGBA")
local rgb = gl.GetTexImage("TEXTURE_2D", 0, "RGB")
eq(#rgb, 12, "RGB: three values a pixel")
near({rgb[1], rgb[4], rgb[12]}, {1, 0, 1}, "RGB values")
near(gl.GetTexImage("TEXTURE_2D", 0, "ALPHA"), {1, 1, 0, 0.2}, "ALPHA")
eq(#gl.GetTexImage("TEXTURE_2D", 0, "LUMINANCE_ALPHA"), 8, "LUMINANCE_ALPHA: two values a pixel")
eq(#gl.GetTexImage("TEXTURE_2D", 0, "RED"), 4, "RED")
eq(gl.GetTexImage("TEXTURE_2D", 5, "RGBA"), {}, "a level without an image")
no_gl_error("GetTexImage")
gl.GetTexImage("TEXTURE_2D", -1, "RGBA")
gl_error("INVALID_VALUE", "a level GL refuses gives an empty table")

-- The script's pack settings would make GL write rows far apart: the image
-- comes back the same and the settings stay.
gl.PixelStore("PACK_ROW_LENGTH", 100)
gl.PixelStore("PACK_SKIP_ROWS", 20)
gl.PixelStore("PACK_SKIP_PIXELS", 3)
gl.PixelStore("PACK_ALIGNMENT", 8)
near(gl.GetTexImage("TEXTURE_2D", 0, "RGBA"), rgba, "GetTexImage with pack settings")
eq({ints("PACK_ROW_LENGTH"), ints("PACK_SKIP_ROWS"), ints("PACK_SKIP_PIXELS"), ints("PACK_ALIGNMENT")},
   {{100}, {20}, {3}, {8}}, "pack settings kept")
gl.PixelStore("PACK_ROW_LENGTH", 0)
gl.PixelStore("PACK_SKIP_ROWS", 0)
gl.PixelStore("PACK_SKIP_PIXELS", 0)
gl.PixelStore("PACK_ALIGNMENT", 4)

local image_errors = {
  {string_error, {"PROXY_TEXTURE_2D", 0, "RGBA"}},
  {string_error, {"TEXTURE_ENV", 0, "RGBA"}},
  {string_error, {"TEXTURE_2DX", 0, "RGBA"}},
  {string_error, {"TEXTURE_2D", 0, "COLOR_INDEX"}},
  {string_error, {"TEXTURE_2D", 0, "BGRA_EXT"}},
  {string_error, {"TEXTURE_2D", 0, "DEPTH_COMPONENT"}},
  {arg_error, {"TEXTURE_2D", "x", "RGBA"}},
  {arg_error, {"TEXTURE_2D", 0}},
  {arg_error, {{}, 0, "RGBA"}},
}
for _, c in ipairs(image_errors) do raises(c[1]("GetTexImage"), gl.GetTexImage, unpack(c[2])) end
no_gl_error("GetTexImage errors")

-- GetTexLevelParameter: one number, 0 when GL refuses.
eq(gl.GetTexLevelParameter("TEXTURE_2D", 0, "TEXTURE_WIDTH"), 2, "GetTexLevelParameter")
eq(gl.GetTexLevelParameter("TEXTURE_2D", 0, "TEXTURE_INTERNAL_FORMAT"), V("RGBA"), "internal format")
gl.GetTexLevelParameter("TEXTURE_2D", 0, "BLEND")
gl_error("INVALID_ENUM", "GetTexLevelParameter's names reach GL")
raises(arg_error("GetTexLevelParameter"), gl.GetTexLevelParameter, "TEXTURE_2D", "x", "TEXTURE_WIDTH")

-- CopyTexImage: with a seventh number into the 2D texture, else the 1D one.
raw.clear(1, 0, 0, 1)
gl.CopyTexImage(0, "RGBA", 0, 0, 0, 4, 8)
eq({raw.tex_level("TEXTURE_2D", 0, "TEXTURE_WIDTH"), raw.tex_level("TEXTURE_2D", 0, "TEXTURE_HEIGHT")},
   {4, 8}, "CopyTexImage 2D")
near({unpack(gl.GetTexImage("TEXTURE_2D", 0, "RGBA"), 1, 4)}, {1, 0, 0, 1}, "copied colour")
local tex1d = raw.texture("TEXTURE_1D", 1, 1, {0, 0, 0, 0})
gl.CopyTexImage(0, "RGB", 0, 0, 0, 16)
eq(raw.tex_level("TEXTURE_1D", 0, "TEXTURE_WIDTH"), 16, "CopyTexImage 1D")
eq(raw.tex_level("TEXTURE_2D", 0, "TEXTURE_WIDTH"), 4, "the 2D texture untouched")
eq(#gl.GetTexImage("TEXTURE_1D", 0, "RGB"), 48, "the 1D image")
gl.CopyTexImage(0, "RGB", 0, 0, 0, 8, "ignored")
eq(raw.tex_level("TEXTURE_1D", 0, "TEXTURE_WIDTH"), 8, "a seventh argument that is no number: 1D")
no_gl_error("CopyTexImage")
for _, args in ipairs({{"x", "RGBA", 0, 0, 0, 4}, {0, {}, 0, 0, 0, 4}, {0, "RGBA", 0, 0, 0}, {0, "RGBA", 0, "x", 0, 4}}) do
  raises(arg_error("CopyTexImage"), gl.CopyTexImage, unpack(args))
end
raises(string_error("CopyTexImage"), gl.CopyTexImage, 0, "RGBAX", 0, 0, 0, 4)

-- CopyTexSubImage: level, x, y, x offset, width [, y offset, height].
raw.clear(0, 1, 0, 1)
gl.CopyTexSubImage(0, 0, 0, 1, 2, 3, 4)
local img = gl.GetTexImage("TEXTURE_2D", 0, "RGBA")
local function texel(x, y) local i = (y * 4 + x) * 4 return {img[i + 1], img[i + 2], img[i + 3]} end
near(texel(1, 3), {0, 1, 0}, "inside the copied rectangle")
near(texel(2, 6), {0, 1, 0}, "its far corner")
near(texel(0, 3), {1, 0, 0}, "left of it")
near(texel(1, 2), {1, 0, 0}, "below it")
near(texel(1, 7), {1, 0, 0}, "above it")
gl.CopyTexSubImage(0, 0, 0, 2, 3)
local line = gl.GetTexImage("TEXTURE_1D", 0, "RGB")
near({line[4], line[5], line[7], line[8], line[16], line[17]}, {1, 0, 0, 1, 1, 0}, "CopyTexSubImage 1D: texels 2 to 4")
no_gl_error("CopyTexSubImage")
raises(arg_error("CopyTexSubImage"), gl.CopyTexSubImage, 0, 0, 0, 2, "x")
raises(arg_error("CopyTexSubImage"), gl.CopyTexSubImage, 0, 0, 0, 1, 2, 3, {})

-- TexParameter: a table, a number or a name.
gl.TexParameter("TEXTURE_2D", "TEXTURE_MIN_FILTER", "NEAREST")
eq(raw.tex_param("TEXTURE_2D", "TEXTURE_MIN_FILTER"), V("NEAREST"), "TexParameter with a name")
gl.TexParameter("TEXTURE_2D", "TEXTURE_BORDER_COLOR", {0.5, 0.25, 0, 1})
near({raw.tex_param("TEXTURE_2D", "TEXTURE_BORDER_COLOR", 4)}, {0.5, 0.25, 0, 1}, "TexParameter with a table")
gl.TexParameter("TEXTURE_2D", "TEXTURE_PRIORITY", 0.5)
near(raw.tex_param("TEXTURE_2D", "TEXTURE_PRIORITY"), 0.5, "TexParameter with a number")
no_gl_error("TexParameter")
gl.TexParameter("TEXTURE_2D", "TEXTURE_MIN_FILTER", "NEAREST_X")
gl_error("INVALID_ENUM", "a value that names nothing reaches GL")
-- Joined names can make a parameter that reads four values from a table of one.
gl.TexParameter("TEXTURE_2D", "EQUAL,LUMINANCE6_ALPHA2,READ_BUFFER", {V("RED")})
raw.error()
raises(arg_error("TexParameter"), gl.TexParameter, "TEXTURE_2D", "TEXTURE_BORDER_COLOR", {1, 1, 1})
raises(arg_error("TexParameter"), gl.TexParameter, "TEXTURE_2D", "TEXTURE_MIN_FILTER", {})
raises(arg_error("TexParameter"), gl.TexParameter, "TEXTURE_2D", "TEXTURE_MIN_FILTER", true)
raises(arg_error("TexParameter"), gl.TexParameter, {}, "TEXTURE_MIN_FILTER", "NEAREST")
raises(string_error("TexParameter"), gl.TexParameter, "TEXTURE_2DX", "TEXTURE_MIN_FILTER", "NEAREST")
raises(string_error("TexParameter"), gl.TexParameter, "TEXTURE_2D", "MIN_FILTER", "NEAREST")
no_gl_error("TexParameter errors")

-- TexGen and GetTexGen.
gl.TexGen("S", "TEXTURE_GEN_MODE", "OBJECT_LINEAR")
eq(raw.tex_gen("S", "TEXTURE_GEN_MODE"), V("OBJECT_LINEAR"), "TexGen mode")
eq(gl.GetTexGen("S", "TEXTURE_GEN_MODE"), "OBJECT_LINEAR", "GetTexGen mode")
gl.TexGen("T", "OBJECT_PLANE", {1, 2, 3, 4, 5})
eq({raw.tex_gen("T", "OBJECT_PLANE", 4)}, {1, 2, 3, 4}, "TexGen plane")
eq(gl.GetTexGen("T", "OBJECT_PLANE"), {1, 2, 3, 4}, "GetTexGen plane")
eq(gl.GetTexGen("Q", "EYE_PLANE"), {0, 0, 0, 0}, "GetTexGen default eye plane of Q")
no_gl_error("TexGen")
gl.TexGen("S", "TEXTURE_GEN_MODE", 9216)  -- a number counts as text and names nothing
gl_error("INVALID_ENUM", "TexGen with a number")
eq(gl.GetTexGen("S", "TEXTURE_2D"), {0, 0, 0, 0}, "a pname GL refuses")
gl_error("INVALID_ENUM", "GetTexGen's pname reaches GL")
raises(arg_error("TexGen"), gl.TexGen, "S", "OBJECT_PLANE", {1, 2, 3})
raises(arg_error("TexGen"), gl.TexGen, "S", "TEXTURE_GEN_MODE", false)
raises(string_error("TexGen"), gl.TexGen, "U", "TEXTURE_GEN_MODE", "OBJECT_LINEAR")
raises(string_error("GetTexGen"), gl.GetTexGen, "S", "PLANE")
raises(string_error("GetTexGen"), gl.GetTexGen, "U", "EYE_PLANE")
raises(arg_error("GetTexGen"), gl.GetTexGen, "S")
no_gl_error("TexGen errors")
