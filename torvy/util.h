// The engine's small utility library: formatting and number helpers.
#pragma once

#include <string>
#include <vector>

// printf into a string through one shared buffer. Not re-entrant: a nested
// call fails the check "!inthread".
std::string StringPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

int modurot(int a, int b);
int roman_max();
std::string roman_number(int rid);
float lerp(float a, float b, float t);
void checkEndian();
bool withinEpsilon(float a, float b, float e);
std::string rawstrFromFloat(float x);
float floatFromString(const std::string& x);
std::string prettyFloatFormat(float x);
std::string stringFromLongdouble(long double x);
std::vector<int> sti(const std::vector<std::string>& v);
std::vector<float> stf(const std::vector<std::string>& v);
int fromHex(char c);

// For tests of the buffer rule.
size_t StringPrintfBufferSize();
