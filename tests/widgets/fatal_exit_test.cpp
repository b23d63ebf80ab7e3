// A failed assertion ends the program through exit(), whose handlers shut the
// System down: the frames still alive then, a laid-out text frame among them,
// must be torn down cleanly (under the sanitizers: no use of freed memory).
#include <cstdio>

#include "Vund/source/VundFrameMenus.h"
#include "Vund/source/VundFrameStyle.h"
#include "Vund/source/VundFrameText.h"
#include "widget_fixture.h"

namespace {

using FatalExitTest = SystemWidgetTest;

TEST_F(FatalExitTest, AnAssertionWithATextFrameLaidOutEndsCleanly) {
  // A fresh process: the GL registries are first used after the System
  // started, as in a program's run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetFatalErrorHandler(
            [](const std::string& m) { fprintf(stderr, "%s\n", m.c_str()); }, false);
        TextFrame* text = Add(new TextFrame("laid out", gGuiTextStyle));
        Frame();
        ASSERT_NE(text->GetRenderer(), nullptr);
        DummyMenuFrame* menu = Add(new DummyMenuFrame(1, true, gMenuView));
        menu->GetItem(0);
      },
      ::testing::ExitedWithCode(255), "Assertion failed.*\n\nindex >= 0");
}

}  // namespace
