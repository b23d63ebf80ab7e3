/*
 * Reads line-based text: lines stripped of comments and blanks, token splitting, and kvData blocks
 * made of a `name {` line, `key=value` lines and a `}` line. getkvData reads one block through
 * getLineStripped, joining a repeated key's values with newlines; stringFromKvData writes a block
 * back in that form, one line per joined value, and kvData's accessors read or take keys under
 * checks.
 */
#include "parse.h"

#include <cctype>

#include "debug.h"
#include "util.h"

namespace {

const char kWhite[] = " \t\n\v\f\r";

}  // namespace

std::istream& getLineStripped(std::istream& in, std::string* line, int* counter) {
  while (std::getline(in, *line)) {
    // Counts every line read, blank and comment-only ones too, so the counter follows the file's
    // line number.
    if (counter) (*counter)++;
    size_t hash = line->find('#');
    // Everything from the first '#' on is dropped, even inside a value, so a value cannot hold
    // '#'.
    if (hash != std::string::npos) line->erase(hash);
    size_t end = line->find_last_not_of(kWhite);
    // A blank or comment-only line is skipped; clearing it means a stream that ends there leaves
    // line empty.
    if (end == std::string::npos) {
      line->clear();
      continue;
    }
    line->erase(end + 1);
    line->erase(0, line->find_first_not_of(kWhite));
    if (!line->empty()) break;
  }
  // At end of input the stream's failed state tells the caller that no line was found.
  return in;
}

std::vector<std::string> tokenize(const std::string& text, const std::string& delimiters) {
  std::vector<std::string> pieces;
  std::string current;
  for (char c : text) {
    if (delimiters.find(c) != std::string::npos) {
      // Runs of delimiters collapse, and leading or trailing ones give no piece: "/a//b/" split on
      // "/" gives {"a", "b"}.
      if (!current.empty()) pieces.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) pieces.push_back(current);
  return pieces;
}

std::vector<std::string> tokenize_withempty(const std::string& text,
                                            const std::string& delimiters) {
  std::vector<std::string> pieces;
  const char* p = text.c_str();
  // Keeps the empty pieces between delimiters, so "a,,b" gives {"a", "", "b"}; a trailing
  // delimiter adds no last empty piece, an empty text gives none, and an embedded NUL ends the
  // text.
  while (*p) {
    const char* start = p;
    while (*p && delimiters.find(*p) == std::string::npos) p++;
    pieces.push_back(std::string(start, p));
    if (*p) p++;
  }
  return pieces;
}

const std::string& kvData::read(const std::string& key) const {
  // Logs the whole block before the check fails, so the failure's log shows which keys were there.
  if (!kv.count(key))
    LOGF("Couldn't find key %s in kvdata %s\n", key.c_str(),
         stringFromKvData(*this).c_str());
  CHECK(kv.count(key));
  return kv.find(key)->second;
}

std::string kvData::consume(const std::string& key) {
  // Needs exactly one entry; removing the key lets shouldBeDone check later that every key was
  // taken.
  if (kv.count(key) != 1)
    LOGF("Failed to read key \"%s\" in object \"%s\"\n", key.c_str(), category.c_str());
  CHECK(kv.count(key) == 1);
  std::string value = kv[key];
  kv.erase(key);
  return value;
}

std::string kvData::saferead(const std::string& key) const {
  auto it = kv.find(key);
  // A missing key gives placeholder text instead of failing.
  if (it == kv.end()) return StringPrintf("(missing key %s)", key.c_str());
  return it->second;
}

bool kvData::isDone() const { return kv.empty(); }

void kvData::shouldBeDone() const { CHECK(isDone()); }

std::string kvData::debugOutput() const {
  std::string out = "\"" + category + "\" : ";
  for (const auto& entry : kv)
    out += "{ \"" + entry.first + "\" -> \"" + entry.second + "\" }, ";
  return out;
}

std::istream& getkvData(std::istream& in, kvData* data, int* linenum, int* endline) {
  // linenum and endline are both given or both null.
  CHECK(!linenum == !endline);
  // Counting resumes where the previous block ended.
  if (linenum) *linenum = *endline;
  data->category.clear();
  data->kv.clear();
  std::string line;
  getLineStripped(in, &line, linenum);
  if (endline) *endline = *linenum;
  // End of input before a header returns the failed stream with an emptied block.
  if (!in) return in;
  {
    std::vector<std::string> tok = tokenize(line, " ");
    // The header must be exactly a name and `{` separated by spaces.
    CHECK(tok.size() == 2);
    CHECK(tok[1] == "{");
    data->category = tok[0];
  }
  while (true) {
    getLineStripped(in, &line, endline);
    // Input that ends before the closing `}` fails the check.
    if (!in) CHECK(0);
    if (line == "}") break;
    std::vector<std::string> tok = tokenize(line, "=");
    // A line without `=` gives its key an empty value; a line with more than one `=` fails the
    // check.
    CHECK(tok.size() == 1 || tok.size() == 2);
    std::string value = tok.size() == 2 ? tok[1] : std::string();
    auto it = data->kv.find(tok[0]);
    // A key that comes again appends its value after a newline: `a=1` then `a=2` gives "1\n2".
    if (it == data->kv.end())
      data->kv[tok[0]] = value;
    else
      it->second += "\n" + value;
  }
  return in;
}

std::string stringFromKvData(const kvData& data) {
  std::string out = StringPrintf("%s {\n", data.category.c_str());
  for (const auto& entry : data.kv) {
    // Each newline-separated part becomes its own key=value line, undoing getkvData's joining;
    // empty parts are dropped, so an empty value writes no line.
    std::vector<std::string> remu = tokenize(entry.second, "\n");
    for (size_t i = 0; i < remu.size(); i++) {
      for (size_t j = 0; j < remu[i].size(); j++) {
        CHECK(remu[i][j] != '=');
        CHECK(remu[i][j] != '#');
        unsigned char c = remu[i][j];
        // Only printable ASCII passes, and '=' and '#' are refused because reading the block back
        // would split or cut the value there.
        if (!isalnum(c) && (c < 32 || c >= 127)) CHECK(0);
      }
      out += StringPrintf("  %s=%s\n", entry.first.c_str(), remu[i].c_str());
    }
  }
  out += "}\n";
  return out;
}
