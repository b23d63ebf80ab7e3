// The framework's default fatal handler prints on standard output, which death
// tests do not capture: send it to standard error inside the dying child.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#define EXPECT_FATAL(statement, regex)                                    \
  EXPECT_EXIT(                                                            \
      {                                                                   \
        dup2(2, 1);                                                       \
        statement;                                                        \
      },                                                                  \
      ::testing::ExitedWithCode(255), regex)
