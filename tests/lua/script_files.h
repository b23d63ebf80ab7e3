// Lua programs and their expected output kept as files under scripts/, so a
// case reads as the script it is.
#pragma once

#include <ostream>
#include <string>

// The program in scripts/<relative> without its file's final newline, so
// its last line is the program's last line (errors at the end of the
// program name that line). A missing file fails the running test.
std::string ReadProgram(const std::string& relative);

// The exact text of scripts/<relative> (expected output, standard input);
// a missing file fails the running test.
std::string ReadText(const std::string& relative);

// The same, or "" when the file is not there (for optional parts of a case).
std::string ReadTextIfAny(const std::string& relative);

// A case of a table of script cases: its files are named after it, and so is
// its test (printed bare, as a test parameter).
struct ScriptCase {
  const char* name;
};

inline void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }
