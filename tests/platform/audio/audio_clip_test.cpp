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

void Put32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }
void Put16(std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); }

// A 16-bit PCM WAV file, as the sound generator writes them.
void WriteWav(const std::filesystem::path& path, int rate, int channels, const std::vector<int16_t>& samples) {
  std::string s = "RIFF";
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
  std::ofstream(path, std::ios::binary) << s;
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
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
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
  for (const auto& c : cases) {
    auto out = ResamplePcm16(sine.data(), 8000, 1, 8000, c.pitch, c.outChannels, c.outRate);
    ASSERT_EQ(out.size(), c.frames * c.outChannels) << c.pitch;
    int crossings = 0;
    for (size_t i = 1; i < c.frames; ++i)
      crossings += (out[(i - 1) * c.outChannels] < 0) != (out[i * c.outChannels] < 0);
    double seconds = double(c.frames) / c.outRate;
    EXPECT_NEAR(crossings / seconds, 200 * c.pitch, 4) << c.pitch;
    if (c.outChannels == 2) {
      EXPECT_EQ(out[200], out[201]);  // mono copied to both sides
    }
  }
  EXPECT_TRUE(ResamplePcm16(sine.data(), 8000, 1, 8000, 0, 1, 8000).empty());
}

TEST(AudioClipTest, OggLengthComesFromItsHeaders) {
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
  std::string file = page(2, 0, id) + page(0, 1000, "audio") + page(4, 88200, "end");
  std::vector<uint8_t> bytes(file.begin(), file.end());
  int freq = 0, ch = 0;
  int64_t frames = 0;
  ASSERT_TRUE(ReadOggVorbisInfo(bytes, &freq, &ch, &frames));
  EXPECT_EQ(freq, 44100);
  EXPECT_EQ(ch, 2);
  EXPECT_EQ(frames, 88200);
  bytes[29] = 'X';  // not "vorbis" any more
  EXPECT_FALSE(ReadOggVorbisInfo(bytes, &freq, &ch, &frames));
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
  EXPECT_GE(table.size(), 32u);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace tb
