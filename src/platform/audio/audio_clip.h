#pragma once
// AudioClip: a sound loaded from the assets folder (WAV or OGG), once per process.
// WAV clips are decoded at load into 16-bit samples at their own rate and channel count;
// OGG clips are measured from their headers and decoded by a backend that has a device.
// Clips are owned by the cache (or by whoever made one from samples).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples);
  // A clip known by its length only; `path` is where a backend finds its data.
  AudioClip(std::string name, std::string path, int frequency, int channels, int64_t frames);

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int64_t frames() const { return frames_; }
  // Seconds at pitch 1.
  float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0; }
  bool hasSamples() const { return !samples_.empty(); }
  // Interleaved 16-bit samples, frames() * channels() of them (empty for header-only clips).
  const std::vector<int16_t>& samples() const { return samples_; }

  // Path under the assets folder, e.g. "sounds/jump.wav". Null and one error line when it
  // is missing or not a sound this game reads.
  static const AudioClip* Load(std::string_view path);
  // Decodes a file on disk (any path); null and `error` when it cannot.
  static std::unique_ptr<AudioClip> LoadFile(const std::string& file, std::string_view name, std::string* error);
  // The bytes of a WAV file, decoded; null and `error` when they are not a WAV this game
  // plays (no samples, or a format outside FormatSupported).
  static std::unique_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, std::string_view name,
                                            std::string* error);
  // The headers of an Ogg Vorbis file (its bytes), for a clip a backend decodes from `path`.
  static std::unique_ptr<AudioClip> FromOgg(const std::vector<uint8_t>& bytes, std::string path,
                                            std::string_view name, std::string* error);
  // Rates and channel counts a clip may have; others are refused as damaged files.
  static constexpr int kMinFrequency = 1000, kMaxFrequency = 384000, kMaxChannels = 8;
  static bool FormatSupported(int64_t frequency, int channels);
  static void ClearCache();

 private:
  std::string name_, path_;
  int frequency_ = 0, channels_ = 0;
  int64_t frames_ = 0;
  std::vector<int16_t> samples_;
};

// Resamples interleaved 16-bit audio, linearly: played back at `outRate` the result sounds
// `pitch` times higher and lasts 1 / pitch as long. Channels are duplicated or dropped to
// make `outChannels`.
std::vector<int16_t> ResamplePcm16(const int16_t* in, int64_t frames, int inChannels, int inRate, float pitch,
                                   int outChannels, int outRate);

// Frames and format of an Ogg Vorbis stream from its headers; false when it is not one, or
// its rate or channel count is outside AudioClip::FormatSupported.
bool ReadOggVorbisInfo(const std::vector<uint8_t>& bytes, int* frequency, int* channels, int64_t* frames);

}  // namespace tb
