-- A scene drawn only through gl: a shader fills a texture through a
-- framebuffer; immediate mode, a display list and that texture draw the
-- window, which is saved as gl_scene.png and checked at a few pixels.
local size = 128

-- A checker pattern rendered by a shader into a 64 x 64 texture.
local tex = gl.GenTextures(1)[1]
gl.BindTexture("TEXTURE_2D", tex)
gl.TexImage2D("TEXTURE_2D", 0, "RGBA", 64, 64, 0, "RGBA", "UNSIGNED_BYTE")
gl.TexParameter("TEXTURE_2D", "TEXTURE_MIN_FILTER", "NEAREST")
gl.TexParameter("TEXTURE_2D", "TEXTURE_MAG_FILTER", "NEAREST")
local fb = raw.genframebuffer()
gl.BindFramebuffer("FRAMEBUFFER", fb)
gl.FramebufferTexture2D("FRAMEBUFFER", "COLOR_ATTACHMENT0", "TEXTURE_2D", tex, 0)
eq(gl.CheckFramebufferStatus("FRAMEBUFFER"), "FRAMEBUFFER_COMPLETE", "framebuffer")
local vs, fs, prog = raw.createshader(0x8B31), raw.createshader(0x8B30), raw.createprogram()
gl.ShaderSource(vs, "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }")
gl.ShaderSource(fs, [[
uniform vec4 a;
uniform vec4 b;
void main() {
  vec2 cell = floor(gl_TexCoord[0].st * 4.0);
  gl_FragColor = mod(cell.x + cell.y, 2.0) < 0.5 ? a : b;
}]])
gl.CompileShader(vs)
gl.CompileShader(fs)
gl.AttachShader(prog, vs)
gl.AttachShader(prog, fs)
gl.LinkProgram(prog)
eq(gl.GetProgram(prog, "LINK_STATUS"), "TRUE", "link " .. gl.GetProgramInfoLog(prog))
gl.UseProgram(prog)
gl.UniformF(gl.GetUniformLocation(prog, "a"), 1, 0.5, 0, 1)
gl.UniformF(gl.GetUniformLocation(prog, "b"), 0, 0.6, 1, 1)
flat_view(64, 64, 1, 1)
gl.Begin("QUADS")
gl.TexCoord(0, 0) gl.Vertex(0, 0)
gl.TexCoord(1, 0) gl.Vertex(1, 0)
gl.TexCoord(1, 1) gl.Vertex(1, 1)
gl.TexCoord(0, 1) gl.Vertex(0, 1)
gl.End()
gl.UseProgram(0)
gl.BindFramebuffer("FRAMEBUFFER", 0)

-- The window.
flat_view(size, size)
gl.ClearColor(0, 0, 0.2, 1)
gl.Clear("COLOR_BUFFER_BIT")
gl.Begin("TRIANGLES")  -- immediate mode, a colour per corner
gl.Color(1, 0, 0) gl.Vertex(8, 8)
gl.Color(0, 1, 0) gl.Vertex(56, 8)
gl.Color(0, 0, 1) gl.Vertex(32, 56)
gl.End()
local list = gl.GenLists(1)  -- a yellow square, drawn twice
gl.NewList(list, "COMPILE")
gl.Color(1, 1, 0)
gl.Begin("QUADS")
gl.Vertex(0, 0) gl.Vertex(20, 0) gl.Vertex(20, 20) gl.Vertex(0, 20)
gl.End()
gl.EndList()
for _, x in ipairs({ 72, 100 }) do
  gl.PushMatrix()
  gl.Translate(x, 8, 0)
  gl.CallList(list)
  gl.PopMatrix()
end
gl.Enable("TEXTURE_2D")  -- the shader's texture over the top half
gl.TexEnv("TEXTURE_ENV_MODE", "REPLACE")
gl.Begin("QUADS")
gl.TexCoord(0, 0) gl.Vertex(8, 64)
gl.TexCoord(1, 0) gl.Vertex(120, 64)
gl.TexCoord(1, 1) gl.Vertex(120, 120)
gl.TexCoord(0, 1) gl.Vertex(8, 120)
gl.End()
gl.Disable("TEXTURE_2D")
eq(gl.GetError(), "NO_ERROR", "scene drawn")

raw.snapshot("gl_scene.png", size, size)
local function pixel(x, y) return { raw.pixel(x, y) } end
eq(pixel(64, 40), { 0, 0, 51, 255 }, "background", 1)
eq(pixel(82, 18), { 255, 255, 0, 255 }, "first square")
eq(pixel(110, 18), { 255, 255, 0, 255 }, "second square")
local t = pixel(32, 24)  -- the triangle blends its three corners
eq(t[1] > 40 and t[2] > 40 and t[3] > 40 and t[3] ~= 51, true, "triangle")
eq(pixel(14, 70), { 255, 128, 0, 255 }, "checker cell a", 1)
eq(pixel(40, 70), { 0, 153, 255, 255 }, "checker cell b", 1)
eq(pixel(40, 86), { 255, 128, 0, 255 }, "checker cell a again", 1)
