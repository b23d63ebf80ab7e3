/*
 * Encodes sine waves into memory through libsndfile's virtual I/O, backed by a string that grows
 * as libsndfile writes and seeks. kTestFormats lists the encodings the sound tests loop over.
 */
#include "test_sounds.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

const TestFormat kWavFloat = {"wav float", SF_FORMAT_WAV | SF_FORMAT_FLOAT};
const std::vector<TestFormat> kTestFormats = {
    {"wav pcm16", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
    kWavFloat,
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
    {"ogg vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"caf pcm16", SF_FORMAT_CAF | SF_FORMAT_PCM_16},
    {"caf float", SF_FORMAT_CAF | SF_FORMAT_FLOAT},
    {"caf alac", SF_FORMAT_CAF | SF_FORMAT_ALAC_16},
    {"caf ulaw", SF_FORMAT_CAF | SF_FORMAT_ULAW},
};

namespace {

struct Growing {
  std::string bytes;
  sf_count_t position = 0;
};

sf_count_t Length(void* u) { return static_cast<Growing*>(u)->bytes.size(); }
// Any other whence counts from zero. Seeking past the end is allowed; a later Write fills the gap.
sf_count_t Seek(sf_count_t offset, int whence, void* u) {
  Growing* g = static_cast<Growing*>(u);
  sf_count_t base = whence == SEEK_CUR ? g->position : whence == SEEK_END ? g->bytes.size() : 0;
  g->position = base + offset;
  return g->position;
}
sf_count_t Read(void* out, sf_count_t count, void* u) {
  Growing* g = static_cast<Growing*>(u);
  sf_count_t size = g->bytes.size();
  // Reading at or past the end gives 0 bytes.
  if (g->position >= size) return 0;
  sf_count_t n = std::min(count, size - g->position);
  memcpy(out, g->bytes.data() + g->position, n);
  g->position += n;
  return n;
}
sf_count_t Write(const void* in, sf_count_t count, void* u) {
  Growing* g = static_cast<Growing*>(u);
  // The string grows to cover position+count; resize fills any gap left by a seek with zero bytes.
  if (g->position + count > static_cast<sf_count_t>(g->bytes.size())) {
    g->bytes.resize(g->position + count);
  }
  memcpy(&g->bytes[g->position], in, count);
  g->position += count;
  return count;
}
sf_count_t Tell(void* u) { return static_cast<Growing*>(u)->position; }

}  // namespace

std::string MakeSine(const TestFormat& format, int frames, float amplitude, int channels,
                     int rate, float hz) {
  Growing out;
  SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
  SF_INFO info;
  memset(&info, 0, sizeof(info));
  info.samplerate = rate;
  info.channels = channels;
  info.format = format.format;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &out);
  // An empty string means libsndfile refused this format, channel count or rate.
  if (!sf) return "";
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; i++) {
    // With the default rate of 44100 and 441 Hz, one period spans 100 frames, and frame 25 carries
    // the full amplitude. Channels are interleaved with the same value.
    float v = amplitude * std::sin(2 * M_PI * hz * i / rate);
    for (int c = 0; c < channels; c++) samples[i * channels + c] = v;
  }
  sf_writef_float(sf, samples.data(), frames);
  // Closing finishes the file, so out.bytes is read only after it.
  sf_close(sf);
  return out.bytes;
}
