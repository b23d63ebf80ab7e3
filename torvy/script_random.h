// The scripts' random numbers: math.random and math.randomseed drawn from
// the engine's lagged Fibonacci generator. The generator is one per process,
// seeded with the time before main, and keeps its place across Lua states.
#pragma once

struct lua_State;

// Replaces math.random and math.randomseed in a state whose math library is
// open.
void install_script_random(lua_State* L);

// The two functions as installed.
int lagged_random(lua_State* L);
int lagged_randomseed(lua_State* L);
