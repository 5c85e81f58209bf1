/*
 * Works out from two saved values, the starting moment and the last claimed rung, which reward
 * comes next and how long it still takes. Check is the centre: it shows the claim button, starts
 * the RunTime countdown, or hides the widget when nothing is left. ClaimClicked saves the claim,
 * grants and announces the reward, then runs Check again to move to the next rung. SkinAction runs
 * beside this and only changes the showcase fighter's moves.
 */
#include "screens/online_reward_view.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "common/event_dispatcher.h"
#include "sound/audio_manager.h"
#include "platform/anim/skeleton_graphic.h"
#include "platform/core/date_time.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/storage/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "progression/skin_data.h"
#include "progression/spin_util.h"
#include "progression/string_define.h"
#include "screens/coin_view.h"
#include "screens/item_reward_data.h"

namespace tb {
namespace {

void ShowPart(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// The saved starting moment; absent (and replaced by now) when missing or unreadable.
DateTime StartingMoment() {
  const std::string saved = PlayerPrefs::GetString(StringDefine::LAST_LOGOUT, "");
  if (!saved.empty()) {
    if (auto moment = DateTime::TryParseExact(saved, OnlineRewardView::kMomentFormat)) return *moment;
    Log::Error("OnlineReward: the saved starting moment '" + saved + "' cannot be read; counting from now");
  }
  const DateTime now = DateTime::Now();
  // Overwrites an unreadable moment too, so the next run finds a valid one and the countdown
  // doesn't start over each time.
  PlayerPrefs::SetString(StringDefine::LAST_LOGOUT, now.Format(OnlineRewardView::kMomentFormat));
  // Read back as saved, whole seconds, so this run and the next count alike.
  return DateTime::TryParseExact(now.Format(OnlineRewardView::kMomentFormat), OnlineRewardView::kMomentFormat)
      .value_or(now);
}

}  // namespace

std::string OnlineRewardView::GetTime(int second) {
  const int hours = second / 3600, minutes = second % 3600 / 60, seconds = second % 60;
  char text[32];
  // 35999 is 09:59:59, the last value whose hour needs a leading zero. 3725 gives 01:02:05, and
  // 360000 gives 100:00:00.
  std::snprintf(text, sizeof text, second <= 35999 ? "%02d:%02d:%02d" : "%d:%02d:%02d", hours, minutes, seconds);
  return text;
}

std::string_view OnlineRewardView::ShowcaseWeapon(std::string_view animation) {
  // Our catalogue's gun, legend sword and gloves (the skeleton calls their looks "ak47",
  // "diamond_sword" and "blue_gloves").
  if (animation.find("gun") != std::string_view::npos) return "gun";
  // The parts are tried in order and the first match wins. "attack_1_sword" gets the sword, while
  // "run" contains none of the three and stays bare-handed.
  if (animation.find("sword") != std::string_view::npos) return "diamond_sword";
  if (animation.find("punch") != std::string_view::npos) return "punch";
  return "";
}

void OnlineRewardView::Awake() {
  if (claimBtn) claimBtn->onClick.AddListener([this] { ClaimClicked(); });
}

void OnlineRewardView::OnEnable() {
  // Shown again after it was hidden (never once everything is claimed): count afresh.
  if (started_) Check();
}

void OnlineRewardView::Start() {
  // The first OnEnable comes before Start and skips its Check because of this flag, so the widget
  // doesn't check twice when it first appears.
  started_ = true;
  Check();
}

GameObject* OnlineRewardView::countdownGroup() const {
  Transform* parent = timeTxt ? timeTxt->transform().parent() : nullptr;
  return parent ? &parent->gameObject() : nullptr;
}

void OnlineRewardView::ShowClaimable(bool claimable) {
  ShowPart(canRevEffect, claimable);
  ShowPart(claimBtn ? &claimBtn->gameObject() : nullptr, claimable);
  ShowPart(countdownGroup(), !claimable);
}

void OnlineRewardView::Check() {
  // Check runs again after a claim and on each showing, so an old countdown is stopped first; two
  // at once would both write the label.
  if (countdown_) StopRoutine(countdown_);
  countdown_ = {};
  currentOnlineReward = -1;
  int claimed = PlayerPrefs::GetInt(StringDefine::LAST_RECEIVED_ONLINE_REWARD, 0);
  const int lastId = onlineRewardDatas.empty() ? 0 : onlineRewardDatas.back().id;
  // Accepts 0 up to the id of the last rung, so the ladder has to be in rising order. An empty
  // ladder accepts only 0.
  if (claimed < 0 || claimed > lastId) {
    Log::Error("OnlineReward: the saved rung " + std::to_string(claimed) + " is none of the ladder; starting over");
    claimed = 0;
  }
  for (size_t i = 0; i < onlineRewardDatas.size(); ++i) {
    const OnlineRewardData& rung = onlineRewardDatas[i];
    const bool last = i + 1 == onlineRewardDatas.size();
    // The next rung is the one numbered just above the claimed one, so the ids must run from 1
    // without a gap. With 1 claimed, rung 2 is shown and rung 1 hidden; with 2 claimed, no rung
    // matches and the index stays -1.
    if (rung.id == claimed + 1) {
      currentOnlineReward = static_cast<int>(i);
      ShowPart(rung.rect, true);
    } else {
      ShowPart(rung.rect, last && rung.id == claimed);
    }
  }
  const DateTime start = StartingMoment();
  if (currentOnlineReward < 0) {
    ShowClaimable(false);
    // ShowClaimable(false) has just turned the countdown group on, so it is switched off again
    // here.
    ShowPart(countdownGroup(), false);
    gameObject().SetActive(false);
    return;
  }
  const OnlineRewardData& rung = onlineRewardDatas[static_cast<size_t>(currentOnlineReward)];
  const double elapsed = (DateTime::Now() - start).TotalSeconds();
  if (elapsed >= rung.time) {
    ShowClaimable(true);
    secondsLeft_ = 0;
  } else {
    ShowClaimable(false);
    // A clock set far back could ask for more than an int of seconds.
    const double left = std::min(static_cast<double>(rung.time) - elapsed, static_cast<double>(INT_MAX));
    // The fraction is dropped: with a rung of 600 seconds and 250.4 elapsed, 349.6 are left and
    // the countdown starts at 349.
    countdown_ = StartRoutine(RunTime(static_cast<int>(left)));
  }
  // The handle keeps a second showcase from starting when Check runs again while one is going.
  if (skinGraphic && skinGraphic->gameObject().activeInHierarchy() && !showcase_) showcase_ = StartRoutine(SkinAction());
}

Routine OnlineRewardView::RunTime(int seconds) {
  // The end is tested after the label is set, so 0 is shown too. Starting from 3, the label reads
  // 3, 2, 1, 0 with three waits between.
  for (int s = seconds;; --s) {
    secondsLeft_ = s;
    if (timeTxt) timeTxt->SetText(GetTime(s));
    if (s <= 0) {
      ShowClaimable(true);
      break;
    }
    co_await WaitSeconds(1);
  }
  // Marks the countdown as finished, so the next Check has no old routine to stop.
  countdown_ = {};
}

void OnlineRewardView::ClaimClicked() {
  if (currentOnlineReward < 0) return;
  if (AudioManager::instance) AudioManager::instance->PlaySoundUI(AudioType::NormalClick);
  // Copied now, because the Check at the end moves `currentOnlineReward` on.
  const int id = onlineRewardDatas[static_cast<size_t>(currentOnlineReward)].id;
  ItemRewardData reward;
  if (id == 1) {
    // The second rung's time counts from this claim, not from the first start, so the moment is
    // written anew.
    PlayerPrefs::SetString(StringDefine::LAST_LOGOUT, DateTime::Now().Format(kMomentFormat));
    PlayerPrefs::SetInt(StringDefine::LAST_RECEIVED_ONLINE_REWARD, 1);
    CoinView::AddCoin(kCoins);
    reward = {ItemRewardType::Coin, kCoins, ""};
  } else {
    PlayerPrefs::SetInt(StringDefine::LAST_RECEIVED_ONLINE_REWARD, 2);
    for (SkinData& set : SkinData::All())
      if (set.name == kSetName) {
        set.SetUnlocked(true);
        break;
      }
    reward = {ItemRewardType::Skin, 1, kSetName};
  }
  // Posted before Check, which may deactivate this object after the last rung. The claim is
  // already saved by then.
  EventDispatcherExtension::PostEvent<EventID::ShowRewardPopup>(*this, reward);
  Check();
}

Routine OnlineRewardView::SkinAction() {
  static constexpr const char* kMoves[] = {"attack_1", "attack_2", "idle", "run", "walk"};
  static constexpr const char* kSuffixes[] = {"", "_gun", "_sword", "_punch"};
  std::vector<std::string> all;
  for (const char* move : kMoves)
    for (const char* suffix : kSuffixes) all.push_back(std::string(move) + suffix);
  // Five moves with four suffixes make 20 names. Each one drawn leaves the pool, so all 20 play
  // once before any repeats; the pool is then filled again.
  std::vector<std::string> pool = all;
  const std::string skin = kSetName;
  while (gameObject().activeInHierarchy()) {
    // The wait stands before the `continue` below, so a missing graphic costs one pause per turn
    // and the loop can't spin without yielding.
    co_await WaitSeconds(kShowcaseSeconds);
    if (!skinGraphic || !skinGraphic->player()) continue;
    const size_t pick = static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size())));
    const std::string name = pool[pick];
    SpinUtil::LoadAnim(*skinGraphic->player(), skin, ShowcaseWeapon(name), "");
    skinGraphic->SetAnimation(0, name, true);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    if (pool.empty()) pool = all;
  }
  // The loop ends once the widget is hidden; clearing the handle lets a later Check start a new
  // showcase.
  showcase_ = {};
}

}  // namespace tb
