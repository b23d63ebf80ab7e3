// The sound cache and the sources the engine keeps, on a started System whose
// sound renders through the loopback device: a sound ends only when we mix
// it, so "still playing" and "finished" are exact.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Vund/source/Base.h"
#include "Vund/source/SoundAl.h"
#include "Vund/source/System.h"
#include "child_process.h"
#include "fake_os.h"
#include "torvy/sounds.h"
#include "wav.h"

namespace fs = std::filesystem;

namespace {

const int kRate = 44100;
const int kShort = 800;     // frames at 8000 per second: 0.1 s
const int kLong = 16000;    // 2 s

std::vector<std::string> gLog;
// Kept for the checks, and on standard error for the death tests.
void Record(const std::string& line) {
  gLog.push_back(line);
  fprintf(stderr, "%s", line.c_str());
}

int Count(const std::string& piece) {
  int n = 0;
  for (const std::string& line : gLog) n += line.find(piece) != std::string::npos;
  return n;
}

// Mixes so many seconds of the loopback device.
void Mix(double seconds) {
  std::vector<float> out;
  ASSERT_TRUE(SoundAlRenderForTesting(int(seconds * kRate), &out));
}

class Sounds : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    dir_ = MakeTempDir();
    ASSERT_FALSE(dir_.empty());
    fs::create_directories(dir_ + "/data");
    fs::current_path(dir_);
    Add("tone.wav", MakeWav(kShort));
    Add("long.wav", MakeWav(kLong));
  }
  // With a device, sound mixes only when Mix asks; without one nothing loads.
  void Start(bool device = true) {
    SoundAlSetFailStepsForTesting(device ? 0u : unsigned(kSoundAlFailOpen));
    SoundAlUseLoopbackForTesting(kRate);
    FakeOs::Reset();
    System::Init();
    started_ = true;
    LogToFunction(Record, false);
    gLog.clear();
    ASSERT_EQ(sound_manager()->HasSound(), device);
  }
  void TearDown() override {
    if (started_) {
      clean_up_sounds();
      System::ShutDown();
    }
    SoundAlUseLoopbackForTesting(0);
    SoundAlSetFailStepsForTesting(0);
    fs::current_path(old_dir_);
    RemoveTree(dir_);
  }
  void Add(const std::string& file, const std::string& bytes) {
    WriteFile(dir_ + "/data/" + file, bytes);
  }
  std::set<std::pair<std::string, float>> Keys() {
    std::set<std::pair<std::string, float>> keys;
    for (const auto& entry : sounds) keys.insert(entry.first);
    return keys;
  }

  fs::path old_dir_;
  std::string dir_;
  bool started_ = false;
};

