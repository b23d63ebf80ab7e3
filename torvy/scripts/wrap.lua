-- The engine's own wrap.lua, used when a game's data/ folder has none.
-- Every call from the engine comes through generic_wrap.
function generic_wrap(callback, ...)
  return callback(...)
end

-- Callbacks a game need not write; its stage script replaces what it defines.
function UI_Loop(ms) end
function render() end
function UI_Key(name, typed, kind) end
function gcstep() collectgarbage("step") end
function fuckshit() return nil end
function de_fuckshit(token) end
