-- Cases for the engine's math.random and math.randomseed. expected_draws(seed, n)
-- is the runner's: the first n draws after randomseed(seed) by the seeding rule.
cases = {}

local LONG_LAG = 9689
-- Built at run time: as a literal, INT_MIN trips a signed overflow in Lua's
-- own table code (a constant is a table key while compiling).
local INT_MAX = 2147483647
local INT_MIN = -INT_MAX - 1

local function draws(n)
  local t = {}
  for i = 1, n do t[i] = math.random() end
  return t
end

local function same_draws(seed, rule_seed, n)
  math.randomseed(seed)
  local got = draws(n)
  local want = expected_draws(rule_seed, n)
  for i = 1, n do
    if got[i] ~= want[i] then
      error(string.format("seed %s: draw %d is %.17g, the rule gives %.17g",
                          tostring(seed), i, got[i], want[i]), 2)
    end
  end
end

function cases.seeds_give_the_rules_draws()
  -- Past the first table refill, so the step runs twice.
  for _, seed in ipairs({1, 42, 123456789, 2147483646}) do
    same_draws(seed, seed, LONG_LAG + 40)
  end
  -- Reseeding restarts the sequence.
  math.randomseed(5)
  local a = draws(3)
  math.randomseed(5)
  local b = draws(3)
  assert(a[1] == b[1] and a[2] == b[2] and a[3] == b[3], "same seed, same draws")
end

function cases.seeds_outside_the_domain()
  -- Remainder 0 stands for 1; negatives take the non-negative remainder.
  same_draws(0, 1, 50)
  same_draws(2147483647, 1, 50)
  same_draws(-2147483647, 1, 50)
  same_draws(-1, 2147483646, 50)
  same_draws(INT_MIN, 2147483646, 50)
  same_draws(-100, 2147483547, 50)
  -- Read as a 32-bit integer, the way Lua's integer check does.
  same_draws(2147483648, 2147483646, 50)
  same_draws(4294967296 + 7, 7, 50)
  same_draws(7.9, 7, 50)
end

function cases.ranges_follow_the_draws()
  math.randomseed(99)
  local r = expected_draws(99, 5)
  assert(math.random(6) == math.floor(r[1] * 6) + 1)
  assert(math.random(10, 20) == 10 + math.floor(r[2] * 11))
  assert(math.random(3, 3) == 3)
  assert(math.random(-5, -1) == -5 + math.floor(r[4] * 5))
  local wide = math.random(INT_MIN, INT_MAX)
  assert(wide == INT_MIN + math.floor(r[5] * 4294967296), "widest interval")
  for i = 1, 2000 do
    local d = math.random(6)
    assert(d >= 1 and d <= 6 and d == math.floor(d), "a die gives 1 to 6")
  end
  math.randomseed(-12345)
  for i = 1, 2000 do
    local d = math.random(6)
    assert(d >= 1 and d <= 6, "a negative seed still gives 1 to 6")
  end
end

local function fails_with(text, f, ...)
  local ok, err = pcall(f, ...)
  assert(not ok, "expected an error: " .. text)
  assert(string.find(err, text, 1, true), "error was: " .. tostring(err))
end

function cases.bad_arguments()
  math.randomseed(3)
  local r = expected_draws(3, 8)
  fails_with("#1", math.random, 0)
  fails_with("interval is empty", math.random, -3)
  assert(math.random() == r[3], "each failed call used a draw")
  fails_with("#2", math.random, 5, 4)
  fails_with("interval is empty", math.random, 5, 4)
  fails_with("wrong number of arguments", math.random, 1, 2, 3)
  fails_with("number expected", math.random, "x")
  assert(math.random() == r[8], "each failed call used one draw")
  fails_with("number expected", math.randomseed, "x")
  fails_with("number expected", math.randomseed)
  -- Out of every integer range: an error, never undefined behaviour.
  fails_with("interval is empty", math.random, 0 / 0)
  assert(pcall(math.random, 1e300) ~= nil)
  assert(pcall(math.random, -1e300, 1e300) ~= nil)
  assert(pcall(math.randomseed, 1e300))
  assert(pcall(math.randomseed, 0 / 0))
end
