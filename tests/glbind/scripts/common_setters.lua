-- The common part's setters: each call's GL state read back with GL itself,
-- and both error texts.

-- Calls without arguments.
gl.MatrixMode("MODELVIEW")
gl.LoadIdentity()
gl.PushMatrix()
eq(raw.get("i", 0x0BA3), 2, "PushMatrix")  -- MODELVIEW_STACK_DEPTH
gl.Translate(1, 2, 3)
gl.PopMatrix()
eq(raw.get("i", 0x0BA3), 1, "PopMatrix")
gl.Translate(1, 2, 3)
gl.LoadIdentity()
eq({ raw.get("d", 0x0BA6, 16) }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, "LoadIdentity")
gl.Flush()
gl.Finish()
no_gl_error("calls without arguments")

-- Enum setters: {call, arguments, pname to read, expected}.
local enum_cases = {
  { "CullFace", { "FRONT" }, 0x0B45, 0x0404 },
  { "DepthFunc", { "GREATER" }, 0x0B74, 0x0204 },
  { "FrontFace", { "CW" }, 0x0B46, 0x0900 },
  { "LogicOp", { "XOR" }, 0x0BF0, 0x1506 },
  { "MatrixMode", { "PROJECTION" }, 0x0BA0, 0x1701 },
  { "ShadeModel", { "FLAT" }, 0x0B54, 0x1D00 },
  { "BlendFunc", { "SRC_ALPHA", "ONE_MINUS_SRC_ALPHA" }, 0x0BE1, 0x0302 },
  { "Hint", { "FOG_HINT", "NICEST" }, 0x0C54, 0x1102 },
  { "StencilOp", { "KEEP", "REPLACE", "INCR" }, 0x0B95, 0x1E01 },
}
for _, c in ipairs(enum_cases) do
  gl[c[1]](unpack(c[2]))
  eq(raw.get("i", c[3]), c[4], c[1])
end
eq(raw.get("i", 0x0BE0), 0x0303, "BlendFunc destination")
eq({ raw.get("i", 0x0B94), raw.get("i", 0x0B96) }, { 0x1E00, 0x1E02 }, "StencilOp fail / pass")
gl.MatrixMode("MODELVIEW")
gl.Enable("BLEND")
eq(raw.enabled(0x0BE2), true, "Enable")
gl.Disable("BLEND")
eq(raw.enabled(0x0BE2), false, "Disable")
gl.EnableClientState("VERTEX_ARRAY")
eq(raw.enabled(0x8074), true, "EnableClientState")
gl.DisableClientState("VERTEX_ARRAY")
eq(raw.enabled(0x8074), false, "DisableClientState")
-- Names OR-ed by commas: both buffers cleared.
gl.ClearColor(1, 0, 0, 1)
gl.ClearDepth(0.25)
gl.Clear("COLOR_BUFFER_BIT,DEPTH_BUFFER_BIT")
eq({ raw.pixel(3, 3) }, { 255, 0, 0, 255 }, "Clear colour")
eq(raw.depth(3, 3), 0.25, "Clear depth", 1e-4)
gl.ClearColor(0, 1, 0, 1)
gl.ClearDepth(1)
gl.Clear("COLOR_BUFFER_BIT, DEPTH_BUFFER_BIT")  -- the blank: colour only
eq({ raw.pixel(3, 3) }, { 0, 255, 0, 255 }, "Clear colour only")
eq(raw.depth(3, 3), 0.25, "depth kept", 1e-4)
no_gl_error("enum setters")

expect_errors({
  { "Clear", "string", "COLOR_BUFER_BIT" },
  { "Clear", "arg", nil },
  { "Clear", "arg", {} },
  { "Clear", "string", 16384 },  -- a number names nothing
  { "Enable", "string", "blend" },
  { "Disable", "arg", true },
  { "EnableClientState", "string", "VERTEX" },
  { "DisableClientState", "arg" },
  { "CullFace", "string", "" },
  { "DepthFunc", "arg", false },
  { "FrontFace", "string", "POINTS,NO_SUCH" },
  { "LogicOp", "arg" },
  { "MatrixMode", "string", "MODELVIEWS" },
  { "ShadeModel", "arg", {} },
  { "BlendFunc", "arg", "ONE" },          -- second argument missing
  { "BlendFunc", "string", "ONE", "TWO" },
  { "Hint", "arg", {}, "NICEST" },
  { "StencilOp", "arg", "KEEP", "KEEP", 5 > 4 },
  { "StencilOp", "string", "KEEP", "KEEP", "KEPT" },
})
-- Texts are tested before any lookup: a misspelt first name and a missing
-- second one give the type error.
raises(arg_error("BlendFunc"), gl.BlendFunc, "NOPE", nil)  -- BlendFunc order

