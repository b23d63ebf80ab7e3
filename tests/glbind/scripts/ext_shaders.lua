-- Shaders, programs, uniforms and attributes, checked with GL's own queries.
local VERTEX, FRAGMENT, CURRENT_PROGRAM = 0x8B31, 0x8B30, 0x8B8D
local vs, fs, prog = raw.createshader(VERTEX), raw.createshader(FRAGMENT), raw.createprogram()

eq(gl.GetShaderInfoLog(vs), "", "a new shader has no log")
eq(gl.GetProgramInfoLog(prog), "", "a new program has no log")
gl.ShaderSource(vs, [[
uniform vec3 u3;
uniform vec4 u4;
uniform ivec2 i2;
uniform float f1;
attribute vec4 a;
void main() { gl_Position = a + vec4(u3, f1) + u4 + vec4(vec2(i2), 0.0, 0.0); }]])
gl.CompileShader(vs)
eq(gl.GetShader(vs, "COMPILE_STATUS"), "TRUE", "COMPILE_STATUS")
eq(gl.GetShader(vs, "SHADER_TYPE"), "VERTEX_SHADER", "SHADER_TYPE")
eq(gl.GetShader(vs, "DELETE_STATUS"), "FALSE", "DELETE_STATUS")
gl.ShaderSource(fs, "void main() { gl_FragColor = vec4(1.0); }")
gl.CompileShader(fs)
eq(gl.GetShader(fs, "SHADER_TYPE"), "FRAGMENT_SHADER", "fragment SHADER_TYPE")
gl.AttachShader(prog, vs)
gl.AttachShader(prog, fs)
eq(raw.program(prog, 0x8B85), 2, "AttachShader")  -- ATTACHED_SHADERS
gl.LinkProgram(prog)
eq(gl.GetProgram(prog, "LINK_STATUS"), "TRUE", "LINK_STATUS")
eq(raw.program(prog, 0x8B82), 1, "LinkProgram")
gl.UseProgram(prog)
eq(raw.get("i", CURRENT_PROGRAM), prog, "UseProgram")
no_gl_error("shaders")

-- A shader that fails: its log is the text without the terminating zero.
local bad = raw.createshader(FRAGMENT)
gl.ShaderSource(bad, "void main() { this is not glsl; }")
gl.CompileShader(bad)
eq(gl.GetShader(bad, "COMPILE_STATUS"), "FALSE", "failed COMPILE_STATUS")
local log = gl.GetShaderInfoLog(bad)
eq(#log > 0, true, "the log has text")
eq(#log, raw.shader(bad, 0x8B84) - 1, "the log's length is GL's less one")
eq(log:find("\0", 1, true), nil, "no terminating zero")
-- Queries GL refuses leave the outputs as they started.
eq(gl.GetShader(99999, "COMPILE_STATUS"), "FALSE", "GetShader of no shader")
eq(raw.error(), "INVALID_VALUE", "refused")
eq(gl.GetShaderInfoLog(99999), "", "GetShaderInfoLog of no shader")
eq(gl.GetProgramInfoLog(99999), "", "GetProgramInfoLog of no program")
raw.error()
no_gl_error("refused queries")

-- Uniforms: the count of values picks the GL call, at most four.
local u3, u4 = gl.GetUniformLocation(prog, "u3"), gl.GetUniformLocation(prog, "u4")
local i2, f1 = gl.GetUniformLocation(prog, "i2"), gl.GetUniformLocation(prog, "f1")
eq(u3 >= 0 and u4 >= 0 and i2 >= 0 and f1 >= 0, true, "locations")
eq(gl.GetUniformLocation(prog, "nope"), -1, "no such uniform")
gl.UniformF(u3, 1, 2, 3)
eq({ raw.uniform(prog, u3, 3) }, { 1, 2, 3 }, "UniformF vec3")
gl.UniformF(u4, 1, 2, 3, 4, 5, 6)
eq({ raw.uniform(prog, u4, 4) }, { 1, 2, 3, 4 }, "UniformF first four")
gl.UniformF(f1, 0.5)
eq(raw.uniform(prog, f1, 1), 0.5, "UniformF float")
gl.UniformI(i2, 7.9, -8.9)
eq({ raw.uniform(prog, i2, 2) }, { 7, -8 }, "UniformI ivec2 truncates")
no_gl_error("uniforms")
gl.UniformF(u3, 1, 2)  -- a vec2 call on a vec3: GL refuses it
eq(raw.error(), "INVALID_OPERATION", "wrong size reaches GL")

local a = gl.GetAttribLocation(prog, "a")
eq(a >= 0, true, "attribute location")
eq(gl.GetAttribLocation(prog, "nope"), -1, "no such attribute")
gl.VertexAttribF(1, 0.5, 0.25)
eq({ raw.attrib(1) }, { 0.5, 0.25, 0, 1 }, "VertexAttribF two")
gl.VertexAttribF(2, 1, 2, 3, 4, 5)
eq({ raw.attrib(2) }, { 1, 2, 3, 4 }, "VertexAttribF first four")
gl.VertexAttribF(3, 9)
eq({ raw.attrib(3) }, { 9, 0, 0, 1 }, "VertexAttribF one")
gl.UseProgram(0)
eq(raw.get("i", CURRENT_PROGRAM), 0, "UseProgram 0")
no_gl_error("attributes")

expect_errors({
  { "ShaderSource", "arg", vs },
  { "ShaderSource", "arg", "vs", "void main() {}" },
  { "CompileShader", "arg" },
  { "AttachShader", "arg", prog },
  { "LinkProgram", "arg", {} },
  { "UseProgram", "arg", nil },
  { "GetShader", "string", vs, "COMPILED" },
  { "GetShader", "arg", vs, {} },
  { "GetShader", "arg", nil, "COMPILE_STATUS" },
  { "GetProgram", "string", prog, "LINKED" },
  { "GetShaderInfoLog", "arg" },
  { "GetProgramInfoLog", "arg", "prog" },
  { "UniformF", "arg", u3 },
  { "UniformF", "arg", u3, 1, "x" },
  { "UniformF", "arg", "u3", 1 },
  { "UniformI", "arg" },
  { "VertexAttribF", "arg", 1 },
  { "VertexAttribF", "arg", 1, 2, {} },
  { "GetUniformLocation", "arg", prog },
  { "GetAttribLocation", "arg", {}, "a" },
})
