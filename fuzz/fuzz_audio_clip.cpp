// Sound files: WAV decoded to samples (then resampled as a device would), OGG measured
// from its headers.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"

// Feeds one input to the OGG or WAV reader, chosen by its first four bytes, and checks that the
// reader gives either a usable clip or an error text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tb::fuzz::Sandbox();
  std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  std::unique_ptr<tb::AudioClip> clip;
  // The size test comes first so that memcmp never reads past a shorter input.
  if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
    clip = tb::AudioClip::FromOgg(bytes, "sounds/fuzz.ogg", "sounds/fuzz.ogg", &error);
    if (clip) TB_FUZZ_CHECK(!clip->hasSamples() && clip->frames() >= 0);
  } else {
    clip = tb::AudioClip::FromWav(bytes, "sounds/fuzz.wav", &error);
    if (clip) {
      TB_FUZZ_CHECK(clip->hasSamples() && clip->frames() > 0);
      // Samples hold one value per frame and channel, so 100 stereo frames need at least 200.
      TB_FUZZ_CHECK(clip->samples().size() >= static_cast<size_t>(clip->frames() * clip->channels()));
      tb::ResamplePcm16(clip->samples().data(), clip->frames(), clip->channels(), clip->frequency(), 1.5f, 2, 44100);
    }
  }
  if (clip) TB_FUZZ_CHECK(tb::AudioClip::FormatSupported(clip->frequency(), clip->channels()));
  else TB_FUZZ_CHECK(!error.empty());
  return 0;
}
