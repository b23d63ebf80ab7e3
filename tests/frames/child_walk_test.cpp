// Every walk of a container over its children survives a child that removes
// itself or siblings from inside the call the walk makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Vund/source/Input.h"
#include "Vund/source/VundFrameBase.h"
#include "Vund/source/VundFrameTables.h"
#include "Vund/source/VundFrameTableau.h"
#include "system_fixture.h"

namespace {

// The table measures against the System's window.
::testing::Environment* const kSystem = ::testing::AddGlobalTestEnvironment(new UnopenedSystem);

std::vector<std::string> visits;
// Off while a child's action runs: removing a frame makes calls of its own.
bool walking = false;

// A leaf that logs each call of the walk under test and, once, runs an action.
class ActingFrame : public VundFrame {
 public:
  ActingFrame(const std::string& name, const std::string& hook) : name_(name), hook_(hook) {}
  void Render() const override { Act("Render"); }
  bool OnKeyEvent(const KeyEvent&, bool) override { return Act("OnKeyEvent"), false; }
  bool IsFocusMagnet(const KeyEvent&) const override { return Act("IsFocusMagnet"), false; }
  void Think(int) override { Act("Think"); }
  void SetPosition(int x, int y, int a, int b, int c, int d) override {
    VundFrame::SetPosition(x, y, a, b, c, d);
    Act("SetPosition");
  }
  void RecomputeSize(int w, int h) override {
    VundFrame::RecomputeSize(w, h);
    Act("RecomputeSize");
  }
  void OnWindowResize(int w, int h) override {
    VundFrame::OnWindowResize(w, h);
    Act("OnWindowResize");
  }
  void SetWindow(VundWindow* w) override {
    VundFrame::SetWindow(w);
    Act("SetWindow");
  }
  void RegisterFocusFrames() override { Act("RegisterFocusFrames"); }
  void UnregisterFocusFrames() override { Act("UnregisterFocusFrames"); }
  void SetFocusFrame(FocusFrame* f) override {
    VundFrame::SetFocusFrame(f);
    Act("SetFocusFrame");
  }
  void OnFocusChange() override { Act("OnFocusChange"); }

  std::function<void()> action;

