/*
 * Implements the mixer on OpenAL, with OpenAL Soft extensions, and decodes sound files with
 * libsndfile. Open picks a normal or a loopback device, the setters record the output mode and the
 * mixing period, and Start builds the context from them along with a fixed pool of sources called
 * slots. CreateSound decodes a whole file held in memory into float PCM, uploads it to a buffer
 * and registers it with the mixer. Play puts a sound on the first idle slot and returns the slot
 * index with a fresh serial, which later calls check before touching the slot. Test hooks force
 * set-up steps to fail, switch Open to a loopback device and render that device's output.
 */
#include "SoundAl.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <set>

// For example, (1, 1, 0) packs to 0x010100.
uint32_t SoundAlLayerVersionOf(int major, int minor, int patch) {
  return (static_cast<uint32_t>(major) << 16) | (static_cast<uint32_t>(minor) << 8) |
         static_cast<uint32_t>(patch);
}

namespace {

// A set of kSoundAlFail* bits, tested one at a time by Failing.
unsigned gFailSteps = 0;
// When positive, Open makes a loopback device rendering at this rate.
int gLoopbackFrequency = 0;
// Shared by every mixer, so a handle from an earlier mixer matches no play.
uint32_t gPlaySerial = 0;
ALCdevice* gLoopbackDevice = nullptr;  // the started loopback mixer's

bool Failing(unsigned step) { return (gFailSteps & step) != 0; }

}  // namespace

class SoundAlSound {
 public:
  // Set back to 0 once the mixer that owned it is destroyed.
  ALuint buffer = 0;
  SoundAlMixer::Impl* mixer = nullptr;  // null once its mixer is gone
};

struct SoundAlMixer::Impl {
  struct Slot {
    ALuint source = 0;
    // Matches the serial of the channel handle given out by the latest Play on this slot.
    uint32_t serial = 0;
    // The channel's own pause, kept apart from master_paused so that resuming the master group
    // leaves it paused.
    bool own_paused = false;
    // Lets ReleaseSound find and empty the slots still using a sound.
    const SoundAlSound* sound = nullptr;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int frequency = 0;  // of a loopback device
  SoundAlOutputMode mode = SoundAlOutputMode::kDeviceDefault;
  int refresh = 0;  // mixing periods per second; 0 leaves the device's own
  std::vector<Slot> slots;
  // Every live sound, so the destructor can empty those its owners still hold.
  std::set<SoundAlSound*> sounds;
  bool master_paused = false;

