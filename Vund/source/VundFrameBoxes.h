// Boxes around an optional child: a filled box with an optional one-pixel
// border, and a one-pixel outline.
#pragma once

#include "Base.h"
#include "VundFrameBase.h"

// Without a child it takes the offered size.
class SolidBoxFrame : public SingleParentFrame {
 public:
  // No border.
  SolidBoxFrame(VundFrame* child, const Color& fill_color);
  // With a border of one pixel in the border colour; the child sits inside it.
  SolidBoxFrame(VundFrame* child, const Color& fill_color, const Color& border_color);

  std::string GetType() const override { return "SolidBoxFrame"; }
  void Render() const override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  void RecomputeSize(int width, int height) override;

  const Color& GetColor() const { return fill_color_; }
  void SetColor(const Color& color) { fill_color_ = color; }
  bool HasBorder() const { return has_border_; }
  const Color& GetBorderColor() const { return border_color_; }

 private:
  int BorderSize() const { return has_border_ ? 1 : 0; }

  bool has_border_;
  Color fill_color_;
  Color border_color_;
};

// Reports itself as a plain SingleParentFrame.
class HollowBoxFrame : public SingleParentFrame {
 public:
  HollowBoxFrame(VundFrame* child, const Color& color);

  void Render() const override;
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                   int clip_y2) override;
  void RecomputeSize(int width, int height) override;

  const Color& GetColor() const { return color_; }
  void SetColor(const Color& color) { color_ = color; }

 private:
  Color color_;
};
