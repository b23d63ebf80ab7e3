/*
 * Parses text into bool, int, short, char, pointer and floating values, each with a strict format.
 * Every reporting form scans the text itself and rejects anything outside its format. The short
 * and char parsers build on the int parser and then check their narrower ranges. The asserting
 * forms call the reporting ones with leading zeros allowed.
 */
#include "Utils.h"

#include <cstdint>
#include <cstdlib>

#include "Base.h"

namespace {

// Letters count from 10 in either case, so bases up to 36 work. Any other character gives 99,
// which is above every base, so it is always rejected.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 99;
}

}  // namespace

bool ToBool(const std::string& s, bool* result) {
  if (s == "true") {
    *result = true;
    return true;
  }
  if (s == "false") {
    *result = false;
    return true;
  }
  return false;
}

bool ToBool(const std::string& s) {
  bool result = false;
  ASSERT(ToBool(s, &result));
  return result;
}

bool ToInt(const std::string& s, int* result, int base, bool leading_zeros) {
  size_t pos = 0;
  bool negative = false;
  if (pos < s.size() && s[pos] == '-') {
    negative = true;
    pos++;
  }
  if (pos >= s.size()) return false;
  // A zero after a minus sign is rejected ("-0", "-05"). Without leading_zeros a zero must stand
  // alone: "0" passes and "007" fails.
  if (s[pos] == '0') {
    if (negative) return false;
    if (!leading_zeros && s.size() > pos + 1) return false;
  }
  int64_t value = 0;
  for (; pos < s.size(); pos++) {
    int digit = DigitValue(s[pos]);
    if (digit >= base) return false;
    value = value * base + digit;
    // The bound for the sign is checked after each digit, so the int64 never grows much past 2^31
    // times the base. "-2147483648" passes and "2147483648" fails.
    if (value > (negative ? 2147483648LL : 2147483647LL)) return false;
  }
  *result = static_cast<int>(negative ? -value : value);
  return true;
}

int ToInt(const std::string& s, int base) {
  int result = 0;
  ASSERT(ToInt(s, &result, base, true));
  return result;
}

bool ToShort(const std::string& s, short* result, int base, bool leading_zeros) {
  int value;
  if (!ToInt(s, &value, base, leading_zeros) || value < -32768 || value > 32767)
    return false;
  *result = static_cast<short>(value);
  return true;
}

bool ToChar(const std::string& s, char* result, bool leading_zeros) {
  // A quoted single character such as 'x' is taken literally. Any other text must be a decimal
  // number from 0 to 255.
  if (s.size() == 3 && s[0] == '\'' && s[2] == '\'') {
    *result = s[1];
    return true;
  }
  int value;
  if (!ToInt(s, &value, 10, leading_zeros) || value < 0 || value > 255)
    return false;
  *result = static_cast<char>(value);
  return true;
}

char ToChar(const std::string& s) {
  char result = 0;
  ASSERT(ToChar(s, &result, true));
  return result;
}

bool ToPointer(const std::string& s, void** result) {
  // At most eight hex digits are read, so the value fits in 32 bits.
  if (s.size() > 8) return false;
  uintptr_t value = 0;
  for (char c : s) {
    int digit = DigitValue(c);
    if (digit >= 16) return false;
    value = value * 16 + digit;
  }
  *result = reinterpret_cast<void*>(value);
  return true;
}

void* ToPointer(const std::string& s) {
  void* result = nullptr;
  ASSERT(ToPointer(s, &result));
  return result;
}

bool ToDouble(const std::string& s, double* result) {
  if (s.empty()) return false;
  size_t pos = (s[0] == '-') ? 1 : 0;
  // Only digits and one dot are allowed, with no exponent and no plus sign. A zero may lead only
  // before the dot: "0.5" passes and "05" fails.
  if (s.size() - pos > 1 && s[pos] == '0' && s[pos + 1] != '.') return false;
  bool seen_dot = false;
  for (size_t i = pos; i < s.size(); i++) {
    if (s[i] == '.') {
      if (seen_dot) return false;
      seen_dot = true;
    } else if (s[i] < '0' || s[i] > '9') {
      return false;
    }
  }
  *result = atof(s.c_str());
  return !(*result == 0 && s[0] == '-');
}

bool ToFloat(const std::string& s, float* result) {
  double value;
  if (!ToDouble(s, &value)) return false;
  *result = static_cast<float>(value);
  return true;
}

// Unlike the reporting form, this does no checking and returns atof's result for any text.
double ToDouble(const std::string& s) { return atof(s.c_str()); }