 private:
  // Returns at once after the action: it may have deleted this frame.
  void Act(const char* hook) const {
    if (!walking || hook_ != hook) return;
    visits.push_back(name_);
    if (!action) return;
    std::function<void()> run;
    run.swap(const_cast<ActingFrame*>(this)->action);
    walking = false;
    run();
    walking = true;
  }
  std::string name_, hook_;
};

// A stand-in window pointer: the leaves only store it.
VundWindow* SomeWindow() {
  static int storage;
  return reinterpret_cast<VundWindow*>(&storage);
}

const std::vector<std::pair<std::string, std::function<void(MultiParentFrame&)>>> kWalks = {
    {"Render", [](MultiParentFrame& m) { m.Render(); }},
    {"OnKeyEvent", [](MultiParentFrame& m) { m.OnKeyEvent(KeyEvent(), false); }},
    {"IsFocusMagnet", [](MultiParentFrame& m) { m.IsFocusMagnet(KeyEvent()); }},
    {"Think", [](MultiParentFrame& m) { m.Think(10); }},
    {"SetPosition", [](MultiParentFrame& m) { m.SetPosition(1, 2, 0, 0, 99, 99); }},
    {"RecomputeSize", [](MultiParentFrame& m) { m.UpdateSize(50, 40); }},
    {"OnWindowResize", [](MultiParentFrame& m) { m.OnWindowResize(50, 40); }},
    {"SetWindow", [](MultiParentFrame& m) { m.SetWindow(SomeWindow()); }},
    {"RegisterFocusFrames", [](MultiParentFrame& m) { m.RegisterFocusFrames(); }},
    {"UnregisterFocusFrames", [](MultiParentFrame& m) { m.UnregisterFocusFrames(); }},
    {"SetFocusFrame", [](MultiParentFrame& m) { m.SetFocusFrame(nullptr); }},
    {"OnFocusChange", [](MultiParentFrame& m) { m.NotifyFocusChange(); }},
};

// Children a, b, c, d; b removes the named ones; the walk must reach every
// child still there when its turn comes.
struct Removal {
  std::vector<int> removed;
  std::string expected;
};
const Removal kRemovals[] = {
    {{1}, "abcd"},        // itself
    {{2}, "abd"},         // the next sibling
    {{0}, "abcd"},        // the previous one
    {{2, 3}, "ab"},       // every later one
    {{1, 2}, "abd"},      // itself and the next
    {{0, 1, 2, 3}, "ab"}, // all of them
};

TEST(ChildWalk, EveryWalkSurvivesChildrenRemovedFromInsideIt) {
  for (const auto& walk : kWalks) {
    for (const Removal& r : kRemovals) {
      // UpdateSize still writes to the frame after its RecomputeSize: a frame
      // may remove siblings during layout, not itself.
      bool removes_itself = std::find(r.removed.begin(), r.removed.end(), 1) != r.removed.end();
      if (walk.first == "RecomputeSize" && removes_itself) continue;
      SCOPED_TRACE(walk.first + " removing " + std::to_string(r.removed.size()));
      MultiParentFrame parent;
      std::vector<ListId> ids;
      std::vector<ActingFrame*> kids;
      for (const char* n : {"a", "b", "c", "d"}) {
        kids.push_back(new ActingFrame(n, walk.first));
        ids.push_back(parent.AddChild(kids.back()));
      }
      visits.clear();
      kids[1]->action = [&] {
        for (int i : r.removed) parent.RemoveChild(ids[i]);
      };
      walking = true;
      walk.second(parent);
      walking = false;
      std::string seen;
      for (const std::string& v : visits) seen += v;
      EXPECT_EQ(seen, r.expected);
      EXPECT_EQ(parent.GetNumChildren(), 4 - int(r.removed.size()));
    }
  }
}

// A child that adds a sibling while the walk runs is not lost either; the
// new one is reached when it lands after the cursor.
TEST(ChildWalk, AChildReplacedDuringTheWalkIsReachedInItsNewPlace) {
  MultiParentFrame parent;
  ActingFrame* a = new ActingFrame("a", "Think");
  ListId ida = parent.AddChild(a);
  ListId idb = parent.AddChild(new ActingFrame("b", "Think"));
  parent.AddChild(new ActingFrame("c", "Think"));
  visits.clear();
  a->action = [&] {
    parent.RemoveChild(idb);
    parent.RemoveChild(ida);
    parent.AddChild(new ActingFrame("e", "Think"));
  };
  walking = true;
  parent.Think(1);
  walking = false;
  std::string seen;
  for (const std::string& v : visits) seen += v;
  EXPECT_EQ(seen, "ace");
}

// Removals through the base class reach the derived containers' own records.
TEST(ChildBookkeeping, RemovalsThroughTheBaseKeepDerivedRecordsInStep) {
  TableauFrame tableau;
  MultiParentFrame* base = &tableau;
  ListId a = tableau.AddChild(new ActingFrame("a", "Render"), 0, 0, 0, 0, 1);
  tableau.AddChild(new ActingFrame("b", "Render"), 0, 0, 0, 0, 2);
  base->RemoveChild(a);
  ListId c = tableau.AddChild(new ActingFrame("c", "Render"), 0, 0, 0, 0, 0);
  EXPECT_EQ(tableau.GetChildDepth(c), 0);
  visits.clear();
  walking = true;
  tableau.Render();
  walking = false;
  EXPECT_EQ(visits, (std::vector<std::string>{"c", "b"}));
  base->ClearChildren();
  EXPECT_EQ(tableau.AddChild(new ActingFrame("d", "Render"), 0, 0, 0, 0, 0).id(), 1);
  EXPECT_EQ(tableau.GetRenderOrderSize(), 1);

  TableFrame table(2, 1, 0.5f, 0.5f);
  table.SetCell(1, 0, new ActingFrame("e", ""), CellSize(), CellSize(), 0.5f, 0.5f);
  MultiParentFrame* table_base = &table;
  table_base->RemoveChild(table_base->children_begin());
  EXPECT_EQ(table.GetCell(1, 0), nullptr);
  table.SetCell(1, 0, new ActingFrame("f", ""), CellSize(), CellSize(), 0.5f, 0.5f);
  EXPECT_NE(table.GetCell(1, 0), nullptr);
}

void FatalToStderr(const std::string& message) { fprintf(stderr, "%s\n", message.c_str()); }

// A frame still in one container cannot join another.
TEST(ChildBookkeepingDeathTest, AddingAFrameThatHasAParentFails) {
  EXPECT_DEATH(
      {
        SetFatalErrorHandler(FatalToStderr, false);
        MultiParentFrame one;
        MultiParentFrame two;
        VundFrame* f = new ActingFrame("f", "");
        one.AddChild(f);
        two.AddChild(f);
      },
      "GetParent\\(\\) == 0");
  EXPECT_DEATH(
      {
        SetFatalErrorHandler(FatalToStderr, false);
        MultiParentFrame one;
        SingleParentFrame two;
        VundFrame* f = new ActingFrame("f", "");
        one.AddChild(f);
        two.SetChild(f);
      },
      "GetParent\\(\\) == 0");
}

}  // namespace
