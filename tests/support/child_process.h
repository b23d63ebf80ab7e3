// Runs a program in a child process and collects what it printed.
#pragma once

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

// A fresh folder under /tmp, removed with RemoveTree.
std::string MakeTempDir();
void RemoveTree(const std::string& path);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content, bool executable = false);

// Waits up to timeout_ms for a file to exist and stop growing.
bool WaitForFile(const std::string& path, int timeout_ms);

std::vector<std::string> SplitLines(const std::string& text);
