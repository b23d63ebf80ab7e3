// Tiny 16-bit mono WAV files written by hand, for the sound tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

// A 441 Hz square-ish tone of the given length, at 8000 frames per second.
inline std::string MakeWav(int frames, int rate = 8000) {
  auto le = [](std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out->push_back(char((value >> (8 * i)) & 0xff));
  };
  std::string wav = "RIFF";
  le(&wav, 36 + frames * 2, 4);
  wav += "WAVEfmt ";
  le(&wav, 16, 4);
  le(&wav, 1, 2);  // PCM
  le(&wav, 1, 2);  // mono
  le(&wav, rate, 4);
  le(&wav, rate * 2, 4);
  le(&wav, 2, 2);
  le(&wav, 16, 2);
  wav += "data";
  le(&wav, frames * 2, 4);
  for (int i = 0; i < frames; i++) {
    double s = std::sin(2 * M_PI * 441 * i / rate) > 0 ? 0.3 : -0.3;
    le(&wav, uint32_t(int16_t(s * 32767)) & 0xffff, 2);
  }
  return wav;
}
