#include "os.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "debug.h"
#include "game.h"
#include "parse.h"

DEFINE_bool(addr2line, false, "Call addr2line for stack traces");

std::string directory_delimiter = "/";

namespace {

std::string loc_exename;

InitterRegister exename_registration(set_exename, -100);

const int kMaxFrames = 19;

// SIGSEGV runs on its own stack so that a stack overflow still reaches the dump.
alignas(16) char alternate_stack[1 << 16];

// A write to a pipe whose reader ended fails (EPIPE) instead of ending the
// game; the log then drops its lines (ods). Caught rather than ignored, so a
// program the game starts gets the default back.
void OnBrokenPipe(int) {}

bool InstallSignalHandler() {
  stack_t ss;
  memset(&ss, 0, sizeof(ss));
  ss.ss_sp = alternate_stack;
  ss.ss_size = sizeof(alternate_stack);
  sigaltstack(&ss, nullptr);
  struct sigaction sa;
  memset(&sa, 0, sizeof(sa));
  sa.sa_handler = SignalHandler::signal_h;
  sa.sa_flags = SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGSEGV, &sa, nullptr);
  struct sigaction broken_pipe;
  // One ignored by the parent stays ignored.
  if (sigaction(SIGPIPE, nullptr, &broken_pipe) == 0 && broken_pipe.sa_handler == SIG_DFL) {
    broken_pipe.sa_handler = OnBrokenPipe;
    broken_pipe.sa_flags = SA_RESTART;
    sigemptyset(&broken_pipe.sa_mask);
    sigaction(SIGPIPE, &broken_pipe, nullptr);
  }
  return true;
}

bool signal_handler_installed = InstallSignalHandler();

// Where a return address lies: the file of the object that holds it (the
// executable or a shared library) and the address addr2line wants for it,
// relative to the object's load address unless the object is a fixed-address
// executable. A return address points after the call; step back into it.
struct CodePlace {
  std::string file;  // empty when no loaded object holds the address
  uintptr_t address = 0;
};

CodePlace PlaceOf(const void* address) {
  CodePlace place;
  uintptr_t a = reinterpret_cast<uintptr_t>(address);
  place.address = a > 0 ? a - 1 : a;
  Dl_info info;
  if (!dladdr(address, &info) || !info.dli_fbase) return place;
  static Dl_info self;
  static bool have_self = dladdr(reinterpret_cast<void*>(&set_exename), &self) != 0;
  // The executable is named as the failure path knows it: dladdr gives argv[0].
  if (have_self && info.dli_fbase == self.dli_fbase)
    place.file = exename();
  else if (info.dli_fname && info.dli_fname[0])
    place.file = info.dli_fname;
  else
    return place;
  const ElfW(Ehdr)* header = static_cast<const ElfW(Ehdr)*>(info.dli_fbase);
  if (header->e_type == ET_DYN) place.address -= reinterpret_cast<uintptr_t>(info.dli_fbase);
  return place;
}

