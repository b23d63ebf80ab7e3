-- Render-target storage, framebuffers and renderbuffers.
local TEXTURE_2D, WIDTH, HEIGHT, INTERNAL = 0x0DE1, 0x1000, 0x1001, 0x1003
local tex = gl.GenTextures(2)
gl.BindTexture("TEXTURE_2D", tex[1])
raw.log()
gl.TexImage2D("TEXTURE_2D", 0, "RGBA8", 256, 128, 0, "RGBA", "UNSIGNED_BYTE")
eq({ raw.tex_level(TEXTURE_2D, 0, WIDTH), raw.tex_level(TEXTURE_2D, 0, HEIGHT) }, { 256, 128 },
       "storage size")
eq(raw.tex_level(TEXTURE_2D, 0, INTERNAL), 0x1908, "always RGBA")
local line = raw.log()
eq(line:match("teximage 256/128") ~= nil, true, "log line " .. line)
-- Word i is counter + 0x80000080 + 256 i, its bytes least significant first.
eq(raw.texbytes(0, 8), { 0x80, 0, 0, 0x80, 0x80, 1, 0, 0x80 }, "first texels")
eq(raw.texbytes(256 * 4, 4), { 0x80, 0, 1, 0x80 }, "texel 256")
-- The counter grows by 50 per call, whatever the call gives GL.
gl.TexImage2D("PROXY_TEXTURE_2D", 3, 4, 2, 2, 1, "LUMINANCE", "FLOAT")  -- number format
eq(raw.texbytes(0, 4), { 0x80 + 50, 0, 0, 0x80 }, "second call")
eq({ raw.tex_level(TEXTURE_2D, 0, WIDTH),
       raw.tex_level(TEXTURE_2D, 0, INTERNAL) }, { 2, 0x1908 },
       "still level 0 of TEXTURE_2D, RGBA")
gl.TexImage2D("TEXTURE_2D", 0, "RGBA", 0, 5, 0, "RGBA", "UNSIGNED_BYTE")  -- no texel data
eq(raw.tex_level(TEXTURE_2D, 0, WIDTH), 0, "empty texture")
gl.TexImage2D("TEXTURE_2D", 0, "RGBA", -3, -3, 0, "RGBA", "UNSIGNED_BYTE")
eq(raw.error(), "INVALID_VALUE", "a negative size is GL's to refuse")
-- The pattern is read with the default unpack settings, whatever a script set.
raw.pixelstore(0x0CF2, 1000)  -- UNPACK_ROW_LENGTH
raw.pixelstore(0x0CF3, 50)    -- UNPACK_SKIP_ROWS
raw.pixelstore(0x0CF5, 8)     -- UNPACK_ALIGNMENT
gl.TexImage2D("TEXTURE_2D", 0, "RGBA", 16, 16, 0, "RGBA", "UNSIGNED_BYTE")
-- Four calls before: counter 200; 0x80 + 200 carries into the green byte.
eq(raw.texbytes(16 * 4, 4), { (0x80 + 200) % 256, 16 + 1, 0, 0x80 }, "pattern read from its start")
eq({ raw.get("i", 0x0CF2), raw.get("i", 0x0CF3), raw.get("i", 0x0CF5) }, { 1000, 50, 8 },
       "the script's settings are back")
raw.pixelstore(0x0CF2, 0)
raw.pixelstore(0x0CF3, 0)
raw.pixelstore(0x0CF5, 4)
no_gl_error("TexImage2D")

expect_errors({
  { "TexImage2D", "string", "TEXTURE_2D", 0, "RGBA", 4, 4, 0, "RGBAA", "UNSIGNED_BYTE", as = "TexImage" },
  { "TexImage2D", "string", "TEXTURE_2", 0, "RGBA", 4, 4, 0, "RGBA", "UNSIGNED_BYTE", as = "TexImage" },
  { "TexImage2D", "string", "TEXTURE_2D", 0, "RGB8A", 4, 4, 0, "RGBA", "UNSIGNED_BYTE", as = "TexImage" },
  { "TexImage2D", "arg", "TEXTURE_2D", 0, {}, 4, 4, 0, "RGBA", "UNSIGNED_BYTE", as = "TexImage" },
  { "TexImage2D", "arg", "TEXTURE_2D", 0, "RGBA", 4, 4, 0, "RGBA", as = "TexImage" },
  { "TexImage2D", "arg", {}, 0, "RGBA", 4, 4, 0, "RGBA", "UNSIGNED_BYTE", as = "TexImage" },
  -- Sizes whose product would wrap or pass the buffer cap.
  { "TexImage2D", "arg", "TEXTURE_2D", 0, "RGBA", 100000, 100000, 0, "RGBA", "UNSIGNED_BYTE", as = "TexImage" },
  { "TexImage2D", "arg", "TEXTURE_2D", 0, "RGBA", 4294967296, 4294967296, 0, "RGBA", "UNSIGNED_BYTE", as = "TexImage" },
  { "TexImage2D", "arg", "TEXTURE_2D", 0, "RGBA", 2147483647, 2, 0, "RGBA", "UNSIGNED_BYTE", as = "TexImage" },
})
no_gl_error("refused TexImage2D")

