// Sounds: the manager of the mixer, samples loaded whole from a stream, and
// value handles on the channels they play on. Without a working sound device
// sound is absent for the run: loads give null and every call does nothing.
#pragma once

#include <cstdint>

#include "InputStream.h"

class SoundAlMixer;
class SoundAlSound;

class SoundManager {
 public:
  SoundManager();
  ~SoundManager();
  SoundManager(const SoundManager&) = delete;
  SoundManager& operator=(const SoundManager&) = delete;

  void Think();
  // The master group's volume.
  void SetVolume(float volume);
  void StopAllSources();
  // Pause and resume the master group; a channel paused on its own stays paused.
  void PauseAllSources();
  void PlayAllSources();

  bool HasSound() const { return system_ != nullptr; }

 private:
  friend class SoundSample;
  friend class SoundSource;
  // The live manager's mixer; null without a manager or without sound.
  static SoundAlMixer* CurrentMixer();

  SoundAlMixer* system_;  // null when sound is unavailable
  float volume_;
};

class SoundSource {
 public:
  SoundSource() {}

  // True once the channel no longer plays (a paused channel still plays);
  // true for an empty source.
  bool IsStopped() const;
  bool IsPaused() const;
  void Stop();
  void Pause();
  void Play();

 private:
  friend class SoundSample;
  int slot_ = -1;  // -1: empty
  uint32_t serial_ = 0;
};

class SoundSample {
 public:
  // Null for an invalid stream, data the back end cannot decode (WAV, FLAC,
  // Ogg Vorbis and CAF are known) or when sound is unavailable. The file is
  // decoded at once, keep_compressed or not.
  static SoundSample* Load(InputStream stream, bool keep_compressed, float volume);
  // Stops the channels still playing this sample.
  ~SoundSample();
  SoundSample(const SoundSample&) = delete;
  SoundSample& operator=(const SoundSample&) = delete;

  // On a free channel; an empty source when none is free.
  SoundSource Play(bool loop, bool start_paused) const;

 private:
  SoundSample(SoundAlSound* sound, float volume) : sound_(sound), volume_(volume) {}

  SoundAlSound* sound_;
  float volume_;
};
