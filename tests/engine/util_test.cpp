/*
 * Tests the engine's helpers inside this test process: the StringPrintf buffer, number
 * conversions, kvData blocks, the config folders and the crash function list. Failed checks end
 * the process by SIGKILL, so the death tests match that signal and a regex over the check's text
 * on stderr, which is why parentheses and pipes are escaped. The global environment makes every
 * death test use gtest's threadsafe style, which starts the test binary afresh for each one. The
 * StringPrintf buffer and the crash function list are shared by the whole process, so those tests
 * measure from the state they find and undo what they register.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <printf.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "child_process.h"
#include "torvy/debug.h"
#include "torvy/os.h"
#include "torvy/parse.h"
#include "torvy/util.h"

namespace {

// Set in an environment so the style is in place before the first death test runs, whatever order
// the tests run in.
class DeathStyle : public ::testing::Environment {
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
::testing::Environment* const death_style = ::testing::AddGlobalTestEnvironment(new DeathStyle);

TEST(StringPrintf, GrowsItsSharedBuffer) {
  EXPECT_EQ(StringPrintf("%s", ""), "");
  // Earlier calls in this process may already have grown the buffer, so the steps below are
  // measured from whatever size is found here.
  size_t size = StringPrintfBufferSize();
  // A longer text resizes to its length plus 2 once.
  std::string longer(size + 10, 'x');
  EXPECT_EQ(StringPrintf("%s", longer.c_str()), longer);
  EXPECT_EQ(StringPrintfBufferSize(), longer.size() + 2);
  // Exactly size - 1 characters may have been cut: the buffer doubles.
  size = StringPrintfBufferSize();
  // With a buffer of, say, 100 after the step above, 99 'y's fill it to the last byte, which
  // cannot be told apart from a cut text, so the size goes to 200.
  std::string exact(size - 1, 'y');
  EXPECT_EQ(StringPrintf("%s", exact.c_str()), exact);
  EXPECT_EQ(StringPrintfBufferSize(), size * 2);
  // It never shrinks.
  EXPECT_EQ(StringPrintf("%d-%s", 7, "a"), "7-a");
  EXPECT_EQ(StringPrintfBufferSize(), size * 2);
}

TEST(StringPrintf, EncodingErrorGivesEmptyText) {
  // A wide character with no multibyte form in the C locale.
  EXPECT_EQ(StringPrintf("%lc", static_cast<wint_t>(0x20AC)), "");
  EXPECT_EQ(StringPrintf("%d", 5), "5");  // and the next call still works
}

TEST(Numbers, Table) {
  // The result is always in [0, b), also for negative a: -1 gives 4 and -10 gives 0, where C's %
  // would give -1 and 0.
  EXPECT_EQ(modurot(-1, 5), 4);
  EXPECT_EQ(modurot(-10, 5), 0);
  EXPECT_EQ(modurot(7, 5), 2);
  EXPECT_EQ(modurot(INT_MIN, 7), 5);  // 2^31 = 7 * 306783378 + 2
  EXPECT_EQ(modurot(INT_MAX, 1), 0);
  // roman_number counts from 0: index 0 is "I" and index 38, the highest, is "XXXIX".
  const std::pair<int, const char*> romans[] = {{0, "I"}, {3, "IV"}, {8, "IX"}, {13, "XIV"},
                                                {4, "V"}, {6, "VII"}, {38, "XXXIX"}};
  for (auto& r : romans) EXPECT_EQ(roman_number(r.first), r.second) << r.first;
  EXPECT_EQ(roman_max(), 38);
  EXPECT_TRUE(withinEpsilon(1, 1.05f, 0.1f));
  EXPECT_FALSE(withinEpsilon(1, 1.05f, 0.01f));
  EXPECT_TRUE(withinEpsilon(1.05f, 1, 0.1f));
  // The tolerance is not an absolute difference: 0 and 1 differ by far less than 100, yet the
  // check fails.
  EXPECT_FALSE(withinEpsilon(1, -1, 100));
  EXPECT_TRUE(withinEpsilon(0, 0, 0));
  EXPECT_FALSE(withinEpsilon(0, 1, 100));
  EXPECT_FLOAT_EQ(lerp(2, 4, 0.5f), 3);
  EXPECT_EQ(fromHex('B'), 11);
  // A piece that is not a number, such as "x", becomes 0.
  EXPECT_EQ(sti({"3", "x", "-2"}), (std::vector<int>{3, 0, -2}));
  EXPECT_EQ(stf({"0.5"}), (std::vector<float>{0.5f}));
}

TEST(Numbers, PrettyFloatFormat) {
  const std::pair<float, const char*> cases[] = {
      {3.14159f, "3.14"}, {12.345f, "12.3"}, {1234567.8f, "1,234,567"}, {-123.45f, "-,123"},
      {0.5f, "0.50"},     {-5.5f, "-5.5"},   {99.99f, "99.9"},          {1000, "1,000"}};
  // Digits past the third are cut, not rounded: 99.99 gives "99.9", and large values get comma
  // separators.
  for (auto& c : cases) EXPECT_EQ(prettyFloatFormat(c.first), c.second) << c.first;
}

TEST(Numbers, FloatTextRoundTrip) {
  // The text is eight lowercase hex digits, read back in pairs by floatFromString.
  EXPECT_EQ(rawstrFromFloat(1.0f), "0000803f");
  EXPECT_EQ(floatFromString("0000803f"), 1.0f);
  EXPECT_EQ(stringFromLongdouble(0.1L), "0.1");
}

TEST(NumbersDeath, BadArgumentsFailTheirChecks) {
  EXPECT_EXIT(modurot(3, 0), ::testing::KilledBySignal(SIGKILL), " - b > 0\n");
  EXPECT_EXIT(modurot(3, -2), ::testing::KilledBySignal(SIGKILL), " - b > 0\n");
  // floatFromString checks every two-digit sscanf read, and then checks that writing the float
  // back gives the same text, so uppercase digits are rejected even though they parse.
  EXPECT_EXIT(floatFromString("00zz803f"), ::testing::KilledBySignal(SIGKILL),
              "sscanf\\(x.c_str\\(\\) \\+ i \\* 2, \"%2x\", &v\\)");
  EXPECT_EXIT(roman_number(-1), ::testing::KilledBySignal(SIGKILL), "rid >= 0");
  EXPECT_EXIT(roman_number(39), ::testing::KilledBySignal(SIGKILL), "rid < 40");
  EXPECT_EXIT(floatFromString("0000803F"), ::testing::KilledBySignal(SIGKILL),
              "rawstrFromFloat\\(rv\\) == x");
  EXPECT_EXIT(fromHex('g'), ::testing::KilledBySignal(SIGKILL), "Error at torvy/util.cpp");
}

// glibc lets a conversion run our code in the middle of vsnprintf, which is
// exactly where a nested call would come from.
int NestedConversion(FILE*, const struct printf_info*, const void* const*) {
  // Runs from inside the outer StringPrintf's vsnprintf, so this is a second StringPrintf while
  // the first is still using the shared buffer.
  return static_cast<int>(StringPrintf("inner").size());
}
int NestedArgInfo(const struct printf_info*, size_t n, int* types, int*) {
  // Tells glibc the conversion takes one int argument; the return value is the number of arguments
  // it takes.
  if (n > 0) types[0] = PA_INT;
  return 1;
}

TEST(StringPrintfDeath, NestedCallFailsInthreadCheck) {
  // The specifier is registered only inside the death-test child, so the %W conversion never
  // reaches the other tests.
  EXPECT_EXIT(
      {
        register_printf_specifier('W', NestedConversion, NestedArgInfo);
        const char* format = "%W";  // not a literal: the compiler cannot know %W
        StringPrintf(format, 1);
      },
      ::testing::KilledBySignal(SIGKILL), "!inthread");
}

TEST(KvData, ReadsBlocksWithMultiLineValues) {
  std::istringstream in(
      "# a comment\n"
      "item {\n"
      "  name=sword\n"
      "  note=1\n"
      "  note=2\n"
      "  flag\n"
      "  =lone\n"
      "}\n"
      "other {\n"
      "}\n");
  kvData data;
  int line = 0, end = 0;
  ASSERT_TRUE(getkvData(in, &data, &line, &end));
  EXPECT_EQ(data.category, "item");
  EXPECT_EQ(line, 2);
  EXPECT_EQ(end, 8);
  EXPECT_EQ(data.read("note"), "1\n2");
  EXPECT_EQ(data.read("flag"), "");
  EXPECT_EQ(data.read("lone"), "");
  EXPECT_EQ(data.saferead("missing"), "(missing key missing)");
  // Keys with empty values are not written, and a joined value comes out as one key=value line for
  // each of its parts.
  EXPECT_EQ(stringFromKvData(data),
            "item {\n  name=sword\n  note=1\n  note=2\n}\n");
  EXPECT_EQ(data.consume("name"), "sword");
  // consume takes out only name; note, flag and lone are still unread.
  EXPECT_FALSE(data.isDone());
  ASSERT_TRUE(getkvData(in, &data, &line, &end));
  EXPECT_EQ(data.category, "other");
  EXPECT_EQ(line, 9);
  EXPECT_TRUE(data.isDone());
  EXPECT_FALSE(getkvData(in, &data, &line, &end));
  kvData d;
  d.category = "c";
  d.kv["k"] = "v";
  EXPECT_EQ(d.debugOutput(), "\"c\" : { \"k\" -> \"v\" }, ");
}

TEST(KvDataDeath, MalformedBlocksFailTheirChecks) {
  const std::pair<const char*, const char*> cases[] = {
      {"item {\n a=b=c\n}\n", "tok.size\\(\\) == 1 \\|\\| tok.size\\(\\) == 2"},
      {"item {\n a=b\n", "Error at torvy/parse.cpp:[0-9]+ - 0"},
      {"item{\n}\n", "tok.size\\(\\) == 2"},
  };
  for (auto& c : cases) {
    EXPECT_EXIT(
        {
          std::istringstream in(c.first);
          kvData data;
          getkvData(in, &data, nullptr, nullptr);
        },
        ::testing::KilledBySignal(SIGKILL), c.second);
  }
  kvData bad;
  bad.category = "x";
  bad.kv["k"] = "a#b";
  // A '#' in a value is refused because it would be read back as the start of a comment.
  EXPECT_EXIT(stringFromKvData(bad), ::testing::KilledBySignal(SIGKILL), "!= '#'");
  EXPECT_EXIT(bad.consume("nope"), ::testing::KilledBySignal(SIGKILL),
              "Failed to read key \"nope\" in object \"x\"");
}

TEST(Folders, ConfigDirectoryIsMadeStepByStep) {
  std::string home = MakeTempDir();
  const char* old = getenv("HOME");
  std::string saved = old ? old : "";
  setenv("HOME", home.c_str(), 1);
  // Both paths are built from HOME with a trailing slash; the config one is a fixed hidden folder
  // under it.
  EXPECT_EQ(getConfigDirectory(), home + "/.Pellin Varrow/");
  EXPECT_EQ(getDesktopDirectory(), home + "/Desktop/");
  makeConfigDirectory();
  struct stat st;
  ASSERT_EQ(stat((home + "/.Pellin Varrow").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  makeConfigDirectory();  // already there: nothing changes, nothing reported
  unsetenv("HOME");
  // With HOME unset both calls throw instead of building a path; afterwards HOME is restored only
  // if it was set before.
  EXPECT_THROW(getConfigDirectory(), std::runtime_error);
  EXPECT_THROW(makeConfigDirectory(), std::runtime_error);
  if (old) setenv("HOME", saved.c_str(), 1);
  RemoveTree(home);
}

std::vector<char> crash_calls;
void CrashA() { crash_calls.push_back('a'); }
void CrashB() { crash_calls.push_back('b'); }

// Crash functions run newest first; unregistering one registered twice takes
// out only its first registration.
TEST(CrashFunctions, UnregisteringRemovesTheFirstOccurrenceOnly) {
  registerCrashFunction(CrashA);
  registerCrashFunction(CrashB);
  registerCrashFunction(CrashA);
  unregisterCrashFunction(CrashA);
  crash_calls.clear();
  // After the first A is removed the list holds B then A, and running newest first gives 'a' then
  // 'b'. CrashHandler runs the functions and returns here.
  CrashHandler("here", 1);
  EXPECT_EQ(crash_calls, (std::vector<char>{'a', 'b'}));
  unregisterCrashFunction(CrashA);
  unregisterCrashFunction(CrashB);
  // With the list empty, the check on its size fails first; with only B in it, the count check for
  // A fails.
  EXPECT_EXIT(unregisterCrashFunction(CrashA), ::testing::KilledBySignal(SIGKILL), " - cfc.size\\(\\)\n");
  registerCrashFunction(CrashB);
  EXPECT_EXIT(unregisterCrashFunction(CrashA), ::testing::KilledBySignal(SIGKILL),
              "count\\(cfc.begin\\(\\), cfc.end\\(\\), fct\\) >= 1");
  unregisterCrashFunction(CrashB);
}

static_assert(!std::is_copy_constructible<StackString>::value, "a copy would be off the stack");

}  // namespace
