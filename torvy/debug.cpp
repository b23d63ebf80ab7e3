/*
 * Keeps the context stack of scoped StackPrinter entries and a list of crash functions, and runs
 * the failure path. HandleFailure calls the installed stages in order: start on every entry, note
 * on the first failure only, then the context stack and native trace, then the report, and finally
 * seriouslyCrash kills the process. If the note itself fails, the path resumes with the first
 * failure's place; any other second failure ends the process at once.
 */
#include "debug.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" {
#include "lua.h"
}

namespace {

// Entries in construction order; PrintDebugStack walks it from the back, so the newest entry
// prints first.
std::vector<StackPrinter*> dbgstack;
// CrashHandler calls these, last registered first.
std::vector<void (*)()> cfc;
// Set by the first HandleFailure call; a later call that is not from inside the note then crashes
// immediately.
bool failure_started = false;
// Cleared by HandleCrashFailure so that PrintDebugStack skips stages.trace.
bool native_trace = true;
FailureStages stages = {};
bool in_failure_note = false;
// The first failure's place, kept while the note runs, so a failure inside the note reports this
// place instead of its own.
const char* first_file = nullptr;
int first_line = 0;

}  // namespace

StackPrinter::StackPrinter() { dbgstack.push_back(this); }

StackPrinter::~StackPrinter() {
  CHECK(dbgstack.size());
  // Out of order: this entry is half destroyed and must not be printed by
  // the failure that follows.
  if (dbgstack.back() != this) {
    // Erasing it first means the check below fails while the failure path's stack print no longer
    // reaches this object.
    auto it = std::find(dbgstack.begin(), dbgstack.end(), this);
    if (it != dbgstack.end()) dbgstack.erase(it);
  }
  CHECK(dbgstack.back() == this);
  dbgstack.pop_back();
}

void StackString::Print() const { LOGF("  %s", text_.c_str()); }

// Kept out of line, so the trace starts in here.
__attribute__((noinline)) void PrintDebugStack() {
  for (auto it = dbgstack.rbegin(); it != dbgstack.rend(); ++it) {
    LOGF("Stack entry:\n");
    (*it)->Print();
  }
  LOGF("End of stack\n");
  if (native_trace && stages.trace != nullptr) stages.trace();
}

void set_failure_stages(const FailureStages& path) { stages = path; }

void HandleCrashFailure(const char* file, int line) {
  native_trace = false;
  HandleFailure(file, line);
}

// Example: a CHECK fails in the note. The re-entry finds in_failure_note set, swaps in first_file
// and first_line, and then prints and reports as the first call would have.
__attribute__((noinline)) void HandleFailure(const char* file, int line) {
  if (stages.start != nullptr) stages.start();
  if (in_failure_note) {
    // The note failed: the first failure still gets its dump and report.
    in_failure_note = false;
    file = first_file;
    line = first_line;
  } else if (failure_started) {
    LOGF("Error in crash handling somewhere, terminating extremely abruptly");
    seriouslyCrash();
  } else {
    failure_started = true;
    if (stages.note != nullptr) {
      first_file = file;
      first_line = line;
      in_failure_note = true;
      stages.note();
      in_failure_note = false;
    }
  }
  PrintDebugStack();
  if (stages.report != nullptr) stages.report(file, line);
  seriouslyCrash();
}

// SIGKILL cannot be caught, so the lines after kill run only if the kill call fails; exit(-1) then
// ends the process with status 255.
void seriouslyCrash() {
  LOGF("crash1\n");
  fflush(nullptr);
  kill(getpid(), SIGKILL);
  LOGF("crash2\n");
  fflush(nullptr);
  exit(-1);
}

void registerCrashFunction(void (*fct)()) { cfc.push_back(fct); }

// Only the first matching entry is removed, so a function registered twice stays once.
void unregisterCrashFunction(void (*fct)()) {
  CHECK(cfc.size());
  CHECK(count(cfc.begin(), cfc.end(), fct) >= 1);
  cfc.erase(std::find(cfc.begin(), cfc.end(), fct));
}

// The file and line are not used.
void CrashHandler(const char*, int) {
  for (auto it = cfc.rbegin(); it != cfc.rend(); ++it) (*it)();
}

LogRecord& dbgrecord() {
  // Built on the first call, so the dump holds only lines recorded after that.
  static LogRecord record(kDbgRecordLines, kDbgRecordBytes);
  return record;
}

std::string lua_error_text(lua_State* state, int index) {
  int type = lua_type(state, index);
  if (type == LUA_TSTRING) {
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return std::string(text, length);
  }
  if (type == LUA_TNUMBER) {
    // Formatted as Lua would, but here: Lua's conversion may collect garbage.
    char text[64];
    snprintf(text, sizeof(text), LUA_NUMBER_FMT, lua_tonumber(state, index));
    return text;
  }
  // Example: a script that throws a table yields "(error object is a table value)".
  return std::string("(error object is a ") + lua_typename(state, type) + " value)";
}
