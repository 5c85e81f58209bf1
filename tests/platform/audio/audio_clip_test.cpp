/*
 * Builds WAV and Ogg data byte by byte and checks how clips take it: which input is refused and
 * with what error, how loads by path are cached and logged, how resampling changes length and
 * pitch, and what an Ogg header yields. WavBytes feeds FromWav directly, or reaches
 * AudioClip::Load through WriteWav and a temporary folder set as the resource root. That root is
 * process-wide, so tests that load by path set it first. A last suite loads the clips listed in
 * the shipped sound table.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

// Copies the value in the host's byte order, which matches WAV's little-endian fields only on a
// little-endian machine.
void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }

// A 16-bit PCM WAV file, as the sound generator writes them.
std::string WavBytes(int rate, int channels, const std::vector<int16_t>& samples) {
  std::string s = "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: 36 remaining header bytes plus the
  // data, so three samples give 36 + 6 = 42.
  Put32(s, 36 + static_cast<uint32_t>(samples.size() * 2));
  s += "WAVEfmt ";
  Put32(s, 16);
  Put16(s, 1);
  Put16(s, static_cast<uint16_t>(channels));
  Put32(s, rate);
  Put32(s, rate * channels * 2);
  Put16(s, static_cast<uint16_t>(channels * 2));
  Put16(s, 16);
  s += "data";
  Put32(s, static_cast<uint32_t>(samples.size() * 2));
  s.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
  return s;
}
void WriteWav(const std::filesystem::path& path, int rate, int channels, const std::vector<int16_t>& samples) {
  std::ofstream(path, std::ios::binary) << WavBytes(rate, channels, samples);
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(AudioClipTest, WavsWithoutSoundOrOfAFormatNoDeviceTakesAreRefused) {
  // Two bytes of data in a 32-bit file: converted, they make no sample at all.
  std::string halfSample32 = WavBytes(22050, 1, {0});
  // Both fields are two bytes wide, low byte first, with a high byte of 0, so patching one byte in
  // each is enough to describe 32-bit mono, whose 2 data bytes are then half a sample.
  halfSample32[32] = 4;   // block align
  halfSample32[34] = 32;  // bits per sample
  struct Case {
    const char* what;
    std::string bytes;
    const char* error;
  };
  const Case cases[] = {
      {"an empty data chunk", WavBytes(22050, 1, {}), "without sound data"},
      {"half a frame", WavBytes(22050, 2, {7}), "without sound data"},
      {"half a 32-bit sample", halfSample32, "without sound data"},
      {"no RIFF header", WavBytes(22050, 1, {1, 2}).substr(8), "not a WAV file"},
      {"a rate of 1 Hz", WavBytes(1, 1, {1, 2, 3}), "channels at 1 Hz"},
      // SDL would size its buffer by the claim (a few bytes asking for gigabytes).
      {"data claimed past the end", WavBytes(22050, 1, {1, 2, 3}).substr(0, 46), "'data' claims 6 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_EQ(AudioClip::FromWav(Bytes(c.bytes), "x.wav", &error), nullptr);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  std::string error;
  auto one = AudioClip::FromWav(Bytes(WavBytes(8000, 1, {5})), "one.wav", &error);
  ASSERT_NE(one, nullptr) << error;
  EXPECT_EQ(one->frames(), 1);
}

TEST(AudioClipTest, LoadsWavFromTheAssetsOnce) {
  test::TempDir dir;
  Resources::SetRoot(dir.path());
  std::vector<int16_t> samples(2205 * 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(i % 2 ? -100 : 100);
  WriteWav(dir / "tick.wav", 22050, 2, samples);

  const AudioClip* clip = AudioClip::Load("tick.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(AudioClip::Load("tick.wav"), clip);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frames(), 2205);
  EXPECT_NEAR(clip->length(), 0.1f, 1e-6);
  EXPECT_EQ(clip->samples()[0], 100);
  EXPECT_EQ(clip->samples()[1], -100);

  LogCapture log;
  EXPECT_EQ(AudioClip::Load("missing.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load("missing.wav"), nullptr);
  std::ofstream(dir / "notes.txt") << "la la";
  EXPECT_EQ(AudioClip::Load("notes.txt"), nullptr);
  // Three failed loads but two errors: a repeated request for the same missing file is not
  // reported again.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // The cache and the root outlive this test, so both are reset before other tests load clips by
  // path.
  AudioClip::ClearCache();
  Resources::SetRoot(test::AssetDir());
}

TEST(AudioClipTest, ResamplingForPitchKeepsTheWaveAndScalesTheLength) {
  // A 100 Hz sine at 8 kHz; doubled in pitch it crosses zero twice as often per second.
  std::vector<int16_t> sine(8000);
  for (int i = 0; i < 8000; ++i) sine[i] = static_cast<int16_t>(10000 * std::sin(2 * 3.14159265 * 100 * i / 8000.0));
  struct Case {
    float pitch;
    int outRate, outChannels;
    size_t frames;
  } cases[] = {{1, 8000, 1, 8000}, {2, 8000, 1, 4000}, {0.5f, 8000, 1, 16000}, {1, 16000, 2, 16000}};
  // Expected frames are input frames / pitch * outRate / input rate: 8000 / 2 = 4000 at pitch 2,
  // and 8000 * 16000 / 8000 = 16000 at the doubled rate.
  for (const auto& c : cases) {
    auto out = ResamplePcm16(sine.data(), 8000, 1, 8000, c.pitch, c.outChannels, c.outRate);
    ASSERT_EQ(out.size(), c.frames * c.outChannels) << c.pitch;
    int crossings = 0;
    // Counts sign changes on the first channel. A 100 Hz sine has 200 a second, so pitch 2 gives
    // about 200 in its 0.5 s, or 400 a second; the tolerance of 4 absorbs those lost at the ends.
    for (size_t i = 1; i < c.frames; ++i)
      crossings += (out[(i - 1) * c.outChannels] < 0) != (out[i * c.outChannels] < 0);
    double seconds = double(c.frames) / c.outRate;
    EXPECT_NEAR(crossings / seconds, 200 * c.pitch, 4) << c.pitch;
    if (c.outChannels == 2) {
      EXPECT_EQ(out[200], out[201]);  // mono copied to both sides
    }
  }
  // Pitch 0 would ask for an endless result, so it yields an empty one.
  EXPECT_TRUE(ResamplePcm16(sine.data(), 8000, 1, 8000, 0, 1, 8000).empty());
}

TEST(AudioClipTest, OggLengthComesFromItsHeaders) {
  // Makes one Ogg page with a single segment: 27 header bytes, one length byte, then the body,
  // which must stay under 255 bytes to fit that one length.
  auto page = [](uint8_t type, int64_t granule, const std::string& body) {
    std::string p = "OggS";
    p += char(0);
    p += char(type);
    p.append(reinterpret_cast<const char*>(&granule), 8);
    p.append(12, '\0');  // serial, sequence, checksum
    p += char(1);
    p += char(body.size());
    return p + body;
  };
  std::string id = "\x01vorbis";
  id.append(4, '\0');  // version
  id += char(2);       // channels
  uint32_t rate = 44100;
  id.append(reinterpret_cast<const char*>(&rate), 4);
  id.append(15, '\0');
  // The granule position of the last page counts the frames of the whole stream: 88200 at 44100 Hz
  // is 2 s. The middle page's 1000 must not be taken for it.
  std::string file = page(2, 0, id) + page(0, 1000, "audio") + page(4, 88200, "end");
  std::vector<uint8_t> bytes(file.begin(), file.end());
  int freq = 0, ch = 0;
  int64_t frames = 0;
  ASSERT_TRUE(ReadOggVorbisInfo(bytes, &freq, &ch, &frames));
  EXPECT_EQ(freq, 44100);
  EXPECT_EQ(ch, 2);
  EXPECT_EQ(frames, 88200);
  // Damaged headers: offsets into the identification packet, which starts at byte 29.
  struct Damage {
    const char* what;
    size_t at;
    std::vector<uint8_t> put;
  };
  // The first page's header fills bytes 0 to 27 and the packet type is byte 28, which puts
  // "vorbis" at 29, the version at 35, the channel count at 39 and the rate at 40.
  const Damage damages[] = {
      {"not vorbis", 29, {'X'}},
      {"255 channels", 39, {255}},
      {"no channels", 39, {0}},
      {"a rate of 0xFFFFFFFF", 40, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"a rate of 0", 40, {0, 0, 0, 0}},
      {"another version", 35, {1}},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    std::vector<uint8_t> broken = bytes;
    std::copy(d.put.begin(), d.put.end(), broken.begin() + static_cast<std::ptrdiff_t>(d.at));
    EXPECT_FALSE(ReadOggVorbisInfo(broken, &freq, &ch, &frames));
    std::string error;
    EXPECT_EQ(AudioClip::FromOgg(broken, "x.ogg", "x.ogg", &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

TEST(ShippedSoundsTest, EveryClipOfTheSoundTableLoads) {
  Resources::SetRoot(test::AssetDir());
  auto text = Resources::ReadText("data/sounds.json");
  ASSERT_TRUE(text.has_value());
  auto table = nlohmann::json::parse(*text);
  LogCapture log;
  for (const auto& entry : table) {
    std::string path = entry.at("clip").get<std::string>();
    const AudioClip* clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr) << path;
    EXPECT_GT(clip->length(), 0.01f) << path;
    EXPECT_TRUE(clip->hasSamples()) << path;
  }
  // Keeps a short or empty table from passing merely because the loop had little to check.
  EXPECT_GE(table.size(), 32u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace tb