  ALint State(const Slot& s) const {
    // Starts as AL_STOPPED, which the result keeps if the query writes nothing.
    ALint state = AL_STOPPED;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    return state;
  }
  bool Busy(const Slot& s) const {
    ALint state = State(s);
    // A paused slot counts as busy, so Play never takes over a paused channel.
    return state == AL_PLAYING || state == AL_PAUSED;
  }
  Slot* Find(const SoundAlChannel& c) {
    // A handle whose slot was reused fails here: the new Play gave that slot a new serial.
    if (c.slot < 0 || c.slot >= static_cast<int>(slots.size())) return nullptr;
    Slot& s = slots[c.slot];
    return s.serial == c.serial ? &s : nullptr;
  }
  // A source sounds only while neither it nor the master group is paused.
  void Apply(Slot& s) {
    // Only moves a source between playing and paused, so a source that has finished or never
    // started is not restarted.
    ALint state = State(s);
    bool paused = s.own_paused || master_paused;
    if (paused && state == AL_PLAYING) alSourcePause(s.source);
    if (!paused && state == AL_PAUSED) alSourcePlay(s.source);
  }
};

SoundAlMixer::SoundAlMixer(Impl* impl) : impl_(impl) {}

SoundAlMixer* SoundAlMixer::Open() {
  if (Failing(kSoundAlFailOpen)) return nullptr;
  ALCdevice* device = nullptr;
  bool loopback = gLoopbackFrequency > 0;
  if (loopback) {
    // Loopback needs the ALC_SOFT_loopback extension.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    device = alcLoopbackOpenDeviceSOFT(nullptr);
  } else {
    device = alcOpenDevice(nullptr);
  }
  if (!device) return nullptr;
  Impl* impl = new Impl;
  impl->device = device;
  impl->loopback = loopback;
  impl->frequency = gLoopbackFrequency;
  return new SoundAlMixer(impl);
}

SoundAlMixer::~SoundAlMixer() {
  // Without a context Start never succeeded, and CreateSound makes sounds only once a context
  // exists.
  if (impl_->context) {
    StopAll();
    for (Impl::Slot& s : impl_->slots) {
      // Each buffer is detached from its source first, because a buffer still attached to a source
      // cannot be deleted.
      alSourcei(s.source, AL_BUFFER, 0);
      alDeleteSources(1, &s.source);
    }
    // Sounds still held by their owners outlive the mixer as empty shells.
    for (SoundAlSound* sound : impl_->sounds) {
      alDeleteBuffers(1, &sound->buffer);
      sound->buffer = 0;
      // A null mixer makes ReleaseSound delete only the shell and makes Play refuse the sound.
      sound->mixer = nullptr;
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(impl_->context);
  }
  // Stops the render hook from using a closed device.
  if (gLoopbackDevice == impl_->device) gLoopbackDevice = nullptr;
  alcCloseDevice(impl_->device);
  delete impl_;
}

uint32_t SoundAlMixer::GetVersion() const {
  if (Failing(kSoundAlFailVersion)) return 0;
  ALCint major = 0, minor = 0;
  alcGetIntegerv(impl_->device, ALC_MAJOR_VERSION, 1, &major);
  alcGetIntegerv(impl_->device, ALC_MINOR_VERSION, 1, &minor);
  return SoundAlLayerVersionOf(major, minor, 0);
}

bool SoundAlMixer::GetOutput(SoundAlOutputMode* mode, bool* emulated) const {
  if (Failing(kSoundAlFailGetOutput)) return false;
  // OpenAL Soft's output without a card calls itself "No Output".
  const ALCchar* name = alcGetString(impl_->device, ALC_DEVICE_SPECIFIER);
  // A name of "No Output" counts as emulated output.
  bool null_output = name && strcmp(name, "No Output") == 0;
  *mode = SoundAlOutputMode::kDeviceDefault;  // a loopback device renders stereo either way
  *emulated = impl_->loopback || null_output;
  return true;
}

bool SoundAlMixer::SetOutputMode(SoundAlOutputMode mode) {
  if (Failing(kSoundAlFailSetOutputMode)) return false;
  // This test hook fails only the switch to stereo.
  if (mode == SoundAlOutputMode::kStereo && Failing(kSoundAlFailStereoMode)) return false;
  impl_->mode = mode;
  return true;
}

bool SoundAlMixer::SetMixBuffer(int length, int count) {
  if (Failing(kSoundAlFailMixBuffer)) return false;
  if (length <= 0 || count <= 0) return false;
  // OpenAL takes the period as updates per second of the device's rate.
  ALCint frequency = 0;
  alcGetIntegerv(impl_->device, ALC_FREQUENCY, 1, &frequency);
  // A loopback device renders at the rate given by the test hook, so that rate replaces the
  // queried one.
  if (impl_->loopback) frequency = impl_->frequency;
  // Falls back to 44100 when the device reports no frequency.
  if (frequency <= 0) frequency = 44100;
  // For example, 48000 / 1024 gives 46; a length above the frequency would give 0, so it is raised
  // to 1.
  impl_->refresh = frequency / length > 0 ? frequency / length : 1;
  return true;
}

bool SoundAlMixer::Start(int num_channels) {
  // Only one successful Start per mixer; zero or negative channel counts are refused.
  if (impl_->context || num_channels <= 0) return false;
  if (Failing(kSoundAlFailStart)) return false;
  if (Failing(kSoundAlFailStartUnlessStereo) && impl_->mode != SoundAlOutputMode::kStereo)
    return false;

  // Asks for num_channels mono sources and no stereo sources.
  std::vector<ALCint> attributes = {ALC_MONO_SOURCES, num_channels, ALC_STEREO_SOURCES, 0};
  if (impl_->loopback) {
    // A loopback device needs its output format spelled out: stereo floats at the hook's rate,
    // with the limiter off.
    attributes.insert(attributes.end(),
                      {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                       ALC_FLOAT_SOFT, ALC_FREQUENCY, impl_->frequency,
                       ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  }
  // Plain stereo means no virtual surround for headphones.
  if (impl_->loopback || impl_->mode == SoundAlOutputMode::kStereo) {
    attributes.insert(attributes.end(), {ALC_HRTF_SOFT, ALC_FALSE});
  }
  // With refresh at 0 the attribute is left out and the device keeps its own period.
  if (impl_->refresh > 0) attributes.insert(attributes.end(), {ALC_REFRESH, impl_->refresh});
  // Ends the attribute list.
  attributes.push_back(0);

  ALCcontext* context = alcCreateContext(impl_->device, attributes.data());
  if (!context) return false;
  // Buffers are uploaded as 32-bit float, so a context without AL_EXT_FLOAT32 is given up.
  if (!alcMakeContextCurrent(context) || !alIsExtensionPresent("AL_EXT_FLOAT32")) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    return false;
  }
  // Clears any pending error so the check that follows sees only alGenSources.
  alGetError();
  std::vector<ALuint> sources(num_channels);
  alGenSources(num_channels, sources.data());
  if (alGetError() != AL_NO_ERROR) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    return false;
  }
  impl_->slots.resize(num_channels);
  for (int i = 0; i < num_channels; i++) {
    ALuint s = sources[i];
    impl_->slots[i].source = s;
    // Every channel sits on the listener: no distance, no panning.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
  }
  // The listener's gain serves as the master volume.
  alListenerf(AL_GAIN, 1);
  impl_->context = context;
  // Registers the device for SoundAlRenderForTesting.
  if (impl_->loopback) gLoopbackDevice = impl_->device;
  return true;
}

bool SoundAlMixer::IsStarted() const { return impl_->context != nullptr; }

// OpenAL mixes on its own; nothing needs pumping each frame.
void SoundAlMixer::Update() {}

namespace {

struct MemoryFile {
  const unsigned char* data;
  sf_count_t size;
  sf_count_t position;
};

sf_count_t MemoryLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
  MemoryFile* f = static_cast<MemoryFile*>(user);
  // Any whence other than SEEK_CUR or SEEK_END seeks from the start.
  sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? f->size : 0;
  sf_count_t target = base + offset;
  // A target before the start is refused; one past the end is kept, and reads there return 0.
  if (target < 0) return -1;
  f->position = target;
  return target;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
  MemoryFile* f = static_cast<MemoryFile*>(user);
  if (count <= 0 || f->position >= f->size) return 0;
  // For example, with size 100, position 90 and count 32, only 10 bytes are copied.
  sf_count_t n = count < f->size - f->position ? count : f->size - f->position;
  memcpy(out, f->data + f->position, n);
  f->position += n;
  return n;
}

// Writes are refused, since the file is only read.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t MemoryTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

size_t gDecodeLimit = kSoundAlMaxDecodedSamples;

// Decodes a whole file into interleaved floats; false for data libsndfile
// refuses, a layout OpenAL cannot play, or no sound at all.
bool Decode(const void* data, int64_t size, std::vector<float>* samples, int* channels,
            int* rate) {
  if (!data || size <= 0) return false;
  MemoryFile file = {static_cast<const unsigned char*>(data), size, 0};
  SF_VIRTUAL_IO io = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
  SF_INFO info;
  memset(&info, 0, sizeof(info));
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) return false;
  // Only mono or stereo is accepted, matching the two float formats CreateSound uploads.
  bool ok = (info.channels == 1 || info.channels == 2) && info.samplerate > 0;
  if (ok) {
    // Read until the data ends rather than trusting the header's frame count.
    const sf_count_t kChunk = 4096;
    std::vector<float> chunk(kChunk * info.channels);
    for (;;) {
      sf_count_t got = sf_readf_float(sf, chunk.data(), kChunk);
      if (got <= 0) break;
      size_t n = static_cast<size_t>(got) * info.channels;
      // The limit counts floats, not frames: a stereo chunk of 4096 frames adds 8192.
      if (samples->size() + n > gDecodeLimit) {
        ok = false;
        break;
      }
      // A damaged float file may hold NaN or infinity, which would spread
      // through the mix to every other sound playing: silence instead.
      for (size_t i = 0; i < n; i++)
        if (!std::isfinite(chunk[i])) chunk[i] = 0;
      samples->insert(samples->end(), chunk.begin(), chunk.begin() + n);
    }
    // A file that decodes to no samples fails.
    ok = ok && !samples->empty();
  }
  sf_close(sf);
  *channels = info.channels;
  *rate = info.samplerate;
  return ok;
}

}  // namespace

