// Engine checks and the failure path. Every unrecovered error ends in
// HandleFailure, which logs the context and native stacks, writes a crash
// dump, starts the reporter and kills the process.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Vund/source/Base.h"

struct lua_State;

[[noreturn]] void HandleFailure(const char* file, int line);

#define CHECK(condition)                                                   \
  do {                                                                     \
    if (!(condition)) {                                                    \
      LOGF("Error at %s:%d - %s\n", __FILE__, __LINE__, #condition);       \
      HandleFailure(__FILE__, __LINE__);                                   \
    }                                                                      \
  } while (0)

// A failure that always fires, as CHECK(0), with `message` as a line of its
// own after the check's.
#define FAIL_WITH_MESSAGE(message)                                         \
  do {                                                                     \
    LOGF("Error at %s:%d - %s\n", __FILE__, __LINE__, "0");                \
    LOGF("%s", (message));                                                 \
    HandleFailure(__FILE__, __LINE__);                                     \
  } while (0)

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

// What the program was doing, logged by the failure path after the failure's
// own lines and before the context stack. A failure inside it ends the
// first failure's path without it.
void setFailureNote(void (*note)());
// Called first whenever the failure path starts, also from a signal handler
// (the host's keeps quit signals from cutting the dump and the reporter short).
void set_failure_start(void (*start)());

void PrintDebugStack();
void disableStackTrace();

void registerCrashFunction(void (*fct)());
void unregisterCrashFunction(void (*fct)());
void CrashHandler(const char* file, int line);

// The last formatted log lines, oldest first; the crash dump's content.
std::deque<std::string>& dbgrecord();
const size_t kDbgRecordLines = 10000;

// Failure-path pieces that live in other files.
void Prepare911(const char* file, int line);                 // debug_911_on
std::string writeDebug();                                     // debug_911_on
std::string getTempFilename();                                // debug_911_on
std::vector<const void*> dumpy_stack();                       // os
void dumpStackTrace();                                        // os
bool testInlined();                                           // os
bool isUnoptimized();                                         // os
void SpawnProcess(const std::string& program,
                  const std::vector<std::string>& args);      // os
[[noreturn]] void seriouslyCrash();                           // os
