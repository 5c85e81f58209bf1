#include "screens/match_history_recorder.h"

#include "common/config.h"
#include "common/saturating.h"
#include "match/arena_catalog.h"
#include "match/game_manager.h"
#include "match/match_outcome.h"
#include "platform/core/date_time.h"
#include "platform/core/template.h"
#include "progression/player_data.h"
#include "progression/profile_values.h"
#include "progression/string_define.h"
#include "screens/end_game_screen.h"

namespace tb {

MatchResult MatchHistoryRecorder::ResultOf(const MatchOutcome& o) {
  if (o.playerWon) return MatchResult::Win;
  if (o.ending == MatchEnding::TimeUp && o.left > 1) return MatchResult::TimeUp;
  return MatchResult::Loss;
}

void MatchHistoryRecorder::Start() {
  // As the map manager chose: the tutorial until a first match is finished.
  tutorialArena_ = ProfileValues::Get(StringDefine::PLAYED_MATCH_AMOUNT) == 1 &&
                   Template::Find(ArenaCatalog::kTutorialTemplate) != nullptr;
}

void MatchHistoryRecorder::OnEnable() {
  events_.Listen<EventID::StartGame>(this, &MatchHistoryRecorder::StartGameEvent);
  events_.Listen<EventID::MatchDecided>(this, &MatchHistoryRecorder::MatchDecidedEvent);
}

void MatchHistoryRecorder::OnDisable() { events_.RemoveAll(); }

void MatchHistoryRecorder::StartGameEvent() {
  // The bots took their level when they were made; kills during the match may raise the
  // rank points past another level before it is decided.
  botLevel_ = PlayerData::instance().GetLevelBotFromPlayerRp();
}

int MatchHistoryRecorder::CoinsNow() const {
  const GameManager* gm = GameManager::instance();
  if (!gm) return coins_;
  int coins = gm->gameCoin;
  // Until the end screen has paid the reward, the match is owed it.
  if (!endGame || !endGame->resultShown()) coins = SaturatingAdd(coins, MatchEndReward(gm->outcome()), 0);
  if (endGame) coins = SaturatingAdd(coins, endGame->doubledCoins(), 0);
  return coins;
}

void MatchHistoryRecorder::MatchDecidedEvent(const MatchOutcome& outcome) {
  const GameManager* gm = GameManager::instance();
  if (recorded_ >= 0 || !gm || gm->practice) return;
  MatchRecord r;
  r.result = ResultOf(outcome);
  r.botLevel = botLevel_ > 0 ? botLevel_ : PlayerData::instance().GetLevelBotFromPlayerRp();
  r.arena = forcedArena >= 0 ? forcedArena : tutorialArena_ ? 0 : Config::lastMap;
  r.seconds = outcome.seconds;
  r.playedAt = DateTime::Now();
  coins_ = CoinsNow();
  r.coins = coins_;
  recorded_ = MatchHistory::Record(std::move(r));
}

void MatchHistoryRecorder::ReplayKept(const std::string& id) {
  if (recorded_ < 0 || id.empty()) return;
  MatchHistory::Update(recorded_, [&id](MatchRecord& r) { r.replay = id; });
}

void MatchHistoryRecorder::Update() {
  if (recorded_ < 0) return;
  const int coins = CoinsNow();
  if (coins == coins_) return;
  coins_ = coins;
  MatchHistory::Update(recorded_, [coins](MatchRecord& r) { r.coins = coins; });
}

}  // namespace tb
