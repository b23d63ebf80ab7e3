-- Tokens with zero bytes in them, handed across two reloads.
dofile("data/xdo.lua")
dofile("data/reloads.lua")
local loads = count_load()

local tokens = {"a\0b", "\0z"}
function de_fuckshit(token) print("handed back", string.byte(token, 1, -1)) end
function fuckshit() return tokens[loads] end

UI_Loop = reloading_loop(loads)
