-- Pixel calls that read or write script data with GL's pixel-store
-- settings: every buffer covers what GL touches under the settings a script
-- may set, and what GL drew or kept is read back from GL.
gl.Viewport(0, 0, 64, 64)  -- the cases below draw into 64 x 64
local function ints(pname, n) return {raw.get("i", pname, n)} end
local function pixel(x, y)
  local p = raw.pixels(x, y, 1, 1)
  return {p[1], p[2], p[3], p[4]}
end
local function filled(n, v)
  local t = {}
  for i = 1, n do t[i] = v end
  return t
end

-- DrawPixels: width x height pixels of floats at the raster position.
raw.clear(0, 0, 0, 1)
gl.RasterPos(-1, -1)  -- window (0, 0)
gl.DrawPixels(2, 1, "RGBA", {1, 0, 0, 1, 0, 1, 0, 1})
eq(pixel(0, 0), {255, 0, 0, 255}, "DrawPixels first pixel")
eq(pixel(1, 0), {0, 255, 0, 255}, "DrawPixels second pixel")
gl.DrawPixels(1, 1, "LUMINANCE", {1})
eq(pixel(0, 0), {255, 255, 255, 255}, "DrawPixels LUMINANCE")
no_gl_error("DrawPixels")

-- A script's unpack settings make GL read rows of row length pixels past
-- skipped rows: GL reads zeros past the table instead of memory after it.
gl.PixelStore("UNPACK_ROW_LENGTH", 5)
gl.PixelStore("UNPACK_ALIGNMENT", 8)
gl.DrawPixels(1, 3, "RGB", {1, 1, 0, 1, 1, 0, 1, 1, 0})
eq(pixel(0, 0), {255, 255, 0, 255}, "row 0 from the table")
eq(pixel(0, 1), {0, 0, 0, 255}, "row 1 past the table reads zeros")
gl.PixelStore("UNPACK_SKIP_ROWS", 1000)
gl.PixelStore("UNPACK_SKIP_PIXELS", 7)
gl.DrawPixels(2, 2, "RGBA", filled(16, 1))
gl.PixelStore("UNPACK_ROW_LENGTH", 0)
gl.PixelStore("UNPACK_SKIP_ROWS", 0)
gl.PixelStore("UNPACK_SKIP_PIXELS", 0)
gl.PixelStore("UNPACK_ALIGNMENT", 4)
no_gl_error("DrawPixels with unpack settings")

local draw_errors = {
  {arg_error, {2, 2, "RGBA", filled(15, 0)}},       -- short of 2 x 2 x 4 values
  {arg_error, {1, 1, "RGB", {1, 1}}},
  {arg_error, {"x", 1, "RGBA", {}}},
  {arg_error, {1, 1, "RGBA"}},
  {arg_error, {1, 1, {}, {1, 1, 1, 1}}},
  {arg_error, {65536, 65536, "RGBA", {}}},          -- far past any buffer
  {arg_error, {2147483647, 2147483647, "RGBA", {}}},
  {string_error, {1, 1, "RGBAS", {1, 1, 1, 1}}},
  {string_error, {1, 1, "TEXTURE_2D", {1, 1, 1, 1}}},  -- no pixel format
  {string_error, {1, 1, "BITMAP", {1, 1, 1, 1}}},
}
for _, c in ipairs(draw_errors) do raises(c[1]("DrawPixels"), gl.DrawPixels, unpack(c[2])) end
gl.DrawPixels(-1, 1, "RGBA", {})
gl_error("INVALID_VALUE", "a negative width is GL's to refuse")

-- Bitmap: rows of bytes; the row length is the width in pixels. Rows of
-- one byte are shorter than the unpack alignment (4): GL reads row i at
-- byte 4 i, past the table's bytes, and finds zeros there.
raw.clear(0, 0, 0, 1)
gl.Color(1, 1, 1)
gl.RasterPos(-1, -1)
local rows = {}
for i = 1, 8 do rows[i] = {128} end
gl.Bitmap(0, 0, 3, 2, rows)
eq(pixel(0, 0), {255, 255, 255, 255}, "Bitmap row 0")
eq(pixel(0, 1), {255, 255, 255, 255}, "Bitmap row 1 (table byte 4)")
eq(pixel(0, 2), {0, 0, 0, 255}, "Bitmap row 2 reads padding")
eq(pixel(1, 0), {0, 0, 0, 255}, "Bitmap is one pixel wide")
near({raw.get("f", "CURRENT_RASTER_POSITION", 2)}, {3, 2}, "Bitmap moves the raster position")
gl.PixelStore("UNPACK_ALIGNMENT", 8)
gl.PixelStore("UNPACK_ROW_LENGTH", 100)
gl.PixelStore("UNPACK_SKIP_ROWS", 50)
gl.Bitmap(0, 0, 0, 0, rows)
gl.PixelStore("UNPACK_ALIGNMENT", 4)
gl.PixelStore("UNPACK_ROW_LENGTH", 0)
gl.PixelStore("UNPACK_SKIP_ROWS", 0)
no_gl_error("Bitmap")
for _, args in ipairs({{0, 0, 0, 0, 5}, {0, 0, 0, 0, {1, 2}}, {0, 0, 0, 0, {}}, {0, 0, 0, {{1}}},
                       {0, 0, 0, "x", {{1}}}, {0, 0, 0, 0, {{1}, 2}}}) do
  raises(arg_error("Bitmap"), gl.Bitmap, unpack(args))
