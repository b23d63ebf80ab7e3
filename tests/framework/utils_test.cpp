/*
 * Tests the text-to-value parsers of Utils. The out-parameter forms return whether the whole text
 * fits the grammar of its type. The ToInt table shows that a failed parse leaves the output as it
 * was. The asserting forms, which take only the text and return the value, end the process with
 * the text of the call that failed.
 */
#include <gtest/gtest.h>

#include "Vund/source/Utils.h"
#include "fatal_death.h"

namespace {

struct IntCase {
  const char* text;
  int base;
  // zeros lets "00" pass where "007" fails without it, but a minus before a zero fails either way
  // ("-0", "-07").
  bool zeros;
  bool ok;
  int value;
};

TEST(ToInt, Grammar) {
  // Covers the int32 edges, where 2147483647 passes and 2147483648 fails. It also covers text that
  // is refused: an empty string, a bare "-", a leading "+" or a space. Base 36 reads "zz" as 35 *
  // 36 + 35 = 1295.
  const IntCase cases[] = {
      {"0", 10, false, true, 0},           {"00", 10, false, false, 0},
      {"00", 10, true, true, 0},           {"007", 10, false, false, 0},
      {"-0", 10, true, false, 0},          {"-07", 10, true, false, 0},
      {"2147483647", 10, false, true, 2147483647},
      {"2147483648", 10, false, false, 0}, {"-2147483648", 10, false, true, INT32_MIN},
      {"-2147483649", 10, false, false, 0}, {"", 10, true, false, 0},
      {"-", 10, true, false, 0},           {"+5", 10, true, false, 0},
      {" 5", 10, true, false, 0},          {"ff", 16, false, true, 255},
      {"FF", 16, false, true, 255},        {"g", 16, false, false, 0},
      {"zz", 36, false, true, 35 * 36 + 35}, {"-12", 10, false, true, -12},
  };
  for (const IntCase& c : cases) {
    // Sentinel: on failure value must still read -777, proving ToInt wrote nothing.
    int value = -777;
    EXPECT_EQ(ToInt(c.text, &value, c.base, c.zeros), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : -777) << c.text;
  }
  short s = 0;
  // The same range rule at 16 bits: -32768 passes, 32768 fails.
  EXPECT_TRUE(ToShort("-32768", &s, 10, false));
  EXPECT_EQ(s, -32768);
  EXPECT_FALSE(ToShort("32768", &s, 10, false));
}

TEST(ToOther, BoolCharPointer) {
  bool b = false;
  EXPECT_TRUE(ToBool("true", &b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(ToBool("True", &b));
  char c = 0;
  // A quoted character and a decimal code both give a char. With true, a code outside 0..255 and
  // text of two letters fail.
  EXPECT_TRUE(ToChar("'a'", &c, false));
  EXPECT_EQ(c, 'a');
  EXPECT_TRUE(ToChar("65", &c, false));
  EXPECT_EQ(c, 'A');
  for (const char* bad : {"256", "-1", "ab"}) EXPECT_FALSE(ToChar(bad, &c, true)) << bad;
  void* p = reinterpret_cast<void*>(1);
  // Empty text is a valid pointer and gives null.
  EXPECT_TRUE(ToPointer("", &p));
  EXPECT_EQ(p, nullptr);
  // Hex digits of either case are read. "123456789" fails as nine digits, and a "0x" prefix is
  // refused.
  EXPECT_TRUE(ToPointer("dEadBeef", &p));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p), 0xdeadbeefu);
  EXPECT_FALSE(ToPointer("123456789", &p));
  EXPECT_FALSE(ToPointer("0x12", &p));
}

TEST(ToDouble, Grammar) {
  // "." alone reads as 0 and a trailing point is allowed ("12."). A leading zero before a digit
  // ("05"), an exponent, a "+" and a second point are refused.
  const std::tuple<const char*, bool, double> cases[] = {
      {".", true, 0},      {"-0.5", true, -0.5}, {"0.5", true, 0.5}, {"0", true, 0},
      {"05", false, 0},    {"1e5", false, 0},    {"+1", false, 0},   {"", false, 0},
      {"1.2.3", false, 0}, {"12.", true, 12},
  };
  for (auto& c : cases) {
    double d = -99;
    EXPECT_EQ(ToDouble(std::get<0>(c), &d), std::get<1>(c)) << std::get<0>(c);
    if (std::get<1>(c)) {
      EXPECT_EQ(d, std::get<2>(c)) << std::get<0>(c);
    }
  }
  double d = -99;
  EXPECT_FALSE(ToDouble("-0", &d));
  // Unlike ToInt, a refused "-0" still overwrites the output.
  EXPECT_EQ(d, 0);  // written all the same
  EXPECT_FALSE(ToDouble("-0.0", &d));
  float f = 0;
  EXPECT_TRUE(ToFloat("2.5", &f));
  EXPECT_EQ(f, 2.5f);
  // The one-argument form reads the leading number of "3abc" as 3.
  EXPECT_EQ(ToDouble("3abc"), 3);
}

TEST(ToDeath, AssertingFormsFailWithTheirText) {
  // EXPECT_FATAL takes a regex, so the parentheses are escaped. The message shows the asserting
  // ToInt passes true for zeros.
  EXPECT_FATAL(ToInt("x", 10), "ToInt\\(s, &result, base, true\\)");
  EXPECT_FATAL(ToBool("yes"), "ToBool\\(s, &result\\)");
  EXPECT_FATAL(ToChar("300"), "ToChar\\(s, &result, true\\)");
  EXPECT_FATAL(ToPointer("zz"), "ToPointer\\(s, &result\\)");
}

}  // namespace
