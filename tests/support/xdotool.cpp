#include "xdotool.h"

#include <chrono>
#include <thread>

ChildResult RunXdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildResult r = RunChild(argv);
  for (int i = 0;
       i < 5 && r.exit_code != 0 && r.output.find("Can't open display") != std::string::npos;
       ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    r = RunChild(argv);
  }
  return r;
}
