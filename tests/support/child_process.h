// Runs a program in a child process and collects what it printed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ChildResult {
  std::string output;    // standard output and standard error, interleaved
  int exit_code = -1;    // when it exited
  int signal = 0;        // when a signal ended it
};

// Runs argv[0] (a path) with the given working folder (empty: ours) and
// env's "NAME=value" entries added to ours. on_line, when given, sees each
// line of the output (without its newline) as it arrives.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& cwd = "",
                     const std::vector<std::string>& env = {},
                     const std::function<void(const std::string& line)>& on_line = nullptr);

// A program started as a terminal starts a command: in a process group of
// its own (the one a Ctrl-C reaches), with SIGINT, SIGTERM and SIGHUP at
// their defaults, or SIGINT ignored as a background job has it. Standard
// error goes to the file err; standard output to the file out, or, when out
// is empty, into a pipe that nobody reads until CloseOutput. One still
// running when this goes is killed with its group.
class GroupChild {
 public:
  GroupChild(const std::vector<std::string>& argv, const std::string& cwd,
             const std::vector<std::string>& env, const std::string& out, const std::string& err,
             bool ignore_sigint = false);
  ~GroupChild();
  GroupChild(const GroupChild&) = delete;
  GroupChild& operator=(const GroupChild&) = delete;

  // To every process of its group, as a terminal's Ctrl-C or timeout sends it.
  void SignalGroup(int signal);
  // To the program alone, as kill PID sends it.
  void Signal(int signal);
  // The reader of its standard output goes away, as tee on Ctrl-C does.
  void CloseOutput();
  // Whether it ended within ms (on the monotonic clock).
  bool EndsWithin(int ms);
  // How it ended (exit_code or signal; no output), once EndsWithin said so.
  const ChildResult& result() const { return result_; }
  // When EndsWithin first saw it ended: no earlier than its end.
  std::chrono::steady_clock::time_point seen_ended() const { return seen_ended_; }

 private:
  int pid_ = -1;
  int output_ = -1;  // the pipe's read end
  bool ended_ = false;
  std::chrono::steady_clock::time_point seen_ended_;
  ChildResult result_;
};

// A fresh folder under /tmp, removed with RemoveTree.
std::string MakeTempDir();
void RemoveTree(const std::string& path);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content, bool executable = false);

// Waits up to timeout_ms (on the monotonic clock) for a file to exist and stop growing.
bool WaitForFile(const std::string& path, int timeout_ms);

std::vector<std::string> SplitLines(const std::string& text);
