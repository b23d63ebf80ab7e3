-- The screen and mouse getters against the display: the size the engine
-- opened its window with, the pointer put at known places in the window, and
-- the cursor the X server shows there (read by the test's CURSOR_STATE).
local function xdo(actions)
  os.execute("xdotool search --sync --name 'Pellin Varrow' windowfocus --sync " .. actions)
end

-- "shown" or "hidden": what the server shows once it shows `wanted`, or
-- after five seconds.
local function cursor(wanted)
  local helper = io.popen(os.getenv("CURSOR_STATE") .. " " .. wanted)
  local state = helper:read("*l")
  helper:close()
  return state
end

-- In the drawing area's pixels from its top-left corner; no side equal to
-- another.
local places = {{123, 45}, {700, 600}}
local place, waited, done = 0, 0, false

local function next_place()
  place = place + 1
  waited = 0
  local p = places[place]
  if p then xdo(string.format("mousemove --window %%1 --sync %d %d", p[1], p[2])) end
end

function UI_Loop(ms)
  if done then return end
  if place == 0 then
    print("screen", GetScreenX(), GetScreenY())
    next_place()
    return
  end
  local p = places[place]
  if p then
    -- The motion reaches the getters within a frame or two; a getter that
    -- gives something else says what after ten seconds of the engine's clock.
    waited = waited + ms
    local x, y = GetMouseX(), GetMouseY()
    if (x == p[1] and y == p[2]) or waited > 10000 then
      print("mouse", x, y)
      next_place()
    end
    return
  end
  -- The pointer is over the window, which has the focus: where the cursor
  -- hides when asked to.
  print("cursor", "at start", cursor("shown"))
  ShowMouseCursor(false)
  print("cursor", false, cursor("hidden"))
  ShowMouseCursor(true)
  print("cursor", true, cursor("shown"))
  done = true
  TriggerExit()
end
