/*
 * Starts programs in child processes for the tests and records how they ended. RunChild forks the
 * program, sends its standard output and error into one pipe, and reads that pipe to its end
 * before it reaps the child. GroupChild leaves the child running in a process group of its own.
 * Its owner signals that child, closes the output pipe and polls EndsWithin, which records the
 * exit status once. The rest are file helpers: a temporary folder, whole-file reads and writes, a
 * wait for a file to stop growing, and line splitting.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

ChildResult RunChild(const std::vector<std::string>& argv, const std::string& cwd,
                     const std::vector<std::string>& env,
                     const std::function<void(const std::string& line)>& on_line) {
  ChildResult result;
  int pipefd[2];
  if (pipe(pipefd) != 0) return result;
  std::vector<char*> args;
  // The pointers aim into argv's strings, which outlive the exec, and the list ends with the
  // nullptr that execv requires.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // Both descriptors share one write end, so output and errors interleave in the order they were
    // written.
    dup2(pipefd[1], 1);
    dup2(pipefd[1], 2);
    close(pipefd[0]);
    close(pipefd[1]);
    // Exit code 126 means the folder change failed, and 127 (below) means execv returned, which it
    // does only on failure; both reach the caller as exit_code.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    // The tests run as background jobs of the display wrapper, which ignore
    // SIGINT; a child starts as from a terminal.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent drops its write end so that read returns 0 once the child's copies close; otherwise
  // the loop would never end.
  close(pipefd[1]);
  char buffer[4096];
  ssize_t n;
  size_t line_start = 0;
  while ((n = read(pipefd[0], buffer, sizeof(buffer))) > 0) {
    result.output.append(buffer, n);
    if (!on_line) continue;
    size_t end;
    // line_start carries over between reads, so a line split across reads is handed over whole.
    // For example, reads "ab" then "c\nd" give on_line("abc"), leaving "d" for the final call
    // after the loop.
    while ((end = result.output.find('\n', line_start)) != std::string::npos) {
      on_line(result.output.substr(line_start, end - line_start));
      line_start = end + 1;
    }
  }
  if (on_line && line_start < result.output.size()) on_line(result.output.substr(line_start));
  close(pipefd[0]);
  int status = 0;
  // The pipe is drained before waiting, so a child that fills the pipe buffer is never blocked
  // while the parent waits on it.
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

GroupChild::GroupChild(const std::vector<std::string>& argv, const std::string& cwd,
                       const std::vector<std::string>& env, const std::string& out,
                       const std::string& err, bool ignore_sigint) {
  int pipefd[2] = {-1, -1};
  // Both pipe ends are close-on-exec; dup2 clears that flag on the copy made at descriptor 1, so
  // only standard output survives the exec. If the pipe fails, pid_ stays -1 and every method
  // treats the child as absent.
  if (out.empty() && pipe2(pipefd, O_CLOEXEC) != 0) return;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    int out_fd = out.empty() ? pipefd[1] : open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0) _exit(126);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    // Ignored dispositions and the signal mask survive fork and exec, so both are reset here
    // before the optional SIGINT ignore.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) signal(s, SIG_DFL);
    if (ignore_sigint) signal(SIGINT, SIG_IGN);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    execv(args[0], args.data());
    _exit(127);
  }
  // After this the child holds the only write end; once output_ is closed, the child's writes fail
  // with SIGPIPE or EPIPE.
  if (pipefd[1] >= 0) close(pipefd[1]);
  if (pid < 0) {
    if (pipefd[0] >= 0) close(pipefd[0]);
    return;
  }
  // Both sides set the group, so that it is there before either goes on.
  setpgid(pid, pid);
  pid_ = pid;
  output_ = pipefd[0];
}

GroupChild::~GroupChild() {
  CloseOutput();
  // The pipe closes first so a child blocked on a write can end. A single non-blocking check
  // follows; if the child still runs, its whole group is killed and the child reaped.
  if (pid_ > 0 && !EndsWithin(0)) {
    kill(-pid_, SIGKILL);
    int status;
    waitpid(pid_, &status, 0);
  }
}

void GroupChild::SignalGroup(int signal) {
  // The negative pid addresses the whole group. Once the child is reaped, its pid may be reused,
  // so nothing is sent.
  if (pid_ > 0 && !ended_) kill(-pid_, signal);
}

void GroupChild::Signal(int signal) {
  if (pid_ > 0 && !ended_) kill(pid_, signal);
}

void GroupChild::CloseOutput() {
  if (output_ >= 0) close(output_);
  output_ = -1;
}

bool GroupChild::EndsWithin(int ms) {
  // A child that never started counts as ended. With ms of 0 the child is checked exactly once.
  if (pid_ <= 0) return true;
  // A deadline, not a count of sleeps: on a loaded machine each sleep runs
  // long, and "still running after ms" would wait past the moment asked.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!ended_) {
    int status = 0;
    // WNOHANG returns 0 while the child runs. ended_ keeps later calls from calling waitpid again.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      if (WIFEXITED(status)) result_.exit_code = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ended_;
}

std::string MakeTempDir() {
  char name[] = "/tmp/torvy-test-XXXXXX";
  const char* made = mkdtemp(name);
  return made ? made : "";
}

void RemoveTree(const std::string& path) {
  // Only paths starting with "/tmp/" are removed; removal errors are ignored.
  if (path.rfind("/tmp/", 0) != 0) return;
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFile(const std::string& path, const std::string& content, bool executable) {
  {
    std::ofstream out(path, std::ios::binary);
    out << content;
  }
  if (executable) chmod(path.c_str(), 0755);
}

bool WaitForFile(const std::string& path, int timeout_ms) {
  off_t last = -1;
  // Succeeds when two checks 20 ms apart see the same nonzero size, e.g. sizes 0, 12, 12 succeed
  // on the third check. A timeout of 5000 allows 250 checks.
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
      if (st.st_size > 0 && st.st_size == last) return true;
      last = st.st_size;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}
