#include "System.h"

#include <algorithm>
#include <cstdlib>

#include "Base.h"
#include "Input.h"
#include "OpenGl.h"
#include "Os.h"
#include "Sound.h"
#include "VundFrameViews.h"
#include "VundWindow.h"

namespace {

System* gSystem = nullptr;
// Set while the singleton is being destroyed: a failure inside the
// destruction ends the process, and the exit handler must not start a
// second one.
bool gShuttingDown = false;

std::string SystemLogFormatter(const char* file, int line, const std::string& message) {
  if (gSystem == nullptr) return Format("[(sys uninit)  %10s:%4d] %s\n", file, line, message.c_str());
  return Format("[%3df %7.3fs %10s:%4d] %s\n", gSystem->GetFrameCount(),
                float(gSystem->GetTime()) / 1000, file, line, message.c_str());
}

void SystemFatalErrorHandler(const std::string& message) {
  if (gSystem != nullptr) gSystem->MessageBox("Fatal Error", message);
  else Os::MessageBox("Fatal Error", message);
}

void ShutDownAtExit() { System::ShutDown(); }

// The Linux layer's quit request (the window's close button, SDL's quit
// event, or SIGINT, SIGTERM or SIGHUP) destroys the window, which ends the
// host loop: it runs while the window is created.
void QuitRequested() {
  if (gSystem != nullptr && !gShuttingDown) gSystem->GetWindow()->Destroy();
}

}  // namespace

System* system() {
  ASSERT(gSystem != nullptr);
  return gSystem;
}
VundWindow* window() { return system()->GetWindow(); }
Input* input() { return window()->GetInput(); }
SoundManager* sound_manager() { return system()->GetSoundManager(); }

System::System()
    : window_(new VundWindow),
      sound_manager_(new SoundManager),
      start_time_micro_(Os::GetTimeMicro()),
      previous_frame_time_(StartTime()),
      paced_start_micro_(start_time_micro_) {}

System::~System() {
  delete sound_manager_;
  sound_manager_ = nullptr;
  delete window_;
  window_ = nullptr;
  FreeTypeLibrary::ShutDown();
  ClearFrameStyle();
  Os::ShutDown();
}

void System::Init() {
  ASSERT(gSystem == nullptr);
  Os::Init();
  gSystem = new System;
  Os::SetQuitHandler(QuitRequested);
  static bool exit_handler_registered = false;
  if (!exit_handler_registered) {
    atexit(ShutDownAtExit);
    exit_handler_registered = true;
  }
  // The key tables are the process's, not the System's: a framework started
  // again begins with the basic keys afresh rather than making them twice.
  Input::derived_key_names_.clear();
  Input::derived_key_bindings_.clear();
  Input::InitDerivedKeys();
  InitDefaultFrameStyle(nullptr);
  SetLogFormatter(SystemLogFormatter, true);
  SetFatalErrorHandler(SystemFatalErrorHandler, true);
}

void System::ShutDown() {
  if (gSystem == nullptr || gShuttingDown) return;
  gShuttingDown = true;
  delete gSystem;
  gSystem = nullptr;
  gShuttingDown = false;
}

int System::GetTime() const { return Os::GetTime() - StartTime(); }

int64_t System::GetTimeMicro() const { return Os::GetTimeMicro() - start_time_micro_; }

void System::SampleFrameRate(int now) {
  bool empty = ring_next_ == 0 && !ring_full_;
  if (!empty && now < sample_times_[(ring_next_ + kNumSamples - 1) % kNumSamples] + 50) return;
  sample_counts_[ring_next_] = frame_count_;
  sample_times_[ring_next_] = now;
  int oldest = ring_full_ ? (ring_next_ + 1) % kNumSamples : 0;
  if (oldest != ring_next_) {
    frame_rate_ = float(sample_counts_[ring_next_] - sample_counts_[oldest]) * 1000 /
                  float(sample_times_[ring_next_] - sample_times_[oldest]);
  }
  ring_next_ = (ring_next_ + 1) % kNumSamples;
  if (ring_next_ == 0) ring_full_ = true;
}

int System::Think() {
  int dt = BeginFrame();
  EndFrame(window_->Think(dt));
  return dt;
}

bool System::RunFramesUntil(const std::function<bool()>& done) {
  while (window_->IsCreated()) {
    Think();
    if (done()) return true;
  }
  return false;
}