SoundAlSound* SoundAlMixer::CreateSound(const void* data, int64_t size) {
  // Without a started context no sound can be made.
  if (!impl_->context) return nullptr;
  std::vector<float> samples;
  int channels = 0, rate = 0;
  if (!Decode(data, size, &samples, &channels, &rate)) return nullptr;
  // Clears any pending error so the check that follows sees only the buffer calls.
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, channels == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
               samples.data(), static_cast<ALsizei>(samples.size() * sizeof(float)), rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return nullptr;
  }
  SoundAlSound* sound = new SoundAlSound;
  sound->buffer = buffer;
  // Records the owning mixer and registers the sound, so the mixer's destructor can empty it
  // later.
  sound->mixer = impl_;
  impl_->sounds.insert(sound);
  return sound;
}

void SoundAlMixer::ReleaseSound(SoundAlSound* sound) {
  if (!sound) return;
  // A null mixer means the mixer is already gone and only the shell is left to free.
  Impl* impl = sound->mixer;
  if (impl) {
    for (Impl::Slot& s : impl->slots) {
      if (s.sound != sound) continue;
      // Each slot playing this sound is stopped and detached before the buffer is deleted.
      alSourceStop(s.source);
      alSourcei(s.source, AL_BUFFER, 0);
      s.sound = nullptr;
      s.own_paused = false;
    }
    alDeleteBuffers(1, &sound->buffer);
    impl->sounds.erase(sound);
  }
  delete sound;
}

