-- Textures, GL handles and scene objects as a script reaches them. Each
-- check prints one line; the pictures are TGA files written here, whatever
-- their names say (images are recognised by their content).
local function short(n) return string.char(n % 256, math.floor(n / 256)) end

-- An uncompressed TGA, rows top first; pixels are given as the bytes the
-- file holds (blue first for 24 and 32 bits).
local function tga(path, bpp, w, h, bytes)
  local f = assert(io.open(path, "wb"))
  f:write(string.char(0, 0, 2), string.rep("\0", 9), short(w), short(h), string.char(bpp, 0))
  f:write(string.char(unpack(bytes)))
  f:close()
end

local function errors(f, ...)
  local ok, message = pcall(f, ...)
  return ok and "no error" or message
end

-- The look-up order: data/ first, then the working folder; .png before .jpg.
tga("data/pick.png", 32, 1, 1, {0, 0, 255, 255})
tga("pick.png", 32, 1, 1, {0, 255, 0, 255})
tga("pick.jpg", 32, 1, 1, {255, 0, 0, 255})
tga("late.jpg", 32, 1, 1, {255, 0, 0, 255})
print("order", Texture("pick"):GetPixel(0, 0), Texture("late"):GetPixel(0, 0))
print("missing", Texture("missing"))
print("tostring", tostring(Texture("pick")))

-- 5 x 3 pictures of each depth, padded to 8 x 4: the bytes count up from 1.
local function ramp(bytes) local t = {} for i = 1, 15 * bytes do t[i] = i end return t end
for _, bpp in ipairs({32, 24, 16, 8}) do
  tga("data/depth" .. bpp .. ".png", bpp, 5, 3, ramp(bpp / 8))
  local tex = Texture("depth" .. bpp)
  print("size", bpp, tex:GetWidth(), tex:GetHeight(), tex:GetInternalWidth(),
        tex:GetInternalHeight())
  print("pixels", bpp, string.format("%x %x %x %x", tex:GetPixel(0, 0), tex:GetPixel(4, 0),
                                     tex:GetPixel(1, 1), tex:GetPixel(4, 2)))
  print("outside", bpp, errors(tex.GetPixel, tex, 5, 0), errors(tex.GetPixel, tex, 0, 3),
        errors(tex.GetPixel, tex, -1, 0), errors(tex.GetPixel, tex, 0, -1))
end

-- Binding for drawing, and back.
local tex = Texture("depth32")
tex:SetTexture()
print("bound", gl.IsEnabled("TEXTURE_2D"), gl.Get("TEXTURE_BINDING_2D") > 0,
      gl.GetTexParameter("TEXTURE_2D", "TEXTURE_MAG_FILTER"))
gl.MatrixMode("TEXTURE")
print("texture matrix", gl.Get("TEXTURE_MATRIX"))
gl.MatrixMode("MODELVIEW")
SetNoTexture()
print("unbound", gl.IsEnabled("TEXTURE_2D"), gl.Get("MATRIX_MODE"))
gl.MatrixMode("TEXTURE")
print("texture matrix", gl.Get("TEXTURE_MATRIX"))
gl.MatrixMode("MODELVIEW")

-- GL handles.
print("shader", GlShader("VERTEX_SHADER"):get() > 0, GlShader("FRAGMENT_SHADER"):get() > 0)
print("bad shader", errors(GlShader, "GEOMETRY_SHADER"))
print("handles", GlProgram():get() > 0, GlFramebuffer():get() > 0,
      GlRenderbuffer():get() > 0, GlListID():get() > 0)

-- Scene objects.
-- Globals: locals of this chunk would be collected once it has run.
kept = Text_Make("kept to the end")
kept:Move(320, 240)
kept:SetLayer(3)
kept:Hide()
kept:Show()
kept:SetText("still kept")
print("move", errors(kept.Move, kept, 0 / 0, 1), errors(kept.Move, kept, 1, math.huge))
print("far move", errors(kept.Move, kept, -1e30, 1e30))
fader = Fader_Make()
fader:SetOpacity(0.5)
fader:SetLayer(2)
fader:Hide()
fader:Show()

-- Text frames placed at the int limits: clamped before the layout adds to
-- the numbers. Two runs, so the second sits at an offset from the first.
local far = 2147483647
far_fancy = FancyTextFrame_Make("a\1Cff0000ff\1b")
far_fancy:UpdateSize(far, far)
far_fancy:SetPosition(far, far, -far, -far, far, far)
far_plain = TextFrame_Make("x")
far_plain:UpdateSize(far, far)
far_plain:SetPosition(-far, far, far, far, -far, -far)
print("far position", far_fancy:GetX(), far_fancy:GetY(), far_fancy:GetClipX1(),
      far_fancy:GetClipX2(), far_plain:GetX(), far_plain:GetY(), far_plain:GetClipY1(),
      far_plain:GetClipY2())

local frame = 0
local texture_name, list_name
function UI_Loop()
  frame = frame + 1
  if frame == 2 then
    -- Collected in the middle of a frame: the names stay good to its end.
    local t, l = GlTexture(), GlListID()
    texture_name, list_name = t:get(), l:get()
    print("made texture", texture_name)
    gl.BindTexture("TEXTURE_2D", texture_name)
    gl.BindTexture("TEXTURE_2D", 0)
    print("before collect", gl.IsTexture(texture_name), gl.IsList(list_name))
    t, l = nil, nil
    local dropped = Text_Make("dropped")
    dropped = nil
    collectgarbage("collect")
    print("after collect", gl.IsTexture(texture_name), gl.IsList(list_name))
  elseif frame == 3 then
    print("next frame", gl.IsTexture(texture_name), gl.IsList(list_name))
    TriggerExit()
  end
end
function gcstep() end
function render()
  far_fancy:Render()
  far_plain:Render()
end
