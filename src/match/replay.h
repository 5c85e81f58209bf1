#pragma once
// Replay: one match as it was played, small enough to keep the last twenty. It holds what
// decides the match when it starts (the match's random streams and the shared source, the
// phase of the fixed step, the wall clock, the run's counters, the remote tuning in use, the
// profile the match reads: equipment, upgrade level, rank points) and then, frame by frame,
// the frame's time, its time scale, the wall clock and the player's requests
// (PlayerRequests). Played from the same start with the same frames, the match comes out the
// same. The file format is in docs/replays.md: a header with a magic, the format version and
// the body's size and checksum, then the body. Reading checks every size against its bound
// before anything is allocated and refuses a file that is damaged in any way it can see.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/match_random.h"
#include "common/player_requests.h"

namespace tb {

inline constexpr char kReplayMagic[8] = {'T', 'B', 'R', 'E', 'P', 'L', 'A', 'Y'};
// 2: the player's device frame by frame, and the wardrobe's changes mid-match. Format 1 still
// plays (it knows neither).
inline constexpr uint16_t kReplayFormat = 2;
inline constexpr uint16_t kReplayOldestFormat = 1;
inline constexpr size_t kReplayHeaderSize = 32;
// Bounds a file must keep to (far above any real match: a stuck match is ended at 120 s).
inline constexpr uint32_t kReplayMaxBody = 32u << 20;
inline constexpr uint32_t kReplayMaxFrames = 2'000'000;  // over nine hours at 60 frames a second
inline constexpr uint32_t kReplayMaxRequestsPerFrame = 64;
inline constexpr uint32_t kReplayMaxProfileEntries = 4096;
inline constexpr uint32_t kReplayMaxTuning = 256;
inline constexpr uint32_t kReplayMaxText = 4096;
inline constexpr uint32_t kReplayMaxLooks = 1024;
// Replays kept in the data folder's replays/; the oldest goes when a new one would pass it.
inline constexpr size_t kReplaysKept = 20;
inline constexpr std::string_view kReplayFolder = "replays";
inline constexpr std::string_view kReplayExtension = ".tbreplay";

struct ReplayRequest {
  RequestPoint point = RequestPoint::FrameBegin;
  PlayerRequest request = PlayerRequest::Jump;
  float value = 0;
};

// The device the player's hands were on (what the HUD showed): 0 none recorded this frame.
enum class ReplayDevice : uint8_t { Same = 0, Pointer, Keys, Pad };

struct ReplayFrame {
  float delta = 0;      // the frame's unscaled time, seconds
  float timeScale = 1;  // the time scale the frame ran at
  int64_t clock = 0;    // the wall clock at the frame's start, DateTime ticks
  uint32_t firstRequest = 0, requestCount = 0;  // into Replay::requests
  ReplayDevice device = ReplayDevice::Same;     // from this frame on, when not Same
};

struct ReplayProfileEntry {
  std::string key;
  bool isInt = false;
  int number = 0;
  std::string text;
};

struct ReplayTuning {
  std::string name;
  double value = 0;
};

struct ReplaySetup {
  std::string id;             // the match's stable id, also its file's name
  std::string gameVersion;    // the version of the game that recorded it
  uint64_t runSeed = 0;       // for people: the run's seed and the match's number in it
  uint32_t matchNumber = 0;
  MatchRandom::State streams;
  uint32_t shared[4] = {};    // the shared random source
  double fixedAccumulator = 0;
  int botLevelOverride = 0;   // --bot-level, 0: the rank points decide
  // The run's counters the match reads.
  int lastMap = 0, lastBg = -1, lastMusic = -1;
  int playedMatchInSession = 0;
  int winStreak = 0, lossStreak = 0;
  int oldColor = 0;
  int fakeSkillCounter = 0, fakeSkillInGameCounter = 0;
  int musicInGame = 0;  // the music already plays the match's tracks
  std::vector<ReplayTuning> tuning;
  std::vector<ReplayProfileEntry> profile;
};

// What the wardrobe changed mid-match: which pick it announced and the profile's values that
// differ from before (the outfit, the purse after a purchase, the rank points).
struct ReplayLook {
  ReplayLookKind event = ReplayLookKind::Skin;
  std::vector<ReplayProfileEntry> values;
};

struct Replay {
  ReplaySetup setup;
  // False for a file of a format before the device was recorded: what the player held is
  // not known.
  bool knowsDevice = true;
  std::vector<ReplayLook> looks;  // a Wardrobe request names one by its index
  std::vector<ReplayFrame> frames;
  std::vector<ReplayRequest> requests;
  // The `match:` line the recorded run printed for it (empty: it was not reported).
  std::string outcomeLine;
};

// The file's bytes.
std::string EncodeReplay(const Replay& replay);
// Reads `bytes` into `out`. False, with one sentence in `why`, for anything but a whole,
// undamaged replay of this format.
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& why);

// Whole-file reading and writing; the write goes to a temporary file renamed into place, so a
// replay on disk is never half written.
bool ReadReplayFile(const std::filesystem::path& file, Replay& out, std::string& why);
bool WriteReplayFile(const std::filesystem::path& file, const Replay& replay, std::string& why);

// A kept replay, as the match history lists it.
struct ReplayListing {
  std::string id;  // the match's id (the file name without its extension)
  std::filesystem::path file;
};
// The replays kept in `dataFolder`'s replays/, newest first (by id, which starts with the
// moment the match was saved). Files that are not replays by their name are left out.
std::vector<ReplayListing> ListReplays(const std::filesystem::path& dataFolder);
// The file of match `id` in `dataFolder`, or empty when it is not kept (ids are checked:
// only names the game makes, never a path).
std::filesystem::path ReplayFileOf(const std::filesystem::path& dataFolder, std::string_view id);
// Removes the oldest replays past `keep`.
void PruneReplays(const std::filesystem::path& dataFolder, size_t keep = kReplaysKept);
// True for a name the game gives a replay id.
bool IsReplayId(std::string_view id);

}  // namespace tb