-- Number setters.
gl.Viewport(1.9, 2, 30, 40)
eq({ raw.get("i", 0x0BA2, 4) }, { 1, 2, 30, 40 }, "Viewport truncates")
gl.Scissor(-1.5, 0, 8, 9)
eq({ raw.get("i", 0x0C10, 4) }, { -1, 0, 8, 9 }, "Scissor")
gl.LoadIdentity()
gl.Translate(1, 2, 3)
gl.Scale(2, 2, 2)
eq({ raw.get("d", 0x0BA6, 16) }, { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1 },
       "Translate and Scale")
gl.LoadIdentity()
gl.Rotate(90, 0, 0, 1)
eq({ raw.get("d", 0x0BA6, 16) }, { 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }, "Rotate", 1e-6)
gl.LoadIdentity()
gl.MatrixMode("PROJECTION")
gl.LoadIdentity()
gl.Ortho(0, 2, 0, 2, -1, 1)
eq({ raw.get("d", 0x0BA7, 16) }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1 }, "Ortho")
gl.LoadIdentity()
gl.Frustum(-1, 1, -1, 1, 1, 3)
eq({ raw.get("d", 0x0BA7, 16) }, { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -1, 0, 0, -3, 0 }, "Frustum")
gl.LoadIdentity()
gl.MatrixMode("MODELVIEW")
gl.PolygonOffset(1.5, 2)
eq({ raw.get("d", 0x8038), raw.get("d", 0x2A00) }, { 1.5, 2 }, "PolygonOffset")
gl.PointSize(3)
eq(raw.get("d", 0x0B11), 3, "PointSize")
gl.LineWidth(2)
eq(raw.get("d", 0x0B21), 2, "LineWidth")
gl.ClearStencil(7)
eq(raw.get("i", 0x0B91), 7, "ClearStencil")
gl.ClearDepth(0.1)  -- through single precision
eq(raw.get("d", 0x0B73), 0.10000000149011612, "ClearDepth", 0)
gl.DepthRange(0.1, 0.9)
eq({ raw.get("d", 0x0B70, 2) }, { 0.10000000149011612, 0.89999997615814209 }, "DepthRange", 0)
gl.DepthRange(0, 1)
gl.ClearColor(0.5, 0.25, 0, 1)
eq({ raw.get("d", 0x0C22, 4) }, { 0.5, 0.25, 0, 1 }, "ClearColor")
no_gl_error("number setters")

expect_errors({
  { "Viewport", "arg", 0, 0, 10 },
  { "Viewport", "arg", 0, 0, 10, "x" },
  { "Scissor", "arg", {}, 0, 1, 1 },
  { "Translate", "arg", 1, 2 },
  { "Scale", "arg", 1, nil, 1 },
  { "Rotate", "arg", 90, 0, 0 },
  { "Frustum", "arg", -1, 1, -1, 1, 1 },
  { "Ortho", "string", 0, 1, 0, 1, 0 },
  { "PolygonOffset", "string", 1 },
  { "PointSize", "string" },
  { "LineWidth", "arg", true },
  { "ClearStencil", "arg" },
  { "ClearDepth", "arg", "near" },
  { "DepthRange", "arg", 0 },
  { "ClearColor", "arg", 1, 1, 1 },
})

