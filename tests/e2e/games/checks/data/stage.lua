-- Fails an engine check inside a call into the engine, from the place the
-- first argument names; "outside" fails one after the callback has returned.
local platform, path, where = ...
local function poll(name)
  local down = IsKeyDownFrame(name)
  return down
end
local function step()
  poll(where == "above_ascii" and "\200" or "")
end
local function deep(n)
  if n > 0 then deep(n - 1) else poll("") end
end
if where == "stage" then IsKeyDownFrame("") end
local function drop_proxy()
  getmetatable(newproxy(true)).__gc = function() step() end
end

local frame = 0
function UI_Loop()
  frame = frame + 1
  if frame < 2 then return end
  if where == "callback" or where == "above_ascii" then step() end
  if where == "coroutine" then coroutine.resume(coroutine.create(step)) end
  if where == "plain_coroutine" then coroutine.resume(coroutine.create(step, -1)) end
  if where == "stack_entry" then get_stack_entry(1000) end
  if where == "finaliser" then drop_proxy() collectgarbage() end
  if where == "outside" then error("boom outside") end
  if where == "deep" then deep(30) end
  if where == "levels_22" then deep(18) elseif where == "levels_23" then deep(19) end
  if frame > 300 then print("no failure") TriggerExit() end
end
function fuckshit() return "t" end
