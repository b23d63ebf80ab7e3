// Engine checks and the failure path's order. Every unrecovered error ends in
// HandleFailure, which logs the context and native stacks, writes a crash
// dump, starts the reporter and kills the process.
//
// Two families of checks reach it, by one route each:
// - CHECK (and FAIL_WITH_MESSAGE, LUA_CHECK below), the engine's: logs
//   "Error at FILE:LINE - CONDITION" and calls HandleFailure where it fails,
//   so the native trace and the report name the check's own place.
// - ASSERT, the framework's (Vund/source/Base.h), and its FatalError: the
//   framework hands the message to its fatal-error handler, which
//   install_failure_path sets to the host's `fatal` (hooks.h); that logs it
//   and fails CHECK(0) there.
// Engine code uses CHECK; ASSERT is for the framework's own code.
#pragma once

#include <string>

#include "Vund/source/Base.h"
#include "log_record.h"

struct lua_State;

[[noreturn]] void HandleFailure(const char* file, int line);
// HandleFailure without the native trace, for a crash signal's handler: the
// walk would start on the signal's stack.
[[noreturn]] void HandleCrashFailure(const char* file, int line);

// The route both macros take: the check's line, then what `more` logs, then
// the failure path. Expanded where the check fails, so that the native trace
// goes from HandleFailure straight into the failing function.
#define FAILURE_HERE_(condition_text, more, handler)                     \
  do {                                                                   \
    LOGF("Error at %s:%d - %s\n", __FILE__, __LINE__, (condition_text)); \
    more;                                                                \
    handler(__FILE__, __LINE__);                                         \
  } while (0)

#define CHECK(condition)                                                 \
  do {                                                                   \
    if (!(condition)) FAILURE_HERE_(#condition, (void)0, HandleFailure); \
  } while (0)

// A failure that always fires, as CHECK(0), with `message` as a line of its
// own after the check's.
#define FAIL_WITH_MESSAGE(message) FAILURE_HERE_("0", LOGF("%s", (message)), HandleFailure)

// FAIL_WITH_MESSAGE in a crash signal's handler, through HandleCrashFailure.
#define FAIL_IN_CRASH_HANDLER(message) FAILURE_HERE_("0", LOGF("%s", (message)), HandleCrashFailure)

// The text of a Lua error value: strings and numbers as they are, anything
// else named by its type. Read without calling into Lua: a table or nil
// thrown by a script has no string of its own, and converting a number in
// place could run a finaliser outside any protected call.
std::string lua_error_text(lua_State* L, int index);

// After a failed protected Lua call, with the error value on top of L.
#define LUA_CHECK(L) FAIL_WITH_MESSAGE(lua_error_text((L), -1).c_str())

// An entry of the context stack; scoped, destroyed in reverse order.
class StackPrinter {
 public:
  StackPrinter();
  // A copy would not be on the stack; entries are scoped, never copied.
  StackPrinter(const StackPrinter&) = delete;
  StackPrinter& operator=(const StackPrinter&) = delete;
  virtual void Print() const = 0;
  virtual ~StackPrinter();
};

class StackString : public StackPrinter {
 public:
  explicit StackString(const std::string& text) : text_(text) {}
  void Print() const override;

 private:
  std::string text_;
};

// The stages a program puts into the failure path, in the path's order; a
// stage left null is skipped. install_failure_path (hooks.h) sets them.
struct FailureStages {
  // First, whenever the path starts, also from a signal handler (the host's
  // keeps quit signals from cutting the dump and the reporter short).
  void (*start)();
  // What the program was doing, after the failure's own lines and before
  // the context stack. A failure inside it ends the first failure's path
  // without it.
  void (*note)();
  // The native trace, after the context stack, but for a crash signal's
  // failure (HandleCrashFailure).
  void (*trace)();
  // The report, with the failure's place.
  void (*report)(const char* file, int line);
};
void set_failure_stages(const FailureStages& stages);

void PrintDebugStack();

// The path's last step, also for a failure inside the failure path: the
// process kills itself at once.
[[noreturn]] void seriouslyCrash();

void registerCrashFunction(void (*fct)());
void unregisterCrashFunction(void (*fct)());
void CrashHandler(const char* file, int line);

// The last formatted log lines, oldest first; the crash dump's content.
LogRecord& dbgrecord();
const size_t kDbgRecordLines = 10000;
const size_t kDbgRecordBytes = 2 << 20;  // some 200 bytes a line
