#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "Vund/source/Base.h"

// A wild access must reach the sanitizer's report, not the engine's own
// SIGSEGV handler (which writes a dump and ends the process with SIGKILL,
// leaving the fuzzer no crash to record).
extern "C" const char* __asan_default_options() { return "allow_user_segv_handler=0"; }

namespace {

// Never destroyed: the tally is printed at exit, after static destructors may have run.
std::map<std::string, long>& Ends() {
  static auto* ends = new std::map<std::string, long>;
  return *ends;
}

void PrintEnds() {
  for (const auto& e : Ends()) fprintf(stderr, "counted: %s: %ld\n", e.first.c_str(), e.second);
}

[[noreturn]] void ThrowFatal(const std::string& message) { throw FuzzEnd{message}; }

// CHECK logs "Error at FILE:LINE - CONDITION" and then starts the failure
// path, which would end the process: the line itself is the signal.
void ThrowOnCheckLine(const std::string& line) {
  if (line.find("Error at ") != std::string::npos) throw FuzzEnd{line};
}

}  // namespace

void ThrowEngineEnds() {
  SetFatalErrorHandler(ThrowFatal, false);
  LogToFunction(ThrowOnCheckLine, false);
  atexit(PrintEnds);
}

void CountEnd(const std::string& kind) { Ends()[kind]++; }

void Fault(const std::string& what) {
  fprintf(stderr, "fuzz fault: %s\n", what.c_str());
  fflush(stderr);
  abort();
}
