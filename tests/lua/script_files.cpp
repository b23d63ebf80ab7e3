/*
 * Reads files under the LUA_SCRIPTS folder as raw bytes. ReadText fails the running test when a
 * file is missing, ReadTextIfAny returns "" instead, and ReadProgram drops a single final newline.
 */
#include "script_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

bool ReadInto(const std::string& relative, std::string* text) {
  // Binary mode keeps the bytes exact, so they compare equal to captured output.
  std::ifstream in(std::string(LUA_SCRIPTS) + "/" + relative, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

}  // namespace

std::string ReadText(const std::string& relative) {
  std::string text;
  if (!ReadInto(relative, &text)) ADD_FAILURE() << "cannot read " << LUA_SCRIPTS << "/" << relative;
  return text;
}

std::string ReadTextIfAny(const std::string& relative) {
  std::string text;
  ReadInto(relative, &text);
  return text;
}

std::string ReadProgram(const std::string& relative) {
  std::string text = ReadText(relative);
  // Only one newline goes: a file ending in "\n\n" gives a program that ends in "\n".
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}
