// A tiny engine program for the failure-path tests: it puts in the engine's
// failure path like the host does, runs the start-up functions, then fails
// in the way its first remaining argument names.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

extern "C" {
#include "lauxlib.h"
#include "lualib.h"
}

#include "torvy/args.h"
#include "torvy/debug.h"
#include "torvy/hooks.h"
#include "torvy/os.h"
#include "torvy/util.h"

DECLARE_bool(report);
DEFINE_string(testname, "none", "A string flag for the tests");
DEFINE_int(testcount, 7, "An int flag for the tests");
DEFINE_float(testscale, 1.5, "A float flag for the tests");

namespace {

__attribute__((noinline)) void Recurse(int depth) {
  if (depth == 0) CHECK(depth == 1);
  if (depth > 0) Recurse(depth - 1);
  asm volatile("");  // keep the call from becoming a jump
}

__attribute__((noinline)) void Overflow(volatile char* previous) {
  volatile char pad[4096];
  pad[0] = previous ? previous[0] : 1;
  if (pad[0] != 0) Overflow(pad);
  asm volatile("");
}

// A C function that scripts call; its failure must trace back through the
// interpreter's frames.
int FailFromLua(lua_State*) {
  CHECK(!"called from a script");
  return 0;
}

void RunScript(const char* chunk) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  lua_register(L, "fail", FailFromLua);
  if (luaL_loadstring(L, chunk) == 0) lua_pcall(L, 0, 0, 0);
  printf("script returned: %s\n", lua_tostring(L, -1));
}

void LogNote() { LOGF("the note"); }
void FailingNote() { CHECK(!"the note failed"); }
void (*note)() = nullptr;  // the mode's
void Note() {
  if (note != nullptr) note();
}

const char* SourceName(FlagSource s) {
  return s == FLAG_DEFAULT ? "default" : s == FLAG_SETTINGS_FILE ? "file" : "command";
}

}  // namespace

int main(int argc, const char** argv) {
  install_failure_path({nullptr, Note});
  if (argc >= 2 && strcmp(argv[1], "early") == 0) CHECK(argc == 99);
  setInitFlagFile("torvy/settings");
  initProgram(&argc, &argv);
  std::string mode = argc >= 2 ? argv[1] : "";

  if (mode == "flags") {
    printf("report=%d(%s) addr2line=%d(%s) testname=%s testcount=%d testscale=%g\n",
           FLAGS_report, SourceName(FLAGS_report_OVERRIDDEN), FLAGS_addr2line,
           SourceName(FLAGS_addr2line_OVERRIDDEN), FLAGS_testname.c_str(), FLAGS_testcount,
           FLAGS_testscale);
    printf("argc=%d", argc);
    for (int i = 0; i < argc; i++) printf(" [%s]", argv[i]);
    printf(" last=%s\n", argv[argc] ? "set" : "null");
    return 0;
  }
  LOGF("failing as %s", mode.c_str());
  if (mode == "check") CHECK(1 + 1 == 3);
  if (mode == "deep") Recurse(30);
  if (mode == "fatal") FatalError("something broke");
  if (mode == "assert") ASSERT(mode == "never");
  if (mode == "segv") {
    // An unmapped page, not null: the sanitizers would catch null first.
    volatile uintptr_t where = 4096;
    *reinterpret_cast<volatile int*>(where) = 1;
  }
  if (mode == "overflow") Overflow(nullptr);
  if (mode == "stack") {
    StackString outer("loading level 3");
    StackString inner("reading the map");
    CHECK(mode == "none");
  }
  if (mode == "stack-order") {
    StackString* first = new StackString("first");
    new StackString("second");
    delete first;
  }
  if (mode == "lua") RunScript("local function outer() fail() end outer()");
  if (mode == "lua-coroutine")
    RunScript("local co = coroutine.create(function() fail() end) coroutine.resume(co)");
  if (mode == "note" || mode == "note-fails") {
    note = mode == "note" ? LogNote : FailingNote;
    CHECK(mode == "none");
  }
  if (mode == "in-stringprintf") StringPrintf("%s", reinterpret_cast<const char*>(16));
  if (mode == "no-exe") {
    unlink(exename().c_str());
    CHECK(0);
  }
  printf("unknown mode\n");
  return 3;
}