SoundAlChannel SoundAlMixer::Play(const SoundAlSound* sound, bool loop, bool paused, float volume) {
  SoundAlChannel channel;
  // A sound made by another mixer is refused.
  if (!impl_->context || !sound || sound->mixer != impl_) return channel;
  for (size_t i = 0; i < impl_->slots.size(); i++) {
    Impl::Slot& s = impl_->slots[i];
    // Takes the first slot that is neither playing nor paused; when every slot is busy the default
    // channel is returned.
    if (impl_->Busy(s)) continue;
    // The counter is shared by all mixers, so each play gets a serial no earlier handle holds.
    s.serial = ++gPlaySerial;
    s.own_paused = paused;
    s.sound = sound;
    float gain = volume > 0 ? volume : 0;
    alSourceStop(s.source);  // from initial or stopped to a clean stopped state
    alSourcei(s.source, AL_BUFFER, sound->buffer);
    alSourcei(s.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    // Starts paused when either the channel's own pause or the master pause applies.
    if (paused || impl_->master_paused) {
      // A paused start: silent while starting, then back to the beginning.
      alSourcef(s.source, AL_GAIN, 0);
      alSourcePlay(s.source);
      alSourcePause(s.source);
      // Rewinds to the start, so a later resume plays the sound from its beginning.
      alSourcei(s.source, AL_SAMPLE_OFFSET, 0);
      alSourcef(s.source, AL_GAIN, gain);
    } else {
      alSourcef(s.source, AL_GAIN, gain);
      alSourcePlay(s.source);
    }
    channel.slot = static_cast<int>(i);
    channel.serial = s.serial;
    return channel;
  }
  return channel;
}

bool SoundAlMixer::IsPlaying(const SoundAlChannel& channel) const {
  Impl::Slot* s = impl_->Find(channel);
  return s && impl_->Busy(*s);
}

bool SoundAlMixer::IsPaused(const SoundAlChannel& channel) const {
  Impl::Slot* s = impl_->Find(channel);
  // Reports only the channel's own pause, not the master pause.
  return s && impl_->Busy(*s) && s->own_paused;
}

void SoundAlMixer::SetPaused(const SoundAlChannel& channel, bool paused) {
  Impl::Slot* s = impl_->Find(channel);
  // A stopped channel cannot be paused or resumed.
  if (!s || !impl_->Busy(*s)) return;
  s->own_paused = paused;
  impl_->Apply(*s);
}

void SoundAlMixer::Stop(const SoundAlChannel& channel) {
  Impl::Slot* s = impl_->Find(channel);
  if (!s) return;
  // The serial is kept, so the handle still finds the slot, but Busy now reports it as not
  // playing.
  alSourceStop(s->source);
  s->own_paused = false;
}

void SoundAlMixer::SetMasterVolume(float volume) {
  if (!impl_->context) return;
  // A negative volume is clamped to 0.
  alListenerf(AL_GAIN, volume > 0 ? volume : 0);
}

void SoundAlMixer::SetMasterPaused(bool paused) {
  if (!impl_->context) return;
  // Records the flag first, because Apply reads it for every slot.
  impl_->master_paused = paused;
  for (Impl::Slot& s : impl_->slots) impl_->Apply(s);
}

void SoundAlMixer::StopAll() {
  // Before Start the slot list is empty, so this loop does nothing.
  for (Impl::Slot& s : impl_->slots) {
    alSourceStop(s.source);
    s.own_paused = false;
  }
}

int SoundAlMixer::GetNumChannels() const { return static_cast<int>(impl_->slots.size()); }

void SoundAlSetFailStepsForTesting(unsigned steps) { gFailSteps = steps; }

void SoundAlUseLoopbackForTesting(int frequency) { gLoopbackFrequency = frequency; }

void SoundAlSetDecodeLimitForTesting(size_t samples) {
  // A limit of 0 restores the default.
  gDecodeLimit = samples > 0 ? samples : kSoundAlMaxDecodedSamples;
}

bool SoundAlRenderForTesting(int frames, std::vector<float>* out) {
  if (!gLoopbackDevice || frames <= 0) return false;
  out->assign(static_cast<size_t>(frames) * 2, 0.0f);
  // Writes interleaved stereo floats: for example, 512 frames fill 1024 values.
  alcRenderSamplesSOFT(gLoopbackDevice, out->data(), frames);
  return true;
}
