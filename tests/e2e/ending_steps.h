// Ends a game of games/common/ending.lua from outside, as a terminal, timeout
// or a service manager does, in steps written as text, one after the other:
//   group SIG  SIG (INT, TERM or HUP) to the whole process group
//   alone SIG  SIG to the program started alone (kill PID)
//   await FILE the game wrote FILE in its folder
//   running MS it is still running MS ms later
//   absent FILE the game has not written FILE
//   close      the reader of its standard output goes away
//   release    release.fifo opened for writing (a failing game's fuckshit
//              waits for it)
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <sstream>
#include <string>

#include "child_process.h"
#include "deadline.h"

inline int SignalNamed(const std::string& name) {
  if (name == "INT") return SIGINT;
  if (name == "TERM") return SIGTERM;
  if (name == "HUP") return SIGHUP;
  ADD_FAILURE() << "no signal " << name;
  return 0;
}

// Runs the steps on the game, whose folder `folder` names once it has one;
// a step that fails adds a failure and ends the run: false then.
inline bool RunEndingSteps(GroupChild* child, const std::string& steps,
                           const std::function<std::string()>& folder) {
  std::istringstream in(steps);
  std::string step;
  while (std::getline(in, step, ',')) {
    std::istringstream words(step);
    std::string verb, arg;
    words >> verb >> arg;
    if (verb == "group") {
      child->SignalGroup(SignalNamed(arg));
    } else if (verb == "alone") {
      child->Signal(SignalNamed(arg));
    } else if (verb == "close") {
      child->CloseOutput();
    } else if (verb == "await") {
      bool there = false;
      WaitUntil(
          30000,
          [&] {
            std::string at = folder();
            there = !at.empty() && access((at + "/" + arg).c_str(), F_OK) == 0;
            return there || child->EndsWithin(0);
          },
          20);
      if (!there) {
        ADD_FAILURE() << step << ": not written";
        return false;
      }
    } else if (verb == "absent") {
      if (access((folder() + "/" + arg).c_str(), F_OK) == 0) {
        ADD_FAILURE() << step << ": written";
        return false;
      }
    } else if (verb == "running") {
      if (child->EndsWithin(std::stoi(arg))) {
        ADD_FAILURE() << step << ": it ended";
        return false;
      }
    } else if (verb == "release") {
      // The game reopens the fifo after a signal cut its open short.
      int fd = -1;
      WaitUntil(
          10000,
          [&] {
            fd = open((folder() + "/release.fifo").c_str(), O_WRONLY | O_NONBLOCK);
            return fd >= 0 || errno != ENXIO;
          },
          20);
      if (fd < 0) {
        ADD_FAILURE() << step << ": the game does not wait for it";
        return false;
      }
      close(fd);
    } else {
      ADD_FAILURE() << "no step " << step;
      return false;
    }
  }
  return true;
}

// What the game left in its folder: kept.txt's last line and whether its
// finaliser ran.
struct EndingLeft {
  std::string last_line;
  bool finalised = false;
};

inline EndingLeft LeftIn(const std::string& folder) {
  EndingLeft left;
  std::string kept = ReadFile(folder + "/kept.txt");
  if (!kept.empty() && kept.back() == '\n') kept.pop_back();
  left.last_line = kept.substr(kept.rfind('\n') + 1);
  left.finalised = ReadFile(folder + "/finalised.txt") == "finalised.txt";
  return left;
}
