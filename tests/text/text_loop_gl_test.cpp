// A real frame loop on a virtual display: plain text, marked-up text and the
// default style's views, drawn by System::Think and read back before the swap;
// and what frames that remake text and textures leave behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <string>

#include "freetype_metrics.h"
#include "png_shot.h"
#include "Vund/source/Font.h"
#include "Vund/source/OpenGl.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameDecorators.h"
#include "Vund/source/VundFrameText.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "test_font.h"

namespace {

// The byte that opens and closes a markup group; each group's tags sit between two of them.
const std::string T(1, '\1');
// Filled only by ShotFrame, and only while gTakeShot is set, so warm-up frames never overwrite it.
Shot gShot;
bool gTakeShot = false;

// Paints its whole rectangle in one colour; the far corner is x_ + width_ - 1 because
// FillRectangle takes inclusive corners.
class FillFrame : public VundFrame {
 public:
  explicit FillFrame(const Color& color) : color_(color) {}
  void Render() const override {
    glColor4f(color_.r, color_.g, color_.b, color_.a);
    GlUtils2d::FillRectangle(x_, y_, x_ + width_ - 1, y_ + height_ - 1);
  }

 private:
  Color color_;
};

// Drawn last: reads what the frame drew so far.
class ShotFrame : public VundFrame {
 public:
  void RecomputeSize(int, int) override { width_ = height_ = 1; }
  // Reads the back buffer before the swap, so the shot holds what the frame drew before it.
  void Render() const override {
    if (gTakeShot) gShot = ReadBackBuffer(window()->GetWidth(), window()->GetHeight());
  }
};

// A fixed 20 by 20 frame that draws the default arrow view pointing its own way; LookFrame hands
// two of them to the slider as its end arrows.
class ArrowFrame : public VundFrame {
 public:
  explicit ArrowFrame(ArrowView::Direction d) : direction_(d) {}
  void RecomputeSize(int, int) override { width_ = height_ = 20; }
  void Render() const override {
    gArrowView->Render(x_, y_, x_ + width_ - 1, y_ + height_ - 1, direction_);
  }

 private:
  ArrowView::Direction direction_;
};

// One of each default view, laid out by hand.
class LookFrame : public VundFrame {
 public:
  // Each text starts with zero padding; RecomputeSize sets the real paddings from the views before
  // any size is computed. LookFrame owns every child through raw pointers and deletes them itself.
  LookFrame()
      : title_(new PaddedFrame(new TextFrame("Window title", gWindowView->GetTitleStyle()), 0)),
        inner_(new PaddedFrame(new TextFrame("Inside a window", gGuiTextStyle), 0)),
        button_(new PaddedFrame(new TextFrame("Button", gGuiTextStyle), 0)),
        pressed_(new PaddedFrame(new TextFrame("Pressed", gGuiTextStyle), 0)),
        input_(new PaddedFrame(new TextFrame("input box", gGuiTextStyle), 0)),
        prompt_(new TextFrame("prompt text", gTextPromptView->GetTextStyle())),
        arrow1_(ArrowView::Left),
        arrow2_(ArrowView::Right) {
    menu_items_.push_back(new TextFrame("Menu item one", gMenuView->GetTextStyle()));
    menu_items_.push_back(new TextFrame("Menu item two", gMenuView->GetTextStyle()));
  }
  ~LookFrame() override {
    for (VundFrame* f : std::vector<VundFrame*>{title_, inner_, button_, pressed_, input_, prompt_})
      delete f;
    // Menu items live in a List, so they are walked by ListId from begin() until next() gives an
    // invalid id.
    for (ListId id = menu_items_.begin(); id.IsValid(); id = menu_items_.next(id))
      delete menu_items_[id];
  }

  // Asks each view what padding it puts around content of a fixed size, sets it, and only then
  // sizes the children, so each padded size includes the view's border. The offered size is
  // ignored: the frame is always 600 by 260.
  void RecomputeSize(int, int) override {
    int l, t, r, b, il, it, ir, ib;
    // The window view gives two sets of paddings: the first four for the title bar, the last four
    // for the inside.
    gWindowView->OnResize(300, 150, true, &l, &t, &r, &b, &il, &it, &ir, &ib);
    title_->SetPadding(l, t, r, b);
    inner_->SetPadding(il, it, ir, ib);
    gButtonView->OnResize(100, 40, false, &l, &t, &r, &b);
    button_->SetPadding(l, t, r, b);
    // Same view and size as the line above; only the pressed flag differs, so the pressed button
    // may get other paddings.
    gButtonView->OnResize(100, 40, true, &l, &t, &r, &b);
    pressed_->SetPadding(l, t, r, b);
    gInputBoxView->OnResize(100, 40, &l, &t, &r, &b);
    input_->SetPadding(l, t, r, b);
    for (VundFrame* f : std::vector<VundFrame*>{title_, inner_, button_, pressed_, input_, prompt_})
      f->UpdateSize(300, 150);
    for (ListId id = menu_items_.begin(); id.IsValid(); id = menu_items_.next(id))
      menu_items_[id]->UpdateSize(300, 150);
    arrow1_.UpdateSize(20, 20);
    arrow2_.UpdateSize(20, 20);
    width_ = 600;
    height_ = 260;
  }

