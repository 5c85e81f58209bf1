/*
 * Records a match as its starting state plus a list of frames and player requests, and plays it by
 * restoring that state and running the engine over the same frames. The recorder takes the state
 * in MatchBuilt, adds a frame at each frame's begin, hangs requests on the newest frame and writes
 * everything out when the match is reported. Playback's Step feeds the recorded deltas to the
 * engine, and the callbacks inside each frame set the clock and repeat the requests at the points
 * where they were recorded. All requests share one list; a frame owns the run given by its
 * firstRequest and requestCount.
 */
#include "app/replay_session.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <utility>

#include "app/game_scene.h"
#include "common/config.h"
#include "common/event_dispatcher.h"
#include "common/match_random.h"
#include "common/object_pool.h"
#include "common/scene_context.h"
#include "fighters/player.h"
#include "hud/hud_layout.h"
#include "hud/skill_bar.h"
#include "match/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "progression/game_data.h"
#include "progression/hat_data.h"
#include "progression/player_data.h"
#include "progression/remote_config_controller.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "screens/end_game_screen.h"
#include "screens/respawn_ui.h"
#include "services/ads_manager.h"
#include "sound/audio_manager.h"

namespace tb {
namespace {

// The tuning the match reads, by the names the remote configuration gives them.
template <class F>
void ForEachTuning(RemoteConfigController& r, F&& f) {
  // Capture and restore both walk this list, and the names go into the replay file. The order is
  // free to change, but after a rename the values in existing files no longer find their field.
  f("enemyScaleAI", r.enemyScaleAI);
  f("findPlayerRateBase", r.findPlayerRateBase);
  f("attackBotRateBase", r.attackBotRateBase);
  f("avoidTrapLavaRateBase", r.avoidTrapLavaRateBase);
  f("avoidDieLayerRateBase", r.avoidDieLayerRateBase);
  f("hpBonusRateBase", r.hpBonusRateBase);
  f("atkBonusRateBase", r.atkBonusRateBase);
  f("haveSkillRateBase", r.haveSkillRateBase);
  f("haveWeaponRateBase", r.haveWeaponRateBase);
  f("findWeaponRateBase", r.findWeaponRateBase);
  f("findHpItemRateBase", r.findHpItemRateBase);
  f("killOneBotRp", r.killOneBotRp);
  f("winMatchRp", r.winMatchRp);
  f("winStreakRp", r.winStreakRp);
  f("timePlayToShowAd", r.timePlayToShowAd);
  f("timePlayToShowAdRecuce", r.timePlayToShowAdRecuce);
  f("showInterOnGameComplete", r.showInterOnGameComplete);
}

// Every tuning travels as a double and is turned back into its field's type here. Integers are
// clamped first, because converting a double that doesn't fit an int is undefined: 3e9 becomes
// 1000000000. For a bool, anything but 0 is true.
template <class T>
void SetTuning(T& field, double value) {
  if constexpr (std::is_same_v<T, bool>)
    field = value != 0;
  else if constexpr (std::is_same_v<T, int>)
    field = value < -1e9 ? -1000000000 : value > 1e9 ? 1000000000 : static_cast<int>(value);
  else
    field = static_cast<T>(value);
}

ReplayDevice DeviceOf(InputDevice d) {
  switch (d) {
    case InputDevice::Keyboard: return ReplayDevice::Keys;
    case InputDevice::Gamepad: return ReplayDevice::Pad;
    case InputDevice::Pointer: break;
  }
  return ReplayDevice::Pointer;
}

// Same has no input device of its own and would come out as Pointer, so callers test for it first.
InputDevice InputOf(ReplayDevice d) {
  return d == ReplayDevice::Keys ? InputDevice::Keyboard : d == ReplayDevice::Pad ? InputDevice::Gamepad : InputDevice::Pointer;
}

// Whole seconds, cut rather than rounded: 125.9 reads "2:05". Negative times read "0:00", and
// minutes run on past the hour, so 3600 reads "60:00".
std::string Clock(double seconds) {
  const int s = seconds < 0 ? 0 : static_cast<int>(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", s / 60, s % 60);
  return text;
}

}  // namespace

const char* const kGameVersion = TILEBRAWL_GAME_VERSION;

// An empty result means the versions match. The comparison is on the exact text, so any difference
// at all counts.
std::string ReplayVersionProblem(const Replay& replay) {
  if (replay.setup.gameVersion == kGameVersion) return {};
  return "the replay was recorded by version " +
         (replay.setup.gameVersion.empty() ? std::string("(none)") : replay.setup.gameVersion) +
         " of the game; this is version " + kGameVersion + ", whose matches may play differently";
}

// The id is the local time down to the millisecond, in zero-padded fields so that ids sort by that
// time. If a replay of that name is already in the folder, "-1", "-2" and so on up to "-99" are
// tried after the stamp. A failed existence check counts as a free name.
std::string NewReplayId(const std::filesystem::path& folder) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const int ms = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  const unsigned millis = static_cast<unsigned>(ms < 0 ? 0 : ms) % 1000u;
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03u", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  std::string id = stamp;
  std::error_code ec;
  for (int n = 1; n < 100; ++n) {
    if (!std::filesystem::exists(folder / (id + std::string(kReplayExtension)), ec)) break;
    id = std::string(stamp) + "-" + std::to_string(n);
  }
  return id;
}

// Takes what ApplyReplaySetup later puts back, so a new piece of state that affects the match has
// to be added to both. The run seed is only noted: restoring uses the captured generator states
// instead. The id, match number and game version are filled in by the recorder.
ReplaySetup CaptureReplaySetup(Engine& engine) {
  ReplaySetup s;
  PlayerRequests::NewMatch();
  s.runSeed = Random::Seed();
  s.streams = MatchRandom::Capture();
  Random::GetState(s.shared);
  s.fixedAccumulator = engine.fixedAccumulator();
  s.botLevelOverride = PlayerData::BotLevelOverride();
  s.lastMap = Config::lastMap;
  s.lastBg = Config::lastBg;
  s.lastMusic = Config::lastMusic;
  s.playedMatchInSession = Config::playedMatchInSession;
  s.winStreak = Config::WinContinuos;
  s.lossStreak = Config::LooseContinuos;
  s.oldColor = static_cast<int>(Config::oldColor);
  Config::GetFakeTimeSkillCounters(s.fakeSkillCounter, s.fakeSkillInGameCounter);
  s.musicInGame = AudioManager::instance && AudioManager::instance->inGame ? 1 : 0;
  ForEachTuning(RemoteConfigController::instance(),
                [&](const char* name, auto& field) { s.tuning.push_back({name, static_cast<double>(field)}); });
  for (PlayerPrefs::Entry& e : PlayerPrefs::Entries())
    s.profile.push_back({std::move(e.key), e.isInt, e.number, std::move(e.text)});
  return s;
}

void ApplyReplaySetup(Engine& engine, const ReplaySetup& s) {
  // A profile of its own, refilled at every start: nothing the replay does is kept.
  PlayerPrefs::OpenInMemory();
  for (const ReplayProfileEntry& e : s.profile) {
    if (e.isInt)
      PlayerPrefs::SetInt(e.key, e.number);
    else
      PlayerPrefs::SetString(e.key, e.text);
  }
  // Reset only once the profile is filled, so that no player data held from the previous profile
  // carries over into the match.
  PlayerData::ResetInstance();
  PlayerData::SetBotLevelOverride(s.botLevelOverride);
  Config::lastMap = s.lastMap;
  Config::lastBg = s.lastBg;
  Config::lastMusic = s.lastMusic;
  Config::playedMatchInSession = s.playedMatchInSession;
  Config::WinContinuos = s.winStreak;
  Config::LooseContinuos = s.lossStreak;
  Config::oldColor = static_cast<SkinColor>(s.oldColor);
  // The pause flags are not part of the recording; they are cleared so that a restart out of a
  // paused match begins running.
  Config::PauseGame = false;
  Config::PauseBySkill = false;
  Config::SetFakeTimeSkillCounters(s.fakeSkillCounter, s.fakeSkillInGameCounter);
  if (AudioManager::instance) AudioManager::instance->inGame = s.musicInGame != 0;
  // A field the recording doesn't name keeps its present value, and a recorded name without a
  // field is passed over.
  ForEachTuning(RemoteConfigController::instance(), [&](const char* name, auto& field) {
    for (const ReplayTuning& t : s.tuning)
      if (t.name == name) SetTuning(field, t.value);
  });
  // The random states go in after the profile, settings and tuning, so a number drawn while those
  // are applied can't shift the match's own sequence.
  MatchRandom::Restore(s.streams);
  Random::SetState(s.shared);
  engine.SetFixedAccumulator(s.fixedAccumulator);
  PlayerRequests::NewMatch();
}

// ---- recording -------------------------------------------------------------------------------

ReplayRecorder::ReplayRecorder(std::filesystem::path dataFolder, std::filesystem::path file, std::string gameVersion)
    : dataFolder_(std::move(dataFolder)), file_(std::move(file)), gameVersion_(std::move(gameVersion)) {
  // The callback holds this object's address, which is why the destructor has to take it off
  // again.
  PlayerRequests::SetRecorder(
      [this](RequestPoint point, PlayerRequest request, float value) { OnRequest(point, request, value); });
}

ReplayRecorder::~ReplayRecorder() { PlayerRequests::SetRecorder(nullptr); }

// The frame's times are noted even when nothing is being recorded, because a match may be built
// later in this same frame and MatchBuilt then needs them for its first entry.
void ReplayRecorder::OnFrameBegin() {
  PlayerRequests::NewFrame();
  frame_ = ReplayFrame{};
  frame_.delta = Time::UnscaledDeltaTime();
  frame_.timeScale = Time::TimeScale();
  frame_.clock = Time::Clock().Now().ticks();
  if (!recording_) return;
  if (replay_.frames.size() >= kReplayMaxFrames) {
    Log::Error("replay: the match ran past what a replay holds; it is not kept");
    // With recording off, MatchReported returns an empty id and writes no file.
    recording_ = false;
    return;
  }
  // The index where this frame's requests will start. Requests are only ever added to the newest
  // frame, so each run is unbroken: with 12 in the list, three presses in this frame take 12 to
  // 14.
  frame_.firstRequest = static_cast<uint32_t>(replay_.requests.size());
  replay_.frames.push_back(frame_);
}

// The device is written only on the frame where it changes; the other frames keep Same. Since
// MatchBuilt sets device_ to Same, which DeviceOf never returns, the first step of a match always
// notes one.
void ReplayRecorder::OnAnimate(float) {
  PlayerRequests::FighterStepDone();
  if (!recording_ || replay_.frames.empty()) return;
  const ReplayDevice d = DeviceOf(Input::lastDevice());
  if (d == device_) return;
  device_ = d;
  replay_.frames.back().device = d;
}

void ReplayRecorder::OnRequest(RequestPoint point, PlayerRequest request, float value) {
  if (!recording_ || replay_.frames.empty()) return;
  ReplayFrame& f = replay_.frames.back();
  // Playback marks the requests it has made in a 64-bit mask, one bit each, so this limit must not
  // go above 64.
  if (f.requestCount >= kReplayMaxRequestsPerFrame) return;  // a frame's worth of presses is far less
  if (request == PlayerRequest::Wardrobe) {
    if (replay_.looks.size() >= kReplayMaxLooks) return;
    // The wardrobe has saved the outfit: what differs in the profile now is the change.
    ReplayLook look;
    look.event = static_cast<ReplayLookKind>(static_cast<int>(value));
    // The comparison is with the profile as of the last look, or the match's start, so a look
    // carries every key that has been added or changed since, whatever wrote it. Updating profile_
    // along the way keeps the next look from repeating these values.
    for (PlayerPrefs::Entry& e : PlayerPrefs::Entries()) {
      auto it = profile_.find(e.key);
      if (it != profile_.end() && it->second.isInt == e.isInt && it->second.number == e.number && it->second.text == e.text)
        continue;
      ReplayProfileEntry entry{e.key, e.isInt, e.number, std::move(e.text)};
      profile_[entry.key] = entry;
      look.values.push_back(std::move(entry));
    }
    // The request came in with the kind of change, now kept in the look; from here its value is
    // the look's index instead. The third look of a match is stored as 2.
    value = static_cast<float>(replay_.looks.size());
    replay_.looks.push_back(std::move(look));
  }
  replay_.requests.push_back({point, request, value});
  ++f.requestCount;
}

void ReplayRecorder::MatchBuilt(Engine& engine) {
  replay_ = Replay{};
  replay_.setup = CaptureReplaySetup(engine);
  replay_.setup.matchNumber = ++matches_;
  replay_.setup.gameVersion = gameVersion_;
  // This frame began before the scene was built: it is the match's first.
  frame_.firstRequest = 0;
  // Requests made earlier in this frame belong to what came before the match, so the first frame
  // starts with none.
  frame_.requestCount = 0;
  // Room for a long match at a high frame rate, so a frame of play seldom allocates.
  replay_.frames.reserve(16384);
  replay_.requests.reserve(2048);
  replay_.frames.push_back(frame_);
  // Recording needs somewhere to go: the data folder, or a named file that hasn't been used yet.
  // The named file takes a single match.
  recording_ = (!dataFolder_.empty() || (!file_.empty() && !fileWritten_));
  device_ = ReplayDevice::Same;  // noted on the first frame
  // The starting profile is the baseline against which the first wardrobe change is compared.
  profile_.clear();
  for (const ReplayProfileEntry& e : replay_.setup.profile) profile_[e.key] = e;
}

// Returns the id of the replay written, or an empty string when none was. Recording stops first,
// so a second report of the same match does nothing.
std::string ReplayRecorder::MatchReported(const std::string& outcomeLine) {
  if (!recording_) return {};
  recording_ = false;
  replay_.outcomeLine = outcomeLine;
  std::string why;
  if (!file_.empty() && !fileWritten_) {
    // Marked before the write, so a failure is not tried again with a later match; later matches
    // go to the data folder if there is one.
    fileWritten_ = true;
    replay_.setup.id = NewReplayId(file_.parent_path());
    if (!WriteReplayFile(file_, replay_, why)) {
      Log::Error("replay: " + why);
      return {};
    }
    return replay_.setup.id;
  }
  if (dataFolder_.empty()) return {};
  const std::filesystem::path folder = dataFolder_ / kReplayFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  replay_.setup.id = NewReplayId(folder);
  std::filesystem::path file = folder / replay_.setup.id;
  // Appends to the file name itself, where / would have started a new path element.
  file += kReplayExtension;
  if (!WriteReplayFile(file, replay_, why)) {
    Log::Error("replay: " + why);
    return {};
  }
  // Old replays are removed only after the new one is written, so a failed write costs none of
  // them.
  PruneReplays(dataFolder_, kReplaysKept);
  return replay_.setup.id;
}

// ---- playing ---------------------------------------------------------------------------------

std::string ReplayVerdict::Problem() const {
  // Checked from the plainest failure to the subtlest. A recording without an outcome line skips
  // the comparison, and even a matching line fails if the frames or the requests didn't line up.
  if (line.empty()) return "the replayed match was not reported before the recording ended";
  if (!recorded.empty() && line != recorded) return "the match went another way than recorded (" + recorded + ")";
  if (ranOut || missed > 0) return "the match went another way than recorded";
  return {};
}

ReplayPlayback::ReplayPlayback(Replay replay, bool windowed, ReplayVerdict* verdict)
    : replay_(std::move(replay)), windowed_(windowed), verdict_(verdict) {
  // The length in game time, not real time: a 0.02 s frame at time scale 0.5 adds 0.01 s.
  // OnFrameEnd adds up elapsed_ the same way, so the bar's two times agree.
  for (const ReplayFrame& f : replay_.frames) total_ += static_cast<double>(f.delta) * f.timeScale;
  PlayerRequests::SetReplaying(true);
  PlayerRequests::SetReplayHook([this](RequestPoint point) { MakeRequests(point); });
  // Until the recording says which device the player held, no controls show (an older
  // file never says).
  HudLayout::FollowRecording(std::nullopt);
}

ReplayPlayback::~ReplayPlayback() {
  HudLayout::FollowLiveInput();
  // The verdict is filled in only here, so the caller's object must outlive the playback and be
  // read after it is destroyed.
  if (verdict_) *verdict_ = {reported_, replay_.outcomeLine, ranOut_, missed_};
  PlayerRequests::SetReplayHook(nullptr);
  PlayerRequests::SetReplaying(false);
}

void ReplayPlayback::Step(Engine& engine) {
  if (windowed_) {
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::P)) TogglePause();
    if (Input::GetKeyDown(KeyCode::Alpha2) || Input::GetKeyDown(KeyCode::X)) ToggleSpeed();
    if (Input::GetKeyDown(KeyCode::R)) Restart();
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Q)) engine.RequestQuit();
  }
  // A restart is carried out here, between engine frames, so the scene is never replaced in the
  // middle of a recorded one. The starting state itself is put back by MatchBuilt.
  if (restartAsked_) {
    restartAsked_ = false;
    if (ObjectPool::Instance) ObjectPool::Instance->ReleaseAll();
    engine.scenes().LoadScene(kGameScene);
    frame_ = 0;
    over_ = false;
    reported_.clear();
  }
  // While paused or over, the picture is still presented but no recorded frame is used up, so the
  // bar keeps answering.
  if (windowed_ && (paused_ || over_)) {
    engine.PresentFrame();
    RefreshBar();
    return;
  }
  // Double speed runs two recorded frames per call, each with its own delta, instead of one with
  // twice the time; the match steps exactly as it does at normal speed.
  for (int k = 0; k < (windowed_ ? speed_ : 1) && !engine.quitRequested(); ++k) {
    if (frame_ >= replay_.frames.size()) {
      // The recorded match was reported before its frames ran out; this one was not.
      over_ = true;
      if (reported_.empty()) ranOut_ = true;
      if (!windowed_) engine.RequestQuit();
      break;
    }
    const ReplayFrame& f = replay_.frames[frame_];
    Time::SetTimeScale(f.timeScale);
    // The frame callbacks do nothing unless this is set, so an engine frame not started from here
    // uses up none of the recording.
    inReplayFrame_ = true;
    engine.Frame(f.delta);
    inReplayFrame_ = false;
    if (over_) break;
  }
  if (windowed_) {
    if (over_) engine.PresentFrame();
    RefreshBar();
  }
}

void ReplayPlayback::OnFrameBegin() {
  if (!inReplayFrame_ || frame_ >= replay_.frames.size()) return;
  PlayerRequests::NewFrame();
  // The clock is set before any request is made, so that whatever a request triggers reads the
  // recorded time.
  if (ManualClock* clock = Engine::Current().manualClock())
    clock->Set(DateTime::FromTicks(replay_.frames[frame_].clock));
  if (const ReplayDevice d = replay_.frames[frame_].device; d != ReplayDevice::Same) HudLayout::FollowRecording(InputOf(d));
  MakeRequests(RequestPoint::FrameBegin);
}

// Makes the last requests, counts those whose point never came up, and only then moves to the next
// frame. The mask is cleared here, as its bits are relative to the current frame.
void ReplayPlayback::OnFrameEnd() {
  if (!inReplayFrame_ || frame_ >= replay_.frames.size()) return;
  MakeRequests(RequestPoint::Late);
  const ReplayFrame& f = replay_.frames[frame_];
  // With three requests and bits 0 and 2 set, the second one was missed.
  for (uint32_t i = 0; i < f.requestCount; ++i)
    if (!(made_ & (uint64_t(1) << i))) ++missed_;
  made_ = 0;
  elapsed_ += static_cast<double>(f.delta) * f.timeScale;
  ++frame_;
}

// Makes this frame's requests for one point, in recorded order. The same point may come up several
// times in a frame, so each request is marked by its bit. The mark is set before the call, so a
// request that leads back here isn't made twice. Making one can end the replay, hence the test of
// over_ on every round.
void ReplayPlayback::MakeRequests(RequestPoint point) {
  if (!inReplayFrame_ || frame_ >= replay_.frames.size() || over_) return;
  const ReplayFrame& f = replay_.frames[frame_];
  for (uint32_t i = 0; i < f.requestCount && !over_; ++i) {
    const ReplayRequest& q = replay_.requests[f.firstRequest + i];
    if (q.point != point || (made_ & (uint64_t(1) << i))) continue;
    made_ |= uint64_t(1) << i;
    Make(q);
  }
}

// Repeats one request by calling what the player's press would have reached. Without a player the
// fighter's requests do nothing, yet they still count as made, not missed.
void ReplayPlayback::Make(const ReplayRequest& q) {
  Engine& engine = Engine::Current();
  Player* p = Player::instance();
  PlayerRequests::Replay([&] {
    switch (q.request) {
      case PlayerRequest::MoveLeft:
      case PlayerRequest::MoveRight:
        if (p) p->MoveBtnClicked(q.request == PlayerRequest::MoveLeft);
        break;
      case PlayerRequest::MoveRelease:
        if (p) p->MoveBtnLeave();
        break;
      case PlayerRequest::Jump:
        if (p) p->JumpBtnClicked();
        break;
      case PlayerRequest::AttackDown:
        if (p) p->AttackBtnClicked();
        break;
      case PlayerRequest::AttackUp:
        if (p) p->AttackBtnUp();
        break;
      case PlayerRequest::Throw:
        if (p) p->ThrowWeaponDown();
        break;
      case PlayerRequest::Skill: {
        if (!p) break;
        // Through the skill bar when it would take the press (its stock goes down and it cools
        // down as it did); else, as the keys do without a bar, straight to the fighter.
        const auto skill = static_cast<CharacterSkill>(q.value);
        Skill_ItemView* view = nullptr;
        if (Skill_InGame_UI* bar = Skill_InGame_UI::instance(); bar && bar->gameObject().activeInHierarchy())
          for (Skill_ItemView* v : bar->skill_ItemViews)
            if (v->characterSkill == skill && v->amount > 0 && !v->coolingDown() && !v->isBlur) view = v;
        if (view)
          view->Click();
        else
          EventDispatcherExtension::PostEvent<EventID::PlayerActionSkill>(*p, skill);
        break;
      }
      case PlayerRequest::Axis:
        PlayerRequests::SetReplayedAxis(q.value);
        break;
      case PlayerRequest::GiveUp: {
        RespawnUI* panel = engine.FindObjectOfType<RespawnUI>();
        // The respawn panel is preferred when there is one; otherwise the match is told directly.
        if (panel)
          panel->GiveUp();
        else if (GameManager* gm = GameManager::instance())
          gm->GiveUp();
        break;
      }
      case PlayerRequest::AdPaid:
      case PlayerRequest::AdFailed:
        if (AdsManager* ads = AdsManager::instance) ads->ReplayRewardedOutcome(static_cast<int>(q.value), q.request == PlayerRequest::AdPaid);
        break;
      case PlayerRequest::AdClosed:
        if (AdsManager* ads = AdsManager::instance) ads->ReplayRewardedClosed();
        break;
      case PlayerRequest::Wardrobe:
        // The value is an index into the looks, checked because it comes from the recording.
        if (const size_t i = static_cast<size_t>(q.value); i < replay_.looks.size()) ApplyLook(replay_.looks[i]);
        break;
      case PlayerRequest::NextMatch:
        // In a window the replay stops on the end screen; a headless one reports the match.
        if (windowed_) {
          over_ = true;
        } else if (EndGameScreen* end = engine.FindObjectOfType<EndGameScreen>(true)) {
          end->NextMatch();
        }
        break;
    }
  });
}

// Writes the values a wardrobe change left in the profile, then posts the matching event so that
// listeners take up the new outfit. The values must be in place first, since the events are built
// by reading them back.
void ReplayPlayback::ApplyLook(const ReplayLook& look) {
  bool coins = false;
  for (const ReplayProfileEntry& e : look.values) {
    if (e.key == PlayerData::kRankPointKey && e.isInt) {
      PlayerData::instance().SetRankPoint(e.number);  // cached: through its owner
    } else if (e.isInt) {
      PlayerPrefs::SetInt(e.key, e.number);
    } else {
      PlayerPrefs::SetString(e.key, e.text);
    }
    // Only noted here; the coin setter is called once, after every value of the look is in.
    coins = coins || e.key == StringDefine::COIN;
  }
  if (coins) PlayerData::instance().SetCoin(PlayerData::instance().Coin());  // the counter shows it
  // Announced as the wardrobe announces a pick, from the outfit now saved.
  Player* p = Player::instance();
  EventDispatcher* bus = EventDispatcher::Instance;
  if (!bus) return;
  switch (look.event) {
    case ReplayLookKind::Skin: {
      const std::string skin = PlayerPrefs::GetString(StringDefine::CURRENT_SKIN, "");
      // A saved name that matches no known skin is announced as an empty string.
      bus->PostEvent<EventID::SkinPicked>(p, SkinData::GetSkinByName(skin) ? skin : std::string());
      break;
    }
    case ReplayLookKind::Hat:
      bus->PostEvent<EventID::HatPicked>(p, HatData::CurrentPickedHatId());
      break;
    case ReplayLookKind::Weapon:
      if (GameData::instance)
        if (const WeaponStat* w = GameData::instance->GetCurSwordStat()) bus->PostEvent<EventID::WeaponPicked>(p, w);
      break;
    case ReplayLookKind::Purchase:
      // A purchase changes only the stored values, so there is nothing to announce.
      break;
  }
}

