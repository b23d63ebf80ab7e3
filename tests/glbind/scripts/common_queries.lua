-- The common part's queries against state set through GL.
gl.Viewport(0, 0, 64, 48)
eq(results(gl.Get, "VIEWPORT"), { 0, 0, 64, 48, n = 4 }, "Get VIEWPORT: four results")
eq(select("#", gl.Get("LINE_WIDTH_RANGE")), 2, "Get LINE_WIDTH_RANGE: two results")
gl.MatrixMode("MODELVIEW")
gl.LoadIdentity()
gl.Translate(5, 6, 7)
eq({ gl.Get("MODELVIEW_MATRIX") }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1 },
       "Get MODELVIEW_MATRIX")
gl.LoadIdentity()
gl.StencilMask(0xF0F0)
eq(gl.Get("STENCIL_WRITEMASK"), "1111000011110000", "Get STENCIL_WRITEMASK")
eq(gl.Get("BLEND"), 0, "Get BLEND")
gl.Enable("BLEND")
eq(gl.Get("BLEND"), 1, "Get BLEND enabled")
gl.Disable("BLEND")
-- The count comes from the value: DENSITY and END OR into FOG_COLOR.
gl.Fog("FOG_COLOR", { 0.25, 0.5, 0.75, 1 })
eq({ gl.Get("FOG_DENSITY,FOG_END") }, { 0.25, 0.5, 0.75, 1 }, "Get joined names")
-- Three names that OR into COMPRESSED_TEXTURE_FORMATS, whose answer is as
-- long as the driver's list (longer than 16 here): one result, no overrun.
local formats = "3D_COLOR_TEXTURE,COLOR_ARRAY_STRIDE,PIXEL_MODE_BIT"
eq(select("#", gl.Get(formats)), 1, "Get of a long list")
eq(gl.Get(formats), raw.get("i", 0x86A3), "Get of a long list: its first value")
eq(gl.Get("TEXTURE_ENV_MODE"), 1234, "Get refused keeps the preset")
eq(gl.GetError(), "INVALID_ENUM", "GetError after a refused Get")
eq(gl.GetError(), "NO_ERROR", "GetError with nothing pending")
gl.PopMatrix()  -- underflow
eq(gl.GetError(), "STACK_UNDERFLOW", "GetError names GL's error")
eq(type(gl.GetString("VERSION")), "string", "GetString")
eq(gl.GetString("RENDERER") ~= "", true, "GetString RENDERER")

gl.ClipPlane("CLIP_PLANE1", { 1, 0, 0, 2 })
eq(gl.GetClipPlane("CLIP_PLANE1"), { 1, 0, 0, 2 }, "GetClipPlane")
gl.Light("LIGHT1", "SPECULAR", { 0.5, 0.5, 0.25, 1 })
eq(gl.GetLight("LIGHT1", "SPECULAR"), { 0.5, 0.5, 0.25, 1 }, "GetLight four")
eq(gl.GetLight("LIGHT1", "SPOT_DIRECTION"), { 0, 0, -1 }, "GetLight three")
eq(gl.GetLight("LIGHT1", "SPOT_CUTOFF"), { 180 }, "GetLight one")
gl.Material("FRONT", "AMBIENT", { 0.5, 0, 0, 1 })
eq(gl.GetMaterial("FRONT", "AMBIENT"), { 0.5, 0, 0, 1 }, "GetMaterial four")
eq(gl.GetMaterial("FRONT", "COLOR_INDEXES"), { 0, 1, 1 }, "GetMaterial three")
eq(gl.GetMaterial("FRONT", "SHININESS"), { 0 }, "GetMaterial one")
eq(gl.GetTexEnv("TEXTURE_ENV_MODE"), "MODULATE", "GetTexEnv mode")
gl.TexEnv("TEXTURE_ENV_COLOR", { 0, 0.5, 1, 1 })
eq(gl.GetTexEnv("TEXTURE_ENV_COLOR"), { 0, 0.5, 1, 1 }, "GetTexEnv colour")

local tex = gl.GenTextures(1)[1]
gl.BindTexture("TEXTURE_2D", tex)
eq(gl.GetTexParameter("TEXTURE_2D", "TEXTURE_MIN_FILTER"), "NEAREST_MIPMAP_LINEAR",
       "GetTexParameter filter")
eq(gl.GetTexParameter("TEXTURE_2D", "TEXTURE_WRAP_S"), "REPEAT", "GetTexParameter wrap")
eq(gl.GetTexParameter("TEXTURE_2D", "TEXTURE_BORDER_COLOR"), { 0, 0, 0, 0 },
       "GetTexParameter border")
eq(gl.GetTexParameter("TEXTURE_2D", "TEXTURE_PRIORITY"), 1, "GetTexParameter priority")
eq(gl.GetTexParameter("TEXTURE_2D", "NOPE"), "FALSE", "GetTexParameter unknown name reaches GL")
eq(gl.GetError(), "INVALID_ENUM", "GL refused it")
gl.BindTexture("TEXTURE_2D", 0)
no_gl_error("queries")

-- GetPointer answers for buffers the binding keeps, at most their length.
gl.VertexPointer({ { 1, 2 }, { 3, 4 }, { 5, 6 } })
eq(gl.GetPointer("VERTEX_ARRAY_POINTER", 10), { 1, 2, 3, 4, 5, 6 }, "GetPointer")
eq(gl.GetPointer("VERTEX_ARRAY_POINTER", 2), { 1, 2 }, "GetPointer first values")
eq(gl.GetPointer("VERTEX_ARRAY_POINTER", -3), {}, "GetPointer none")
eq(select("#", gl.GetPointer("BLEND", 4)), 0, "GetPointer of a pname GL has no pointer for")
eq(select("#", gl.GetPointer("FEEDBACK_BUFFER_POINTER", 4)), 0, "GetPointer of a buffer never set")
no_gl_error("GetPointer")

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