-- Flags and tests.
gl.DepthMask(false)
eq(raw.get("i", 0x0B72), 0, "DepthMask false")
gl.DepthMask(true)
eq(raw.get("i", 0x0B72), 1, "DepthMask true")
gl.Enable("SCISSOR_TEST")
eq(gl.IsEnabled("SCISSOR_TEST"), true, "IsEnabled")
gl.Disable("SCISSOR_TEST")
eq(gl.IsEnabled("SCISSOR_TEST"), false, "IsEnabled off")
local ids = gl.GenTextures(1)
eq(gl.IsTexture(ids[1]), false, "IsTexture before binding")
gl.BindTexture("TEXTURE_2D", ids[1])
eq(gl.IsTexture(ids[1]), true, "IsTexture")
eq(raw.get("i", 0x8069), ids[1], "BindTexture")  -- TEXTURE_BINDING_2D
gl.BindTexture("TEXTURE_2D", 0)
gl.StencilMask("11110000")
eq(raw.get("i", 0x0B98), 0xF0, "StencilMask text")
gl.StencilMask("255")  -- a text is a mask text, whatever its digits
eq(raw.get("i", 0x0B98), 0, "StencilMask digits")
gl.StencilMask(255)
eq(raw.get("i", 0x0B98), 255, "StencilMask number")
gl.StencilFunc("ALWAYS", 1, "11111111")
eq({ raw.get("i", 0x0B92), raw.get("i", 0x0B97), raw.get("i", 0x0B93) }, { 0x0207, 1, 0xFF }, "StencilFunc")
gl.StencilFunc("EQUAL", 2.7, 255)
eq({ raw.get("i", 0x0B92), raw.get("i", 0x0B97), raw.get("i", 0x0B93) }, { 0x0202, 2, 0xFF },
       "StencilFunc number mask")
gl.AlphaFunc("GREATER", 0.5)
eq({ raw.get("i", 0x0BC1), raw.get("d", 0x0BC2) }, { 0x0204, 0.5 }, "AlphaFunc")
no_gl_error("flags")

expect_errors({
  { "DepthMask", "arg", 1 },
  { "DepthMask", "arg" },
  { "IsEnabled", "string", "SCISOR_TEST" },
  { "IsEnabled", "arg", {} },
  { "IsTexture", "arg", "1" .. "x" },
  { "StencilMask", "arg", true },
  { "StencilMask", "arg" },
  { "StencilFunc", "arg", {}, 1, 255 },
  { "StencilFunc", "arg", "ALWAYS", "one", 255 },
  { "StencilFunc", "string", "ALLWAYS", 1, 255 },
  { "StencilFunc", "string", "ALLWAYS", 1, {} },  -- the name is looked up first
  { "StencilFunc", "arg", "ALWAYS", 1, {} },
  { "AlphaFunc", "arg", "GREATER" },
  { "AlphaFunc", "arg", 5 > 4, 0.5 },
  { "AlphaFunc", "string", "GREAT", 0.5 },
})

