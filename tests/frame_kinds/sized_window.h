// A started System over the fake Os whose window a test opens at the size
// its case needs (sizes are fractions of the window).
#pragma once

#include <gtest/gtest.h>

#include "fake_os.h"
#include "system_fixture.h"
#include "Vund/source/System.h"
#include "Vund/source/VundWindow.h"

class SizedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFakeSystem(); }
  void TearDown() override { System::ShutDown(); }
  void Open(int width, int height) {
    ASSERT_TRUE(window()->Create(width, height, false, VundWindowSettings()));
    ASSERT_EQ(window()->GetWidth(), width);
    ASSERT_EQ(window()->GetHeight(), height);
  }
};
