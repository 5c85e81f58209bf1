// The replay file: what is written is read back whole; anything damaged, cut short, from
// another format or out of range is refused with a reason, never half read; the kept replays
// are listed newest first and the oldest go past twenty.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "match/replay.h"
#include "support/temp_dir.h"

namespace tb {
namespace {

Replay SmallReplay() {
  Replay r;
  ReplaySetup& s = r.setup;
  s.id = "20270102-011530-123";
  s.gameVersion = "1.2.3";
  s.runSeed = 5;
  s.matchNumber = 2;
  for (int i = 0; i < 4; ++i) {
    s.streams.setup[i] = 11u + i;
    s.streams.bots[i] = 21u + i;
    s.shared[i] = 31u + i;
  }
  s.fixedAccumulator = 0.0066;
  s.botLevelOverride = 3;
  s.lastMap = 4;
  s.playedMatchInSession = 1;
  s.winStreak = 2;
  s.fakeSkillCounter = 5;
  s.musicInGame = 1;
  s.tuning = {{"enemyScaleAI", 1.25}, {"winMatchRp", 100}};
  s.profile = {{"PlayerData_RankPoint", true, 250, {}}, {"CURRENT_CHAR_NAME", false, 0, "Ana"}};
  // Three frames: the same time twice, then a slower one with presses at two points.
  const int64_t clock = 63'900'000'000'000'000;
  r.frames = {{1.0f / 60, 1, clock, 0, 0}, {1.0f / 60, 1, clock + 16666, 0, 1}, {0.05f, 0, clock + 66666, 1, 3}};
  r.requests = {{RequestPoint::FrameBegin, PlayerRequest::MoveLeft, 0},
                {RequestPoint::Keys, PlayerRequest::Skill, 2},
                {RequestPoint::Motion, PlayerRequest::Axis, -1},
                {RequestPoint::Late, PlayerRequest::AdPaid, 0}};
  // The keys at the start, the pad from the third frame; a colour picked in the wardrobe then.
  r.frames[0].device = ReplayDevice::Keys;
  r.frames[2].device = ReplayDevice::Pad;
  r.looks = {{ReplayLookKind::Skin, {{"CurrentSkin", false, 0, "Blue"}, {"Coin", true, 40, {}}}}};
  r.frames[2].requestCount = 4;
  r.requests.push_back({RequestPoint::FrameBegin, PlayerRequest::Wardrobe, 0});
  r.outcomeLine = "match: arena=4 seconds=20.4 winner=Red";
  return r;
}

uint32_t Crc32(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

void PutU32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// A header made right again after an edit, so the edit itself is what is judged.
void Reseal(std::string& bytes) {
  PutU32(bytes, 16, static_cast<uint32_t>(bytes.size() - kReplayHeaderSize));
  PutU32(bytes, 20, Crc32(bytes.substr(kReplayHeaderSize)));
  PutU32(bytes, 28, Crc32(bytes.substr(0, 28)));
}

std::string Refusal(const std::string& bytes) {
  Replay out;
  std::string why;
  EXPECT_FALSE(DecodeReplay(bytes, out, why));
  EXPECT_TRUE(out.frames.empty() && out.requests.empty()) << "a refused file left a half-read replay";
  return why;
}

TEST(ReplayFile, WhatIsWrittenIsReadBackWhole) {
  const Replay r = SmallReplay();
  const std::string bytes = EncodeReplay(r);
  Replay back;
  std::string why;
  ASSERT_TRUE(DecodeReplay(bytes, back, why)) << why;
  EXPECT_EQ(back.setup.id, r.setup.id);
  EXPECT_EQ(back.setup.gameVersion, "1.2.3");
  EXPECT_EQ(back.setup.matchNumber, 2u);
  EXPECT_EQ(0, std::memcmp(back.setup.streams.bots, r.setup.streams.bots, sizeof r.setup.streams.bots));
  EXPECT_EQ(0, std::memcmp(back.setup.shared, r.setup.shared, sizeof r.setup.shared));
  EXPECT_EQ(back.setup.fixedAccumulator, 0.0066);
  EXPECT_EQ(back.setup.botLevelOverride, 3);
  EXPECT_EQ(back.setup.musicInGame, 1);
  ASSERT_EQ(back.setup.tuning.size(), 2u);
  EXPECT_EQ(back.setup.tuning[0].value, 1.25);
  ASSERT_EQ(back.setup.profile.size(), 2u);
  EXPECT_EQ(back.setup.profile[0].number, 250);
  EXPECT_EQ(back.setup.profile[1].text, "Ana");
  ASSERT_EQ(back.frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.frames[i].delta, r.frames[i].delta) << i;
    EXPECT_EQ(back.frames[i].timeScale, r.frames[i].timeScale) << i;
    EXPECT_EQ(back.frames[i].clock, r.frames[i].clock) << i;
    EXPECT_EQ(back.frames[i].requestCount, r.frames[i].requestCount) << i;
    EXPECT_EQ(back.frames[i].device, r.frames[i].device) << i;
  }
  EXPECT_TRUE(back.knowsDevice);
  ASSERT_EQ(back.looks.size(), 1u);
  EXPECT_EQ(back.looks[0].event, ReplayLookKind::Skin);
  ASSERT_EQ(back.looks[0].values.size(), 2u);
  EXPECT_EQ(back.looks[0].values[0].text, "Blue");
  EXPECT_EQ(back.looks[0].values[1].number, 40);
  ASSERT_EQ(back.requests.size(), 5u);
  EXPECT_EQ(back.requests[4].request, PlayerRequest::Wardrobe);
  EXPECT_EQ(back.requests[1].request, PlayerRequest::Skill);
  EXPECT_EQ(back.requests[1].point, RequestPoint::Keys);
  EXPECT_EQ(back.requests[2].value, -1);
  EXPECT_EQ(back.outcomeLine, r.outcomeLine);
  // Frames that repeat the one before cost a byte or two: a 45 s match stays small.
  Replay still = r;
  still.requests.clear();
  still.looks.clear();
  still.frames.assign(2700, {1.0f / 60, 1, 0, 0, 0});
  for (size_t i = 0; i < still.frames.size(); ++i) still.frames[i].clock = int64_t(i) * 16666;
  EXPECT_LT(EncodeReplay(still).size(), 4000u);
}

TEST(ReplayFile, EveryHeaderByteIsGuarded) {
  const std::string good = EncodeReplay(SmallReplay());
  for (size_t i = 0; i < kReplayHeaderSize; ++i) {
    std::string bad = good;
    bad[i] = static_cast<char>(bad[i] ^ 0x04);
    EXPECT_FALSE(Refusal(bad).empty()) << "byte " << i;
  }
}

TEST(ReplayFile, DamageAndOtherFormatsAreRefusedWithTheirReason) {
  const std::string good = EncodeReplay(SmallReplay());
  auto withFormat = [&](uint16_t format) {
    std::string b = good;
    b[8] = static_cast<char>(format & 0xFF);
    b[9] = static_cast<char>(format >> 8);
    PutU32(b, 28, Crc32(b.substr(0, 28)));
    return b;
  };
  std::string flippedBody = good;
  flippedBody[kReplayHeaderSize + 40] ^= 0x01;
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a replay file"},
      {"another file", "GIF89a......................................", "not a replay file"},
      {"header cut", good.substr(0, 20), "cut short (its header"},
      {"body cut", good.substr(0, good.size() - 3), "cut short"},
      {"bytes after it", good + "x", "bytes after its end"},
      {"a body byte flipped", flippedBody, "checksum"},
      {"a newer format", withFormat(kReplayFormat + 1), "newer build"},
      {"an older format", withFormat(0), "older build"},
  };
  for (const auto& c : cases) EXPECT_NE(Refusal(c.bytes).find(c.reason), std::string::npos) << c.name;
}

// Values no recording makes are refused even under a right checksum: a replay never feeds
// the match a NaN, a request of another build or a count it cannot hold.
TEST(ReplayFile, ValuesOutOfRangeAreRefusedUnderAGoodChecksum) {
  const struct {
    const char* name;
    std::function<void(Replay&)> edit;
  } cases[] = {
      {"axis past full", [](Replay& r) { r.requests[2].value = 2; }},
      {"axis not a number", [](Replay& r) { r.requests[2].value = std::numeric_limits<float>::quiet_NaN(); }},
      {"no such skill", [](Replay& r) { r.requests[1].value = 7; }},
      {"no such request", [](Replay& r) { r.requests[0].request = static_cast<PlayerRequest>(kLastPlayerRequest + 1); }},
      {"no such point", [](Replay& r) { r.requests[0].point = static_cast<RequestPoint>(9); }},
      {"a frame of negative time", [](Replay& r) { r.frames[2].delta = -0.1f; }},
      {"a frame of infinite time", [](Replay& r) { r.frames[2].delta = std::numeric_limits<float>::infinity(); }},
      {"bot level eight", [](Replay& r) { r.setup.botLevelOverride = 8; }},
      {"a counter below zero", [](Replay& r) { r.setup.fakeSkillCounter = -3; }},
      {"empty random stream", [](Replay& r) { std::memset(r.setup.streams.bots, 0, sizeof r.setup.streams.bots); }},
      {"step phase past a step", [](Replay& r) { r.setup.fixedAccumulator = 5; }},
      {"an id that is a path", [](Replay& r) { r.setup.id = "../prefs"; }},
      {"a tuning value not a number", [](Replay& r) { r.setup.tuning[0].value = std::nan(""); }},
      {"no such device", [](Replay& r) { r.frames[1].device = static_cast<ReplayDevice>(4); }},
      {"no such wardrobe change", [](Replay& r) { r.requests[4].value = 1; }},
      {"a wardrobe change of no kind", [](Replay& r) { r.looks[0].event = static_cast<ReplayLookKind>(9); }},
  };
  for (const auto& c : cases) {
    Replay r = SmallReplay();
    c.edit(r);
    EXPECT_NE(Refusal(EncodeReplay(r)).find("damaged"), std::string::npos) << c.name;
  }
}

// A file of the format before the device and the wardrobe were recorded still plays: it reads
// as one that does not know the device. What that format could not hold is refused in it.
TEST(ReplayFile, TheFormatBeforeStillReadsWithoutADevice) {
  // The older body is this one without the count of wardrobe changes (right after the
  // profile) and without device flags: a replay without frames shows where that count is.
  Replay r = SmallReplay();
  r.looks.clear();
  r.requests.pop_back();
  r.frames[2].requestCount = 3;
  Replay none = r;
  none.frames.clear();
  none.requests.clear();
  none.outcomeLine.clear();
  // Its body ends: no changes (1 byte), no frames (1), the first clock (8), no result line (1).
  const size_t looksAt = EncodeReplay(none).size() - 11;
  auto older = [&](const Replay& from) {
    std::string b = EncodeReplay(from);
    EXPECT_EQ(b[looksAt], 0) << "the count of wardrobe changes";
    b.erase(looksAt, 1);
    b[8] = 1;
    b[9] = 0;
    Reseal(b);
    return b;
  };
  Replay plain = r;
  for (ReplayFrame& f : plain.frames) f.device = ReplayDevice::Same;
  Replay back;
  std::string why;
  ASSERT_TRUE(DecodeReplay(older(plain), back, why)) << why;
  EXPECT_FALSE(back.knowsDevice);
  EXPECT_TRUE(back.looks.empty());
  ASSERT_EQ(back.frames.size(), 3u);
  EXPECT_EQ(back.requests.size(), 4u);
  EXPECT_EQ(back.outcomeLine, r.outcomeLine);
  // A device flag in a frame of that format is damage.
  EXPECT_NE(Refusal(older(r)).find("damaged"), std::string::npos);
}

// A count that claims more than the file can hold is refused before anything is allocated.
TEST(ReplayFile, ClaimedCountsAreBoundedByTheBytesThere) {
  std::string bytes = EncodeReplay(SmallReplay());
  // The frame count follows the profile; find it by writing a replay without frames.
  Replay none = SmallReplay();
  none.frames.clear();
  none.requests.clear();
  none.outcomeLine.clear();
  const std::string empty = EncodeReplay(none);
  // Its body ends: count 0 (1 byte), the first clock (8), the result line's length 0 (1).
  std::string forged = empty.substr(0, empty.size() - 10);
  forged += std::string("\xff\xff\xff\xff\x07", 5);  // over two thousand million frames
  forged += std::string(9, '\0');
  Reseal(forged);
  EXPECT_NE(Refusal(forged).find("too many frames"), std::string::npos);
}

void Touch(const std::filesystem::path& file) { std::ofstream(file) << "x"; }

TEST(ReplayFolder, ListsNewestFirstKeepsTwentyAndTakesOnlyItsOwnNames) {
  test::TempDir dir;
  const std::filesystem::path folder = dir.path() / std::string(kReplayFolder);
  std::filesystem::create_directories(folder);
  for (int i = 0; i < 23; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "20270102-0115%02d-000", i);
    Touch(folder / (std::string(id) + ".tbreplay"));
  }
  Touch(folder / "notes.txt");
  Touch(folder / "..tbreplay");
  std::filesystem::create_directories(folder / "20270102-011599-000.tbreplay");  // a folder, not a file
  ASSERT_EQ(ListReplays(dir.path()).size(), 23u);
  PruneReplays(dir.path());
  const auto kept = ListReplays(dir.path());
  ASSERT_EQ(kept.size(), kReplaysKept);
  EXPECT_EQ(kept.front().id, "20270102-011522-000");
  EXPECT_EQ(kept.back().id, "20270102-011503-000");  // the three oldest went
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
  EXPECT_EQ(ReplayFileOf(dir.path(), "20270102-011510-000"), folder / "20270102-011510-000.tbreplay");
  EXPECT_TRUE(ReplayFileOf(dir.path(), "20270102-011501-000").empty());  // pruned
  for (const char* id : {"../20270102-011510-000", "/etc/passwd", "", "a/b"})
    EXPECT_TRUE(ReplayFileOf(dir.path(), id).empty()) << id;
}

TEST(ReplayFolder, AFileIsWrittenWholeOrNotAtAll) {
  test::TempDir dir;
  const Replay r = SmallReplay();
  std::string why;
  ASSERT_TRUE(WriteReplayFile(dir / "m.tbreplay", r, why)) << why;
  Replay back;
  ASSERT_TRUE(ReadReplayFile(dir / "m.tbreplay", back, why)) << why;
  EXPECT_EQ(back.outcomeLine, r.outcomeLine);
  EXPECT_FALSE(WriteReplayFile(dir / "no_such_folder" / "m.tbreplay", r, why));
  EXPECT_FALSE(ReadReplayFile(dir.path(), back, why));
  EXPECT_EQ(why, "not a file");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no leftover part file
}

}  // namespace
}  // namespace tb