// Returns playback to the first frame and restores the recorded state; it serves the first run and
// every restart alike.
void ReplayPlayback::MatchBuilt(Engine& engine) {
  frame_ = 0;
  // This frame began before the scene was built: it is the recording's first, and says the
  // device the match started with.
  const ReplayDevice first = replay_.frames.empty() ? ReplayDevice::Same : replay_.frames.front().device;
  HudLayout::FollowRecording(first == ReplayDevice::Same ? std::nullopt : std::optional(InputOf(first)));
  made_ = 0;
  elapsed_ = 0;
  ApplyReplaySetup(engine, replay_.setup);
  if (AdsManager* ads = AdsManager::instance) {
    std::vector<int> failed;
    // The failed ads are handed over up front, in recorded order, before any of their requests
    // comes up.
    for (const ReplayRequest& q : replay_.requests)
      if (q.request == PlayerRequest::AdFailed) failed.push_back(static_cast<int>(q.value));
    ads->SetReplayedFailures(std::move(failed));
  }
  if (windowed_) BuildBar(engine);
}

void ReplayPlayback::Reported(const std::string& line) {
  reported_ = line;
  // The report is expected during the last recorded frame, before OnFrameEnd moves on. Of 600
  // frames that is frame_ 599; a report at 598 or earlier means the match ended sooner than
  // recorded.
  if (frame_ + 1 < replay_.frames.size()) ranOut_ = true;
  over_ = true;
  if (!windowed_) Engine::Current().RequestQuit();
}