  // Children are placed by hand at fixed offsets from the frame's corner; the inside starts right
  // under the title, whose height is known only after RecomputeSize. The four clip values pass
  // through unchanged.
  void SetPosition(int x, int y, int c1, int c2, int c3, int c4) override {
    VundFrame::SetPosition(x, y, c1, c2, c3, c4);
    title_->SetPosition(x, y, c1, c2, c3, c4);
    inner_->SetPosition(x, y + title_->GetHeight(), c1, c2, c3, c4);
    button_->SetPosition(x + 320, y, c1, c2, c3, c4);
    pressed_->SetPosition(x + 460, y, c1, c2, c3, c4);
    input_->SetPosition(x + 320, y + 50, c1, c2, c3, c4);
    prompt_->SetPosition(x + 321, y + 90, c1, c2, c3, c4);
    arrow1_.SetPosition(x + 320, y + 130, c1, c2, c3, c4);
    arrow2_.SetPosition(x + 500, y + 130, c1, c2, c3, c4);
    int my = y + 170;
    // Menu items stack downward from y + 170, each starting where the previous one's height ends.
    for (ListId id = menu_items_.begin(); id.IsValid(); id = menu_items_.next(id)) {
      menu_items_[id]->SetPosition(x + 321, my, c1, c2, c3, c4);
      my += menu_items_[id]->GetHeight();
    }
  }

  void Render() const override {
    // The window is drawn at 300 by 150 with inclusive corners, the same size its paddings were
    // computed for.
    gWindowView->Render(x_, y_, x_ + 299, y_ + 149, title_, inner_);
    gButtonView->Render(button_->GetX(), button_->GetY(),
                        button_->GetX() + button_->GetWidth() - 1,
                        button_->GetY() + button_->GetHeight() - 1, false, true, button_);
    gButtonView->Render(pressed_->GetX(), pressed_->GetY(),
                        pressed_->GetX() + pressed_->GetWidth() - 1,
                        pressed_->GetY() + pressed_->GetHeight() - 1, true, false, pressed_);
    gInputBoxView->Render(input_->GetX(), input_->GetY(), input_->GetX() + 200,
                          input_->GetY() + input_->GetHeight() - 1, input_);
    gTextPromptView->Render(prompt_->GetX() - 1, prompt_->GetY(), prompt_->GetX() + 200,
                            prompt_->GetY() + prompt_->GetHeight() - 1, 6, 0, 0, 6, true,
                            prompt_);
    // The slider spans x + 320 to x + 519 on the arrows' row; the second rectangle is its thumb,
    // between the two arrows.
    gSliderView->Render(x_ + 320, y_ + 130, x_ + 519, y_ + 149, true, false, x_ + 380, y_ + 131,
                        x_ + 420, y_ + 148, &arrow1_, &arrow2_);
    // The menu's highlight is given the first item's row, so the first item is shown selected.
    const VundFrame* first = menu_items_[menu_items_.begin()];
    gMenuView->Render(x_ + 320, y_ + 170, x_ + 519, y_ + 230, x_ + 320, first->GetY(),
                      x_ + 519, first->GetY() + first->GetHeight() - 1, true, menu_items_);
  }

 private:
  PaddedFrame *title_, *inner_, *button_, *pressed_, *input_;
  TextFrame* prompt_;
  ArrowFrame arrow1_, arrow2_;
  List<VundFrame*> menu_items_;
};

// Counts the pixels of the inclusive rectangle that match the predicate.
int CountPixels(const Shot& s, int x1, int y1, int x2, int y2,
                bool (*match)(const unsigned char*)) {
  int n = 0;
  for (int y = y1; y <= y2; y++)
    for (int x = x1; x <= x2; x++) n += match(s.At(x, y)) ? 1 : 0;
  return n;
}

}  // namespace

