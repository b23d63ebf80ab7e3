// The sound back end: a small layer over OpenAL Soft (mixing, a fixed pool of
// sources as channels) and libsndfile (decoding whole files from memory).
// Only this layer sees either library; Sound builds on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Layer version, as major << 16 | minor << 8 | patch: 1.1.0 is OpenAL's ALC 1.1.
uint32_t SoundAlLayerVersionOf(int major, int minor, int patch);

enum class SoundAlOutputMode {
  kDeviceDefault,  // the layout the system's sound settings give the device
  kStereo,         // plain two-speaker stereo, no virtual surround
};

// A decoded sound, held by the mixer.
class SoundAlSound;

// One play on one source of the pool. A handle stays a value after the play
// ends; once the source is reused it no longer refers to anything.
struct SoundAlChannel {
  int slot = -1;  // -1: no channel
  uint32_t serial = 0;
  bool IsEmpty() const { return slot < 0; }
};

class SoundAlMixer {
 public:
  // Opens the output device; null without one (no sound card).
  static SoundAlMixer* Open();
  ~SoundAlMixer();

  uint32_t GetVersion() const;
  // The device's own output mode, and whether it only emulates an output
  // (it renders to no card: the null output or a loopback device).
  bool GetOutput(SoundAlOutputMode* mode, bool* emulated) const;
  bool SetOutputMode(SoundAlOutputMode mode);
  // Mixing period, in samples, and the number of periods to queue.
  bool SetMixBuffer(int length, int count);
  // Creates the mixing context and a pool of num_channels sources.
  bool Start(int num_channels);
  bool IsStarted() const;
  void Update();

  // Null when libsndfile cannot decode the data (WAV, FLAC, Ogg Vorbis, CAF).
  // The data is decoded at once; the mixer keeps no reference to it.
  SoundAlSound* CreateSound(const void* data, int64_t size);
  // Stops the sound's channels first: OpenAL refuses to drop a buffer in use.
  // A sound may outlive its mixer; it then only needs deleting.
  static void ReleaseSound(SoundAlSound* sound);

  // On a free source (neither playing nor paused); an empty channel when
  // every source is busy.
  SoundAlChannel Play(const SoundAlSound* sound, bool loop, bool paused, float volume);
  // Playing, or paused (by itself or by the master group).
  bool IsPlaying(const SoundAlChannel& channel) const;
  // The channel's own paused state.
  bool IsPaused(const SoundAlChannel& channel) const;
  void SetPaused(const SoundAlChannel& channel, bool paused);
  void Stop(const SoundAlChannel& channel);

  // The master group: every source of the pool.
  void SetMasterVolume(float volume);
  // Resuming the group leaves channels paused on their own paused.
  void SetMasterPaused(bool paused);
  void StopAll();

  int GetNumChannels() const;

  struct Impl;

 private:
  explicit SoundAlMixer(Impl* impl);
  Impl* impl_;
};

// ---- Test hooks ----

// Steps of the set-up that tests can make fail (bits, or-ed together).
enum SoundAlFailStep : unsigned {
  kSoundAlFailOpen = 1 << 0,
  kSoundAlFailVersion = 1 << 1,  // GetVersion reports 0
  kSoundAlFailGetOutput = 1 << 2,
  kSoundAlFailSetOutputMode = 1 << 3,
  kSoundAlFailStereoMode = 1 << 4,  // SetOutputMode(kStereo) only
  kSoundAlFailMixBuffer = 1 << 5,
  kSoundAlFailStart = 1 << 6,
  kSoundAlFailStartUnlessStereo = 1 << 7,  // starts only after switching to stereo
};
void SoundAlSetFailStepsForTesting(unsigned steps);

// With a frequency above 0, Open makes an OpenAL Soft loopback device of that
// rate (stereo float) instead of opening the card; 0 goes back to the card.
void SoundAlUseLoopbackForTesting(int frequency);
// Mixes frames of the open loopback device into interleaved stereo floats.
// False when no loopback mixer is started.
bool SoundAlRenderForTesting(int frames, std::vector<float>* out);

// A file decoding to more samples (all channels counted) gives no sound:
// a small compressed file may otherwise expand to gigabytes. kSoundAlMaxDecodedSamples
// is 12 minutes of 48 kHz stereo; tests lower it (0 restores it).
const size_t kSoundAlMaxDecodedSamples = size_t(1) << 26;
void SoundAlSetDecodeLimitForTesting(size_t samples);