// Runs a program found on PATH with its output in a file; true on exit status 0.
bool RunToFile(const std::vector<std::string>& args, const char* output) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int fd = open(output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, 1);
    close(fd);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fd);
  if (pid < 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Hex(uintptr_t value) { return Format("%08lx", static_cast<unsigned long>(value)); }

std::string Home() {
  const char* home = getenv("HOME");
  if (!home) throw std::runtime_error("HOME is not set");
  return home;
}

void WriteRaw(const char* text) {
  ssize_t ignored = write(1, text, strlen(text));
  (void)ignored;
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

bool testInlined() { return true; }
bool isUnoptimized() { return !testInlined(); }

// Frames are followed through the unwind tables, so code built without
// frame pointers (Lua's interpreter) does not cut the trace short.
struct StackWalk {
  std::vector<const void*>* addresses;
  int skip;
};

_Unwind_Reason_Code CollectFrame(_Unwind_Context* context, void* arg) {
  StackWalk* walk = static_cast<StackWalk*>(arg);
  uintptr_t ip = _Unwind_GetIP(context);
  if (ip == 0) return _URC_END_OF_STACK;
  if (walk->skip > 0) {
    walk->skip--;
    return _URC_NO_REASON;
  }
  walk->addresses->push_back(reinterpret_cast<const void*>(ip));
  return walk->addresses->size() < static_cast<size_t>(kMaxFrames) ? _URC_NO_REASON
                                                                     : _URC_END_OF_STACK;
}

__attribute__((noinline)) std::vector<const void*> dumpy_stack() {
  LOGF("Stacktracing (inlined)\n");
  std::vector<const void*> addresses;
  addresses.reserve(kMaxFrames);
  if (!testInlined()) return addresses;
  // Our own frame and our caller's are skipped: start at the caller's caller.
  StackWalk walk{&addresses, 2};
  _Unwind_Backtrace(CollectFrame, &walk);
  return addresses;
}

__attribute__((noinline)) void dumpStackTrace() {
  std::vector<const void*> addresses = dumpy_stack();
  if (!FLAGS_addr2line) {
    for (const void* a : addresses) LOGF("  %s", Hex(reinterpret_cast<uintptr_t>(a)).c_str());
    LOGF("\n");
    return;
  }
  // One addr2line run per object, each address resolved against the object
  // it lies in; the pairs come back in the trace's order.
  std::vector<CodePlace> places;
  for (const void* a : addresses) places.push_back(PlaceOf(a));
  std::vector<std::pair<std::string, std::string>> pairs(places.size(), {"??", "??:0"});
  std::vector<bool> done(places.size(), false);
  for (size_t i = 0; i < places.size(); i++) {
    if (done[i] || places[i].file.empty()) continue;
    std::vector<size_t> members;
    std::vector<std::string> args = {"addr2line", "-f", "-e", places[i].file};
    for (size_t j = i; j < places.size(); j++) {
      if (done[j] || places[j].file != places[i].file) continue;
      members.push_back(j);
      done[j] = true;
      args.push_back(Hex(places[j].address));
    }
    if (!RunToFile(args, "addr2linetmp.txt")) {
      unlink("addr2linetmp.txt");
      LOGF("Couldn't call addr2line\n");
      return;
    }
    std::ifstream in("addr2linetmp.txt");
    std::string name, place;
    for (size_t k = 0; k < members.size() && std::getline(in, name) && std::getline(in, place); k++)
      pairs[members[k]] = {name, place};
    in.close();
    unlink("addr2linetmp.txt");
  }

  std::vector<std::string> filt = {"c++filt", "-n", "-s", "gnu-v3"};
  for (const auto& p : pairs) filt.push_back(p.first);
  if (!RunToFile(filt, "cppfilttmp.txt")) {
    LOGF("Couldn't call c++filt\n");
    return;
  }
  {
    std::ifstream in("cppfilttmp.txt");
    std::string line;
    for (size_t k = 0; k < pairs.size() && std::getline(in, line); k++) {
      if (!line.empty() && line[0] == '_') line.erase(0, 1);
      LOGF("  %s - %s", pairs[k].second.c_str(), line.c_str());
    }
  }
  unlink("cppfilttmp.txt");
  LOGF("\n");
}

void SpawnProcess(const std::string& program, const std::vector<std::string>& args) {
  // Everything the child needs is built before the fork: after it the child
  // may not allocate or use stdio, other threads may hold their locks.
  std::vector<std::string> all;
  all.push_back(program);
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  LOGF("PARAMETERS\n");
  for (const auto& a : all) LOGF("%s\n", a.c_str());
  fflush(nullptr);
  pid_t pid = fork();
  if (pid != 0) return;
  WriteRaw("trying to execv\n");
  execv(argv[0], argv.data());
  WriteRaw("execv failed :(\n");
  _exit(127);
}

void seriouslyCrash() {
  LOGF("crash1\n");
  fflush(nullptr);
  kill(getpid(), SIGKILL);
  LOGF("crash2\n");
  fflush(nullptr);
  exit(-1);
}

void SignalHandler::signal_h(int) {
  disableStackTrace();
  CHECK(0);
  seriouslyCrash();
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
