-- Run with a driver that offers GL 1.5 without framebuffer objects: calls to
-- entry points it lacks are Lua errors naming them, not an abort.
local function missing(name, gl_name)
  return "gl." .. name .. ": the GL driver has no " .. gl_name
end
raises("shaders", missing("UseProgram", "glUseProgram"), gl.UseProgram, 0)
raises("uniforms", missing("UniformF", "glUniform1fv"), gl.UniformF, 0, 1)
raises("info log", missing("GetShaderInfoLog", "glGetShaderInfoLog"), gl.GetShaderInfoLog, 1)
raises("framebuffers", missing("BindFramebuffer", "glBindFramebuffer"), gl.BindFramebuffer,
       "FRAMEBUFFER", 0)
raises("status", missing("CheckFramebufferStatus", "glCheckFramebufferStatus"),
       gl.CheckFramebufferStatus, "FRAMEBUFFER")
-- GL 1.1 calls still work.
gl.ClearColor(0, 0, 0, 1)
expect("GL 1.1", gl.GetError(), "NO_ERROR")
done()
