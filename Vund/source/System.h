// The framework's singleton: it owns the window and the sound manager, keeps
// the framework's clock and runs one frame per Think (pacing, event pump,
// sound, the window's step).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class Input;
class SoundManager;
class VundWindow;

class System {
 public:
  // Starts the OS layer and builds the singleton with an unopened window.
  static void Init();
  // Destroys the singleton if there is one; safe to call again, also from
  // inside the destruction it started.
  static void ShutDown();

  // One frame; returns the ms since the previous frame began.
  int Think();
  // Think in two halves, for a host that runs the window's step itself in
  // between: BeginFrame paces, pumps the OS's events and steps the sound, and
  // returns the ms since the previous frame began; EndFrame takes the
  // window's step's swap time (VundWindow::Think's result) and counts the
  // frame.
  int BeginFrame();
  void EndFrame(int swap_ms);
  // Runs frames while the window is open until done() holds after one; false
  // when the window went first. The framework's modal waits (a dialog, a key
  // press) run the program's frames through here.
  bool RunFramesUntil(const std::function<bool()>& done);

  int GetTime() const;
  int64_t GetTimeMicro() const;
  float GetFrameRate() const { return frame_rate_; }
  int GetFrameCount() const { return frame_count_; }

  void Sleep(int ms);
  void MessageBox(const std::string& title, const std::string& message);
  void MessageBoxf(const char* title, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  std::vector<std::pair<int, int>> GetFullScreenModes(int min_width,
                                                      int min_height) const;
  // Os::ListFiles' names that end in "." and one of the extensions (every
  // name when none is given), and Os::ListSubdirectories. Stubs over Linux,
  // whose layer lists nothing: both are always empty there.
  std::vector<std::string> ListFiles(const std::string& directory,
                                     const std::vector<std::string>& extensions) const;
  std::vector<std::string> ListSubdirectories(const std::string& directory) const;

  VundWindow* GetWindow() const { return window_; }
  SoundManager* GetSoundManager() const { return sound_manager_; }

 private:
  System();
  ~System();
  System(const System&) = delete;
  System& operator=(const System&) = delete;

  // The start in Os::GetTime's milliseconds, which are its microseconds
  // truncated.
  int32_t StartTime() const { return int32_t(start_time_micro_ / 1000); }
  void SampleFrameRate(int now);
  // Pacing where the swap does not wait: sleeps until one refresh period
  // after the previous frame's start; returns this frame's start.
  int64_t PaceToPeriod();
  // After the window's step: keeps the gap between swaps of frames that
  // slept before them (they only waited for the display).
  void NoteSwap(bool only_waited);
  // At each reading of the refresh rate: when the swaps said to wait are
  // not one period apart, pacing by the swap does not hold the display's
  // rate, and the clock paces from then on.
  void JudgeSwapWait();

  static constexpr int kNumSamples = 20;
  static constexpr size_t kMinSwapGaps = 10;
  static constexpr size_t kMaxSwapGaps = 1024;
  static constexpr int64_t kSwapGapTolerance = 250;  // microseconds

  VundWindow* window_;
  SoundManager* sound_manager_;
  int32_t frame_count_ = 0;
  int32_t refresh_countdown_ = 0;
  int32_t refresh_rate_ = 0;
  int32_t last_swap_time_ = 0;
  // The System's start: one reading of the OS clock that GetTime and
  // GetTimeMicro both count from.
  int64_t start_time_micro_;
  int32_t previous_frame_time_;
  // Start of the previous frame on the pacing cadence, OS microseconds.
  int64_t paced_start_micro_;
  int64_t swap_end_micro_ = 0;  // end of the previous frame's swap; 0 for none
  bool only_waited_ = false;    // this frame slept only to wait for the swap
  std::vector<int64_t> swap_gaps_;
  bool pace_by_clock_ = false;  // measured: the swap-based target fails
  float frame_rate_ = 0;
  bool ring_full_ = false;
  int32_t ring_next_ = 0;
  int32_t sample_counts_[kNumSamples] = {};
  int32_t sample_times_[kNumSamples] = {};
};

// The framework's singletons; valid only between System::Init and
// System::ShutDown.
System* system();
VundWindow* window();
Input* input();
SoundManager* sound_manager();
