// The interpreter as the game runs it (our build: dialect, coroutine layer,
// the project's flags) against stock Lua 5.1.5 built by its own makefile's
// flags, on the same scripts. Each round runs both, one after the other, and
// the ratio is taken pair by pair, so a machine whose load drifts still
// compares like with like. Targets: <= 1.03x stock on the call-heavy scripts,
// <= 1.25x on round_robin and generator_in_coroutine, <= 1.3x on
// resume_yield, wrap_calls and create_run_finish, and <= 2x on
// create_resume_drop.
//
//   interpreter_bench [rounds] [script ...]   (script names without ".lua")
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* const kScripts[] = {"empty_calls",       "recursive_calls",    "method_calls",
                                "c_calls",           "closures",           "loops",
                                "resume_yield",      "wrap_calls",         "create_run_finish",
                                "create_resume_drop", "round_robin",       "generator_in_coroutine"};

// CPU seconds (user + system) of one run, or -1 when it did not exit with 0.
double RunOnce(const char* interpreter, const std::string& script) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(interpreter, interpreter, script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.push_back(argv[i]);
  if (names.empty()) names.assign(std::begin(kScripts), std::end(kScripts));

  std::printf("ours:  %s\nstock: %s\nload before: %s\n", OUR_LUA, STOCK_LUA, LoadAverage().c_str());
  std::printf("%-22s %10s %10s %8s %8s %8s\n", "script", "stock s", "ours s", "ratio", "min", "max");
  bool failed = false;
  for (const std::string& name : names) {
    std::string script = std::string(SCRIPT_DIR) + "/" + name + ".lua";
    RunOnce(STOCK_LUA, script);  // warm the page cache and the CPU
    std::vector<double> stock, ours, ratio;
    for (int r = 0; r < rounds; ++r) {
      // Alternate which goes first, so neither always follows the other.
      double a, b;
      if (r % 2) {
        b = RunOnce(OUR_LUA, script);
        a = RunOnce(STOCK_LUA, script);
      } else {
        a = RunOnce(STOCK_LUA, script);
        b = RunOnce(OUR_LUA, script);
      }
      if (a <= 0 || b < 0) {
        std::printf("%-22s failed to run\n", name.c_str());
        failed = true;
        break;
      }
      stock.push_back(a);
      ours.push_back(b);
      ratio.push_back(b / a);
    }
    if (ratio.size() != static_cast<size_t>(rounds)) continue;
    std::printf("%-22s %10.3f %10.3f %7.3fx %7.3fx %7.3fx\n", name.c_str(), Median(stock),
                Median(ours), Median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()));
  }
  std::printf("load after: %s\n", LoadAverage().c_str());
  return failed ? 1 : 0;
}
