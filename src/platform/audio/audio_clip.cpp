/*
 * Loads sounds, keeps them in a process-wide cache and converts samples between rates, pitches and
 * channel counts. Load looks in the cache, resolves the asset path and hands the file to LoadFile,
 * which picks the WAV or Ogg reader by extension. An Ogg clip gets only its format and length here
 * and keeps its path for later decoding. ResamplePcm16 stands apart from loading and works on
 * plain sample buffers.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace tb {

// frames_ is declared before samples_, so the size is read before the vector is moved from;
// swapping the two members would break the count. Ten samples in two channels make 5 frames.
AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      frequency_(frequency),
      channels_(std::max(1, channels)),
      frames_(static_cast<int64_t>(samples.size()) / std::max(1, channels)),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, std::string path, int frequency, int channels, int64_t frames)
    : name_(std::move(name)), path_(std::move(path)), frequency_(frequency), channels_(channels), frames_(frames) {}

namespace {

// The transparent comparator lets Load search with a string_view without building a string.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Cache() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> cache;
  return cache;
}

// The top byte is widened before its shift, since shifting it as an int could reach the sign bit.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
int64_t Le64(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

}  // namespace

// The outputs are written only on success. The 58-byte minimum is the 27-byte page header, at
// least one segment entry and the 30-byte identification packet.
bool ReadOggVorbisInfo(const std::vector<uint8_t>& b, int* frequency, int* channels, int64_t* frames) {
  // First page: 27-byte header, segment table, then the identification packet.
  if (b.size() < 58 || std::memcmp(b.data(), "OggS", 4) != 0) return false;
  size_t segments = b[26];
  size_t body = 27 + segments;
  if (b.size() < body + 30) return false;
  const uint8_t* id = b.data() + body;
  if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) return false;
  uint32_t version = Le32(id + 7);
  int ch = id[11];
  uint32_t rate = Le32(id + 12);
  if (version != 0 || !AudioClip::FormatSupported(static_cast<int64_t>(rate), ch)) return false;
  // The last page's granule position counts the stream's frames.
  int64_t granule = -1;
  // Searches backwards from the last offset where a page header still fits, so the first match is
  // the page nearest the end. Offset 0 is not tried, so a stream with nothing after its first page
  // is refused.
  for (size_t i = b.size() >= 27 ? b.size() - 27 : 0; i > 0; --i) {
    if (std::memcmp(b.data() + i, "OggS", 4) == 0) {
      granule = Le64(b.data() + i + 6);
      break;
    }
  }
  if (granule < 0) return false;
  *frequency = static_cast<int>(rate);
  *channels = ch;
  *frames = granule;
  return true;
}

bool AudioClip::FormatSupported(int64_t frequency, int channels) {
  return frequency >= kMinFrequency && frequency <= kMaxFrequency && channels >= 1 && channels <= kMaxChannels;
}

std::unique_ptr<AudioClip> AudioClip::FromOgg(const std::vector<uint8_t>& bytes, std::string path, std::string_view name,
                                              std::string* error) {
  int rate = 0, ch = 0;
  int64_t frames = 0;
  if (!ReadOggVorbisInfo(bytes, &rate, &ch, &frames)) {
    if (error) *error = "not an Ogg Vorbis file of 1 to " + std::to_string(kMaxChannels) + " channels at " +
                        std::to_string(kMinFrequency) + " to " + std::to_string(kMaxFrequency) + " Hz";
    return nullptr;
  }
  return std::make_unique<AudioClip>(std::string(name), std::move(path), rate, ch, frames);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::string& file, std::string_view name, std::string* error) {
  std::string lower(file);
  // Only this copy is lower-cased, for the extension test; the file is opened under its name as
  // given.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  bool wav = lower.ends_with(".wav");
  if (!wav && !lower.ends_with(".ogg")) {
    if (error) *error = "unsupported sound format (WAV or OGG)";
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    if (error) *error = "cannot open " + file;
    return nullptr;
  }
  // One read of the whole file: the music loops are megabytes, too many to take a byte at a time.
  const std::streamoff size = in.tellg();
  // The stream was opened at its end, so tellg gives the size. A failed tellg gives -1 and
  // therefore an empty buffer, which the Ogg reader rejects as too short.
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  in.seekg(0);
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    if (error) *error = "cannot read " + file;
    return nullptr;
  }
  return wav ? FromWav(bytes, name, error) : FromOgg(bytes, file, name, error);
}

const AudioClip* AudioClip::Load(std::string_view path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  // The slot exists before loading, so a failure is remembered as null: later calls for the same
  // path return null without touching the disk or logging again, until ClearCache.
  auto& slot = cache[std::string(path)];
  auto file = Resources::Path(path);
  std::string error = "not a path inside the assets folder";
  if (!file.empty()) slot = LoadFile(file.string(), path, &error);
  if (!slot) Log::Error("Audio clip not loaded: " + std::string(path) + " (" + error + ")");
  return slot.get();
}

// Destroys the cached clips, so pointers that Load returned earlier must no longer be used.
void AudioClip::ClearCache() { Cache().clear(); }

namespace {
// std::lround is a library call per sample; long clips have millions of them.
int16_t RoundToPcm16(float v) {
  // Clamping comes first because converting an out-of-range float to an integer is undefined. The
  // cast truncates towards zero, so half is added away from zero: 2.6 becomes 3 and -2.6 becomes
  // -3.
  v = std::clamp(v, -32768.0f, 32767.0f);
  return static_cast<int16_t>(v >= 0 ? v + 0.5f : v - 0.5f);
}
}  // namespace

std::vector<int16_t> ResamplePcm16(const int16_t* in, int64_t frames, int inChannels, int inRate, float pitch,
                                   int outChannels, int outRate) {
  std::vector<int16_t> out;
  if (!in || frames <= 0 || inChannels <= 0 || inRate <= 0 || outRate <= 0 || outChannels <= 0 || pitch <= 0)
    return out;
  // Input frames consumed per output frame: 22050 Hz at pitch 1 into 44100 Hz gives 0.5, so 1000
  // frames become 2000; 44100 Hz at pitch 2 gives 2, so they become 500.
  const double step = double(inRate) * pitch / outRate;
  const int64_t outFrames = static_cast<int64_t>(std::floor(double(frames) / step));
  out.resize(static_cast<size_t>(outFrames) * outChannels);
  for (int64_t i = 0; i < outFrames; ++i) {
    double pos = i * step;
    int64_t i0 = static_cast<int64_t>(pos);
    // The last input frame has no successor and is blended with itself instead of reading past the
    // end.
    int64_t i1 = std::min(i0 + 1, frames - 1);
    float f = static_cast<float>(pos - i0);
    for (int c = 0; c < outChannels; ++c) {
      // Mono feeds every output channel; otherwise channels map by index, so six into two keeps
      // channels 0 and 1.
      int src = inChannels == 1 ? 0 : c % inChannels;
      float a = in[i0 * inChannels + src], b = in[i1 * inChannels + src];
      // Mono output averages all input channels, replacing the single-channel values picked above.
      if (outChannels == 1 && inChannels > 1) {  // fold to mono
        a = 0, b = 0;
        for (int k = 0; k < inChannels; ++k) a += in[i0 * inChannels + k], b += in[i1 * inChannels + k];
        a /= inChannels, b /= inChannels;
      }
      out[static_cast<size_t>(i) * outChannels + c] =
          RoundToPcm16(a + (b - a) * f);
    }
  }
  return out;
}

}  // namespace tb
