// Small frames drawn by views or showing one value: the frame rate, an arrow,
// an input box around a content and a window (with or without a title)
// around a content.
#pragma once

#include <functional>
#include <string>

#include "VundFrameBase.h"
#include "VundFrameStyle.h"
#include "VundFrameViews.h"

class PaddedFrame;
class TextFrame;

// "12.34 fps", relaid out only when the text changes.
class FpsFrame : public SingleParentFrame {
 public:
  // The style must have a font. The rate shown is the one rate() gives at
  // each Think; without it, the System's.
  explicit FpsFrame(const GuiTextStyle& style);
  FpsFrame(const GuiTextStyle& style, std::function<float()> rate);

  std::string GetType() const override { return "FpsFrame"; }
  // The text's own Think is not called.
  void Think(int dt) override;

 private:
  TextFrame* text_;
  std::function<float()> rate_;
};

// Sized and drawn by its view.
class ArrowFrame : public VundFrame {
 public:
  ArrowFrame(ArrowView::Direction direction, const ArrowView* view);

  std::string GetType() const override { return "ArrowFrame"; }
  void Render() const override;
  void RecomputeSize(int width, int height) override;

  ArrowView::Direction GetDirection() const { return direction_; }

 private:
  ArrowView::Direction direction_;
  const ArrowView* view_;
};

// The view sets the padding around the content and draws the box and it.
class InputBoxFrame : public SingleParentFrame {
 public:
  InputBoxFrame(VundFrame* content, const InputBoxView* view);

  std::string GetType() const override { return "InputBoxFrame"; }
  void Render() const override;
  void RecomputeSize(int width, int height) override;

  PaddedFrame* GetPaddedFrame() const { return padded_; }

 private:
  PaddedFrame* padded_;
  const InputBoxView* view_;
};

// A window around a content, with a title bar above it when it has a title;
// the view sets both paddings and draws the whole.
class WindowFrame : public SingleParentFrame {
 public:
  WindowFrame(VundFrame* content, const WindowView* view);
  WindowFrame(VundFrame* content, const std::string& title, const WindowView* view);

  std::string GetType() const override { return "WindowFrame"; }
  void Render() const override;
  void RecomputeSize(int width, int height) override;

  // Null without a title.
  PaddedFrame* GetTitle() const { return title_; }
  PaddedFrame* GetInner() const { return inner_; }

 private:
  PaddedFrame* title_ = nullptr;
  PaddedFrame* inner_;
  const WindowView* view_;
};
