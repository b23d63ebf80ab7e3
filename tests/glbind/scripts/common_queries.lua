-- The common part's queries against state set through GL.
gl.Viewport(0, 0, 64, 48)
expect("Get VIEWPORT: four results", pack(gl.Get("VIEWPORT")), { 0, 0, 64, 48, n = 4 })
expect("Get LINE_WIDTH_RANGE: two results", select("#", gl.Get("LINE_WIDTH_RANGE")), 2)
gl.MatrixMode("MODELVIEW")
gl.LoadIdentity()
gl.Translate(5, 6, 7)
expect("Get MODELVIEW_MATRIX", { gl.Get("MODELVIEW_MATRIX") },
       { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1 })
gl.LoadIdentity()
gl.StencilMask(0xF0F0)
expect("Get STENCIL_WRITEMASK", gl.Get("STENCIL_WRITEMASK"), "1111000011110000")
expect("Get BLEND", gl.Get("BLEND"), 0)
gl.Enable("BLEND")
expect("Get BLEND enabled", gl.Get("BLEND"), 1)
gl.Disable("BLEND")
-- The count comes from the value: DENSITY and END OR into FOG_COLOR.
gl.Fog("FOG_COLOR", { 0.25, 0.5, 0.75, 1 })
expect("Get joined names", { gl.Get("FOG_DENSITY,FOG_END") }, { 0.25, 0.5, 0.75, 1 })
-- Three names that OR into COMPRESSED_TEXTURE_FORMATS, whose answer is as
-- long as the driver's list (longer than 16 here): one result, no overrun.
local formats = "3D_COLOR_TEXTURE,COLOR_ARRAY_STRIDE,PIXEL_MODE_BIT"
expect("Get of a long list", select("#", gl.Get(formats)), 1)
expect("Get of a long list: its first value", gl.Get(formats), raw.geti(0x86A3))
expect("Get refused keeps the preset", gl.Get("TEXTURE_ENV_MODE"), 1234)
expect("GetError after a refused Get", gl.GetError(), "INVALID_ENUM")
expect("GetError with nothing pending", gl.GetError(), "NO_ERROR")
gl.PopMatrix()  -- underflow
expect("GetError names GL's error", gl.GetError(), "STACK_UNDERFLOW")
expect("GetString", type(gl.GetString("VERSION")), "string")
expect("GetString RENDERER", gl.GetString("RENDERER") ~= "", true)

gl.ClipPlane("CLIP_PLANE1", { 1, 0, 0, 2 })
expect("GetClipPlane", gl.GetClipPlane("CLIP_PLANE1"), { 1, 0, 0, 2 })
gl.Light("LIGHT1", "SPECULAR", { 0.5, 0.5, 0.25, 1 })
expect("GetLight four", gl.GetLight("LIGHT1", "SPECULAR"), { 0.5, 0.5, 0.25, 1 })
expect("GetLight three", gl.GetLight("LIGHT1", "SPOT_DIRECTION"), { 0, 0, -1 })
expect("GetLight one", gl.GetLight("LIGHT1", "SPOT_CUTOFF"), { 180 })
gl.Material("FRONT", "AMBIENT", { 0.5, 0, 0, 1 })
expect("GetMaterial four", gl.GetMaterial("FRONT", "AMBIENT"), { 0.5, 0, 0, 1 })
expect("GetMaterial three", gl.GetMaterial("FRONT", "COLOR_INDEXES"), { 0, 1, 1 })
expect("GetMaterial one", gl.GetMaterial("FRONT", "SHININESS"), { 0 })
expect("GetTexEnv mode", gl.GetTexEnv("TEXTURE_ENV_MODE"), "MODULATE")
gl.TexEnv("TEXTURE_ENV_COLOR", { 0, 0.5, 1, 1 })
expect("GetTexEnv colour", gl.GetTexEnv("TEXTURE_ENV_COLOR"), { 0, 0.5, 1, 1 })

local tex = gl.GenTextures(1)[1]
gl.BindTexture("TEXTURE_2D", tex)
expect("GetTexParameter filter", gl.GetTexParameter("TEXTURE_2D", "TEXTURE_MIN_FILTER"),
       "NEAREST_MIPMAP_LINEAR")
expect("GetTexParameter wrap", gl.GetTexParameter("TEXTURE_2D", "TEXTURE_WRAP_S"), "REPEAT")
expect("GetTexParameter border", gl.GetTexParameter("TEXTURE_2D", "TEXTURE_BORDER_COLOR"),
       { 0, 0, 0, 0 })
expect("GetTexParameter priority", gl.GetTexParameter("TEXTURE_2D", "TEXTURE_PRIORITY"), 1)
expect("GetTexParameter unknown name reaches GL", gl.GetTexParameter("TEXTURE_2D", "NOPE"), "FALSE")
expect("GL refused it", gl.GetError(), "INVALID_ENUM")
gl.BindTexture("TEXTURE_2D", 0)
expect_no_gl_error("queries")

-- GetPointer answers for buffers the binding keeps, at most their length.
gl.VertexPointer({ { 1, 2 }, { 3, 4 }, { 5, 6 } })
expect("GetPointer", gl.GetPointer("VERTEX_ARRAY_POINTER", 10), { 1, 2, 3, 4, 5, 6 })
expect("GetPointer first values", gl.GetPointer("VERTEX_ARRAY_POINTER", 2), { 1, 2 })
expect("GetPointer none", gl.GetPointer("VERTEX_ARRAY_POINTER", -3), {})
expect("GetPointer of a pname GL has no pointer for", select("#", gl.GetPointer("BLEND", 4)), 0)
expect("GetPointer of a buffer never set", select("#", gl.GetPointer("FEEDBACK_BUFFER_POINTER", 4)), 0)
expect_no_gl_error("GetPointer")

expect_errors({
  { "Get", "arg", {} },
  { "Get", "string", "VIEWPORTS" },
  { "GetString", "string", "VENDORS" },
  { "GetString", "arg" },
  { "GetClipPlane", "string", "CLIP_PLANE" },
  { "GetClipPlane", "arg", true },
  { "GetLight", "string", "LIGHTS", "AMBIENT" },
  { "GetLight", "string", "LIGHT0", "AMBIANT" },
  { "GetLight", "arg", "LIGHT0" },
  { "GetMaterial", "string", "FRONT", "SHINE" },
  { "GetMaterial", "arg", {}, "SHININESS" },
  { "GetTexEnv", "string", "TEXTURE_ENV_MOD" },
  { "GetTexEnv", "string", "FOG" },
  { "GetTexEnv", "arg", {} },
  { "GetTexParameter", "arg", "TEXTURE_2D" },
  { "GetPointer", "arg", "VERTEX_ARRAY_POINTER" },
  { "GetPointer", "string", "VERTEX_POINTER", 3 },
})
done()
