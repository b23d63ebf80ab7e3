#include "os.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "args.h"
#include "debug.h"
#include "game.h"
#include "parse.h"

std::string directory_delimiter = "/";

namespace {

std::string loc_exename;

InitterRegister exename_registration(set_exename, -100);

// The crash signals, each with its name for the failure's log. SIGQUIT
// (Ctrl-\) is not one: it keeps its default, a core dump, which is what a
// terminal's user asks for with it.
struct CrashSignal {
  int number;
  const char* name;
};
const CrashSignal kCrashSignals[] = {
    {SIGSEGV, "SIGSEGV"},  // a wild access, a stack overflow
    {SIGBUS, "SIGBUS"},    // a mapped file cut short
    {SIGFPE, "SIGFPE"},    // an integer division by zero
    {SIGILL, "SIGILL"},    // a trap, an instruction the processor lacks
    {SIGABRT, "SIGABRT"},  // abort(): a library's assertion, std::terminate
};

// The crash signals' handler runs on a stack of its own, so that a stack
// overflow still reaches the dump.
alignas(16) char alternate_stack[1 << 16];

// A write to a pipe whose reader ended fails (EPIPE) instead of ending the
// game; the log then drops its lines (ods). Caught rather than ignored, so a
// program the game starts gets the default back.
void OnBrokenPipe(int) {}

std::string Home() {
  const char* home = getenv("HOME");
  if (!home) throw std::runtime_error("HOME is not set");
  return home;
}

}  // namespace

void set_exename(int* argc, const char*** argv) {
  CHECK(*argc >= 1);
  struct stat st;
  // The link's target, not the link: a child such as addr2line must see this
  // program, not itself.
  char target[PATH_MAX];
  ssize_t len = readlink("/proc/self/exe", target, sizeof(target) - 1);
  if (len > 0) {
    target[len] = 0;
    loc_exename = target;
  }
  if (loc_exename.empty() || stat(loc_exename.c_str(), &st) != 0) loc_exename = (*argv)[0];
  if (stat(loc_exename.c_str(), &st) != 0) loc_exename += ".exe";
  exesize();
}

std::string exename() { return loc_exename; }

int exesize() {
  CHECK(loc_exename.size());
  struct stat st;
  if (stat(loc_exename.c_str(), &st) != 0) {
    LOGF("Couldn't stat file %s\n", loc_exename.c_str());
    CHECK(0);
  }
  return static_cast<int>(static_cast<uint32_t>(st.st_size));
}

void install_crash_signals() {
  stack_t ss;
  memset(&ss, 0, sizeof(ss));
  ss.ss_sp = alternate_stack;
  ss.ss_size = sizeof(alternate_stack);
  sigaltstack(&ss, nullptr);
  struct sigaction crash;
  memset(&crash, 0, sizeof(crash));
  crash.sa_handler = SignalHandler::signal_h;
  crash.sa_flags = SA_ONSTACK;
  // Another crash signal inside the path is a failure inside the failure
  // path; the same one again (blocked while its handler runs) is the
  // kernel's to end.
  sigemptyset(&crash.sa_mask);
  for (const CrashSignal& s : kCrashSignals) sigaction(s.number, &crash, nullptr);
  struct sigaction broken_pipe;
  // One ignored by the parent stays ignored.
  if (sigaction(SIGPIPE, nullptr, &broken_pipe) == 0 && broken_pipe.sa_handler == SIG_DFL) {
    broken_pipe.sa_handler = OnBrokenPipe;
    broken_pipe.sa_flags = SA_RESTART;
    sigemptyset(&broken_pipe.sa_mask);
    sigaction(SIGPIPE, &broken_pipe, nullptr);
  }
}

void SignalHandler::signal_h(int signal_number) {
  const char* name = "a crash signal";
  for (const CrashSignal& s : kCrashSignals)
    if (s.number == signal_number) name = s.name;
  FAIL_IN_CRASH_HANDLER(name);
}

std::string getConfigDirectory() { return Home() + "/." + game_fullname + "/"; }

std::string getDesktopDirectory() { return Home() + "/Desktop/"; }

void makeConfigDirectory() {
  CHECK(directory_delimiter.size() == 1);
  std::string config = getConfigDirectory();
  std::vector<std::string> pieces = tokenize(config, directory_delimiter);
  std::string path = (!config.empty() && config[0] == directory_delimiter[0]) ? directory_delimiter : "";
  for (size_t i = 0; i < pieces.size(); i++) {
    if (i > 0) path += directory_delimiter;
    path += pieces[i];
    wrap_mkdir(path);
  }
}

int wrap_mkdir(const std::string& path) { return mkdir(path.c_str(), 0700); }

void outputDebugString(const std::string& text) {
  fputs(text.c_str(), stdout);
  if (text.empty() || text.back() != '\n') fputs("\n", stdout);
}
