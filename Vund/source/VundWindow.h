// The application window as the framework sees it: the OS window and its GL
// context, a valid size, the root of the frame tree, the window's Input, the
// keyboard-focus layers, the queued pings and the per-frame step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "List.h"
#include "VundFrameBase.h"

class FocusFrame;
class Image;
class Input;
struct KeyEvent;
struct OsWindowData;
class TableauFrame;

struct VundWindowSettings {
  int16_t stencil_bits = 0;
  bool is_resizable = true;
  int32_t min_width = 128;
  int32_t min_height = 128;
  // One float step above 0.4 and 0.225.
  float min_aspect_ratio = 0.40000004f;
  float min_inverse_aspect_ratio = 0.22500001f;
};

class VundWindow {
 public:
  VundWindow();
  ~VundWindow();
  VundWindow(const VundWindow&) = delete;
  VundWindow& operator=(const VundWindow&) = delete;

  // Opens or re-opens the OS window at the nearest valid size. False when the
  // OS layer refuses; an open window then stays open with its old values.
  bool Create(int width, int height, bool is_full_screen,
              const VundWindowSettings& settings);
  void Destroy();
  bool IsCreated() const { return is_created_; }

  void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return title_; }
  void SetIcon(const Image* icon);
  void SetVSync(bool vsync) {
    if (vsync != vsync_requested_) {
      vsync_requested_ = vsync;
      vsync_applied_ = false;
    }
  }
  bool IsVSyncRequested() const { return vsync_requested_; }
  // Whether each swap waits for the display, as the OS layer said when the
  // window's step last applied vertical sync; true until then.
  bool DoesSwapWait() const { return !vsync_applied_ || swap_waits_; }

  // The nearest size with the settings' aspect and minimum rules and the
  // same area. The outputs may alias the window's own width and height.
  void ChooseValidSize(int width, int height, int* out_width, int* out_height) const;

  // The per-frame step: think, input, layout, pings, draw, swap. Returns the
  // swap's duration in ms, or 0 when nothing was drawn.
  int Think(int dt);
  // Think's four steps, in its order, for a host that spells its frame out.
  // Each does its part only when the one before did: nothing is done once
  // the window is gone (frames and listeners may close it from inside their
  // calls), and a minimised window is laid out but not drawn.
  // The OS window's step (a resize, whose size the frame tree is handed;
  // focus), the frames' Think, then the key events, to the focused frames
  // and the key listeners.
  void TakeInput(int dt);
  // The layout pass (sizes, then positions), then the queued pings.
  void LayOut();
  // The frame tree drawn into the back buffer; the frame hook is told.
  void Draw();
  // The swap; returns its duration in ms, 0 when nothing was drawn.
  int Present();

  // A hook for the application: told of each finished frame just before it
  // is presented (it is then in the back buffer), and that the GL context is
  // about to go (it is still current). Null removes it.
  enum FrameEvent { kFrameBeforeSwap, kContextEnding };
  typedef void (*FrameHook)(VundWindow* window, FrameEvent event);
  void SetFrameHook(FrameHook hook) { frame_hook_ = hook; }

  // The drawing area: the valid size the frames lay out and draw at.
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  // The OS window's size as the step last read it: the player's size, which
  // the OS layer may keep. The drawing area lies at its bottom-left corner
  // (GL's origin), so another shape makes the area stick out at the top or
  // the right.
  int GetOsWidth() const { return os_width_; }
  int GetOsHeight() const { return os_height_; }
  // The area's top row in the OS window's rows (y down); negative when the
  // area sticks out above. Pointer positions are mapped by it.
  int GetAreaTop() const { return os_height_ - height_; }
  bool IsFullScreen() const { return is_full_screen_; }
  bool IsInFocus() const { return is_in_focus_; }
  bool IsMinimized() const { return is_minimized_; }
  bool IsRecreated() const { return is_recreated_; }
  const VundWindowSettings& GetSettings() const { return settings_; }
  OsWindowData* GetOsData() const { return os_data_; }
  Input* GetInput() const { return input_; }
  TableauFrame* GetRootFrame() const { return root_frame_; }
  std::string GetFrameContextString() const;

  // ---- Frames: all forward to the root tableau ----

  ListId AddFrame(VundFrame* frame, float rel_x, float rel_y, float horz_justify,
                  float vert_justify, int depth);
  void RemoveFrame(ListId id);
  VundFrame* RemoveFrameNoDelete(ListId id);
  void ClearFrames();
  void MoveFrame(ListId id, int depth);
  void MoveFrame(ListId id, float rel_x, float rel_y);
  void MoveFrame(ListId id, float rel_x, float rel_y, int depth);
  void SetFrameJustify(ListId id, float horz_justify, float vert_justify);
  VundFrame* GetFrame(ListId id) const;
  float GetFrameRelX(ListId id) const;
  float GetFrameRelY(ListId id) const;
  int GetFrameDepth(ListId id) const;
  float GetFrameHorzJustify(ListId id) const;
  float GetFrameVertJustify(ListId id) const;
  ListId frame_begin() const;
  ListId frame_next(ListId id) const;
  ListId frame_end() const { return ListId(); }

  // ---- Focus layers ----

  // Adds the frame to the ring of the top layer; returns that layer.
  int RegisterFocusFrame(FocusFrame* frame);
  void UnregisterFocusFrame(FocusFrame* frame);
  // Makes the frame its layer's focus; with ping, it is scrolled into view.
  void DemandFocus(FocusFrame* frame, bool ping);
  // A modal layer: the present focus chain loses focus until PopFocus.
  void PushFocus();
  void PopFocus();
  void SetFocusSuccessor(FocusFrame* base, FocusFrame* successor);
  void SetFocusPredecessor(FocusFrame* base, FocusFrame* predecessor);
  // Along the ring, the next (previous) frame that can be the primary focus;
  // the frame itself when no other can.
  FocusFrame* GetNextPossibleFocusFrame(FocusFrame* frame) const;
  FocusFrame* GetPrevPossibleFocusFrame(FocusFrame* frame) const;
  // The focus of the top focus layer.
  FocusFrame* GetFocusFrame() const { return focus_stack_.back(); }
  int GetNumFocusLayers() const { return int(focus_stack_.size()); }

  // ---- Pings ----

  // Takes ownership: delivered at once while the ping's window delivers
  // pings, queued otherwise.
  static void RegisterPing(VundFrame::Ping* ping);
  static void UnregisterAllPings(VundFrame* frame);
  static int GetNumQueuedPings();

  // ---- Keys ----

  // Every key event, before the key listeners: to the focused frames, moving
  // the focus on clicks, focus magnets and the GUI select keys.
  void OnKeyEvent(const KeyEvent& event);

 private:
  // The drawing area's size, handed to the frame tree with it.
  void SetSize(int width, int height);
  static void PropogatePing(VundFrame::Ping* ping);
  void DeliverPings();

  // Brings the top layer's focus chain in line with the window's focus.
  void UpdateFramesInFocus();
  void UpdateFramesInFocus(FocusFrame* old_focus, FocusFrame* new_focus, bool ping);
  FocusFrame* ChooseFocus(FocusFrame* current,
                          const std::vector<FocusFrame*>& candidates) const;
  static bool SendKeyEventToFrame(FocusFrame* frame, const KeyEvent& event,
                                  bool gained_focus);
  static void UnlinkFocusFrame(FocusFrame* frame);
  static void LinkFocusFrameBefore(FocusFrame* frame, FocusFrame* before);

  OsWindowData* os_data_ = nullptr;
  bool is_created_ = false;
  int32_t width_ = 0, height_ = 0;
  bool is_full_screen_ = false;
  VundWindowSettings settings_;
  std::string title_ = "Vund Window";
  const Image* icon_ = nullptr;
  bool vsync_requested_ = false;
  bool vsync_applied_ = false;
  bool swap_waits_ = false;
  bool is_in_focus_ = false;
  bool is_minimized_ = false;
  bool is_recreated_ = false;
  int32_t windowed_x_ = -1, windowed_y_ = -1;
  // The OS window's size when last looked at: the OS layer may leave the
  // window at the user's size, so only a change of it means a resize.
  int32_t os_width_ = 0, os_height_ = 0;
  bool is_delivering_pings_ = false;
  // How far this frame's steps got.
  enum FrameStep { kNoStep, kInputTaken, kLaidOut, kDrawn };
  FrameStep frame_step_ = kNoStep;
  std::vector<FocusFrame*> focus_stack_;
  TableauFrame* root_frame_;
  Input* input_;
  FrameHook frame_hook_ = nullptr;
};