int System::BeginFrame() {
  const bool vsync = window_->IsVSyncRequested();
  if (refresh_countdown_ <= 0 && vsync) {
    JudgeSwapWait();
    refresh_rate_ = Os::GetRefreshRate();
    refresh_countdown_ = 1000;
  }

  // Where the swap waits for the display, the next frame starts one refresh
  // period after the previous one began, plus that frame's swap. Where it
  // does not (no vertical sync to be had, as on a virtual display, or a
  // driver that ignores the swap interval), adding the swap would stretch
  // every frame past the period: pace to the period by the clock instead.
  const bool by_swap = vsync && window_->DoesSwapWait() && !pace_by_clock_;
  bool slept = false;
  int now = Os::GetTime();
  if (by_swap) {
    int target = previous_frame_time_ + last_swap_time_ +
                 (refresh_rate_ > 0 ? 1000 / refresh_rate_ : 0);
    while (now < target) {
      Os::Sleep(target - now);
      slept = true;
      now = Os::GetTime();
    }
    paced_start_micro_ = Os::GetTimeMicro();
  } else if (vsync && refresh_rate_ > 0) {
    paced_start_micro_ = PaceToPeriod();
    now = Os::GetTime();
  } else {
    paced_start_micro_ = Os::GetTimeMicro();
  }

  int dt = now - previous_frame_time_;
  refresh_countdown_ -= dt;
  previous_frame_time_ = now;
  SampleFrameRate(now);

  Os::Think();
  sound_manager_->Think();
  only_waited_ = by_swap && slept;
  return dt;
}

void System::EndFrame(int swap_ms) {
  last_swap_time_ = swap_ms;
  NoteSwap(only_waited_);
  frame_count_++;
}

int64_t System::PaceToPeriod() {
  const int64_t period = 1000000 / refresh_rate_;
  const int64_t target = paced_start_micro_ + period;
  int64_t now = Os::GetTimeMicro();
  if (now >= target) return now;  // a late frame: the cadence starts again
  // Whole milliseconds, to the nearest: the cadence, not each frame, keeps
  // the fraction of a millisecond.
  while (target - now >= 500) {
    Os::Sleep(int((target - now + 500) / 1000));
    now = Os::GetTimeMicro();
  }
  return now >= target + period ? now : target;
}

void System::NoteSwap(bool only_waited) {
  const bool swapped = window_->IsCreated() && !window_->IsMinimized();
  const int64_t end = Os::GetTimeMicro();
  if (swapped && only_waited && swap_end_micro_ != 0 && swap_gaps_.size() < kMaxSwapGaps)
    swap_gaps_.push_back(end - swap_end_micro_);
  swap_end_micro_ = swapped ? end : 0;
}

void System::JudgeSwapWait() {
  // A swap that waits for the display ends one refresh after the one before
  // when the frame between them had time to spare; the median passes over
  // missed refreshes and a driver's queued first swaps.
  if (swap_gaps_.size() >= kMinSwapGaps && refresh_rate_ > 0) {
    auto middle = swap_gaps_.begin() + swap_gaps_.size() / 2;
    std::nth_element(swap_gaps_.begin(), middle, swap_gaps_.end());
    const int64_t period = 1000000 / refresh_rate_;
    if (std::llabs(*middle - period) > kSwapGapTolerance) pace_by_clock_ = true;
  }
  swap_gaps_.clear();
}

void System::Sleep(int ms) { Os::Sleep(ms); }

void System::MessageBox(const std::string& title, const std::string& message) {
  Os::MessageBox(title, message);
}

void System::MessageBoxf(const char* title, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = VFormat(format, args);
  va_end(args);
  MessageBox(title, message);
}

std::vector<std::pair<int, int>> System::GetFullScreenModes(int min_width,
                                                            int min_height) const {
  std::vector<std::pair<int, int>> modes;
  for (const auto& mode : Os::GetFullScreenModes())
    if (mode.first >= min_width && mode.second >= min_height) modes.push_back(mode);
  return modes;
}

std::vector<std::string> System::ListFiles(const std::string& directory,
                                           const std::vector<std::string>& extensions) const {
  std::vector<std::string> result;
  for (const std::string& name : Os::ListFiles(directory)) {
    bool passes = extensions.empty();
    for (size_t i = 0; !passes && i < extensions.size(); i++) {
      const std::string& e = extensions[i];
      passes = name.size() > e.size() && name[name.size() - e.size() - 1] == '.' &&
               name.compare(name.size() - e.size(), e.size(), e) == 0;
    }
    if (passes) result.push_back(name);
  }
  return result;
}

std::vector<std::string> System::ListSubdirectories(const std::string& directory) const {
  return Os::ListSubdirectories(directory);
}
