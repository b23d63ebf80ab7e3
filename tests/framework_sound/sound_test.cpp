/*
 * Tests the sound layer end to end on a loopback device. Sine WAV bytes made in memory are loaded
 * as SoundSample objects and played as SoundSource channels. The mix is then rendered and measured
 * as RMS loudness. The fixture selects the loopback before creating the SoundManager, and releases
 * the samples before the manager, then closes the loopback. Tests also drive set-up failure
 * injection, the decoded-size limit and a log sink that counts "stopped" lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Vund/source/Base.h"
#include "Vund/source/Sound.h"
#include "Vund/source/SoundAl.h"
#include "test_sounds.h"

namespace {

// One second of frames; the tones and the loopback share this rate.
const int kRate = 44100;

// Counts the framework's log lines ("stopped" among them).
std::vector<std::string> gLogLines;
// Lines pile up over the whole run, so tests compare StoppedLines as a difference.
void Record(const std::string& line) { gLogLines.push_back(line); }

class LogCapture : public ::testing::Environment {
  void SetUp() override { LogToFunction(Record, false); }
};
::testing::Environment* const log_capture = ::testing::AddGlobalTestEnvironment(new LogCapture);

// Adds one per line holding "stopped" anywhere.
int StoppedLines() {
  int n = 0;
  for (const std::string& l : gLogLines) n += l.find("stopped") != std::string::npos;
  return n;
}

InputStream MemoryStream(const std::string& bytes) {
  // One spare byte keeps the malloc size above zero even for empty input.
  void* copy = malloc(bytes.size() + 1);
  memcpy(copy, bytes.data(), bytes.size());
  return InputStream(new MemoryInputStreamController(copy, bytes.size(), true));
}

SoundSample* LoadBytes(const std::string& bytes, float volume = 1) {
  return SoundSample::Load(MemoryStream(bytes), false, volume);
}

// Root mean square of the left channel of interleaved stereo frames.
float Rms(const std::vector<float>& frames) {
  // Reads only even indices, the left channel, over size / 2 frames; no frames gives 0. A sine of
  // amplitude 0.5 gives 0.5 / √2 ≈ 0.354, well above the 0.1 thresholds used below.
  double sum = 0;
  size_t n = frames.size() / 2;
  for (size_t i = 0; i < n; i++) sum += frames[2 * i] * frames[2 * i];
  return n ? static_cast<float>(std::sqrt(sum / n)) : 0;
}

std::vector<float> Render(int frames) {
  std::vector<float> out;
  EXPECT_TRUE(SoundAlRenderForTesting(frames, &out));
  return out;
}

// Loudness after the first frames, where gains settle.
float Loudness(int frames = 4410) {
  // The first 1024 frames are rendered and dropped. The default 4410 frames is 0.1 s, which is 50
  // whole cycles at 500 Hz and 100 at 1000 Hz.
  Render(1024);
  return Rms(Render(frames));
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears any failure steps left set by another test before the manager opens.
    SoundAlSetFailStepsForTesting(0);
    SoundAlUseLoopbackForTesting(kRate);
    manager_.reset(new SoundManager);
    ASSERT_TRUE(manager_->HasSound());
    tone_.reset(LoadBytes(MakeSine(kWavFloat, kRate * 2, 0.5f, 1, kRate, 500)));
    // An octave up: over Loudness()'s whole cycles the two add as powers,
    // whatever their phases.
    octave_.reset(LoadBytes(MakeSine(kWavFloat, kRate * 2, 0.5f, 1, kRate, 1000)));
    ASSERT_NE(tone_, nullptr);
  }
  void TearDown() override {
    tone_.reset();
    octave_.reset();
    manager_.reset();
    // Rate 0 leaves the loopback off for the tests that build their own manager.
    SoundAlUseLoopbackForTesting(0);
  }

  std::unique_ptr<SoundManager> manager_;
  std::unique_ptr<SoundSample> tone_;  // 2 s at amplitude 0.5
  std::unique_ptr<SoundSample> octave_;
};

TEST_F(SoundTest, EveryFormatDecodesFromMemoryAndPlays) {
  for (const TestFormat& format : kTestFormats) {
    for (int channels : {1, 2}) {
      // Half a second, 22050 frames. The 1024 + 2205 frames Loudness renders end well before the
      // sample does.
      std::string bytes = MakeSine(format, kRate / 2, 0.5f, channels);
      ASSERT_FALSE(bytes.empty()) << format.name;
      std::unique_ptr<SoundSample> sample(LoadBytes(bytes));
      ASSERT_NE(sample, nullptr) << format.name << " " << channels;
      SoundSource source = sample->Play(false, false);
      EXPECT_FALSE(source.IsStopped());
      EXPECT_GT(Loudness(2205), 0.1f) << format.name << " " << channels;
    }
  }
}

TEST_F(SoundTest, DataItCannotDecodeGivesNull) {
  std::string wav = MakeSine(kWavFloat, 1000, 0.5f);
  std::string wrecked = wav;
  // Overwrites the RIFF tag at the start of the WAV.
  memcpy(&wrecked[0], "JUNK", 4);
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"text", "this is no sound file at all, only words"},
      {"header cut short", wav.substr(0, 20)},
      {"header only", wav.substr(0, 44)},
      {"wrecked magic", wrecked},
      {"three channels", MakeSine(kWavFloat, 1000, 0.5f, 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadBytes(c.second), nullptr) << c.first;
  }
  EXPECT_EQ(SoundSample::Load(InputStream("/nonexistent/sound.wav"), false, 1), nullptr);
  // A stream already at its end holds nothing to decode.
  InputStream stream = MemoryStream(wav);
  // Moves to the end of the stream, so Load finds no bytes left.
  stream.SkipAhead(wav.size());
  EXPECT_EQ(SoundSample::Load(stream, true, 1), nullptr);
}

// NaN and infinities in a damaged float file play as silence: every value of
// the mix stays finite and a sound beside them sounds as it does alone.
TEST_F(SoundTest, NonFiniteSamplesPlayAsSilenceBesideOtherSounds) {
  SoundSource alone = tone_->Play(false, false);
  const float tone_loudness = Loudness();
  alone.Stop();
  const std::string wav = MakeSine(kWavFloat, kRate, 0.5f);
  // Samples start 8 bytes past the "data" tag, after the chunk id and its size field.
  const size_t data = wav.find("data");
  ASSERT_NE(data, std::string::npos);
  const float kValues[] = {NAN, INFINITY, -INFINITY};
  for (float value : kValues) {
    std::string damaged = wav;
    // Every other sample: the file's own samples between them stay.
    for (size_t at = data + 8; at + 4 <= damaged.size(); at += 8) memcpy(&damaged[at], &value, 4);
    std::unique_ptr<SoundSample> sample(LoadBytes(damaged));
    ASSERT_NE(sample, nullptr) << value;
    SoundSource tone = tone_->Play(false, false);
    SoundSource bad = sample->Play(false, false);
    Render(1024);
    const std::vector<float> mixed = Render(4410);
    bool finite = true;
    for (float v : mixed) finite = finite && std::isfinite(v);
    EXPECT_TRUE(finite) << value;
    // A mix pulled down or made non-finite by the bad values would fall below 90% of the tone
    // alone.
    EXPECT_GT(Rms(mixed), tone_loudness * 0.9f) << value;
    tone.Stop();
    bad.Stop();
  }
}

// Past the decoded-size limit a file gives no sound, as one that does not
// decode; the default limit holds minutes of sound, not gigabytes.
TEST_F(SoundTest, DecodedSizeIsCapped) {
  // The limit holds at least ten minutes of 48 kHz stereo, yet at most 1 GiB of floats.
  EXPECT_GE(kSoundAlMaxDecodedSamples, size_t(48000) * 2 * 600);
  EXPECT_LE(kSoundAlMaxDecodedSamples * sizeof(float), size_t(1) << 30);
  std::string stereo = MakeSine(kWavFloat, 5000, 0.5f, 2);
  // 5000 stereo frames are 10000 samples. The limit counts samples and is inclusive: 10000 loads,
  // 9999 does not. Setting 0 restores the default.
  SoundAlSetDecodeLimitForTesting(10000);
  EXPECT_NE(std::unique_ptr<SoundSample>(LoadBytes(stereo)), nullptr);
  SoundAlSetDecodeLimitForTesting(9999);
  EXPECT_EQ(std::unique_ptr<SoundSample>(LoadBytes(stereo)), nullptr);
  SoundAlSetDecodeLimitForTesting(0);
  EXPECT_NE(std::unique_ptr<SoundSample>(LoadBytes(stereo)), nullptr);
}

TEST_F(SoundTest, SampleVolumeAndMasterVolumeMultiply) {
  SoundSource full = tone_->Play(false, false);
  float reference = Loudness();
  full.Stop();
  ASSERT_GT(reference, 0.1f);

  // Sample volume 0.5 times master 0.5 gives 0.25 of the reference RMS. Master 1 gives 0.5, and
  // master 0 gives silence.
  std::unique_ptr<SoundSample> half(LoadBytes(MakeSine(kWavFloat, kRate * 2, 0.5f), 0.5f));
  manager_->SetVolume(0.5f);
  // The returned source is dropped, yet the channel keeps sounding.
  half->Play(false, false);
  EXPECT_NEAR(Loudness() / reference, 0.25f, 0.01f);
  manager_->SetVolume(1);
  EXPECT_NEAR(Loudness() / reference, 0.5f, 0.01f);
  manager_->SetVolume(0);
  EXPECT_LT(Loudness(), 1e-4f);
}

TEST_F(SoundTest, StartPausedIsSilentUntilPlayed) {
  // The second argument true starts the channel paused but not stopped.
  SoundSource source = tone_->Play(false, true);
  EXPECT_TRUE(source.IsPaused());
  EXPECT_FALSE(source.IsStopped());
  EXPECT_LT(Loudness(), 1e-4f);
  source.Play();
  EXPECT_FALSE(source.IsPaused());
  EXPECT_GT(Loudness(), 0.1f);
  source.Pause();
  EXPECT_TRUE(source.IsPaused());
  EXPECT_FALSE(source.IsStopped());  // a paused channel still counts as playing
  EXPECT_LT(Loudness(), 1e-4f);
  source.Play();
  EXPECT_GT(Loudness(), 0.1f);
  source.Stop();
  EXPECT_TRUE(source.IsStopped());
  EXPECT_FALSE(source.IsPaused());
  EXPECT_LT(Loudness(), 1e-4f);
}

TEST_F(SoundTest, LoopingOutlastsItsLengthAndPlayOnceEnds) {
  std::unique_ptr<SoundSample> short_tone(LoadBytes(MakeSine(kWavFloat, kRate / 10, 0.5f)));
  SoundSource looping = short_tone->Play(true, false);
  // The tone is 0.1 s long; looping through 0.3 s covers three lengths, and it still plays.
  Render(kRate * 3 / 10);
  EXPECT_FALSE(looping.IsStopped());
  EXPECT_GT(Loudness(), 0.1f);
  looping.Stop();

  SoundSource once = short_tone->Play(false, false);
  // Half way through the tone it is still loud. After another 0.1 s it has ended on its own.
  EXPECT_GT(Rms(Render(kRate / 20)), 0.1f);
  Render(kRate / 10);
  EXPECT_TRUE(once.IsStopped());
  EXPECT_LT(Loudness(), 1e-4f);
}

TEST_F(SoundTest, MasterPauseDoesNotResumeChannelsPausedOnTheirOwn) {
  SoundSource playing = tone_->Play(true, false);
  float one = Loudness();
  SoundSource paused = octave_->Play(true, false);
  // Two equal-amplitude tones an octave apart give √2 of one tone's RMS.
  EXPECT_NEAR(Loudness() / one, std::sqrt(2.0f), 0.03f);
  paused.Pause();

  // Silences the whole group but leaves each channel's own paused flag alone. PlayAllSources
  // brings back only the channels not paused on their own.
  manager_->PauseAllSources();
  EXPECT_LT(Loudness(), 1e-4f);
  EXPECT_FALSE(playing.IsPaused());  // its own state is untouched
  EXPECT_FALSE(playing.IsStopped());
  // Nothing sounds while the group is paused, a resumed channel or a new one.
  SoundSource started = tone_->Play(true, false);
  EXPECT_FALSE(started.IsStopped());
  EXPECT_LT(Loudness(), 1e-4f);
  started.Stop();

  manager_->PlayAllSources();
  EXPECT_NEAR(Loudness() / one, 1, 0.05f);
  EXPECT_TRUE(paused.IsPaused());
  paused.Play();
  EXPECT_NEAR(Loudness() / one, std::sqrt(2.0f), 0.03f);
}

TEST_F(SoundTest, PoolHas128ChannelsAndStopAllFreesThem) {
  std::vector<SoundSource> sources;
  for (int i = 0; i < 128; i++) {
    // Even-numbered channels start paused, and a paused channel still holds its slot.
    sources.push_back(tone_->Play(true, i % 2 == 0));
    ASSERT_FALSE(sources.back().IsStopped()) << i;
  }
  // With all 128 busy, Play returns an empty source: stopped and not paused.
  SoundSource none = tone_->Play(false, false);  // every channel busy: empty
  EXPECT_TRUE(none.IsStopped());
  EXPECT_FALSE(none.IsPaused());

  // One Stop frees exactly one slot for the next Play.
  sources[5].Stop();
  EXPECT_FALSE(tone_->Play(false, false).IsStopped());

  manager_->StopAllSources();
  for (const SoundSource& s : sources) EXPECT_TRUE(s.IsStopped());
  for (int i = 0; i < 128; i++) ASSERT_FALSE(tone_->Play(false, false).IsStopped()) << i;
}

TEST_F(SoundTest, AnEndedSourceDoesNotReachTheNextPlayOnItsChannel) {
  // The 100-frame blip ends within the 1000 rendered frames. Stop and Pause through its old handle
  // must leave the play that reused the channel untouched.
  std::unique_ptr<SoundSample> blip(LoadBytes(MakeSine(kWavFloat, 100, 0.5f)));
  SoundSource old = blip->Play(false, false);
  Render(1000);
  ASSERT_TRUE(old.IsStopped());
  SoundSource next = tone_->Play(false, false);  // takes the freed channel
  old.Stop();
  old.Pause();
  EXPECT_FALSE(next.IsStopped());
  EXPECT_FALSE(next.IsPaused());
  EXPECT_TRUE(old.IsStopped());
  EXPECT_GT(Loudness(), 0.1f);
}

TEST_F(SoundTest, ReleasingAPlayingSampleStopsItsChannelsFirst) {
  SoundSource a = tone_->Play(true, false);
  SoundSource b = tone_->Play(true, true);
  SoundSource c = octave_->Play(true, false);
  float both = Loudness();
  // Releasing the sample stops both its channels, the paused one too. Only the octave remains, at
  // 1/√2 of the two together.
  tone_.reset();
  EXPECT_TRUE(a.IsStopped());
  EXPECT_TRUE(b.IsStopped());
  EXPECT_FALSE(c.IsStopped());
  EXPECT_NEAR(Loudness() / both, std::sqrt(0.5f), 0.03f);
}

TEST_F(SoundTest, ASampleMayOutliveItsManager) {
  std::unique_ptr<SoundSample> kept(LoadBytes(MakeSine(kWavFloat, 1000, 0.5f)));
  SoundSource source = kept->Play(true, false);
  // Closing the manager stops its sources, and later Play calls return stopped handles.
  manager_.reset();
  EXPECT_TRUE(source.IsStopped());
  EXPECT_TRUE(kept->Play(false, false).IsStopped());
  kept.reset();  // must not touch the closed device
}

TEST_F(SoundTest, StopLogsEveryCallEmptySourcesIncluded) {
  int before = StoppedLines();
  // A default source is empty: stopped and not paused.
  SoundSource empty;
  EXPECT_TRUE(empty.IsStopped());
  EXPECT_FALSE(empty.IsPaused());
  empty.Stop();
  empty.Pause();
  empty.Play();
  SoundSource source = tone_->Play(false, false);
  source.Stop();
  source.Stop();
  // Three lines: one from the empty Stop and two from source's Stop calls; Pause and Play add
  // none.
  EXPECT_EQ(StoppedLines() - before, 3);
}

// Every step of the set-up, made to fail; only the stereo fallback saves it.
TEST(SoundSetUp, EachFailingStepLeavesNoSoundButTheStereoFallbackWorks) {
  // Each pair holds a failure-step mask (steps combine with |) and whether sound should survive
  // it.
  const std::pair<unsigned, bool> cases[] = {
      {0, true},
      {kSoundAlFailOpen, false},
      {kSoundAlFailVersion, false},
      {kSoundAlFailGetOutput, false},
      {kSoundAlFailSetOutputMode, false},
      {kSoundAlFailMixBuffer, false},  // the loopback device only emulates an output
      {kSoundAlFailStart, false},
      {kSoundAlFailStartUnlessStereo, true},
      {kSoundAlFailStartUnlessStereo | kSoundAlFailStereoMode, false},
      {kSoundAlFailStereoMode, true},  // not needed when the first start works
  };
  std::string bytes = MakeSine(kWavFloat, kRate, 0.5f);
  SoundAlUseLoopbackForTesting(kRate);
  for (const auto& c : cases) {
    // Failures are injected only while the manager opens. They are cleared before loading and
    // rendering.
    SoundAlSetFailStepsForTesting(c.first);
    SoundManager manager;
    SoundAlSetFailStepsForTesting(0);
    EXPECT_EQ(manager.HasSound(), c.second) << c.first;
    std::unique_ptr<SoundSample> sample(LoadBytes(bytes));
    EXPECT_EQ(sample != nullptr, c.second) << c.first;
    if (sample) {
      SoundSource source = sample->Play(false, false);
      EXPECT_FALSE(source.IsStopped());
      EXPECT_GT(Loudness(), 0.1f) << c.first;
    } else {
      // Without sound every call does nothing.
      manager.Think();
      manager.SetVolume(0.3f);
      manager.PauseAllSources();
      manager.PlayAllSources();
      manager.StopAllSources();
      std::vector<float> out;
      // With no sound set up, rendering has no device and fails.
      EXPECT_FALSE(SoundAlRenderForTesting(16, &out));
    }
  }
  SoundAlUseLoopbackForTesting(0);
}

TEST(SoundSetUp, NoManagerMeansNoSound) {
  // With no manager at all, Load returns null.
  EXPECT_EQ(LoadBytes(MakeSine(kWavFloat, 1000, 0.5f)), nullptr);
  SoundSource empty;
  EXPECT_TRUE(empty.IsStopped());
}

// Runs under ctest with ALSOFT_DRIVERS set (see CMakeLists.txt).
TEST(SoundDevice, RealDevicePath) {
  // The variable chooses the path. "none" expects absent sound that fails nowhere, and any other
  // value expects a working device.
  const char* device = getenv("SOUND_TEST_DEVICE");
  ASSERT_NE(device, nullptr) << "run by the sound_no_device and sound_null_device tests";
  SoundManager manager;
  std::unique_ptr<SoundSample> sample(LoadBytes(MakeSine(kWavFloat, kRate, 0.5f)));
  if (strcmp(device, "none") == 0) {
    // No card: sound is absent, silently, and nothing fails for it.
    EXPECT_FALSE(manager.HasSound());
    EXPECT_EQ(sample, nullptr);
    manager.Think();
    manager.SetVolume(0.5f);
    manager.PauseAllSources();
    manager.PlayAllSources();
    manager.StopAllSources();
  } else {
    ASSERT_TRUE(manager.HasSound());
    ASSERT_NE(sample, nullptr);
    SoundSource source = sample->Play(true, false);
    // The looping source is still playing after a Think.
    manager.Think();
    EXPECT_FALSE(source.IsStopped());
    source.Pause();
    EXPECT_TRUE(source.IsPaused());
    manager.StopAllSources();
    EXPECT_TRUE(source.IsStopped());
  }
}

}  // namespace
