#include "sounds.h"

#include <algorithm>
#include <cmath>

#include "Vund/source/InputStream.h"
#include "Vund/source/System.h"
#include "debug.h"
#include "game_files.h"
#include "traceback.h"

std::map<std::pair<std::string, float>, SoundSample*> sounds;
std::vector<SoundSource> ss;
std::vector<SoundSource> script_sources;

namespace {

// One pass over ss: an erase moves the next source into the erased place,
// and a later pass looks at it.
void sweep_finished() {
  for (size_t i = 0; i < ss.size(); i++) {
    if (ss[i].IsStopped()) {
      ss[i].Stop();
      ss.erase(ss.begin() + i);
    }
  }
  script_sources.erase(std::remove_if(script_sources.begin(), script_sources.end(),
                                      [](const SoundSource& s) { return s.IsStopped(); }),
                       script_sources.end());
}

}  // namespace

float quantise_volume(float volume) {
  // NaN would break the cache's ordering; out-of-range volumes would make a
  // new sample per sixteenth.
  if (!(volume > 0)) volume = 0;
  if (volume > 1) volume = 1;
  return ceilf(volume * 16) * 0.0625f;
}

SoundSample* SSLoad(const std::string& name, float volume, const std::string& asker) {
  bool present = false;
  SoundSample* sample = nullptr;
  find_game_file(GameFile::kSound, name, [&](const std::string& path) {
    InputStream stream(path);
    present = present || stream.IsValid();
    sample = SoundSample::Load(stream, false, volume);
    return sample != nullptr;
  });
  if (sample != nullptr) return sample;
  // Without a device nothing loads; a game must not end for that.
  if (present && !sound_manager()->HasSound()) return nullptr;
  LOGF("%ssound \"%s\" %s: tried %s", asker.c_str(), name.c_str(),
       present ? "does not load" : "not found", tried_game_files(GameFile::kSound, name).c_str());
  FAIL_WITH_MESSAGE(name.c_str());
}

SoundSource SoundCore(const std::string& name, float volume, bool loop,
                      const std::string& asker) {
  sweep_finished();
  float q = quantise_volume(volume);
  SoundSample*& sample = sounds[std::make_pair(name, q)];
  if (sample == nullptr) sample = SSLoad(name, q, asker);
  if (sample == nullptr) return SoundSource();
  return sample->Play(loop, false);
}

SoundSource ControllableSound(const std::string& name, float volume, bool loop,
                              const std::string& asker) {
  SoundSource source = SoundCore(name, volume, loop, asker);
  if (!source.IsStopped()) script_sources.push_back(source);
  return source;
}

void DoASound(const std::string& name, float volume, const std::string& asker) {
  SoundSource source = SoundCore(name, volume, false, asker);
  if (!source.IsStopped()) ss.push_back(source);
}

void play_sound(lua_State* L, const std::string& name, float volume) {
  DoASound(name, volume, script_position(L));
}

SoundSource control_sound(lua_State* L, const std::string& name, float volume, bool loop) {
  return ControllableSound(name, volume, loop, script_position(L));
}

void stop_script_sounds() {
  // A looping channel would otherwise play on with nobody to stop it.
  for (SoundSource& source : script_sources) source.Stop();
  script_sources.clear();
}

void clean_up_sounds() {
  for (SoundSource& source : ss) source.Stop();
  ss.clear();
  stop_script_sounds();
  // Only once nothing plays them.
  for (auto& entry : sounds) delete entry.second;
  sounds.clear();
}