-- Parameter setters: the values a table must hold follow the looked-up
-- value, so two names that OR into a four-value parameter need four.
gl.Light("LIGHT0", "DIFFUSE", { 0.5, 0.25, 0.125, 1 })
eq({ raw.light(0x4000, 0x1201) }, { 0.5, 0.25, 0.125, 1 }, "Light table")
gl.Light("LIGHT0", "SPOT_DIRECTION", { 0, 1, 0 })
eq({ raw.light(0x4000, 0x1204, 3) }, { 0, 1, 0 }, "Light spot direction")
gl.Light("LIGHT0", "SPOT_EXPONENT", 4)
eq(raw.light(0x4000, 0x1205, 1), 4, "Light number")
gl.LightModel("LIGHT_MODEL_AMBIENT", { 0.1, 0.2, 0.3, 0.4 })
eq({ raw.lightmodel(0x0B53) }, { 0.1, 0.2, 0.3, 0.4 }, "LightModel table", 1e-6)
gl.LightModel("LIGHT_MODEL_TWO_SIDE", 1)
eq(raw.get("i", 0x0B52), 1, "LightModel number")
-- LOCAL_VIEWER and TWO_SIDE OR into LIGHT_MODEL_AMBIENT.
gl.LightModel("LIGHT_MODEL_LOCAL_VIEWER,LIGHT_MODEL_TWO_SIDE", { 0.5, 0.5, 0.5, 1 })
eq({ raw.lightmodel(0x0B53) }, { 0.5, 0.5, 0.5, 1 }, "LightModel joined names")
gl.Material("FRONT", "EMISSION", { 0.25, 0, 0, 1 })
eq({ raw.material(0x0404, 0x1600) }, { 0.25, 0, 0, 1 }, "Material table")
gl.Material("FRONT", "SHININESS", 20)
eq(raw.material(0x0404, 0x1601, 1), 20, "Material number")
gl.TexEnv("TEXTURE_ENV_MODE", "DECAL")
eq(raw.texenv(0x2200), 0x2101, "TexEnv text")
gl.TexEnv("TEXTURE_ENV_COLOR", { 1, 0.5, 0, 1 })
eq({ raw.texenv(0x2201, 4) }, { 1, 0.5, 0, 1 }, "TexEnv table")
gl.TexEnv("TEXTURE_ENV_MODE", "NO_SUCH_MODE")  -- reaches GL, which refuses it
eq(raw.error(), "INVALID_ENUM", "TexEnv unknown value")
eq(raw.texenv(0x2200), 0x2101, "TexEnv mode kept")
gl.Fog("FOG_MODE", "LINEAR")
eq(raw.get("i", 0x0B65), 0x2601, "Fog text")
gl.Fog("FOG_DENSITY", 0.5)
eq(raw.get("d", 0x0B62), 0.5, "Fog number")
gl.Fog("FOG_COLOR", { 0.25, 0.5, 0.75, 1 })
eq({ raw.get("d", 0x0B66, 4) }, { 0.25, 0.5, 0.75, 1 }, "Fog table")
-- DENSITY and END OR into FOG_COLOR: one value is not enough.
raises(arg_error("Fog"), gl.Fog, "FOG_DENSITY,FOG_END", { 0.5 })  -- Fog joined names, one value
gl.Fog("FOG_DENSITY,FOG_END", { 1, 0, 0, 1 })
eq({ raw.get("d", 0x0B66, 4) }, { 1, 0, 0, 1 }, "Fog joined names")
no_gl_error("parameter setters")

expect_errors({
  { "Light", "arg", {}, "DIFFUSE", 1 },
  { "Light", "string", 1, "DIFFUSE", 1 },  -- a number passes the text test, names nothing
  { "Light", "string", "LIGHT9", "DIFFUSE", 1 },
  { "Light", "string", "LIGHT0", "DIFUSE", 1 },
  { "Light", "arg", "LIGHT0", "DIFFUSE", { 1, 1, 1 } },
  { "Light", "arg", "LIGHT0", "SPOT_DIRECTION", { 1, 1 } },
  { "Light", "arg", "LIGHT0", "SPOT_EXPONENT", {} },
  { "Light", "arg", "LIGHT0", "SPOT_EXPONENT", "LINEAR" },
  { "Light", "arg", "LIGHT0", "SPOT_EXPONENT" },
  { "LightModel", "arg", "LIGHT_MODEL_AMBIENT", { 1, 1, 1 } },
  { "LightModel", "string", "LIGHT_MODEL", 1 },
  { "LightModel", "arg", "LIGHT_MODEL_TWO_SIDE", true },
  { "Material", "arg", "FRONT", "COLOR_INDEXES", { 1, 2 } },
  { "Material", "arg", "FRONT", "AMBIENT_AND_DIFFUSE", { 1, 2, 3 } },
  { "Material", "string", "FRONTS", "SHININESS", 1 },
  { "Material", "arg", "FRONT", "SHININESS", "HIGH" },
  { "TexEnv", "string", "TEXTURE_ENV_MOD", "DECAL" },
  { "TexEnv", "arg", "TEXTURE_ENV_COLOR", { 1, 1, 1 } },
  { "TexEnv", "arg", "TEXTURE_ENV_MODE", true },
  { "Fog", "string", "FOG_MOOD", "LINEAR" },
  { "Fog", "arg", "FOG_COLOR", { 1 } },
  { "Fog", "arg", {}, 1 },
})