TEST(TextLoop, DrawsTextFancyTextAndTheDefaultLook) {
  System::Init();
  ASSERT_TRUE(window()->Create(800, 600, false, VundWindowSettings()));
  window()->SetVSync(true);
  // The font's atlases upload only because the window's context is live.
  ASSERT_TRUE(GlDataManager::IsContextLive());
  Font* font = Font::Load(InputStream(kFontFile));
  ASSERT_NE(font, nullptr);
  InitDefaultFrameStyle(font);

  window()->AddFrame(new FillFrame(Color(0.97f, 0.97f, 0.9f, 1)), 0, 0, 0, 0, -10);
  window()->AddFrame(new TextFrame("Plain text in the default style", gGuiTextStyle), 0.05f,
                     0.05f, 0, 0, 0);
  window()->AddFrame(
      new FancyTextFrame(T + "Ccc0000" + T + "Red, " + T + "BC0000cc" + T + "bold blue, " + T +
                             "/BS2" + T + "twice the size\n" + T + "C008000IJ0" + T +
                             "italic green, and a line long enough to be wrapped at the "
                             "width the frame is offered " +
                             T + "/IU" + T + "underlined",
                         true, 0, gGuiTextStyle),
      0.05f, 0.12f, 0, 0, 0);
  window()->AddFrame(new LookFrame, 0.05f, 0.5f, 0, 0, 0);
  // One 'l' a line, each justified, leaning or sized its own way.
  FancyTextFrame* probe = new FancyTextFrame(
      "llllllll\n" + T + "J1" + T + "l\n" + T + "J0.5" + T + "l\n" + T + "J0I" + T + "l\n" + T +
          "/IS2" + T + "l",
      false, 0, gGuiTextStyle);
  window()->AddFrame(probe, 0.83f, 0.5f, 0, 0, 0);
  window()->AddFrame(new ShotFrame, 0, 0, 0, 0, 1000);

  // Four frames before the read-back let sizes and positions settle and the atlases upload; the
  // fifth frame is the one read.
  for (int i = 0; i < 4; i++) system()->Think();
  gTakeShot = true;
  system()->Think();
  gTakeShot = false;
  ASSERT_EQ(gShot.width, 800);
  // Setting TEXT_SHOT to a path also writes the read-back to that file.
  const char* out = getenv("TEXT_SHOT");
  if (out != nullptr) {
    EXPECT_TRUE(WritePng(gShot, out));
  }

  // Dark glyphs of the plain text near its place.
  EXPECT_GT(CountPixels(gShot, 40, 30, 400, 55,
                        [](const unsigned char* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; }),
            100);
  // Red and blue runs of the marked-up text.
  EXPECT_GT(CountPixels(gShot, 40, 70, 760, 100,
                        [](const unsigned char* p) { return p[0] > 150 && p[1] < 90 && p[2] < 90; }),
            30);
  EXPECT_GT(CountPixels(gShot, 40, 70, 760, 100,
                        [](const unsigned char* p) { return p[2] > 150 && p[0] < 90 && p[1] < 90; }),
            30);
  // The window view's inside grey and the button's face.
  EXPECT_GT(CountPixels(gShot, 40, 300, 340, 450,
                        [](const unsigned char* p) { return p[0] == 204 && p[1] == 204 && p[2] == 204; }),
            5000);
  // The button's face must be an even grey of 229 or 230, allowing one level of rounding.
  EXPECT_GT(CountPixels(gShot, 360, 300, 560, 340,
                        [](const unsigned char* p) { return p[0] >= 229 && p[0] <= 230 && p[1] == p[0] && p[2] == p[0]; }),
            200);

  // The probe's ink, line by line (rows of ink in runs: lines leave blank
  // rows between their glyphs), against FreeType's own 'l' at the default
  // pixel height of the 600-pixel window and at twice it.
  const char* font_file = kFontFile;
  // The default pixel height for a 600-pixel window, truncated as GetFontPixelHeight does: 0.025 *
  // 600 = 15.
  const int px = int(0.025f * 600);
  const Metrics l = FreeTypeMetrics(font_file, px, 'l'), big = FreeTypeMetrics(font_file, 2 * px, 'l');
  ASSERT_TRUE(l.rendered && big.rendered);
  // The first line holds eight 'l's: the first counts from its left edge to its advance, six
  // middle ones add their advances, and the last adds its advance or right edge plus one,
  // whichever is larger.
  const int widest = (l.dx - l.x1) + 6 * l.dx + std::max(l.dx, l.x2 + 1);
  // Width of a line holding a single 'l', by the same rule.
  const int one = std::max(l.dx, l.x2 + 1) - l.x1;
  const int x0 = probe->GetX(), y0 = probe->GetY();
  EXPECT_EQ(probe->GetWidth(), widest);
  struct Line {
    int top, bottom, left, right;
    std::vector<std::pair<int, int>> rows;  // each row's leftmost and rightmost ink
  };
  std::vector<Line> lines;
  // Scans two rows beyond the probe on each side and extra columns to the right for the italic
  // lean, clamped to the 800 by 600 window.
  for (int y = std::max(y0 - 2, 0); y < std::min(y0 + probe->GetHeight() + 2, 600); y++) {
    int lo = INT_MAX, hi = -1;
    for (int x = std::max(x0 - 4, 0); x < std::min(x0 + widest + 16, 800); x++)
      if (gShot.At(x, y)[0] < 128 && gShot.At(x, y)[1] < 128 && gShot.At(x, y)[2] < 128)
        lo = std::min(lo, x), hi = std::max(hi, x);
    if (hi < 0) continue;
    // An ink row directly below the previous ink row extends the current line; any gap starts a
    // new one, so lines are told apart only by blank rows.
    if (lines.empty() || lines.back().bottom != y - 1) lines.push_back({y, y, lo, hi, {}});
    Line& line = lines.back();
    line.bottom = y;
    line.left = std::min(line.left, lo);
    line.right = std::max(line.right, hi);
    line.rows.push_back({lo, hi});
  }
  ASSERT_EQ(lines.size(), 5u);
  const int rows = l.y2 - l.y1 + 1;
  // Anti-aliased edges may fall under the ink threshold: a pixel's leeway.
  EXPECT_NEAR(lines[0].left, x0, 1);
  // The eighth 'l's right edge: x0 - l.x1 is the first glyph's origin, seven advances reach the
  // eighth, and l.x2 is its last inked column.
  EXPECT_NEAR(lines[0].right, x0 - l.x1 + 7 * l.dx + l.x2, 1);
  EXPECT_NEAR(lines[0].bottom - lines[0].top + 1, rows, 1);
  EXPECT_NEAR(lines[1].left, x0 + widest - one, 1);                      // J1: right
  // Truncated the way the frame places a justified line, as in int(0.5f * float(room)).
  EXPECT_NEAR(lines[2].left, x0 + int(0.5f * float(widest - one)), 1);   // J0.5: centred
  // A looser leeway on the italic line than on the upright ones.
  EXPECT_NEAR(lines[3].left, x0, 2);                                     // J0: left
  // Italic: the top leans right by 0.3 of the height above the baseline.
  const Line& italic = lines[3];
  // Half the difference between the top row's and the bottom row's ink sums, i.e. how far the top
  // row's midpoint sits right of the bottom row's.
  float lean = (italic.rows.front().first + italic.rows.front().second -
                italic.rows.back().first - italic.rows.back().second) / 2.0f;
  EXPECT_NEAR(lean, 0.3f * float(italic.bottom - italic.top), 1.5f);
  EXPECT_GE(lean, 2);
  // An upright line's top and bottom rows start at the same column.
  float upright = (lines[1].rows.front().first - lines[1].rows.back().first);
  EXPECT_NEAR(upright, 0, 1);
  // S2: twice the base size, at the left.
  EXPECT_NEAR(lines[4].bottom - lines[4].top + 1, big.y2 - big.y1 + 1, 1);
  EXPECT_NEAR(lines[4].left, x0, 1);
  EXPECT_NEAR(lines[4].right - lines[4].left + 1, big.x2 - big.x1 + 1, 1);

  // Frames are cleared before the font is deleted, since their renderers come from it.
  window()->ClearFrames();
  delete font;
  System::ShutDown();
}

