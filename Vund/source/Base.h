// The framework's lowest layer: the log pipeline, assertions, fatal errors,
// printf-style formatting into strings and the colour type.
#pragma once

#include <cstdarg>
#include <string>

// ---- Logging ----

typedef void (*LogCallback)(const std::string& line);
typedef std::string (*LogFormatter)(const char* file, int line,
                                    const std::string& message);
typedef void (*FatalErrorHandler)(const std::string& message);

// Both may only be called before the first log line.
void LogToFile(const std::string& filename, bool echo);
void LogToFunction(LogCallback callback, bool echo);

// With only_over_default set, installs only while the default is still in place.
void SetLogFormatter(LogFormatter formatter, bool only_over_default);
void SetFatalErrorHandler(FatalErrorHandler handler, bool only_over_default);

// Writes one log line through the formatter to the file, stderr and callback.
void __Log(const char* file, int line, const std::string& message);

// The carrier of one LOGF call: remembers the call site.
class __LogfObject {
 public:
  __LogfObject(const char* file, int line) : file_(file), line_(line) {}
  void __Logf() {}
  void __Logf(const char* format, ...) __attribute__((format(printf, 2, 3)));

 private:
  const char* file_;
  int line_;
};

#define LOGF __LogfObject(__FILE__, __LINE__).__Logf

// ---- Failure ----

[[noreturn]] void FatalError(const std::string& message);
[[noreturn]] void FatalErrorf(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
[[noreturn]] void __AssertionFailure(const char* file, int line,
                                     const char* expression);

#define ASSERT(condition)                                    \
  do {                                                       \
    if (!(condition)) __AssertionFailure(__FILE__, __LINE__, #condition); \
  } while (0)

// ---- Formatting ----

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormat(const char* format, va_list args);

// ---- Colour ----

struct Color {
  float r, g, b, a;
  Color() : r(0), g(0), b(0), a(1) {}
  Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}
  bool operator==(const Color& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }

  static const Color White, Black, Red, Green, Blue, Yellow, Magenta, Cyan;
};