-- A texture and a depth renderbuffer make a complete framebuffer.
gl.TexImage2D("TEXTURE_2D", 0, "RGBA", 32, 32, 0, "RGBA", "UNSIGNED_BYTE")
local fb, rb = raw.genframebuffer(), raw.genrenderbuffer()
gl.BindFramebuffer("FRAMEBUFFER", fb)
eq(raw.get("i", 0x8CA6), fb, "BindFramebuffer")
eq(gl.CheckFramebufferStatus("FRAMEBUFFER"), "ENUM_ERROR", "no attachment")
gl.FramebufferTexture2D("FRAMEBUFFER", "COLOR_ATTACHMENT0", "TEXTURE_2D", tex[1], 0)
gl.BindRenderbuffer("RENDERBUFFER", rb)
eq(raw.get("i", 0x8CA7), rb, "BindRenderbuffer")
gl.RenderbufferStorage("RENDERBUFFER", "DEPTH_COMPONENT", 32, 32)
gl.FramebufferRenderbuffer("FRAMEBUFFER", "DEPTH_ATTACHMENT", "RENDERBUFFER", rb)
eq(gl.CheckFramebufferStatus("FRAMEBUFFER"), "FRAMEBUFFER_COMPLETE", "complete")
gl.Viewport(0, 0, 32, 32)
gl.ClearColor(0, 0, 1, 1)
gl.Clear("COLOR_BUFFER_BIT,DEPTH_BUFFER_BIT")
eq({ raw.pixel(31, 31) }, { 0, 0, 255, 255 }, "drawn into the texture")
gl.BindTexture("TEXTURE_2D", tex[2])  -- no storage: an incomplete attachment
gl.FramebufferTexture2D("FRAMEBUFFER", "COLOR_ATTACHMENT0", "TEXTURE_2D", tex[2], 0)
eq(gl.CheckFramebufferStatus("FRAMEBUFFER"), "FRAMEBUFFER_INCOMPLETE_ATTACHMENT", "incomplete")
gl.BindFramebuffer("DRAW_FRAMEBUFFER", 0)
eq(raw.get("i", 0x8CA6), 0, "DRAW_FRAMEBUFFER")
gl.BindFramebuffer("READ_FRAMEBUFFER", fb)
eq(raw.get("i", 0x8CAA), fb, "READ_FRAMEBUFFER")
gl.BindFramebuffer("FRAMEBUFFER", 0)
eq(gl.CheckFramebufferStatus("TEXTURE_2D"), "FALSE", "bad target reaches GL: FALSE")
eq(raw.error(), "INVALID_ENUM", "refused")
no_gl_error("framebuffers")

expect_errors({
  { "BindFramebuffer", "arg", "FRAMEBUFFER" },
  { "BindFramebuffer", "string", "FRAMEBUFER", 0 },
  { "BindRenderbuffer", "arg", 0, "RENDERBUFFER" },
  { "RenderbufferStorage", "arg", "RENDERBUFFER", "DEPTH_COMPONENT", 32 },
  { "RenderbufferStorage", "string", "RENDERBUFFER", "DEPTH_COMPONENTS", 32, 32 },
  { "FramebufferRenderbuffer", "string", "FRAMEBUFFER", "DEPTH_ATTACH", "RENDERBUFFER", rb },
  { "FramebufferRenderbuffer", "arg", "FRAMEBUFFER", "DEPTH_ATTACHMENT", "RENDERBUFFER" },
  { "FramebufferTexture2D", "arg", "FRAMEBUFFER", "COLOR_ATTACHMENT0", "TEXTURE_2D", tex[1] },
  { "FramebufferTexture2D", "string", "FRAMEBUFFER", "COLOR_ATTACHMENT9", "TEXTURE_2D", tex[1], 0 },
  { "CheckFramebufferStatus", "string", "FRAME" },
  { "CheckFramebufferStatus", "arg", {} },
})
