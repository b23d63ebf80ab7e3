// Scene objects in world on a real window: where text is placed, what its
// text holds, the draw order by depth, faders over what lies below, and the
// GL handles' names on their way to the deletion lists.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "Vund/source/Font.h"
#include "Vund/source/GlContextState.h"
#include "Vund/source/System.h"
#include "Vund/source/VundFrameBoxes.h"
#include "Vund/source/VundFrameTableau.h"
#include "Vund/source/VundFrameViews.h"
#include "Vund/source/VundWindow.h"
#include "torvy/deferred_deletion.h"
#include "torvy/gl_handles.h"
#include "png_shot.h"
#include "torvy/scene.h"
#include "torvy/world.h"
#include "test_font.h"

namespace {

const int kW = 640, kH = 480;

Shot gShot;
bool gTakeShot = false;

class ShotFrame : public VundFrame {
 public:
  void Render() const override {
    if (gTakeShot) gShot = ReadBackBuffer(kW, kH);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "none", 1);
    System::Init();
    ASSERT_TRUE(window()->Create(kW, kH, false, VundWindowSettings()));
    font_ = Font::Load(InputStream(kFontFile));
    ASSERT_NE(font_, nullptr);
    InitDefaultFrameStyle(font_);
    world = new TableauFrame;
    window()->AddFrame(world, 0.5f, 0.5f, 0.5f, 0.5f, 0);
    window()->AddFrame(new ShotFrame, 0.5f, 0.5f, 0.5f, 0.5f, 1000000);
  }
  void TearDown() override {
    window()->ClearFrames();
    world = nullptr;
    delete font_;
    System::ShutDown();
  }
  // One frame: layout, drawing, and its picture.
  void Shoot() {
    gTakeShot = true;
    system()->Think();
    gTakeShot = false;
  }
  // Pixels of the rectangle whose colour passes the test.
  int Count(int x1, int y1, int x2, int y2,
            const std::function<bool(const unsigned char*)>& test) const {
    int n = 0;
    for (int y = y1; y <= y2; y++)
      for (int x = x1; x <= x2; x++) n += test(gShot.At(x, y));
    return n;
  }
  Font* font_ = nullptr;
};

