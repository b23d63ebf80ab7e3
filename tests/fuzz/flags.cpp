// Flags as a game's start-up reaches them: a torvy/settings file and an
// argument vector through the start-up registry's flag parser
// (initProgram), then the settings file's line reader, the key-value block
// reader and the tokenisers over the same bytes.
//
// Input: the settings file, a zero byte, then the arguments, each ended by
// a zero byte. A bad setting ends the program with its line named, on
// purpose: such ends are counted.
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "torvy/args.h"
#include "fuzz_support.h"
#include "torvy/parse.h"

// One flag of each kind besides the engine's own, as a game module adds them.
DEFINE_string(fuzzname, "none", "A string flag");
DEFINE_int(fuzzcount, 7, "An int flag");
DEFINE_float(fuzzscale, 1.5f, "A float flag");
DEFINE_bool(fuzzquiet, false, "A bool flag");

namespace {

std::string g_settings;

void WriteSettings(const std::string& text) {
  FILE* f = fopen(g_settings.c_str(), "wb");
  if (f == nullptr) Fault("cannot write " + g_settings);
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

void Flags(const std::string& file, const std::vector<std::string>& args) {
  WriteSettings(file);
  setInitFlagFile(g_settings);
  std::vector<const char*> argv{"torvy"};
  for (const std::string& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  std::vector<const char*> before = argv;
  int argc = int(argv.size()) - 1;
  const char** p = argv.data();
  try {
    initProgram(&argc, &p);
  } catch (const FuzzEnd&) {
    CountEnd("bad setting");
    return;
  }
  // The leading "--" arguments are taken out; the program name and the rest stay.
  size_t taken = 1;
  while (taken < before.size() - 1 && strncmp(before[taken], "--", 2) == 0) taken++;
  taken -= 1;
  if (argc != int(before.size()) - 1 - int(taken)) Fault("wrong argument count after the flags");
  if (p[0] != before[0] || p[argc] != nullptr) Fault("the program name or the end moved");
  for (int i = 1; i < argc; i++)
    if (p[i] != before[i + taken]) Fault("an argument that is no flag was changed");
}

void Lines(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  int count = 0, last = 0;
  while (getLineStripped(in, &line, &count)) {
    if (line.empty() || line.find('#') != std::string::npos) Fault("a stripped line is empty or has a comment");
    const char* white = " \t\n\v\f\r";
    if (strchr(white, line.front()) || strchr(white, line.back())) Fault("a stripped line has white space at an end");
    if (count <= last) Fault("the line counter did not move");
    last = count;
  }
}

void Blocks(const std::string& text) {
  std::istringstream in(text);
  kvData data;
  int first = 0, end = 0;
  try {
    while (getkvData(in, &data, &first, &end)) {
      if (first > end) Fault("a block ends before it starts");
      data.debugOutput();
      data.saferead("key");
      std::string written = stringFromKvData(data);
      // A block written out reads back the same.
      std::istringstream again(written);
      kvData back;
      int a = 0, b = 0;
      if (!getkvData(again, &back, &a, &b) || back.category != data.category)
        Fault("a written block does not read back");
      std::vector<std::string> keys;
      for (const auto& kv : data.kv) keys.push_back(kv.first);
      for (const std::string& k : keys) data.consume(k);
      data.shouldBeDone();
    }
  } catch (const FuzzEnd&) {
    CountEnd("bad key-value block");
  }
}

void Tokens(const std::string& text, const std::string& delimiters) {
  for (const std::string& piece : tokenize(text, delimiters))
    if (piece.empty() || piece.find_first_of(delimiters) != std::string::npos)
      Fault("tokenize gave an empty piece or one with a delimiter");
  std::vector<std::string> pieces = tokenize_withempty(text, delimiters);
  if (delimiters.size() == 1 && text.find('\0') == std::string::npos) {
    std::string joined;
    for (size_t i = 0; i < pieces.size(); i++) joined += (i ? delimiters : "") + pieces[i];
    std::string expected = text;
    if (!expected.empty() && expected.back() == delimiters[0]) expected.pop_back();
    if (joined != expected) Fault("tokenize_withempty's pieces do not join back");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThrowEngineEnds();
  // Written once an input: in memory where the system has a memory file
  // system (on disk, two thirds of the time went to waiting on the write).
  char name[] = "/dev/shm/torvy-fuzz-settings-XXXXXX";
  int fd = mkstemp(name);
  if (fd < 0) {
    strcpy(name, "/tmp/torvy-fuzz-settings-XXXXXX");
    fd = mkstemp(name);
  }
  if (fd < 0) Fault("no temporary file");
  close(fd);
  g_settings = name;
  atexit([] { unlink(g_settings.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string all(reinterpret_cast<const char*>(data), size);
  size_t zero = all.find('\0');
  std::string file = all.substr(0, zero);
  std::vector<std::string> args;
  if (zero != std::string::npos) {
    size_t at = zero + 1;
    while (at < all.size() && args.size() < 64) {
      size_t next = all.find('\0', at);
      if (next == std::string::npos) next = all.size();
      args.push_back(all.substr(at, next - at));
      at = next + 1;
    }
  }
  Flags(file, args);
  Lines(file);
  Blocks(file);
  Tokens(file, " ");
  Tokens(file, "=");
  Tokens(file, args.empty() ? std::string(",; ") : args[0]);
  return 0;
}
