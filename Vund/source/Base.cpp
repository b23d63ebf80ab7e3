/*
 * Holds the process-wide logging state and the formatting, fatal-error and assertion routines
 * built on it. LogToFile and LogToFunction must run before the first __Log. That first call opens
 * the file and writes a start-time line. Every call then formats its line and sends it to the
 * file, to stderr when echo is on, and to the callback. Each printf-style entry goes through
 * VFormat, and FatalError passes its message to the installed handler and then exits the process.
 */
#include "Base.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// Set during static initialisation, so the start line reports when the program's statics were set
// up, not when the first line was logged.
time_t gStartTime = time(nullptr);
std::string gLogFileName;
bool gLoggingStarted = false;
FILE* gLogFile = nullptr;
bool gEcho = true;
LogCallback gLogCallback = nullptr;

std::string DefaultLogFormatter(const char* file, int line,
                                const std::string& message) {
  return Format("[%s:%d] %s\n", file, line, message.c_str());
}

void DefaultFatalErrorHandler(const std::string& message) {
  puts(message.c_str());
}

LogFormatter gLogFormatter = DefaultLogFormatter;
FatalErrorHandler gFatalErrorHandler = DefaultFatalErrorHandler;

const char* ShortFileName(const char* file) {
  // Keeps what follows the last '/' or '\\', so "src/ui/Font.cpp" becomes "Font.cpp"; a name
  // without separators comes back whole.
  const char* result = file;
  for (const char* p = file; *p; ++p)
    if (*p == '/' || *p == '\\') result = p + 1;
  return result;
}

}  // namespace

const Color Color::White(1, 1, 1), Color::Black(0, 0, 0), Color::Red(1, 0, 0),
    Color::Green(0, 1, 0), Color::Blue(0, 0, 1), Color::Yellow(1, 1, 0),
    Color::Magenta(1, 0, 1), Color::Cyan(0, 1, 1);

void LogToFile(const std::string& filename, bool echo) {
  // Only the first __Log reads the file name, when it opens the file, so a name set later would
  // never be opened.
  ASSERT(gLoggingStarted == false);
  gLogFileName = filename;
  gEcho = echo;
}

void LogToFunction(LogCallback callback, bool echo) {
  ASSERT(gLoggingStarted == false);
  gLogCallback = callback;
  gEcho = echo;
}

void SetLogFormatter(LogFormatter formatter, bool only_over_default) {
  if (!only_over_default || gLogFormatter == DefaultLogFormatter)
    gLogFormatter = formatter;
}

void SetFatalErrorHandler(FatalErrorHandler handler, bool only_over_default) {
  if (!only_over_default || gFatalErrorHandler == DefaultFatalErrorHandler)
    gFatalErrorHandler = handler;
}

void __Log(const char* file, int line, const std::string& message) {
  if (!gLoggingStarted) {
    if (!gLogFileName.empty()) {
      gLogFile = fopen(gLogFileName.c_str(), "wt");
      // Mark started first so the assertion's own log line cannot recurse here.
      if (gLogFile == nullptr) gLoggingStarted = true;
      ASSERT(gLogFile != 0);
    }
    // ctime's text already ends in a newline, so the start line needs none of its own.
    std::string started = Format("Program started at: %s", ctime(&gStartTime));
    if (gLogFile) fputs(started.c_str(), gLogFile);
    if (gEcho) fputs(started.c_str(), stderr);
    gLoggingStarted = true;
  }
  std::string text = gLogFormatter(ShortFileName(file), line, message);
  if (gLogFile) fputs(text.c_str(), gLogFile);
  if (gEcho) fputs(text.c_str(), stderr);
  if (gLogCallback) gLogCallback(text);
  fflush(gLogFile);
}

void __LogfObject::__Logf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = VFormat(format, args);
  va_end(args);
  __Log(file_, line_, message);
}

void FatalError(const std::string& message) {
  gFatalErrorHandler(message);
  // Whatever the handler does, the process ends here with status -1 once it returns.
  exit(-1);
}

void FatalErrorf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = VFormat(format, args);
  va_end(args);
  FatalError(message);
}

void __AssertionFailure(const char* file, int line, const char* expression) {
  FatalError(Format("Assertion failed on line #%d of file %s:\n\n%s.", line,
                    file, expression));
}

std::string VFormat(const char* format, va_list args) {
  char buffer[1024];
  va_list first;
  // Each vsnprintf consumes the va_list it is given, so every pass works on its own copy and args
  // stays usable for the second pass.
  va_copy(first, args);
  int length = vsnprintf(buffer, sizeof(buffer), format, first);
  va_end(first);
  // An encoding error gives no text rather than a retry loop.
  if (length < 0) return std::string();
  // vsnprintf returns the full length without the terminator, so up to 1023 characters fit the
  // 1024-byte buffer; a 1500-character result instead gets a 1501-byte vector and a second pass.
  if (length <= 1023) return std::string(buffer, length);
  std::vector<char> big(length + 1);
  va_list second;
  va_copy(second, args);
  vsnprintf(big.data(), big.size(), format, second);
  va_end(second);
  return std::string(big.data(), length);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string result = VFormat(format, args);
  va_end(args);
  return result;
}