struct VolumeCase {
  const char* name;
  std::vector<float> volumes;
  std::vector<float> keys;  // the quantised volumes cached
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class VolumeKeys : public Sounds, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeKeys, OneSamplePerSixteenth) {
  Start();
  for (float volume : GetParam().volumes) DoASound("tone", volume);
  std::set<std::pair<std::string, float>> wanted;
  for (float key : GetParam().keys) wanted.insert({"tone", key});
  EXPECT_EQ(Keys(), wanted);
  for (const auto& entry : sounds) EXPECT_NE(entry.second, nullptr);
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cache, VolumeKeys,
    ::testing::Values(VolumeCase{"RoundedUpApart", {0.5f, 0.51f}, {0.5f, 0.5625f}},
                      VolumeCase{"RoundedUpTogether", {0.5f, 0.49f}, {0.5f}},
                      VolumeCase{"NaNAndNegativesAreSilent", {kNaN, -1, -kInf, 0}, {0}},
                      VolumeCase{"CappedAtOne", {1, 1.01f, 7, 1e30f, kInf}, {1}},
                      VolumeCase{"SmallestStepUp", {0.0001f}, {0.0625f}}),
    [](const ::testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

TEST_F(Sounds, NamesAreKeysOfTheirOwn) {
  Start();
  DoASound("tone", 0.5f);
  DoASound("long", 0.5f);
  DoASound("tone", 0.5f);
  EXPECT_EQ(Keys(), (std::set<std::pair<std::string, float>>{{"long", 0.5f}, {"tone", 0.5f}}));
}

// Which file of a name plays, told apart by how long each one lasts.
struct ExtensionCase {
  const char* name;
  std::vector<const char*> files;  // of "x", the first broken when it starts with '!'
  double seconds;                  // of the one that plays
};

void PrintTo(const ExtensionCase& c, std::ostream* os) { *os << c.name; }

class Extensions : public Sounds, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(Extensions, FirstThatLoadsPlays) {
  // Every file is WAV data: the content, not the extension, picks the decoder.
  const std::vector<std::pair<std::string, int>> lengths = {
      {".caf", 800}, {".ogg", 2400}, {".wav", 4000}, {".flac", 5600}};
  for (const char* file : GetParam().files) {
    bool broken = file[0] == '!';
    std::string extension = broken ? file + 1 : file;
    for (const auto& l : lengths)
      if (l.first == extension) Add("x" + extension, broken ? "not a sound" : MakeWav(l.second));
  }
  Start();
  SoundSource source = ControllableSound("x", 1, false);
  double played = 0;
  while (!source.IsStopped() && played < 2) {
    Mix(0.02);
    played += 0.02;
  }
  EXPECT_NEAR(played, GetParam().seconds, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Order, Extensions,
    ::testing::Values(ExtensionCase{"CafFirst", {".flac", ".wav", ".ogg", ".caf"}, 0.1},
                      ExtensionCase{"ThenOgg", {".flac", ".wav", ".ogg"}, 0.3},
                      ExtensionCase{"ThenWav", {".flac", ".wav"}, 0.5},
                      ExtensionCase{"FlacLast", {".flac"}, 0.7},
                      ExtensionCase{"BrokenOnesAreSkipped", {"!.caf", "!.ogg", ".flac"}, 0.7}),
    [](const ::testing::TestParamInfo<ExtensionCase>& info) { return info.param.name; });

// A sound that cannot be had ends the program, its name in the log; without a
// device the same holds for one that is not there at all.
struct MissingCase {
  const char* name;
  bool device;
  const char* sound;
  const char* why;  // what the line before the failure says of the files tried
};

void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class Missing : public Sounds, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(Missing, EndsTheProgramWithTheName) {
  Add("broken.wav", "not a sound");
  const MissingCase& c = GetParam();
  EXPECT_EXIT(
      {
        Start(c.device);
        DoASound(c.sound, 1);
      },
      ::testing::KilledBySignal(SIGKILL),
      std::string("sound \"") + c.sound + "\" " + c.why + ": tried data/" + c.sound +
          ".caf, data/" + c.sound + ".ogg, data/" + c.sound + ".wav, data/" + c.sound +
          ".flac\n.*Error at torvy/sounds.cpp:[0-9]+ - 0\n.*\\] " + c.sound + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Failure, Missing,
    ::testing::Values(MissingCase{"NowhereWithDevice", true, "nowhere", "not found"},
                      MissingCase{"NowhereWithoutDevice", false, "nowhere", "not found"},
                      MissingCase{"UndecodableWithDevice", true, "broken", "does not load"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST_F(Sounds, WithoutDeviceSoundsThatAreThereAreSilent) {
  Add("broken.wav", "not a sound");
  Start(false);
  DoASound("tone", 1);
  DoASound("broken", 1);
  SoundSource source = ControllableSound("long", 1, true);
  EXPECT_TRUE(source.IsStopped());
  EXPECT_FALSE(source.IsPaused());
  source.Stop();
  EXPECT_TRUE(ss.empty());
  EXPECT_TRUE(script_sources.empty());
  stop_script_sounds();
  clean_up_sounds();
  EXPECT_TRUE(sounds.empty());
}

TEST_F(Sounds, ClosingLuaStopsScriptSourcesAndKeepsPlayedOnes) {
  Start();
  DoASound("long", 1);
  SoundSource looping = ControllableSound("tone", 1, true);
  SoundSource once = ControllableSound("long", 0.5f, false);
  Mix(0.5);  // the tone has looped five times
  ASSERT_FALSE(looping.IsStopped());
  ASSERT_EQ(script_sources.size(), 2u);
  int stopped = Count("stopped");
  stop_script_sounds();  // what the host does when Lua closes
  EXPECT_TRUE(looping.IsStopped());
  EXPECT_TRUE(once.IsStopped());
  EXPECT_EQ(Count("stopped"), stopped + 2);
  // The sound of PlaySound_Core plays on across the reload.
  ASSERT_EQ(ss.size(), 1u);
  EXPECT_FALSE(ss[0].IsStopped());
  EXPECT_EQ(sounds.size(), 3u);  // and the cache stays
}

TEST_F(Sounds, ReloadingEveryFrameLeavesChannelsFree) {
  Start();
  // Twice the pool's 128 channels: each reload ends its loop.
  for (int reload = 0; reload < 256; reload++) {
    SoundSource looping = ControllableSound("tone", 1, true);
    ASSERT_FALSE(looping.IsStopped()) << "reload " << reload;
    stop_script_sounds();
  }
}

TEST_F(Sounds, CleanUpStopsEverythingBeforeFreeingSamples) {
  Start();
  DoASound("long", 1);
  SoundSource looping = ControllableSound("tone", 1, true);
  SoundSource kept = ss[0];
  clean_up_sounds();
  EXPECT_TRUE(looping.IsStopped());
  EXPECT_TRUE(kept.IsStopped());
  EXPECT_TRUE(ss.empty());
  EXPECT_TRUE(script_sources.empty());
  EXPECT_TRUE(sounds.empty());
  // Sounds load again afterwards.
  DoASound("tone", 1);
  EXPECT_EQ(ss.size(), 1u);
}

TEST_F(Sounds, FinishedSourcesAreSweptByLaterSounds) {
  Start();
  for (int i = 0; i < 3; i++) DoASound("tone", 1);
  SoundSource script_once = ControllableSound("tone", 1, false);
  DoASound("long", 1);
  ASSERT_EQ(ss.size(), 4u);
  Mix(0.2);  // the tones are over, the long one is not
  int stopped = Count("stopped");
  DoASound("long", 1);
  DoASound("long", 1);
  DoASound("long", 1);
  // Only the long ones are left, each finished tone swept with a "stopped".
  ASSERT_EQ(ss.size(), 4u);
  for (const SoundSource& s : ss) EXPECT_FALSE(s.IsStopped());
  EXPECT_EQ(Count("stopped"), stopped + 3);
  EXPECT_TRUE(script_once.IsStopped());
  EXPECT_TRUE(script_sources.empty());
}

}  // namespace