namespace {

// What the frame loop keeps of the engine's GL objects and their owners.
struct Kept {
  // Entries in the data manager's texture, list and multi-list tables, the context's pinned and
  // waiting counts, and the GL texture names alive.
  size_t textures, lists, list_blocks, pinned, waiting, live_names;
  bool operator==(const Kept& o) const {
    return textures == o.textures && lists == o.lists && list_blocks == o.list_blocks &&
           pinned == o.pinned && waiting == o.waiting && live_names == o.live_names;
  }
};

std::ostream& operator<<(std::ostream& out, const Kept& k) {
  return out << "textures " << k.textures << ", lists " << k.lists << ", list blocks "
             << k.list_blocks << ", pinned " << k.pinned << ", waiting " << k.waiting
             << ", live texture names " << k.live_names;
}

Kept CountKept(GLuint highest_name) {
  Kept k{size_t(GlDataManager::textures().size()),
         size_t(GlDataManager::display_lists().size()),
         size_t(GlDataManager::multi_display_lists().size()),
         GlContextState::PinnedTextureCount(),
         GlContextState::WaitingNameCount(),
         0};
  // Texture names start at 1, because 0 is never a GL texture name; every name up to highest is
  // checked with glIsTexture.
  for (GLuint name = 1; name <= highest_name; name++) k.live_names += glIsTexture(name) ? 1 : 0;
  return k;
}

// kCyclingSize gives each frame a plain text at one of 50 sizes; kBoldMarkup gives a bold
// marked-up text whose number changes each frame.
enum TextKind { kCyclingSize, kBoldMarkup };
// kUploadEachFrame reuses one name and uploads to it every frame; kNewNameEachFrame generates a
// fresh name each frame and deletes it.
enum TextureKind { kUploadEachFrame, kNewNameEachFrame };

struct KeptCase {
  const char* name;
  TextKind text;
  TextureKind texture;
  // When set, the frame is added to the window and drawn by Think; otherwise Think runs while the
  // test holds the frame outside the window.
  bool drawn;
};

}  // namespace

