// The continue statement: programs with their exact output or compile error.
#include <gtest/gtest.h>

#include "lua_run.h"
#include "script_files.h"

namespace {

// Each case is scripts/continue/<case>.lua with either <case>.out, the
// output of its run, or <case>.err, its compile error without the
// interpreter's prefix.
const ScriptCase kCases[] = {
    "numeric_for_skips_rest_of_pass",
    "numeric_for_steps_after_continue",
    "while_of_only_continue_retests_condition",
    "while_continue",
    "generic_for_visits_every_key_once",
    "continue_inside_if_and_do",
    "nested_loops_continue_innermost",
    "continue_and_break_together",
    "repeat_continue_reaches_condition",
    // Pass 2 continues before b is declared: the condition sees pass 1's b.
    "repeat_condition_reads_skipped_local_register",
    "repeat_skipped_local_is_nil_when_register_unused",
    "closure_keeps_values_of_its_pass",
    "while_closure_gets_fresh_locals_each_pass",
    "repeat_closure_with_continue",
    "generic_for_closure_with_continue",
    "continue_semicolon_end",
    "bracket_key_continue",
    "loadstring_goes_through_dialect",

    // Compile errors.
    "continue_in_main_chunk",
    "continue_in_main_chunk_before_end",
    "continue_in_function_inside_loop",
    "statement_after_continue_same_line",
    "statement_after_continue_other_line",
    "statement_after_continue_in_repeat",
    "local_named_continue",
    "field_named_continue",
    "method_named_continue",
    "parameter_named_continue",
    "function_named_continue",
    "short_key_continue",
    "global_named_continue_in_loop",
    "break_unchanged",
};

class Dialect : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(Dialect, RunsOrFailsExactly) {
  std::string stem = std::string("continue/") + GetParam().name;
  LuaRun run = RunLua(ReadProgram(stem + ".lua"));
  std::string compile_error = ReadTextIfAny(stem + ".err");
  if (!compile_error.empty()) {
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, InterpreterPrefix() + compile_error);
  } else {
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output, ReadText(stem + ".out"));
  }
}

INSTANTIATE_TEST_SUITE_P(Continue, Dialect, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every reserved word and symbol token must print with its own text: a code
// that is off by one against luaX_tokens names the neighbouring token.
TEST(DialectTokens, ErrorMessagesNameEachToken) {
  LuaRun run = RunLua(ReadProgram("dialect_tokens.lua"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.output, ReadText("dialect_tokens.out"));
}

}  // namespace
