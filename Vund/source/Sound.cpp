/*
 * Starts one OpenAL mixer through SoundManager and lets samples and sources reach it through a
 * single global pointer to the live manager. SoundSample::Load and Play, and every SoundSource
 * call, fetch the mixer through CurrentMixer at the moment of the call. Once the manager is gone,
 * or the mixer failed to start, they return null or an empty source, or do nothing. A source holds
 * only a slot index and a play serial, and the mixer checks that serial, so a stale handle matches
 * no slot after the slot is reused.
 */
#include "Sound.h"

#include <cstdlib>

#include "Base.h"
#include "SoundAl.h"

namespace {

// The back end needs ALC 1.1.
const uint32_t kMinimumVersion = SoundAlLayerVersionOf(1, 1, 0);
// Passed to Start as the size of the pool of sources: at most this many sounds play or sit paused
// at once.
const int kNumChannels = 128;
// SetMixBuffer turns the length into mixing periods per second: at 44100 Hz, 44100 / 1024 = 43.
const int kMixBufferLength = 1024;
const int kMixBufferCount = 10;

// The live manager, for samples and sources; the System owns it.
SoundManager* gManager = nullptr;

// Runs the set-up steps; null when any of them leaves no sound.
SoundAlMixer* StartMixer() {
  SoundAlMixer* mixer = SoundAlMixer::Open();
  if (!mixer) return nullptr;
  // Versions are packed as major<<16 | minor<<8, so 1.1 is 65792 and a device reporting 1.0
  // (65536) is refused.
  bool ok = mixer->GetVersion() >= kMinimumVersion;
  if (ok) {
    SoundAlOutputMode mode;
    bool emulated = false;
    // A mix buffer is set only for emulated output, that is a loopback device or output with no
    // card.
    ok = mixer->GetOutput(&mode, &emulated) && mixer->SetOutputMode(mode) &&
         (!emulated || mixer->SetMixBuffer(kMixBufferLength, kMixBufferCount));
  }
  // One more try in plain stereo when the device's own mode does not start.
  if (ok && !mixer->Start(kNumChannels)) {
    // A failed Start leaves no context behind, so Start may be called again after the mode
    // changes.
    ok = mixer->SetOutputMode(SoundAlOutputMode::kStereo) && mixer->Start(kNumChannels);
  }
  if (!ok) {
    // Deleting the mixer closes its device.
    delete mixer;
    return nullptr;
  }
  return mixer;
}

}  // namespace

SoundManager::SoundManager() : system_(nullptr), volume_(1.0f) {
  system_ = StartMixer();
  // volume_ starts at 1, so a working mixer begins at full master gain.
  if (system_) SetVolume(volume_);
  // Set even when sound failed, so CurrentMixer then finds this manager and returns its null
  // mixer.
  gManager = this;
}

SoundManager::~SoundManager() {
  // Only clears the global while it still points here, so destroying an older manager leaves a
  // newer one live.
  if (gManager == this) gManager = nullptr;
  // The mixer's destructor empties the sounds that samples still hold, so their later release only
  // frees the shell.
  delete system_;
}

SoundAlMixer* SoundManager::CurrentMixer() { return gManager ? gManager->system_ : nullptr; }

void SoundManager::Think() {
  if (system_) system_->Update();
}

void SoundManager::SetVolume(float volume) {
  volume_ = volume;
  if (system_) system_->SetMasterVolume(volume);
}

void SoundManager::StopAllSources() {
  if (system_) system_->StopAll();
}

void SoundManager::PauseAllSources() {
  if (system_) system_->SetMasterPaused(true);
}

void SoundManager::PlayAllSources() {
  if (system_) system_->SetMasterPaused(false);
}

// ---- SoundSample ----

SoundSample* SoundSample::Load(InputStream stream, bool keep_compressed, float volume) {
  // Kept or not, the file is decoded whole at once: the mixer plays PCM only.
  (void)keep_compressed;
  SoundAlMixer* mixer = SoundManager::CurrentMixer();
  if (!mixer || !stream.IsValid()) return nullptr;
  void* data = nullptr;
  int64_t size = stream.ReadAllData(&data);
  // CreateSound decodes into its own buffer before returning, so the stream's data can be freed
  // straight after, whether or not decoding succeeded.
  SoundAlSound* sound = data ? mixer->CreateSound(data, size) : nullptr;
  free(data);
  return sound ? new SoundSample(sound, volume) : nullptr;
}

SoundSample::~SoundSample() { SoundAlMixer::ReleaseSound(sound_); }

SoundSource SoundSample::Play(bool loop, bool start_paused) const {
  SoundSource source;
  SoundAlMixer* mixer = SoundManager::CurrentMixer();
  if (!mixer) return source;
  SoundAlChannel channel = mixer->Play(sound_, loop, start_paused, volume_);
  source.slot_ = channel.slot;
  source.serial_ = channel.serial;
  return source;
}

// ---- SoundSource ----

namespace {

// Rebuilds the mixer's handle from the pair the source stored.
SoundAlChannel ChannelOf(int slot, uint32_t serial) {
  SoundAlChannel channel;
  channel.slot = slot;
  channel.serial = serial;
  return channel;
}

}  // namespace

bool SoundSource::IsStopped() const {
  SoundAlMixer* mixer = SoundManager::CurrentMixer();
  // An empty source, or one outliving the mixer, counts as stopped.
  if (slot_ < 0 || !mixer) return true;
  return !mixer->IsPlaying(ChannelOf(slot_, serial_));
}

bool SoundSource::IsPaused() const {
  SoundAlMixer* mixer = SoundManager::CurrentMixer();
  // An empty source, or one outliving the mixer, counts as not paused.
  if (slot_ < 0 || !mixer) return false;
  return mixer->IsPaused(ChannelOf(slot_, serial_));
}

void SoundSource::Stop() {
  LOGF("stopped");
  SoundAlMixer* mixer = SoundManager::CurrentMixer();
  if (slot_ < 0 || !mixer) return;
  mixer->Stop(ChannelOf(slot_, serial_));
}

void SoundSource::Pause() {
  SoundAlMixer* mixer = SoundManager::CurrentMixer();
  if (slot_ < 0 || !mixer) return;
  mixer->SetPaused(ChannelOf(slot_, serial_), true);
}

void SoundSource::Play() {
  SoundAlMixer* mixer = SoundManager::CurrentMixer();
  if (slot_ < 0 || !mixer) return;
  mixer->SetPaused(ChannelOf(slot_, serial_), false);
}
