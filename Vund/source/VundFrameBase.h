// The frame tree: the base of every frame, the requests that scroll an area of
// a frame into view (pings), and the two container bases. Layout runs in two
// passes: sizes bottom-up (UpdateSize / RecomputeSize), then positions and clip
// rectangles top-down (SetPosition).
#pragma once

#include <string>

#include "Base.h"
#include "List.h"

class FocusFrame;
class Input;
class VundWindow;
struct KeyEvent;

class VundFrame {
 public:
  // A request that a rectangle of a frame be scrolled into view. The window
  // owns a ping from AddPing on and deletes it after delivery.
  class Ping {
   public:
    Ping(VundFrame* frame, bool center) : frame_(frame), center_(center) {}
    virtual ~Ping() {}
    // The inclusive rectangle in pixels relative to the frame's top left,
    // computed at delivery (so with the frame's size of that moment).
    virtual void GetCoords(int* x1, int* y1, int* x2, int* y2) const = 0;
    VundFrame* GetFrame() const { return frame_; }
    bool IsCentered() const { return center_; }

   private:
    VundFrame* frame_;
    bool center_;
  };

  // A rectangle in pixels.
  class AbsolutePing : public Ping {
   public:
    AbsolutePing(VundFrame* frame, int x1, int y1, int x2, int y2, bool center)
        : Ping(frame, center), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
    void GetCoords(int* x1, int* y1, int* x2, int* y2) const override;

   private:
    int x1_, y1_, x2_, y2_;
  };

  // A rectangle in fractions of the frame's size; (0, 0, 1, 1) is all of it.
  class RelativePing : public Ping {
   public:
    RelativePing(VundFrame* frame, float x1, float y1, float x2, float y2,
                 bool center)
        : Ping(frame, center), x1_(x1), y1_(y1), x2_(x2), y2_(y2) {}
    void GetCoords(int* x1, int* y1, int* x2, int* y2) const override;

   private:
    float x1_, y1_, x2_, y2_;
  };

  VundFrame();
  // A frame must be detached before it is deleted.
  virtual ~VundFrame();
  VundFrame(const VundFrame&) = delete;
  VundFrame& operator=(const VundFrame&) = delete;

  virtual std::string GetType() const { return "VundFrame"; }
  virtual void Render() const = 0;
  // gained_focus: this very event moved the focus to this frame's focus frame.
  virtual bool OnKeyEvent(const KeyEvent& event, bool gained_focus);
  virtual void Think(int dt);
  virtual void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,
                           int clip_y2);
  // True asks the window to move the focus here for this event.
  virtual bool IsFocusMagnet(const KeyEvent& event) const;
  virtual bool IsPointVisible(int x, int y) const;
  virtual bool IsPointVisibleInFocusFrame(int x, int y) const;
  virtual void RecomputeSize(int width, int height);
  virtual void OnChildPing(VundFrame* child, int x1, int y1, int x2, int y2,
                           bool center);
  virtual void OnFocusChange();
  virtual void OnWindowResize(int width, int height);
  virtual std::string GetContextStringHelper(bool descend, bool ascend,
                                             const std::string& prefix) const;
  virtual void SetWindow(VundWindow* window);
  virtual void RegisterFocusFrames();
  virtual void UnregisterFocusFrames();
  virtual void SetFocusFrame(FocusFrame* focus_frame);
  virtual void NotifyFocusChange();

  void Show() { is_shown_ = true; }
  void Hide() { is_shown_ = false; }
  bool IsShown() const { return is_shown_; }

  int GetX() const { return x_; }
  int GetY() const { return y_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetClipX1() const { return clip_x1_; }
  int GetClipY1() const { return clip_y1_; }
  int GetClipX2() const { return clip_x2_; }
  int GetClipY2() const { return clip_y2_; }
  VundFrame* GetParent() const { return parent_; }
  VundWindow* GetWindow() const { return window_; }
  // The keys and the pointer of the window this frame is in; null outside a
  // window's tree. Frames read input here, not from the System.
  Input* GetInput() const;
  FocusFrame* GetFocusFrame() const { return focus_frame_; }
  // Whether this frame is a focus frame (its own focus frame). Containers do
  // not pass key events into one: the window routes them to focus frames.
  bool IsOwnFocusFrame() const;

  // Marks this frame and its ancestors for re-layout.
  void DirtySize();
  // Layout pass one for this frame: recomputes only when dirty or offered a
  // different size than last time.
  void UpdateSize(int width, int height);
  // Largest size of the given aspect (width / height) within the maximum.
  void SetToMaxSize(int max_width, int max_height, float aspect);
  // Only containers call this, when they adopt or release a child.
  void SetParent(VundFrame* parent);

  bool IsInFocus() const;
  // In focus, its focus frame can be the primary focus, and this frame covers
  // exactly the focus frame: such a widget draws itself as focused.
  bool IsPrimaryFocus() const;
  // Hands the ping to the window, which now owns it.
  void AddPing(Ping* ping);

  // Whether the next UpdateSize recomputes regardless of the offered size.
  bool IsSizeDirty() const { return size_dirty_; }

  // The window's drawing area, which frames and views that scale with the
  // window measure against (text heights, borders, minimum and maximum sizes)
  // and scissor rows flip by. The window hands it over as it opens and as its
  // step resizes it, before that step's layout pass; a frame laid out on its
  // own reads the same. 0 x 0 until a window is open.
  static void SetWindowSize(int width, int height);
  static int GetWindowWidth();
  static int GetWindowHeight();

 protected:
  VundFrame* parent_ = nullptr;
  VundWindow* window_ = nullptr;
  // Dirtiness is its own flag: -1 is an offer like any other (a tableau
  // offers it to a child anchored outside it), so it cannot mean "dirty".
  int cached_width_ = -1, cached_height_ = -1;
  bool size_dirty_ = true;
  int width_ = 0, height_ = 0;
  int x_ = 0, y_ = 0;
  int clip_x1_, clip_y1_, clip_x2_, clip_y2_;
  FocusFrame* focus_frame_ = nullptr;
  bool is_shown_ = true;
};