-- A parameter of more than one value takes a table only, in every setter with
-- a count table (the main part's TexGen and TexParameter too): loose numbers,
-- one number or a name would reach GL's one-value call, which takes the first
-- value and zeroes the rest. Each such call raises the type error and leaves
-- the value as the table set it. Rows: setter, names, the value as a table,
-- its reader.
local multi_value_params = {
  { "Light", { "LIGHT0", "POSITION" }, { 5, 5, 10, 0 },
    function() return { raw.light(0x4000, 0x1203) } end },
  { "Light", { "LIGHT0", "SPOT_DIRECTION" }, { 0, 0.6, -0.8 },
    function() return { raw.light(0x4000, 0x1204, 3) } end },
  { "LightModel", { "LIGHT_MODEL_AMBIENT" }, { 0.25, 0.5, 0.75, 1 },
    function() return { raw.lightmodel(0x0B53) } end },
  { "Material", { "FRONT", "DIFFUSE" }, { 0.5, 0.25, 0.125, 1 },
    function() return { raw.material(0x0404, 0x1201) } end },
  { "TexEnv", { "TEXTURE_ENV_COLOR" }, { 0.25, 0.5, 0.75, 1 },
    function() return { raw.texenv(0x2201, 4) } end },
  { "Fog", { "FOG_COLOR" }, { 0.5, 0.25, 0.75, 1 },
    function() return { raw.get("d", 0x0B66, 4) } end },
  { "TexGen", { "S", "OBJECT_PLANE" }, { 1, 2, 3, 4 },
    function() return { raw.tex_gen("S", "OBJECT_PLANE", 4) } end },
  { "TexParameter", { "TEXTURE_2D", "TEXTURE_BORDER_COLOR" }, { 0.5, 0.25, 0, 1 },
    function() return { raw.tex_param("TEXTURE_2D", "TEXTURE_BORDER_COLOR", 4) } end },
}
for _, c in ipairs(multi_value_params) do
  local name, names, values, read = c[1], c[2], c[3], c[4]
  local what = name .. " " .. names[#names]
  local function call(...)
    local args = { unpack(names) }
    for i = 1, select("#", ...) do args[#args + 1] = select(i, ...) end
    return gl[name](unpack(args))
  end
  call(values)
  near(read(), values, what .. " table")
  local wrong = {
    { unpack(values) },  -- the values loose, as a port from C gives them
    { values[1] },       -- one number
    { "LINEAR" },        -- a name
  }
  for _, value in ipairs(wrong) do
    raises(arg_error(name), call, unpack(value))
    near(read(), values, what .. " kept after " .. #value .. " " .. type(value[1]))
  end
  no_gl_error(what)
end

-- Vectors and matrices.
gl.Normal({ 0, 0.6, 0.8, 5 })
eq({ raw.get("d", 0x0B02, 3) }, { 0, 0.6, 0.8 }, "Normal table", 1e-6)
gl.Normal(1, 0, 0)
eq({ raw.get("d", 0x0B02, 3) }, { 1, 0, 0 }, "Normal numbers")
local m = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 }
gl.LoadMatrix(m)
eq({ raw.get("d", 0x0BA6, 16) }, { unpack(m, 1, 16) }, "LoadMatrix")
gl.LoadIdentity()
gl.Translate(1, 0, 0)
gl.MultMatrix({ 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1 })
eq({ raw.get("d", 0x0BA6, 16) }, { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1 }, "MultMatrix")
gl.LoadIdentity()
gl.ClipPlane("CLIP_PLANE0", { 1, 2, 3, 4, 5 })
eq({ raw.clipplane(0x3000) }, { 1, 2, 3, 4 }, "ClipPlane")
no_gl_error("vectors")

expect_errors({
  { "Normal", "arg", { 1, 2 } },
  { "Normal", "arg", 1, 2 },
  { "Normal", "arg", "1 2 3" },
  { "Normal", "arg" },
  { "LoadMatrix", "arg", { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
  { "LoadMatrix", "arg", 1 },
  { "MultMatrix", "arg", {} },
  { "ClipPlane", "arg", "CLIP_PLANE0", { 1, 2, 3 } },
  { "ClipPlane", "arg", "CLIP_PLANE0", 1, 2, 3, 4 },
  { "ClipPlane", "string", "CLIP_PLANE9", { 1, 2, 3, 4 } },
})
