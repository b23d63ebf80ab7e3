-- The script interface from a script: tracebacks, text frames, print.
local function inner(frame) local s = debugstack_annotated() return s end
local function outer() local s = inner({__name = "menu"}) return s end
print(outer())

-- A raw read: the trap's metamethod must not run inside the traceback.
local trap = setmetatable({}, {__index = function() error("ran script code") end})
local function guarded(frame) local s = debugstack_annotated() return s end
print(guarded(trap))
local function numbered(frame) local s = get_stack_entry(1) return s end
print(numbered({__name = 7}))
print(pcall(debugstack_annotated))

local function deep(n) if n == 0 then return debugstack_annotated() end return (deep(n - 1)) end
print(deep(30))
-- For each depth, the levels the traceback shows before "..." and after it.
for n = 8, 30 do
  local before, after, cut = 0, 0, false
  for line in deep(n):gmatch("\n\t([^\n]*)") do
    if line == "..." then cut = true elseif cut then after = after + 1 else before = before + 1 end
  end
  print("annotated depth", n, before, cut and after or "whole")
end

local t = TextFrame_Make("colour me")
t:UpdateSize(1024, 768)
local w, h = t:GetWidth(), t:GetHeight()
Text_SetColor(t, 1, 0, 0, 1)
t:UpdateSize(1024, 768)
print("same size", w == t:GetWidth() and h == t:GetHeight(), w > 0)
print("nil frame", pcall(Text_SetColor, nil, 1, 0, 0, 1))
print("no Color", pcall(function() t:SetColor(1, 0, 0, 1) end))
print("fancy", FancyTextFrame_Make("\1B\1bold"):GetText() == "\1B\1bold")
print("tostring", pcall(print, setmetatable({}, {__tostring = function() return {} end})))
print("gl", type(gl))
TriggerExit()
