-- Run with a driver that offers GL 1.5 without framebuffer objects: calls to
-- entry points it lacks are Lua errors naming them, not an abort.
local function missing(name, gl_name)
  return "gl." .. name .. ": the GL driver has no " .. gl_name
end
raises(missing("UseProgram", "glUseProgram"), gl.UseProgram, 0)  -- shaders
raises(missing("UniformF", "glUniform1fv"), gl.UniformF, 0, 1)  -- uniforms
raises(missing("GetShaderInfoLog", "glGetShaderInfoLog"), gl.GetShaderInfoLog, 1)  -- info log
raises(missing("BindFramebuffer", "glBindFramebuffer"), gl.BindFramebuffer,
       "FRAMEBUFFER", 0)  -- framebuffers
raises(missing("CheckFramebufferStatus", "glCheckFramebufferStatus"),
       gl.CheckFramebufferStatus, "FRAMEBUFFER")  -- status
-- GL 1.1 calls still work.
gl.ClearColor(0, 0, 0, 1)
eq(gl.GetError(), "NO_ERROR", "GL 1.1")
