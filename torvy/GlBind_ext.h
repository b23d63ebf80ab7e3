// The GL binding's extension part: shaders, programs, uniforms, attributes,
// framebuffers, renderbuffers and render-target storage (gl.TexImage2D).
#pragma once

struct lua_State;

// Adds the extension part to `gl`; the table stays on the stack.
int luaopen_opengl_ext(lua_State* L);
