-- The wrapper lists: counts, order, no name twice, all reachable in gl.
eq(raw.common_count, 67, "common part")
eq(raw.ext_count, 21, "extension part")

local common = { "AlphaFunc", "BindTexture", "BlendFunc", "Clear", "ClearColor", "ClearDepth",
  "ClearStencil", "ColorPointer", "CullFace", "DepthFunc", "DepthMask", "DepthRange", "Disable",
  "DisableClientState", "DrawArrays", "DrawElements", "Enable", "EnableClientState", "Finish",
  "Flush", "Fog", "FrontFace", "Frustum", "GenTextures", "Get", "GetClipPlane", "GetError",
  "GetLight", "GetMaterial", "GetPointer", "GetString", "GetTexEnv", "GetTexParameter", "Hint",
  "IsEnabled", "IsTexture", "Light", "LightModel", "LineWidth", "LoadIdentity", "LoadMatrix",
  "LogicOp", "Material", "MatrixMode", "MultMatrix", "Normal", "NormalPointer", "Ortho",
  "PointSize", "PolygonOffset", "PopMatrix", "ReadPixels", "Rotate", "Scale", "Scissor",
  "ShadeModel", "StencilFunc", "StencilMask", "StencilOp", "TexCoordPointer", "TexEnv",
  "Translate", "VertexPointer", "Viewport", "ClipPlane", "DeleteTextures", "PushMatrix" }
local ext = { "ShaderSource", "CompileShader", "AttachShader", "LinkProgram", "UseProgram",
  "GetShaderInfoLog", "GetProgramInfoLog", "GetShader", "GetProgram", "UniformI", "UniformF",
  "GetUniformLocation", "VertexAttribF", "GetAttribLocation", "BindFramebuffer",
  "BindRenderbuffer", "RenderbufferStorage", "FramebufferRenderbuffer", "FramebufferTexture2D",
  "CheckFramebufferStatus", "TexImage2D" }

local listed = {}
for i = 1, raw.common_count do listed[#listed + 1] = raw.names[i] end
eq(listed, common, "common order")
listed = {}
local first_ext = raw.common_count + raw.main_count
for i = 1, raw.ext_count do listed[#listed + 1] = raw.names[first_ext + i] end
eq(listed, ext, "extension order")

local seen, count = {}, 0
for _, name in ipairs(raw.names) do
  eq(seen[name], nil, "name twice: " .. name)
  seen[name] = true
  eq(type(gl[name]), "function", "gl." .. name)
end
for _ in pairs(gl) do count = count + 1 end
eq(count, #raw.names, "gl holds the lists' functions only")
