// Small sounds made in memory with libsndfile, for the sound tests.
#pragma once

#include <string>
#include <vector>

// libsndfile format codes (major | subtype), as in sndfile.h.
struct TestFormat {
  const char* name;
  int format;
};
extern const TestFormat kWavFloat;
extern const std::vector<TestFormat> kTestFormats;  // WAV, FLAC, Ogg Vorbis, CAF

// A sine of the given amplitude, frames long, in every channel; empty when
// libsndfile cannot write the format.
std::string MakeSine(const TestFormat& format, int frames, float amplitude, int channels = 1,
                     int rate = 44100, float hz = 441);
