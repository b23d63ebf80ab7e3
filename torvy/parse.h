// Line reading and string splitting for the engine's text formats, and the
// kvData record of named key-value blocks.
#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

// Reads the next non-empty line with comments ('#') and surrounding white
// space removed. The counter (may be null) counts every line read.
std::istream& getLineStripped(std::istream& in, std::string* line, int* counter);

// Pieces between delimiter characters, empty pieces dropped.
std::vector<std::string> tokenize(const std::string& text, const std::string& delimiters);
// Pieces with empty ones kept, except after a trailing delimiter.
std::vector<std::string> tokenize_withempty(const std::string& text,
                                            const std::string& delimiters);

class kvData {
 public:
  std::string category;
  std::map<std::string, std::string> kv;

  const std::string& read(const std::string& key) const;
  std::string consume(const std::string& key);
  std::string saferead(const std::string& key) const;
  bool isDone() const;
  void shouldBeDone() const;
  std::string debugOutput() const;
};

// Reads one block; with both counters given they receive the block's first
// and last line numbers. At end of input the stream comes back failed.
std::istream& getkvData(std::istream& in, kvData* data, int* linenum, int* endline);
std::string stringFromKvData(const kvData& data);
