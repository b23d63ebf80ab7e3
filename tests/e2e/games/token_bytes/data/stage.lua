-- Tokens with zero bytes in them, handed across two reloads.
dofile("data/xdo.lua")
dofile("data/loads.lua")
local loads = count_load()

local tokens = {"a\0b", "\0z"}
function de_fuckshit(token) print("handed back", string.byte(token, 1, -1)) end
function fuckshit() return tokens[loads] end

local frame = 0
function UI_Loop()
  frame = frame + 1
  if frame == 3 and loads < 3 then xdo("key F12") end
  if frame == 3 and loads == 3 then TriggerExit() end
  if frame > 300 then print("no reload") TriggerExit() end
end
