#include "stack_trace.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "Vund/source/Base.h"
#include "os.h"

DEFINE_bool(addr2line, false, "Call addr2line for stack traces");

namespace {

const int kMaxFrames = 19;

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

}  // namespace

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