// What both containers pass on to their children.
#define VUND_CONTAINER_OVERRIDES                                               \
  void Render() const override;                                                \
  bool OnKeyEvent(const KeyEvent& event, bool gained_focus) override;          \
  bool IsFocusMagnet(const KeyEvent& event) const override;                    \
  void Think(int dt) override;                                                 \
  void SetPosition(int x, int y, int clip_x1, int clip_y1, int clip_x2,        \
                   int clip_y2) override;                                      \
  void RecomputeSize(int width, int height) override;                          \
  void OnWindowResize(int width, int height) override;                         \
  std::string GetContextStringHelper(bool descend, bool ascend,                \
                                     const std::string& prefix) const override; \
  void SetWindow(VundWindow* window) override;                                 \
  void RegisterFocusFrames() override;                                         \
  void UnregisterFocusFrames() override;                                       \
  void SetFocusFrame(FocusFrame* focus_frame) override;                        \
  void NotifyFocusChange() override;

// A container of at most one child, which it owns.
class SingleParentFrame : public VundFrame {
 public:
  SingleParentFrame() {}
  ~SingleParentFrame() override;

  VundFrame* GetChild() const { return child_; }
  // Deletes the present child (unless it is the new one) and adopts the new,
  // which must not be in another container.
  void SetChild(VundFrame* child);
  // The child, detached and now the caller's; null when there was none.
  VundFrame* RemoveChildNoDelete();

  std::string GetType() const override { return "SingleParentFrame"; }
  VUND_CONTAINER_OVERRIDES

 protected:
  VundFrame* child_ = nullptr;
};

// A container of any number of children, which it owns; all of them lie on
// top of each other at its position.
class MultiParentFrame : public VundFrame {
 public:
  MultiParentFrame() {}
  ~MultiParentFrame() override;

  // The child must not be in another container.
  ListId AddChild(VundFrame* child);
  // Unlinks and detaches the child and hands it to the caller.
  VundFrame* RemoveChildNoDelete(ListId id);
  void RemoveChild(ListId id);
  void ClearChildren();

  int GetNumChildren() const { return children_.size(); }
  VundFrame* GetChild(ListId id) const { return children_[id]; }
  ListId children_begin() const { return children_.begin(); }
  ListId children_next(ListId id) const { return children_.next(id); }

  std::string GetType() const override { return "MultiParentFrame"; }
  VUND_CONTAINER_OVERRIDES

 protected:
  // A walk over the children that any child may leave from inside the calls
  // it makes, itself or a sibling: a removal moves every walk of this frame
  // off the removed entry. Walks nest (a key event may change the focus).
  class ChildWalk {
   public:
    explicit ChildWalk(const MultiParentFrame* frame);
    ~ChildWalk();
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;
    bool Valid() const { return current_.IsValid(); }
    ListId id() const { return current_; }
    // The current child; null once it has left during this step.
    VundFrame* child() const { return gone_ ? nullptr : frame_->children_[current_]; }
    void Next();

   private:
    friend class MultiParentFrame;
    const MultiParentFrame* frame_;
    ChildWalk* outer_;
    ListId current_, next_;
    bool gone_ = false;
  };

  // Every removal goes through here, so the walks never reach a freed entry.
  void UnlinkChild(ListId id);
  // Told before a child leaves by any of the removals above, so containers
  // that keep their own records of children stay in step; an invalid id
  // after ClearChildren: the list has started over.
  virtual void OnChildLeaving(ListId id);

  List<VundFrame*> children_;

 private:
  mutable ChildWalk* walks_ = nullptr;
};