bool White(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool Black(const unsigned char* p) { return p[0] < 3 && p[1] < 3 && p[2] < 3; }

TEST_F(SceneTest, TextIsWhiteAndTheSameTextKeepsItsLayout) {
  Text text("hello");
  EXPECT_EQ(text.GetText(), "\1Cffffffff\1hello");
  system()->Think();
  ASSERT_FALSE(text.IsSizeDirty());
  text.WrappedText("hello");
  EXPECT_FALSE(text.IsSizeDirty());
  EXPECT_FALSE(world->IsSizeDirty());
  text.WrappedText("hullo");
  EXPECT_EQ(text.GetText(), "\1Cffffffff\1hullo");
  EXPECT_TRUE(text.IsSizeDirty());
}

TEST_F(SceneTest, TextsAreCentredOnTheVirtualScreen) {
  Text centre("in the middle");
  Text corner("near a corner");
  centre.ScaledMove(320, 240);
  corner.ScaledMove(480, 120);
  system()->Think();
  ASSERT_GT(centre.GetWidth(), 20);
  EXPECT_NEAR(centre.GetX() + centre.GetWidth() / 2.0, kW / 2.0, 1);
  EXPECT_NEAR(centre.GetY() + centre.GetHeight() / 2.0, kH / 2.0, 1);
  EXPECT_NEAR(corner.GetX() + corner.GetWidth() / 2.0, kW * 0.75, 1);
  EXPECT_NEAR(corner.GetY() + corner.GetHeight() / 2.0, kH * 0.25, 1);
  // White text shows where it was placed.
  Shoot();
  EXPECT_GT(Count(centre.GetX(), centre.GetY(), centre.GetX() + centre.GetWidth() - 1,
                  centre.GetY() + centre.GetHeight() - 1, White),
            20);
}

TEST_F(SceneTest, FarMovesAreClampedAndStillLaidOut) {
  Text text("far away");
  text.ScaledMove(1e30f, -1e30f);
  system()->Think();
  ListId id = world->children_begin();
  EXPECT_FLOAT_EQ(world->GetChildRelX(id), Text::kMaxCoordinate / 640);
  EXPECT_FLOAT_EQ(world->GetChildRelY(id), -Text::kMaxCoordinate / 480);
  text.ScaledMove(320, 240);
  system()->Think();
  EXPECT_NEAR(text.GetX() + text.GetWidth() / 2.0, kW / 2.0, 1);
}

TEST_F(SceneTest, AFaderCoversWhatLiesBelowAndSetLayerBringsAFrameAbove) {
  // Red below everything, a text, then a fader made after it at the same depth.
  ListId red =
      world->AddChild(new SolidBoxFrame(nullptr, Color(1, 0, 0, 1)), 0.5f, 0.5f, 0.5f, 0.5f, -1);
  Text text("WWWWWWWW");
  text.ScaledMove(320, 240);
  Fader fader;
  Shoot();
  // Transparent at first: the red and the text show.
  EXPECT_EQ(Count(0, 0, 9, 9, [](const unsigned char* p) { return p[0] > 250; }), 100);
  int x1 = text.GetX(), y1 = text.GetY();
  int x2 = x1 + text.GetWidth() - 1, y2 = y1 + text.GetHeight() - 1;
  EXPECT_GT(Count(x1, y1, x2, y2, White), 50);

  fader.SetOpacity(0.5f);
  Shoot();
  const unsigned char* p = gShot.At(5, 5);
  EXPECT_NEAR(p[0], 128, 2);
  EXPECT_EQ(p[1], 0);

  fader.SetOpacity(1);
  Shoot();
  EXPECT_EQ(Count(0, 0, kW - 1, kH - 1, Black), kW * kH);

  // The same depth again: the text now comes after the fader.
  text.SetLayer(0);
  Shoot();
  EXPECT_GT(Count(x1, y1, x2, y2, White), 50);
  EXPECT_EQ(Count(0, 0, 9, 9, Black), 100);

  // A fader above a later frame of lower depth still covers it.
  fader.SetLayer(5);
  world->MoveChild(red, 4);
  Shoot();
  EXPECT_EQ(Count(0, 0, kW - 1, kH - 1, Black), kW * kH);

  fader.Hide();
  Shoot();
  EXPECT_EQ(Count(0, 0, 9, 9, [](const unsigned char* p) { return p[0] > 250; }), 100);
}

TEST_F(SceneTest, SceneObjectsLeaveWorldWithTheirObject) {
  EXPECT_EQ(world->GetNumChildren(), 0);
  auto text = std::make_unique<Text>("gone soon");
  auto fader = std::make_unique<Fader>();
  EXPECT_EQ(world->GetNumChildren(), 2);
  EXPECT_EQ(text->GetParent(), world);
  system()->Think();
  text.reset();
  EXPECT_EQ(world->GetNumChildren(), 1);
  fader.reset();
  EXPECT_EQ(world->GetNumChildren(), 0);
  system()->Think();
}

TEST_F(SceneTest, ManyLayerChangesDoNotGrowTheDrawOrder) {
  ListId red =
      world->AddChild(new SolidBoxFrame(nullptr, Color(1, 0, 0, 1)), 0.5f, 0.5f, 0.5f, 0.5f, 0);
  Fader fader;
  fader.SetOpacity(1);
  // No frame drawn in between, as with a minimised window.
  for (int i = 0; i < 10000; i++) {
    world->MoveChild(red, i % 7);
    fader.SetLayer(i % 5);
  }
  EXPECT_LT(world->GetRenderOrderSize(), 100);
  fader.SetLayer(3);
  world->MoveChild(red, 2);
  Shoot();
  EXPECT_TRUE(Black(gShot.At(1, 1)));
  world->MoveChild(red, 4);
  Shoot();
  EXPECT_GT(gShot.At(1, 1)[0], 250);
}

// The handle's name goes to its own list when the handle goes, not before.
template <class Handle, class... Args>
void ExpectQueued(const char* what, std::vector<unsigned>* list, Args... args) {
  int name = 0;
  {
    Handle handle(args...);
    name = handle.get();
    EXPECT_GT(name, 0) << what;
    EXPECT_TRUE(list->empty()) << what;
  }
  ASSERT_EQ(list->size(), 1u) << what;
  EXPECT_EQ(int(list->back()), name) << what;
  list->clear();
}

TEST_F(SceneTest, GlHandlesQueueTheirNamesWhenDestroyed) {
  ExpectQueued<GlTexture>("texture", &to_delete_textures);
  ExpectQueued<GlRenderbuffer>("renderbuffer", &to_delete_renderbuffers);
  ExpectQueued<GlFramebuffer>("framebuffer", &to_delete_framebuffers);
  ExpectQueued<GlProgram>("program", &to_delete_programs);
  ExpectQueued<GlShader>("vertex shader", &to_delete_shaders, unsigned(GL_VERTEX_SHADER));
  ExpectQueued<GlShader>("fragment shader", &to_delete_shaders, unsigned(GL_FRAGMENT_SHADER));
  ExpectQueued<GlListID>("list", &to_delete_lists);

  unsigned type = 0;
  EXPECT_TRUE(GlShader::TypeOf("VERTEX_SHADER", &type));
  EXPECT_EQ(type, unsigned(GL_VERTEX_SHADER));
  EXPECT_TRUE(GlShader::TypeOf("FRAGMENT_SHADER", &type));
  EXPECT_EQ(type, unsigned(GL_FRAGMENT_SHADER));
  for (const char* bad : {"GEOMETRY_SHADER", "vertex_shader", "", "VERTEX_SHADER "})
    EXPECT_FALSE(GlShader::TypeOf(bad, &type)) << bad;
}

// One handle of a kind made and dropped, known to GL by a binding where GL
// makes the object only then; the name it queued.
template <class Handle, class... Args>
unsigned Dropped(void (*bind)(unsigned name), Args... args) {
  Handle handle(args...);
  if (bind != nullptr) bind(handle.get());
  return unsigned(handle.get());
}

// The frame's end deletes every queued name and empties every queue: a name
// left queued would be deleted again a frame later, when GL may have handed
// it to a new object.
TEST_F(SceneTest, TheFramesEndDeletesEveryQueuedNameAndEmptiesTheQueues) {
  struct Kind {
    const char* what;
    std::vector<unsigned>* queue;
    std::function<unsigned()> drop;
    std::function<bool(unsigned)> exists;
  };
  const Kind kinds[] = {
      {"list", &to_delete_lists, [] { return Dropped<GlListID>(nullptr); },
       [](unsigned n) { return glIsList(n) == GL_TRUE; }},
      {"shader", &to_delete_shaders,
       [] { return Dropped<GlShader>(nullptr, unsigned(GL_FRAGMENT_SHADER)); },
       [](unsigned n) { return glIsShader(n) == GL_TRUE; }},
      {"program", &to_delete_programs, [] { return Dropped<GlProgram>(nullptr); },
       [](unsigned n) { return glIsProgram(n) == GL_TRUE; }},
      {"framebuffer", &to_delete_framebuffers,
       [] {
         return Dropped<GlFramebuffer>([](unsigned n) {
           glBindFramebuffer(GL_FRAMEBUFFER, n);
           glBindFramebuffer(GL_FRAMEBUFFER, 0);
         });
       },
       [](unsigned n) { return glIsFramebuffer(n) == GL_TRUE; }},
      {"renderbuffer", &to_delete_renderbuffers,
       [] {
         return Dropped<GlRenderbuffer>([](unsigned n) {
           glBindRenderbuffer(GL_RENDERBUFFER, n);
           glBindRenderbuffer(GL_RENDERBUFFER, 0);
         });
       },
       [](unsigned n) { return glIsRenderbuffer(n) == GL_TRUE; }},
      {"texture", &to_delete_textures,
       [] {
         return Dropped<GlTexture>([](unsigned n) {
           glBindTexture(GL_TEXTURE_2D, n);
           glBindTexture(GL_TEXTURE_2D, 0);
         });
       },
       [](unsigned n) { return glIsTexture(n) == GL_TRUE; }},
  };
  std::vector<unsigned> names;
  for (const Kind& kind : kinds) {
    kind.queue->clear();
    names.push_back(kind.drop());
  }
  for (size_t i = 0; i < names.size(); i++) {
    ASSERT_EQ(*kinds[i].queue, std::vector<unsigned>{names[i]}) << kinds[i].what;
    ASSERT_TRUE(kinds[i].exists(names[i])) << kinds[i].what;
  }
  delete_queued_gl_names();
  for (size_t i = 0; i < names.size(); i++) {
    EXPECT_TRUE(kinds[i].queue->empty()) << kinds[i].what;
    EXPECT_FALSE(kinds[i].exists(names[i])) << kinds[i].what;
  }
}

// Inside a primitive GL refuses to delete a list or a texture: it would keep
// the name and record an error the script did not make. Names queued then
// go once the primitive has ended.
TEST_F(SceneTest, NamesQueuedInsideAPrimitiveGoAfterItsEnd) {
  to_delete_lists.clear();
  to_delete_textures.clear();
  const unsigned list = Dropped<GlListID>(nullptr);
  const unsigned texture = Dropped<GlTexture>([](unsigned n) {
    glBindTexture(GL_TEXTURE_2D, n);
    glBindTexture(GL_TEXTURE_2D, 0);
  });
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  GlContextState::Begin(GL_POINTS);
  delete_queued_gl_names();
  EXPECT_TRUE(to_delete_lists.empty());
  EXPECT_TRUE(to_delete_textures.empty());
  GlContextState::End();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_FALSE(glIsList(list));
  EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
