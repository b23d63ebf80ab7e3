// Marked-up text as a game's FancyTextFrame_Make reaches it: the markup's
// line breaking and run cutting, then the frame laid out at several widths
// with DejaVu Sans over the scripted Os (no window system needed).
//
// Input: a byte of options (soft returns, justification), then the text.
#include <memory>

#include "Vund/source/Font.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameText.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "fake_os.h"
#include "fake_reader.h"
#include "fuzz_support.h"
#include "test_font.h"

namespace {

const int kWidths[] = {0, 1, 37, 200, 1024, 100000};

// Both passes over made-up metrics: every renderer reference taken is given back.
void CutWithFakeMetrics(const std::string& text, int width, float justify) {
  FakeReader reader(GuiTextStyle(Color(0, 0, 0, 1), 0.025f, nullptr, 0), justify);
  std::vector<MarkupStatus> active;
  std::string working;
  int num_lines = 0;
  std::vector<MarkupLine> lines;
  if (reader.BreakLines(text, width, &active, &working, &num_lines))
    reader.CutRuns(working, num_lines, &active, &lines);
  reader.StopParsing(&active);
  if (reader.live != 0) Fault("the markup passes kept a renderer reference");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThrowEngineEnds();
  setenv("ALSOFT_DRIVERS", "none", 1);
  FakeOs::Reset();
  System::Init();
  if (!window()->Create(1024, 768, false, VundWindowSettings())) Fault("no window");
  Font* font = Font::Load(InputStream(kFontFile));
  if (font == nullptr) Fault(std::string("cannot load ") + kFontFile);
  InitDefaultFrameStyle(font);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  uint8_t options = in.Byte();
  bool soft_returns = options & 1;
  float justify = (options >> 1) / 127.0f;
  std::string text = in.Rest();
  try {
    for (int width : {0, 37, 300}) CutWithFakeMetrics(text, width, justify);
    FancyTextFrame frame(text, soft_returns, justify, gGuiTextStyle);
    for (int width : kWidths) {
      frame.RecomputeSize(width, 768);
      frame.SetPosition(0, 0, 0, 0, 1023, 767);
    }
    frame.SetText(text + "\n" + text);
    frame.RecomputeSize(300, 768);
  } catch (const FuzzEnd& end) {
    Fault("the engine ended on marked-up text: " + end.message);
  }
  return 0;
}
