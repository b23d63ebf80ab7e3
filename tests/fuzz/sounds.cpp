// Sounds as a game's PlaySound reaches them: SoundSample::Load from the
// file's bytes (decoded whole), then a short play mixed through OpenAL
// Soft's loopback device, so no sound card is needed.
//
// Input: a flags byte (keep compressed, loop, pause), then the sound file.
#include <cmath>
#include <memory>
#include <vector>

#include "Vund/source/Sound.h"
#include "Vund/source/SoundAl.h"
#include "fuzz_support.h"

namespace {

const int kRate = 22050;
SoundManager* g_manager = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThrowEngineEnds();
  SoundAlUseLoopbackForTesting(kRate);
  g_manager = new SoundManager;
  if (!g_manager->HasSound()) Fault("no loopback mixer");
  // Under the default cap a few bytes can ask for minutes of decoding before
  // the cap refuses them; a fifth of a second keeps each run short and still
  // reaches the refusal.
  SoundAlSetDecodeLimitForTesting(kRate / 5);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteReader in(data, size);
  uint8_t flags = in.Byte();
  std::string file = in.Rest();
  try {
    std::unique_ptr<SoundSample> sample(SoundSample::Load(
        InputStream(new MemoryInputStreamController(file.data(), file.size(), false)),
        flags & 1, (flags >> 4) / 15.0f));
    if (!sample) return 0;
    SoundSource source = sample->Play(flags & 2, flags & 4);
    std::vector<float> mixed;
    SoundAlRenderForTesting(256, &mixed);
    if (flags & 4) source.Play();
    SoundAlRenderForTesting(256, &mixed);
    for (float v : mixed)
      if (!std::isfinite(v)) Fault("the mix holds a value that is not finite");
    g_manager->Think();
    source.Stop();
  } catch (const FuzzEnd& end) {
    Fault("the engine ended on a sound: " + end.message);
  }
  return 0;
}
