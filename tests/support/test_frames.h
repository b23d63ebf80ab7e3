// Small frames that record what the toolkit asks of them.
#pragma once

#include <string>
#include <vector>

#include "Vund/source/VundFrameBase.h"
#include "Vund/source/VundFrameFocus.h"

// Every Render, OnFocusChange and key offer lands here, by frame name.
inline std::vector<std::string>& FrameLog() {
  static std::vector<std::string> log;
  return log;
}

// A leaf with a fixed size (or the offered one when its size is negative).
class LeafFrame : public VundFrame {
 public:
  explicit LeafFrame(const std::string& name, int w = -1, int h = -1)
      : name_(name), want_w_(w), want_h_(h) {}
  std::string GetType() const override { return "Leaf"; }
  void Render() const override { FrameLog().push_back("render " + name_); }
  void RecomputeSize(int w, int h) override {
    recomputes++;
    last_offer_w = w;
    last_offer_h = h;
    width_ = want_w_ < 0 ? w : want_w_;
    height_ = want_h_ < 0 ? h : want_h_;
  }
  bool OnKeyEvent(const KeyEvent&, bool gained) override {
    FrameLog().push_back("key " + name_ + (gained ? " gained" : ""));
    return handles_keys;
  }
  bool IsFocusMagnet(const KeyEvent&) const override { return magnet; }
  void OnFocusChange() override {
    FrameLog().push_back("focus " + name_ + (IsInFocus() ? " in" : " out"));
  }
  void OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2, bool c) override {
    pings.push_back({x1, y1, x2, y2});
    VundFrame::OnChildPing(child, x1, y1, x2, y2, c);
  }
  void SetWant(int w, int h) {
    want_w_ = w;
    want_h_ = h;
    DirtySize();
  }

  std::string name_;
  int want_w_, want_h_;
  int recomputes = 0;
  int last_offer_w = 0, last_offer_h = 0;
  bool handles_keys = false;
  bool magnet = false;
  std::vector<std::vector<int>> pings;
};

// A SingleParentFrame with a name, recording pings it receives.
class NamedSingle : public SingleParentFrame {
 public:
  explicit NamedSingle(const std::string& name, VundFrame* child = nullptr) : name_(name) {
    SetChild(child);
  }
  void OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2, bool c) override {
    pings.push_back({x1, y1, x2, y2});
    VundFrame::OnChildPing(child, x1, y1, x2, y2, c);
  }
  void OnFocusChange() override {
    FrameLog().push_back("focus " + name_ + (IsInFocus() ? " in" : " out"));
  }
  std::string name_;
  std::vector<std::vector<int>> pings;
};

// A focus frame that reports its focus changes.
class LoggingFocusFrame : public FocusFrame {
 public:
  LoggingFocusFrame(const std::string& name, VundFrame* child) : FocusFrame(child), name_(name) {}
  void OnFocusChange() override {
    FrameLog().push_back("focus " + name_ + (IsInFocus() ? " in" : " out"));
  }
  bool OnKeyEvent(const KeyEvent& e, bool gained) override {
    FrameLog().push_back("key " + name_ + (gained ? " gained" : ""));
    if (handles_keys) return true;
    return FocusFrame::OnKeyEvent(e, gained);
  }
  std::string name_;
  bool handles_keys = false;
};
