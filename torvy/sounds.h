// Sounds for the scripts: samples cached by name and quantised volume for the
// whole process, the sources "PlaySound_Core" starts until they finish, and
// the sources handed to scripts, which the engine stops when Lua closes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Vund/source/Sound.h"

struct lua_State;

// (name, quantised volume) to its sample; entries stay until clean_up_sounds.
// A null sample is a sound that is there but cannot play: no sound device.
extern std::map<std::pair<std::string, float>, SoundSample*> sounds;
// Started by DoASound, kept until they have finished; they survive reloads.
extern std::vector<SoundSource> ss;
// Handed to scripts by ControllableSound, kept until the Lua state closes.
extern std::vector<SoundSource> script_sources;

// The volume as the cache keys it: NaN and negatives are 0, the rest capped
// at 1 and rounded up to sixteenths.
float quantise_volume(float volume);

// `asker` is where the request came from, as Lua's own errors begin
// ("data/stage.lua:30: "); a sound that cannot be had names it first.

// Plays the sound `name` (its paths are GameFile::kSound's) at the quantised
// volume, once or looping. An empty source, which reports stopped, without a
// sound device.
SoundSource SoundCore(const std::string& name, float volume, bool loop,
                      const std::string& asker = "");
// SoundCore for a script that controls the source; the engine keeps a copy.
SoundSource ControllableSound(const std::string& name, float volume, bool loop,
                              const std::string& asker = "");
// Plays once; the engine keeps the source.
void DoASound(const std::string& name, float volume, const std::string& asker = "");
// The first of its paths that loads. A sound under none of them ends the program
// with its name in the log; one that is there gives null without a device.
SoundSample* SSLoad(const std::string& name, float volume, const std::string& asker = "");

// The script's calls, the asker the script's line that makes them:
// PlaySound_Core plays once (DoASound), ControlSound_Core hands the script its
// source (ControllableSound).
void play_sound(lua_State* L, const std::string& name, float volume);
SoundSource control_sound(lua_State* L, const std::string& name, float volume, bool loop);

// Stops the sources handed to scripts; the host calls it when Lua closes.
void stop_script_sounds();
// At shutdown, after Lua is closed: stops every kept source, then frees the
// cached samples.
void clean_up_sounds();
