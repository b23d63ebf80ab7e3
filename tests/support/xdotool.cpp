#include "xdotool.h"

#include "deadline.h"

ChildResult RunXdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  ChildResult r;
  // The display may refuse a client for a moment on a busy machine.
  WaitUntil(
      5000,
      [&] {
        r = RunChild(argv);
        return r.exit_code == 0 || r.output.find("Can't open display") == std::string::npos;
      },
      20);
  return r;
}
