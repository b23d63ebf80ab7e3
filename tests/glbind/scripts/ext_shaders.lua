-- Shaders, programs, uniforms and attributes, checked with GL's own queries.
local VERTEX, FRAGMENT, CURRENT_PROGRAM = 0x8B31, 0x8B30, 0x8B8D
local vs, fs, prog = raw.createshader(VERTEX), raw.createshader(FRAGMENT), raw.createprogram()

expect("a new shader has no log", gl.GetShaderInfoLog(vs), "")
expect("a new program has no log", gl.GetProgramInfoLog(prog), "")
gl.ShaderSource(vs, [[
uniform vec3 u3;
uniform vec4 u4;
uniform ivec2 i2;
uniform float f1;
attribute vec4 a;
void main() { gl_Position = a + vec4(u3, f1) + u4 + vec4(vec2(i2), 0.0, 0.0); }]])
gl.CompileShader(vs)
expect("COMPILE_STATUS", gl.GetShader(vs, "COMPILE_STATUS"), "TRUE")
expect("SHADER_TYPE", gl.GetShader(vs, "SHADER_TYPE"), "VERTEX_SHADER")
expect("DELETE_STATUS", gl.GetShader(vs, "DELETE_STATUS"), "FALSE")
gl.ShaderSource(fs, "void main() { gl_FragColor = vec4(1.0); }")
gl.CompileShader(fs)
expect("fragment SHADER_TYPE", gl.GetShader(fs, "SHADER_TYPE"), "FRAGMENT_SHADER")
gl.AttachShader(prog, vs)
gl.AttachShader(prog, fs)
expect("AttachShader", raw.program(prog, 0x8B85), 2)  -- ATTACHED_SHADERS
gl.LinkProgram(prog)
expect("LINK_STATUS", gl.GetProgram(prog, "LINK_STATUS"), "TRUE")
expect("LinkProgram", raw.program(prog, 0x8B82), 1)
gl.UseProgram(prog)
expect("UseProgram", raw.geti(CURRENT_PROGRAM), prog)
expect_no_gl_error("shaders")

-- A shader that fails: its log is the text without the terminating zero.
local bad = raw.createshader(FRAGMENT)
gl.ShaderSource(bad, "void main() { this is not glsl; }")
gl.CompileShader(bad)
expect("failed COMPILE_STATUS", gl.GetShader(bad, "COMPILE_STATUS"), "FALSE")
local log = gl.GetShaderInfoLog(bad)
expect("the log has text", #log > 0, true)
expect("the log's length is GL's less one", #log, raw.shader(bad, 0x8B84) - 1)
expect("no terminating zero", log:find("\0", 1, true), nil)
-- Queries GL refuses leave the outputs as they started.
expect("GetShader of no shader", gl.GetShader(99999, "COMPILE_STATUS"), "FALSE")
expect("refused", raw.error(), 0x0501)
expect("GetShaderInfoLog of no shader", gl.GetShaderInfoLog(99999), "")
expect("GetProgramInfoLog of no program", gl.GetProgramInfoLog(99999), "")
raw.error()
expect_no_gl_error("refused queries")

-- Uniforms: the count of values picks the GL call, at most four.
local u3, u4 = gl.GetUniformLocation(prog, "u3"), gl.GetUniformLocation(prog, "u4")
local i2, f1 = gl.GetUniformLocation(prog, "i2"), gl.GetUniformLocation(prog, "f1")
expect("locations", u3 >= 0 and u4 >= 0 and i2 >= 0 and f1 >= 0, true)
expect("no such uniform", gl.GetUniformLocation(prog, "nope"), -1)
gl.UniformF(u3, 1, 2, 3)
expect("UniformF vec3", { raw.uniform(prog, u3, 3) }, { 1, 2, 3 })
gl.UniformF(u4, 1, 2, 3, 4, 5, 6)
expect("UniformF first four", { raw.uniform(prog, u4, 4) }, { 1, 2, 3, 4 })
gl.UniformF(f1, 0.5)
expect("UniformF float", raw.uniform(prog, f1, 1), 0.5)
gl.UniformI(i2, 7.9, -8.9)
expect("UniformI ivec2 truncates", { raw.uniform(prog, i2, 2) }, { 7, -8 })
expect_no_gl_error("uniforms")
gl.UniformF(u3, 1, 2)  -- a vec2 call on a vec3: GL refuses it
expect("wrong size reaches GL", raw.error(), 0x0502)

local a = gl.GetAttribLocation(prog, "a")
expect("attribute location", a >= 0, true)
expect("no such attribute", gl.GetAttribLocation(prog, "nope"), -1)
gl.VertexAttribF(1, 0.5, 0.25)
expect("VertexAttribF two", { raw.attrib(1) }, { 0.5, 0.25, 0, 1 })
gl.VertexAttribF(2, 1, 2, 3, 4, 5)
expect("VertexAttribF first four", { raw.attrib(2) }, { 1, 2, 3, 4 })
gl.VertexAttribF(3, 9)
expect("VertexAttribF one", { raw.attrib(3) }, { 9, 0, 0, 1 })
gl.UseProgram(0)
expect("UseProgram 0", raw.geti(CURRENT_PROGRAM), 0)
expect_no_gl_error("attributes")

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
done()
