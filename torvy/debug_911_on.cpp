/*
 * Writes the log record to a new temporary file and launches the reporter program on it after a
 * failure. Prepare911 gets the dump path from writeDebug, which uses getTempFilename, and then
 * passes the path with the game's identity and the failure's place to SpawnProcess. SpawnProcess
 * forks and executes the reporter in the child, while the parent returns at once.
 */
#include "debug_911_on.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "debug.h"
#include "game.h"
#include "game_files.h"
#include "os.h"

DEFINE_bool(report, true, "Attempt to report errors");

namespace {

void WriteRaw(const char* text) {
  ssize_t ignored = write(1, text, strlen(text));
  (void)ignored;
}

}  // namespace

// Built with Format, not StringPrintf: a failure inside StringPrintf must
// still reach the dump and the reporter.
void Prepare911(const char* file, int line) {
  // Before parsing, FLAGS_report still holds its zero value rather than the default true, so that
  // check alone would not be enough.
  if (!FLAGS_report || !flags_are_parsed()) return;
  std::string path = writeDebug();
  if (path.empty()) {
    LOGF("Failed to write file, aborting with a vengeance\n");
    return;
  }
  LOGF("Wrote debug dump to %s\n", path.c_str());
  // The reporter gets the slug, the dump path, slug-version-platform, the failing file, its line
  // and exesize(), in that order.
  std::vector<std::string> args = {
      game_slug, path, std::string(game_slug) + "-" + game_version + "-" + game_platform,
      file, Format("%d", line), Format("%d", exesize())};
  SpawnProcess(game_file_path(GameFile::kReporter), args);
}

std::string getTempFilename() {
  // mkstemp replaces the XXXXXX with a unique suffix and creates the file; it is closed here and
  // reopened by writeDebug.
  std::string name = std::string("/tmp/") + game_slug + "-XXXXXX";
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back(0);
  int fd = mkstemp(buffer.data());
  if (fd < 0) return std::string();
  close(fd);
  return buffer.data();
}

std::string writeDebug() {
  std::string path = getTempFilename();
  if (path.empty()) return path;
  FILE* out = fopen(path.c_str(), "w");
  if (!out) return std::string();
  dbgrecord().ForEach([out](std::string_view line) {
    // Trailing newlines are stripped and exactly one is written back, so "a\n\n" becomes "a\n" and
    // a line of only newlines becomes an empty line.
    size_t end = line.find_last_not_of('\n');
    size_t len = end == std::string_view::npos ? 0 : end + 1;
    fwrite(line.data(), 1, len, out);
    fputc('\n', out);
  });
  // A write or close error returns an empty path, which Prepare911 logs as a failed write.
  bool failed = ferror(out) != 0;
  if (fclose(out) != 0) failed = true;
  return failed ? std::string() : path;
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
  // The parent returns, and so does a failed fork (-1), in which case no reporter starts.
  if (pid != 0) return;
  WriteRaw("trying to execv\n");
  execv(argv[0], argv.data());
  WriteRaw("execv failed :(\n");
  // _exit skips atexit handlers and does not flush stdio buffers copied from the parent; 127 marks
  // a failed exec.
  _exit(127);
}