end

-- PolygonStipple: 32 rows (or rows of 32 bytes) supplying 128 bytes.
local stripes = {}
for i = 1, 32 do stripes[i] = {i, 0xF0, 0x0F, 255 - i} end
gl.PolygonStipple(stripes)
local flat = {}
for i = 1, 32 do
  for k = 1, 4 do flat[#flat + 1] = stripes[i][k] end
end
eq(raw.stipple(), flat, "PolygonStipple as GL keeps it")
eq(gl.GetPolygonStipple(), flat, "GetPolygonStipple")
eq(#gl.GetPolygonStipple(), 128, "GetPolygonStipple has 128 entries")
local wide = {}
for i = 1, 4 do
  wide[i] = {}
  for k = 1, 32 do wide[i][k] = i end
end
gl.PolygonStipple(wide)
eq(raw.stipple()[128], 4, "four rows of 32 bytes")
for _, t in ipairs({{}, 5, {{1, 2, 3, 4}}, {{1, 2}, {3}}, filled(31, {1, 2, 3, 4}), filled(32, {1, 2, 3}), filled(3, filled(32, 1))}) do
  raises(arg_error("PolygonStipple"), gl.PolygonStipple, t)
end

-- The unpack row length makes GL read the stipple's rows 8 bytes apart:
-- rows past the table's 128 bytes read as zeros.
gl.PixelStore("UNPACK_ROW_LENGTH", 64)
gl.PolygonStipple(stripes)
gl.PixelStore("UNPACK_ROW_LENGTH", 0)
local got = raw.stipple()
eq({got[1], got[5], got[61]}, {1, 3, 31}, "stipple rows 8 bytes apart")
eq({got[65], got[128]}, {0, 0}, "stipple rows past the table")

-- GetPolygonStipple answers the 32 x 32 pattern whatever the pack settings,
-- and leaves the script's settings as they were.
gl.PolygonStipple(stripes)
gl.PixelStore("PACK_ROW_LENGTH", 64)
gl.PixelStore("PACK_SKIP_ROWS", 31)
gl.PixelStore("PACK_ALIGNMENT", 8)
gl.PixelStore("PACK_LSB_FIRST", true)
eq(gl.GetPolygonStipple(), flat, "GetPolygonStipple with pack settings")
eq({ints("PACK_ROW_LENGTH"), ints("PACK_SKIP_ROWS"), ints("PACK_ALIGNMENT"), ints("PACK_LSB_FIRST")},
   {{64}, {31}, {8}, {1}}, "pack settings kept")
gl.PixelStore("PACK_ROW_LENGTH", 0)
gl.PixelStore("PACK_SKIP_ROWS", 0)
gl.PixelStore("PACK_ALIGNMENT", 4)
gl.PixelStore("PACK_LSB_FIRST", false)
no_gl_error("stipple")

-- PixelMap and GetPixelMap: the count comes from GL's map size.
gl.PixelMap("PIXEL_MAP_I_TO_R", {0, 0.5, 1, 0.25})
near({raw.pixel_map("PIXEL_MAP_I_TO_R", 4)}, {0, 0.5, 1, 0.25}, "PixelMap as GL keeps it")
near(gl.GetPixelMap("PIXEL_MAP_I_TO_R"), {0, 0.5, 1, 0.25}, "GetPixelMap")
eq(ints("PIXEL_MAP_I_TO_R_SIZE"), {4}, "PixelMap's size")
local big = {}
for i = 1, 256 do big[i] = i % 2 end
gl.PixelMap("PIXEL_MAP_A_TO_A", big)
eq(#gl.GetPixelMap("PIXEL_MAP_A_TO_A"), 256, "a map of GL's largest size")
eq(gl.GetPixelMap("PIXEL_MAP_G_TO_G"), {0}, "a default map")
no_gl_error("pixel maps")
eq(gl.GetPixelMap("TEXTURE_2D"), {0}, "a map GL refuses leaves zeros")
gl_error("INVALID_ENUM", "GetPixelMap with no map")
raises(string_error("GetPixelMap"), gl.GetPixelMap, "PIXEL_MAP_X")
raises(arg_error("GetPixelMap"), gl.GetPixelMap, {})
raises(string_error("PixelMap"), gl.PixelMap, "PIXEL_MAP_X", {1})
raises(arg_error("PixelMap"), gl.PixelMap, "PIXEL_MAP_I_TO_R", 1)
raises(arg_error("PixelMap"), gl.PixelMap, nil, {1})
gl.PixelMap("PIXEL_MAP_I_TO_R", {})
gl_error("INVALID_VALUE", "an empty map is GL's to refuse")

-- CopyPixels copies within the frame buffer.
raw.clear(0, 0, 0, 1)
gl.RasterPos(-1, -1)
gl.DrawPixels(1, 1, "RGBA", {0, 0, 1, 1})
gl.RasterPos(0, 0)
gl.CopyPixels(0, 0, 1, 1, "COLOR")
eq(pixel(32, 32), {0, 0, 255, 255}, "CopyPixels")
no_gl_error("CopyPixels")