// ---- the bar ---------------------------------------------------------------------------------

void ReplayPlayback::BuildBar(Engine& engine) {
  Canvas& canvas = Ui::CreateCanvas(engine, "ReplayBar", 900);
  Transform& root = canvas.transform();
  // Over the whole screen and drawn clear: a press on the match's buttons under it is taken
  // here, so nothing but the bar answers.
  Ui::CreateImage(root, "Shield", Ui::kCenter, {0, 0}, {4000, 4000}, Color{0, 0, 0, 0});
  // Between the move arrows and the jump button: the match's own controls stay in view.
  Image& back = Ui::CreateImage(root, "Bar", Ui::kBottom, {0, 10}, {580, 66}, Color{0.08f, 0.1f, 0.14f, 0.85f});
  Transform& bar = back.transform();
  Text& status = Ui::CreateText(bar, "Status", Ui::kLeft, {14, 0}, {180, 50}, "Replay", 21);
  status.alignment = TextAnchor::MiddleLeft;
  status_ = &status;
  // Returns the button's text, found as the first direct child that has one, so that RefreshBar
  // can change the label later. The buttons stand 94 apart, 4 more than their width.
  auto button = [&](const char* name, float x, std::string_view label, Color color, auto&& onClick) -> Text* {
    Button& b = Ui::CreateButton(bar, name, Ui::kLeft, {x, 0}, {90, 50}, label, color);
    b.onClick.AddListener(onClick);
    Text* text = nullptr;
    for (int i = 0; i < b.transform().childCount() && !text; ++i)
      text = b.transform().GetChild(i)->gameObject().GetComponent<Text>();
    if (text) text->fontSize = 21;
    return text;
  };
  pauseLabel_ = button("Pause", 196, "Pause", Color::FromRgb(0x2F80ED), [this] { TogglePause(); });
  speedLabel_ = button("Speed", 290, "×2", Color::FromRgb(0x27AE60), [this] { ToggleSpeed(); });
  button("Restart", 384, "Restart", Color::FromRgb(0xF2994A), [this] { Restart(); });
  button("Quit", 478, "Quit", Color::FromRgb(0xEB5757), [&engine] { engine.RequestQuit(); });
  RefreshBar();
}

void ReplayPlayback::RefreshBar() {
  // There is no bar before it is built, nor in a headless run, so this may find nothing.
  Text* status = status_.Get();
  if (!status) return;
  const std::string line = over_     ? "Replay over  " + Clock(total_)
                           : paused_ ? "Paused  " + Clock(elapsed_) + " / " + Clock(total_)
                                     : "Replay  " + Clock(elapsed_) + " / " + Clock(total_);
  // Called on every windowed step, so each text is set only when it differs from what is shown.
  if (status->text != line) status->SetText(line);
  // The labels name what a press will do, not the present state: at double speed the button reads
  // ×1.
  const char* pause = paused_ ? "Play" : "Pause";
  if (Text* t = pauseLabel_.Get(); t && t->text != pause) t->SetText(pause);
  const char* speed = speed_ == 2 ? "×1" : "×2";
  if (Text* t = speedLabel_.Get(); t && t->text != speed) t->SetText(speed);
}

}  // namespace tb