// Frames that make and drop a text frame and upload a texture or make and
// drop a texture name, as a game's script does, leave no texture, list,
// pin, waiting name or GL texture name of theirs behind: a text size's
// atlas goes with its last frame whatever names GL hands out between.
TEST(TextLoop, FramesThatRemakeTextAndTexturesKeepNothingOfThem) {
  System::Init();
  ASSERT_TRUE(window()->Create(1024, 768, false, VundWindowSettings()));
  Font* font = Font::Load(InputStream(kFontFile));
  ASSERT_NE(font, nullptr);
  InitDefaultFrameStyle(font);
  system()->Think();

  const KeptCase kCases[] = {
      {"an upload and a text size a frame", kCyclingSize, kUploadEachFrame, false},
      {"a texture name and bold markup a frame", kBoldMarkup, kNewNameEachFrame, false},
      {"a texture name and a text size a frame", kCyclingSize, kNewNameEachFrame, false},
      {"an upload and a text size a frame, drawn", kCyclingSize, kUploadEachFrame, true},
      {"a texture name and bold markup a frame, drawn", kBoldMarkup, kNewNameEachFrame, true},
  };
  const int kFrames = 300;
  for (const KeptCase& c : kCases) {
    SCOPED_TRACE(c.name);
    GLuint highest = 0, uploaded = 0;
    // Generating and deleting a name shows where GL's names currently reach; the margin above it
    // covers names already held.
    glGenTextures(1, &highest);
    glDeleteTextures(1, &highest);
    highest += 64;  // what the window and the font hold, and some
    const Kept before = CountKept(highest);
    for (int n = 0; n < kFrames; n++) {
      GLuint name = 0;
      if (c.texture == kUploadEachFrame) {
        if (uploaded == 0) glGenTextures(1, &uploaded);
        glBindTexture(GL_TEXTURE_2D, uploaded);
        // A 16 by 16 RGBA upload with no data: it only gives the reused name storage again.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
      } else {
        glGenTextures(1, &name);
      }
      VundFrame* frame;
      if (c.text == kCyclingSize) {
        TextFrame* text = new TextFrame("Leak", gGuiTextStyle);
        // 50 sizes repeat every 50 frames. In the 768-pixel window n = 0 gives 0.020 * 768 =
        // 15.36, so 15 pixels; n = 49 gives 0.069 * 768 = 52.99, so 52. Steps of 0.768 pixels make
        // some neighbouring sizes share a pixel height.
        text->SetTextSize(0.02f + float(n % 50) * 0.001f);
        frame = text;
      } else {
        frame =
            new FancyTextFrame(T + "B" + T + "Bold " + std::to_string(n), true, 0, gGuiTextStyle);
      }
      // Laid out before Think, so even a frame that is never drawn has picked up its renderer.
      frame->UpdateSize(400, 768);
      if (c.drawn) {
        ListId id = window()->AddFrame(frame, 0.1f, 0.1f, 0, 0, 0);
        system()->Think();
        window()->RemoveFrame(id);
      } else {
        system()->Think();
        delete frame;
      }
      // The fresh name is deleted through GlContextState after that frame's Think, so GL may hand
      // out names the text just freed.
      if (name != 0) GlContextState::CallDeleteTextures(1, &name);
      // Raises the scan bound to every name the loop saw, so CountKept checks each of them.
      highest = std::max(highest, std::max(name, uploaded));
    }
    if (uploaded != 0) GlContextState::CallDeleteTextures(1, &uploaded);
    // One more frame after the last deletion before the counts are compared.
    system()->Think();
    // Every count, including live GL texture names, must be back at its value before the 300
    // frames.
    EXPECT_EQ(CountKept(highest), before);
  }

  window()->ClearFrames();
  delete font;
  System::ShutDown();
}
