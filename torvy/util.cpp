/*
 * Formatting and number helpers for the engine. StringPrintf formats through one static buffer
 * that persists and only grows across calls, and a flag makes nested use fail a check. The
 * raw-float helpers check byte order first, and floatFromString accepts only text that
 * rawstrFromFloat would write back.
 */
#include "util.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "debug.h"

namespace {

bool inthread = false;

std::vector<char>& buffer() {
  static std::vector<char> buf(2, 0);
  return buf;
}

}  // namespace

size_t StringPrintfBufferSize() { return buffer().size(); }

std::string StringPrintf(const char* format, ...) {
  CHECK(!inthread);
  inthread = true;
  std::vector<char>& buf = buffer();
  bool noresize = false;
  bool doubling = false;
  std::string result;
  while (true) {
    if (doubling) buf.resize(buf.size() * 2, 0);
    va_list args;
    va_start(args, format);
    int len = vsnprintf(buf.data(), buf.size() - 1, format, args);
    va_end(args);
    if (len < 0) break;  // an encoding error: give the empty text, never loop
    // len counts the full text, but a limit of size-1 holds only size-2 characters. When the text
    // is too long, the buffer grows once to len+2 so the retry fits exactly; e.g. 2 bytes and "ab"
    // grow to 4.
    if (static_cast<size_t>(len) >= buf.size()) {
      CHECK(noresize == false);
      noresize = true;
      CHECK(buf[buf.size() - 2] == 0);
      buf.resize(len + 2, 0);
      va_start(args, format);
      len = vsnprintf(buf.data(), buf.size() - 1, format, args);
      va_end(args);
      if (len < 0) break;
    }
    // A len of size-1 means one character was cut without the branch above seeing it, so the
    // buffer doubles and the loop retries.
    if (static_cast<size_t>(len) == buf.size() - 1) {
      doubling = true;
      continue;
    }
    result.assign(buf.data(), len);
    break;
  }
  CHECK(inthread);
  inthread = false;
  return result;
}

int modurot(int a, int b) {
  CHECK(b > 0);
  // The remainder taken into 0..b-1 directly: adding multiples of b to a
  // negative a overflows near INT_MIN.
  int r = a % b;
  // modurot(-7, 3): -7 % 3 is -1, giving 2.
  return r < 0 ? r + b : r;
}

int roman_max() { return 38; }

std::string roman_number(int rid) {
  CHECK(rid >= 0);
  // Ids start at 0, so 0 gives "I" and roman_max, 38, gives "XXXIX".
  rid++;
  CHECK(rid < 40);
  std::string out(rid / 10, 'X');
  int r = rid % 10;
  if (r == 9)
    out += "IX";
  else if (r >= 5)
    out += "V" + std::string(r - 5, 'I');
  else if (r == 4)
    out += "IV";
  else
    out += std::string(r, 'I');
  return out;
}

float lerp(float a, float b, float t) {
  double left = static_cast<double>(a) * (1.0 - static_cast<double>(t));
  float right = t * b;
  return static_cast<float>(left + right);
}

void checkEndian() {
  float f = 12.0f;
  unsigned int j;
  memcpy(&j, &f, sizeof(j));
  // 12.0f is 0x41400000 in IEEE 754, so its high byte 65 sits at index 3 only on little-endian
  // machines.
  CHECK(reinterpret_cast<unsigned char*>(&j)[3] == 65);
}

bool withinEpsilon(float a, float b, float e) {
  CHECK(e >= 0);
  if (a == b) return true;
  float r = a / b;
  if (r < 0) return false;
  if (r < 1 && r > -1) r = 1 / r;
  // Below 1 the ratio is inverted, so e bounds the relative difference either way: 1.05 against 1
  // passes for e of 0.05, and opposite signs fail.
  return r - 1 <= e;
}

std::string rawstrFromFloat(float x) {
  checkEndian();
  unsigned char bytes[4];
  memcpy(bytes, &x, 4);
  std::string beef;
  for (int i = 0; i < 4; i++) beef += StringPrintf("%02x", bytes[i]);
  CHECK(beef.size() == 8);
  return beef;
}

float floatFromString(const std::string& x) {
  checkEndian();
  CHECK(x.size() == 8);
  unsigned char bytes[4];
  for (int i = 0; i < 4; i++) {
    int v = -1;
    CHECK(sscanf(x.c_str() + i * 2, "%2x", &v));
    CHECK(v >= 0 && v < 256);
    bytes[i] = static_cast<unsigned char>(v);
  }
  float rv;
  memcpy(&rv, bytes, 4);
  CHECK(rawstrFromFloat(rv) == x);
  return rv;
}

std::string prettyFloatFormat(float x) {
  // Two decimals are kept only on short texts, and whole numbers then get thousands commas: 12.5
  // gives "12.5", and 1234.56 gives "1,234".
  std::string s = StringPrintf("%.2f", x);
  while (s.size() > 4 && s.back() != '.') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s.find('.') == std::string::npos) {
    int n = static_cast<int>(s.size());
    while (n > 3) {
      n -= 3;
      s.insert(n, ",");
    }
  }
  return s;
}

std::string stringFromLongdouble(long double x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

std::vector<int> sti(const std::vector<std::string>& v) {
  std::vector<int> out;
  for (const auto& s : v) out.push_back(atoi(s.c_str()));
  return out;
}

std::vector<float> stf(const std::vector<std::string>& v) {
  std::vector<float> out;
  for (const auto& s : v) out.push_back(static_cast<float>(atof(s.c_str())));
  return out;
}

int fromHex(char c) {
  c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  CHECK(0);
  return 0;
}
