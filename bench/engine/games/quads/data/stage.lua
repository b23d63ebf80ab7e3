-- 500 textured 64 x 64 quads a frame through gl in immediate mode, alpha
-- blended, moving a little each frame, as the side-by-side quads workload.
dofile("data/measure.lua")
local tile = Texture("tile")
assert(tile, "the bench driver writes data/tile.png")
local step = 0
function UI_Loop() measure_frame() end
function render()
  step = step + 1
  tile:SetTexture()
  gl.Enable("BLEND")
  gl.BlendFunc("SRC_ALPHA", "ONE_MINUS_SRC_ALPHA")
  gl.Color(1, 1, 1, 1)
  gl.Begin("QUADS")
  for i = 1, 500 do
    local x, y = (i * 37 + step * 3) % 960, (i * 53 + step * 2) % 704
    gl.TexCoord(0, 0) gl.Vertex(x, y)
    gl.TexCoord(1, 0) gl.Vertex(x + 64, y)
    gl.TexCoord(1, 1) gl.Vertex(x + 64, y + 64)
    gl.TexCoord(0, 1) gl.Vertex(x, y + 64)
  end
  gl.End()
  SetNoTexture()
end
