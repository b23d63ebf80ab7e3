// Runs Lua programs through the project's interpreter in a child process.
#pragma once

#include <string>
#include <vector>

#include "child_process.h"

struct LuaRun {
  std::string output;  // standard output and error, interleaved
  int exit_code = -1;
  int signal = 0;
};

// Stock Lua 5.1.5's interpreter, built by its own makefile's flags
// (bench/lua/stock), for what must read the same as in stock Lua.
extern const char kStockLua[];

// Writes `program` as t.lua into a fresh folder and runs the interpreter on
// it there (chunk name "t.lua"); `stdin_text` is fed to its standard input.
LuaRun RunLua(const std::string& program, const std::vector<std::string>& args = {},
              const std::string& stdin_text = "", const char* interpreter = LUA_INTERPRETER);

// Runs the interpreter on `script` (a path) in the folder `dir`.
LuaRun RunLuaFileIn(const std::string& dir, const std::string& script,
                    const std::vector<std::string>& args = {},
                    const std::string& stdin_text = "",
                    const char* interpreter = LUA_INTERPRETER);

// The interpreter's prefix on an error it reports ("<path>: ").
std::string InterpreterPrefix();
