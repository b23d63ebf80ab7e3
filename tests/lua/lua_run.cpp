/*
 * Runs a Lua interpreter on a script as a child process, inside a given folder, with standard
 * input read from a file written there first. RunLua wraps RunLuaFileIn: it writes the program
 * into a fresh temporary folder, runs it there and removes the folder. It then returns the child's
 * combined output, exit code and signal.
 */
#include "lua_run.h"

const char kStockLua[] = LUA_STOCK;

std::string InterpreterPrefix() { return std::string(LUA_INTERPRETER) + ": "; }

LuaRun RunLuaFileIn(const std::string& dir, const std::string& script,
                    const std::vector<std::string>& args, const std::string& stdin_text,
                    const char* interpreter) {
  // The redirect below names .stdin without a folder, so it finds this file only when the child's
  // working folder is dir, which is the folder RunChild is given.
  std::string input = dir + "/.stdin";
  WriteFile(input, stdin_text);
  // The shell only redirects standard input; the script and arguments are
  // its positional parameters, never spliced into the command text.
  std::vector<std::string> argv = {"/bin/sh", "-c", "exec \"$0\" \"$@\" < .stdin",
                                   interpreter, script};
  // Under sh -c, the interpreter becomes $0 and the script with these arguments becomes "$@", so
  // exec passes each one through as a single word, even with spaces or quotes in it.
  argv.insert(argv.end(), args.begin(), args.end());
  ChildResult child = RunChild(argv, dir);
  return LuaRun{child.output, child.exit_code, child.signal};
}

LuaRun RunLua(const std::string& program, const std::vector<std::string>& args,
              const std::string& stdin_text, const char* interpreter) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "/t.lua", program);
  LuaRun run = RunLuaFileIn(dir, "t.lua", args, stdin_text, interpreter);
  // The result holds only strings and numbers, so the folder can go before returning.
  RemoveTree(dir);
  return run;
}
