// The sound back end: a small layer over OpenAL Soft (mixing, a fixed pool of
// sources as channels) and libsndfile (decoding whole files from memory).
// Only this layer sees either library; Sound builds on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound_al {

// Layer version, as major << 16 | minor << 8 | patch: 1.1.0 is OpenAL's ALC 1.1.
uint32_t LayerVersionOf(int major, int minor, int patch);

enum class OutputMode {
  kDeviceDefault,  // the layout the system's sound settings give the device
  kStereo,         // plain two-speaker stereo, no virtual surround
};

// A decoded sound, held by the mixer.
class Sound;

// One play on one source of the pool. A handle stays a value after the play
// ends; once the source is reused it no longer refers to anything.
struct Channel {
  int slot = -1;  // -1: no channel
  uint32_t serial = 0;
  bool IsEmpty() const { return slot < 0; }
};

class Mixer {
 public:
  // Opens the output device; null without one (no sound card).
  static Mixer* Open();
  ~Mixer();

  uint32_t GetVersion() const;
  // The device's own output mode, and whether it only emulates an output
  // (it renders to no card: the null output or a loopback device).
  bool GetOutput(OutputMode* mode, bool* emulated) const;
  bool SetOutputMode(OutputMode mode);
  // Mixing period, in samples, and the number of periods to queue.
  bool SetMixBuffer(int length, int count);
  // Creates the mixing context and a pool of num_channels sources.
  bool Start(int num_channels);
  bool IsStarted() const;
  void Update();

  // Null when libsndfile cannot decode the data (WAV, FLAC, Ogg Vorbis, CAF).
  // The data is decoded at once; the mixer keeps no reference to it.
  Sound* CreateSound(const void* data, int64_t size);
  // Stops the sound's channels first: OpenAL refuses to drop a buffer in use.
  // A sound may outlive its mixer; it then only needs deleting.
  static void ReleaseSound(Sound* sound);

  // On a free source (neither playing nor paused); an empty channel when
  // every source is busy.
  Channel Play(const Sound* sound, bool loop, bool paused, float volume);
  // Playing, or paused (by itself or by the master group).
  bool IsPlaying(const Channel& channel) const;
  // The channel's own paused state.
  bool IsPaused(const Channel& channel) const;
  void SetPaused(const Channel& channel, bool paused);
  void Stop(const Channel& channel);

  // The master group: every source of the pool.
  void SetMasterVolume(float volume);
  // Resuming the group leaves channels paused on their own paused.
  void SetMasterPaused(bool paused);
  void StopAll();

  int GetNumChannels() const;

  struct Impl;

 private:
  explicit Mixer(Impl* impl);
  Impl* impl_;
};

// ---- Test hooks ----

// Steps of the set-up that tests can make fail (bits, or-ed together).
enum FailStep : unsigned {
  kFailOpen = 1 << 0,
  kFailVersion = 1 << 1,  // GetVersion reports 0
  kFailGetOutput = 1 << 2,
  kFailSetOutputMode = 1 << 3,
  kFailStereoMode = 1 << 4,  // SetOutputMode(kStereo) only
  kFailMixBuffer = 1 << 5,
  kFailStart = 1 << 6,
  kFailStartUnlessStereo = 1 << 7,  // starts only after switching to stereo
};
void SetFailStepsForTesting(unsigned steps);

// With a frequency above 0, Open makes an OpenAL Soft loopback device of that
// rate (stereo float) instead of opening the card; 0 goes back to the card.
void UseLoopbackForTesting(int frequency);
// Mixes frames of the open loopback device into interleaved stereo floats.
// False when no loopback mixer is started.
bool RenderForTesting(int frames, std::vector<float>* out);

// A file decoding to more samples (all channels counted) gives no sound:
// a small compressed file may otherwise expand to gigabytes. kMaxDecodedSamples
// is 12 minutes of 48 kHz stereo; tests lower it (0 restores it).
const size_t kMaxDecodedSamples = size_t(1) << 26;
void SetDecodeLimitForTesting(size_t samples);

}  // namespace sound_al
