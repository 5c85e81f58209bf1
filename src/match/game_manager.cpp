/*
 * Runs one match from the scene's start to its decision: it places the player and up to three
 * bots, counts the clock down, drops weapons and items, and settles the result. Start builds the
 * fighters, and the StartGame event then sets the state to Playing and starts the clock and the
 * drops. Deaths, the clock and giving up all lead to EndMatch, which records the outcome once and
 * posts it. The `characters` list ties the parts together: bot focus, drop strength, slow motion
 * and the choice of winner read it, so a fighter must leave it on death. Set-up choices draw from
 * MatchRandom::Setup(), drops from Random.
 */
#include "match/game_manager.h"

#include <algorithm>
#include <limits>

#include "common/event_dispatcher.h"
#include "common/object_pool.h"
#include "sound/audio_manager.h"
#include "match/camera_controller.h"
#include "match/item.h"
#include "match/map.h"
#include "common/config.h"
#include "common/match_random.h"
#include "common/player_requests.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween_system.h"
#include "platform/storage/player_prefs.h"
#include "progression/equipment_util.h"
#include "progression/game_data.h"
#include "progression/item_util.h"
#include "progression/player_data.h"
#include "progression/profile_values.h"
#include "progression/skin_data.h"
#include "progression/string_define.h"
#include "progression/weapon_stat.h"

namespace tb {

void GameManager::Awake() {
  SceneContext::Set(this);
  // The audio side keeps a pointer into this object, so OnDestroy has to take it back before the
  // state goes away.
  AudioManager::matchState = &gameState;
  characters.clear();
}

void GameManager::OnDestroy() {
  SceneContext::Clear(this);
  // Cleared only while it still points here: another manager may have put its own state in place
  // already, and that one must stay.
  if (AudioManager::matchState == &gameState) AudioManager::matchState = nullptr;
}

void GameManager::OnEnable() {
  events_.Listen<EventID::CharacterDied>(this, &GameManager::CharacterDieEvent);
  events_.Listen<EventID::CharacterOutScreen>(this, &GameManager::CharacterOutScreenEvent);
  events_.Listen<EventID::StartGame>(this, &GameManager::StartGameEvent);
  events_.Listen<EventID::EndGameByEndTime>(this, &GameManager::EndGameByEndTimeEvent);
}

void GameManager::OnDisable() { events_.RemoveAll(); }

namespace {
// Waits half a second before collecting, so fighters that appear shortly after Start are found as
// well.
Routine AdoptLater(GameManager& gm) {
  co_await WaitSeconds(0.5f);
  gm.AdoptPlacedFighters();
}
}  // namespace

void GameManager::Start() {
  // WeaponDropCandidates fills its list from either the catalogue or the falling weapons, so the
  // larger of the two sizes is enough for both.
  size_t kinds = ItemUtil::canFallingWeapons.size();
  if (GameData::instance) kinds = std::max(kinds, GameData::instance->weaponStats.data.size());
  dropCandidates_.reserve(kinds);
  // The drops' lists keep gone entries until the next push: room for a match's worth.
  items.reserve(32);
  weaponItems.reserve(32);
  // Damage numbers, pickups and the HUD's pulses are tweened all match long: room for the
  // most of them at once, made now.
  if (TweenSystem* tweens = engine().GetSystem<TweenSystem>()) tweens->Prepare(kTweensAtOnce);
  // The pictures the match shows later (pickups, skill icons) are decoded with the scene,
  // not in the frame the first one appears.
  if (RenderSystem* render = RenderSystem::Current(); render && GameData::instance) {
    for (const ItemSprite& item : GameData::instance->itemInfoes)
      if (item.sp) render->PrepareTexture(item.sp->texture());
    for (CharacterSkill skill : {CharacterSkill::Kame, CharacterSkill::Rasengan})
      if (const Sprite* icon = GameData::instance->GetSkillSprite(skill)) render->PrepareTexture(icon->texture());
  }
  // Practice leaves the play count alone and keeps the clock values it already has.
  if (!practice) {
    // Every game scene start counts, whether or not its match is finished.
    const int turn = ProfileValues::Add(StringDefine::LAST_PLAY_TURN, 1);
    // A count of 2 still gets the first matches' length, a count of 3 the later one. matchTicks
    // keeps the full length for the outcome while gameTime counts down.
    matchTicks = turn < 3 ? kFirstMatchesTicks : kLaterMatchesTicks;
    gameTime = matchTicks;
  }
  // Without a full cast nothing is generated: the fighters standing in the scene are adopted, and
  // the rest of the set-up is skipped.
  if (!fullCharacter) {
    StartRoutine(AdoptLater(*this));
    return;
  }
  if (!playerPf || !enemyPf) return;  // the scene places its own fighters
  std::vector<MatchFighter*> placed;
  engine().FindObjectsOfType<MatchFighter>(placed);
  // Switched off before GenCharacters makes the real cast, so that fighters left in the scene do
  // not join the match.
  for (MatchFighter* c : placed) c->gameObject().SetActive(false);
  GenCharacters();
  // Must follow GenCharacters, since the camera needs a player to settle on.
  if (CameraController::instance()) CameraController::instance()->Settle();
}

namespace {

// A uniform pick among `pool`'s keys that are not `avoid` and not yet used. When every key
// is taken it allows a repeat (still not `avoid` when it can), so a short pool never stalls
// the match; null when the pool is empty.
template <class Pool>
const typename Pool::value_type* PickFreshEntry(const Pool& pool, const std::string& avoid,
                                                const std::vector<std::string>& used) {
  // Each list is a subset of the next: `fresh` within `notAvoided` within `all`. Picking from the
  // first that is not empty relaxes one rule at a time.
  std::vector<const typename Pool::value_type*> fresh, notAvoided, all;
  for (const auto& entry : pool) {
    all.push_back(&entry);
    if (entry.first == avoid) continue;
    notAvoided.push_back(&entry);
    if (std::find(used.begin(), used.end(), entry.first) == used.end()) fresh.push_back(&entry);
  }
  // With keys A and B, A avoided and B used, `fresh` is empty and `notAvoided` holds B, so B
  // repeats. With A alone, `all` gives A despite the wish to avoid it.
  const auto& from = !fresh.empty() ? fresh : !notAvoided.empty() ? notAvoided : all;
  if (from.empty()) return nullptr;
  return from[size_t(MatchRandom::Setup().Range(0, int(from.size())))];
}

const Sprite* FlagNamed(const std::string& name) {
  auto it = Config::NameFlagSprirePair.find(name);
  return it == Config::NameFlagSprirePair.end() ? nullptr : it->second;
}

}  // namespace

// Tries the saved name, then the name tied to the player's colour, then the skin set's name. The
// result can be empty when none of them matches. GenCharacters passes the same name on as the one
// bots should avoid.
std::string GameManager::PlayerDisplayName() const {
  std::string name = PlayerPrefs::GetString(StringDefine::CURRENT_CHAR_NAME, "");
  if (!name.empty()) return name;
  if (EquipmentUtil::SkinIsColor()) {
    const SkinColor color = EquipmentUtil::GetCurrentPlayerColor();
    for (const CharacterInfo& info : characterInfoes)
      if (info.skinName == color) return info.charName;
    return "";
  }
  const SkinData* set = SkinData::GetSkinByName(EquipmentUtil::GetCurrentPlayerSkinName());
  return set ? set->name : "";
}

// Hands out a spawn point and removes its column from the map, so two fighters do not start on the
// same one while free columns last. `nearMiddle` is a preference: with no free column from -4 to
// 4, any free one will do.
Vector2 GameManager::TakeSpawnColumn(bool nearMiddle) {
  // Found, not required: a controller on bare ground (no arena) spawns at the origin.
  Map* map = Map::instance();
  if (map && !map->maxPos.empty()) {
    std::vector<int> keys;
    if (nearMiddle)
      for (const auto& [x, pos] : map->maxPos)
        if (x >= -4 && x <= 4) keys.push_back(x);
    if (keys.empty())
      for (const auto& [x, pos] : map->maxPos) keys.push_back(x);
    const int key = keys[size_t(MatchRandom::Setup().Range(0, int(keys.size())))];
    // Copied out before the erase, which would leave a reference into the map dangling.
    const Vector2 at = map->maxPos[key];
    map->maxPos.erase(key);
    // Remembered because the map no longer knows this column, and a later respawn may have to
    // reuse it.
    takenColumns_.push_back(at);
    return at;
  }
  if (takenColumns_.empty()) {
    Log::Error("GameManager: the arena has no spawn column; placing the fighter at the origin");
    return {0, 0};
  }
  // Out of columns (a respawn on a small arena): the taken column farthest from the living.
  Log::Info("GameManager: no free spawn column left; reusing the one farthest from the fighters");
  Vector2 best = takenColumns_.front();
  // Below any real distance, so the first column is always accepted.
  float bestGap = -1;
  for (Vector2 at : takenColumns_) {
    // A column's gap is the distance to its nearest living fighter, and the largest gap wins. With
    // columns at x 0 and 10 and fighters at 2 and 9 on one level, the gaps are 2 and 1, so 0 is
    // taken. With nobody living the gaps tie and the first column stays.
    float gap = std::numeric_limits<float>::max();
    for (MatchFighter* c : characters)
      if (c->IsLive()) gap = std::min(gap, Vector2::Distance(at, c->transform().position().xy()));
    if (gap > bestGap) {
      bestGap = gap;
      best = at;
    }
  }
  return best;
}

// Makes the player's fighter for the first start and for respawns. The returned position is the
// column's own point, while the fighter is made 2 units above it. The fighter is null when the
// template yields none, so callers have to check it.
std::pair<Vector3, MatchFighter*> GameManager::GenPlayer(bool respawn) {
  isPlayerDie = false;
  const std::string name = PlayerDisplayName();
  const Vector2 at = TakeSpawnColumn(true);
  MatchFighter* player = nullptr;
  if (playerPf) {
    GameObject& made = playerPf->Instantiate({at.x, at.y + 2, 0});
    player = made.GetComponent<MatchFighter>();
  }
  if (!player) {
    Log::Error("GameManager: the player template makes no fighter");
    return {{at.x, at.y, 0}, nullptr};
  }
  player->InitInfo(EquipmentUtil::GetCurrentPlayerSkinName(), name, false,
                   FlagNamed(PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "")));
  characters.push_back(player);
  if (MatchFighter* p = MatchFighter::PlayerFighter()) p->ReleaseMoveControl();
  // On the first start there are no bots yet, so GenCharacters gives them their focus itself once
  // they exist.
  if (respawn) PickEnemyNearestPlayer();
  return {{at.x, at.y, 0}, player};
}

void GameManager::GenCharacters() {
  characters.clear();
  const std::string playerSkin = EquipmentUtil::GetCurrentPlayerSkinName();
  const SkinColor playerColor = EquipmentUtil::GetCurrentPlayerColor();
  const std::string playerName = PlayerDisplayName();
  const std::string playerFlag = PlayerPrefs::GetString(StringDefine::PLAYER_FLAG_NAME, "");
  skinAvatarSprites[playerColor] = EquipmentUtil::GetAvatar(playerSkin);

  // The player comes first, so the middle columns are still free for it when the bots start taking
  // theirs.
  GenPlayer(false);

  std::vector<CharacterInfo> candidates;
  // Leaves out the player's colour, and each pick is erased below, which keeps the bots' colours
  // apart as long as the table lists a colour once.
  for (const CharacterInfo& info : characterInfoes)
    if (info.skinName != playerColor && info.skinName != SkinColor::None) candidates.push_back(info);
  if (candidates.size() < 3)
    Log::Error("GameManager: only " + std::to_string(candidates.size()) + " bot colours besides the player's");
  std::vector<std::string> namesUsed, flagsUsed;
  for (int k = 0; k < 3 && !candidates.empty(); ++k) {
    const size_t pick = size_t(MatchRandom::Setup().Range(0, int(candidates.size())));
    // A copy, not a reference: `info` is read again after its entry has been erased from
    // `candidates`.
    const CharacterInfo info = candidates[pick];
    const Vector2 at = TakeSpawnColumn(false);
    MatchFighter* bot = enemyPf->Instantiate({at.x, at.y + 2, 0}).GetComponent<MatchFighter>();
    if (!bot) {
      Log::Error("GameManager: the bot template makes no fighter");
      return;
    }
    characters.push_back(bot);

    const std::string colorName(EnumName(info.skinName));
    std::string skin = colorName;
    // The first bot tries for a full skin set, the second does so half the time, the third never.
    // When no set is found for the colour, the plain colour skin stays.
    const bool dressed = k == 0 || (k == 1 && MatchRandom::Setup().Range(0, 2) == 0);
    if (dressed)
      if (const SkinData* set = SkinData::Random(info.skinName)) skin = set->name;

    // The colour's own name is the fallback for an empty name pool.
    std::string name = info.charName;
    if (const auto* entry = PickFreshEntry(Config::CharNames, playerName, namesUsed)) {
      name = entry->first;
      namesUsed.push_back(name);
    }
    const Sprite* flag = nullptr;
    if (const auto* entry = PickFreshEntry(Config::NameFlagSprirePair, playerFlag, flagsUsed)) {
      flag = entry->second;
      flagsUsed.push_back(entry->first);
    }
    bot->InitInfo(skin, name, true, flag);

    candidates.erase(candidates.begin() + std::ptrdiff_t(pick));
    skinAvatarSprites[info.skinName] = EquipmentUtil::GetAvatar(colorName);
  }
  // Has to wait until the whole cast is in `characters`, because focus is handed out by position
  // in that list.
  PickEnemyNearestPlayer();
  StartRoutine(AdWeaponDrop());
}

// Decides which bots go for the player, by the player's level. It runs again after a bot's death,
// with the dead one already off the list, so its place passes to the next bot in order.
void GameManager::PickEnemyNearestPlayer() {
  MatchFighter* player = MatchFighter::PlayerFighter();
  if (!player || !player->IsLive()) return;
  // Counts the focus places given out, from 1. At level 5 it goes 1, 2, 3: two bots focus and the
  // third gets false. At level 3 only the first does. Above 5, up to three focus, with the second
  // argument false.
  int c = 1;
  for (MatchFighter* bot : characters) {
    if (bot->entityType() != EntityType::Enemy) continue;
    const int level = PlayerData::instance().GetLevelBotFromPlayerRp();
    if (level <= 2) {
      bot->FocusPlayer(false, true);
    } else if (level == 3) {
      bot->FocusPlayer(c == 1, true);
      if (c == 1) c = 2;
    } else if (level <= 5) {
      bot->FocusPlayer(c <= 2, true);
      if (c <= 2) ++c;
    } else if (c <= 3) {
      bot->FocusPlayer(true, false);
      ++c;
    }
  }
}

void GameManager::AdoptPlacedFighters() {
  characters.clear();
  std::vector<MatchFighter*> found;
  engine().FindObjectsOfType<MatchFighter>(found);
  for (MatchFighter* c : found) characters.push_back(c);
  // Goes straight to Playing without the StartGame event, so this alone starts neither clock nor
  // drops.
  gameState = GameState::Playing;
}

void GameManager::Update() {
  // Counts playing time only, so the seconds in the outcome leave out the wait before the start.
  if (gameState == GameState::Playing) playingSeconds_ += Time::DeltaTime();
}

void GameManager::GiveUp() {
  // The player's choice (or the run's, for a stuck match): a replay makes it at its moment.
  if (!PlayerRequests::Live(PlayerRequest::GiveUp)) return;
  EndMatch(MatchEnding::GaveUp);
}

// The single way a match ends. The first ending stands: later calls return at the guard, so two
// causes in one frame cannot post two results.
void GameManager::EndMatch(MatchEnding how) {
  if (decided() || how == MatchEnding::None) return;
  fakeDamage = true;
  // Set before anything is posted, so that a death handled from here on only leaves the list and
  // cannot end the match again.
  gameState = GameState::End;
  StopClock();
  // The decision as it stands now: a fighter that falls into a hole on the end screen does
  // not take the win away.
  MatchOutcome& o = outcome_;
  o.ending = how;
  o.seconds = playingSeconds_;
  o.matchTicks = matchTicks;
  o.ticksLeft = gameTime;
  o.left = 0;
  MatchFighter* winner = nullptr;
  for (MatchFighter* c : characters)
    if (c->IsLive()) {
      ++o.left;
      winner = c;
    }
  // A winner needs exactly one fighter alive. If time runs out with two standing, `left` is 2 and
  // the winner fields stay as they were.
  if (o.left == 1) {
    o.winner = winner->ColorName();
    o.winnerName = winner->DisplayName();
    o.playerWon = winner->entityType() == EntityType::Player;
  }
  // This manager listens to EndGameByEndTime too. The ending is already recorded here, so its
  // handler's call back into EndMatch stops at the guard.
  if (how == MatchEnding::TimeUp)
    EventDispatcherExtension::PostEvent<EventID::EndGameByEndTime>(*this);
  else
    EventDispatcherExtension::PostEvent<EventID::EndGameByWin>(*this);
  EventDispatcherExtension::PostEvent<EventID::MatchDecided>(*this, outcome_);
}

void GameManager::CountFight(FightAct act) {
  switch (act) {
    case FightAct::Pickup: ++outcome_.pickups; break;
    case FightAct::Shot: ++outcome_.shots; break;
    case FightAct::Throw: ++outcome_.throws; break;
    case FightAct::Skill: ++outcome_.skills; break;
    case FightAct::BotSwing: ++outcome_.botSwings; break;
    case FightAct::BotSwingLanded: ++outcome_.botSwingsLanded; break;
  }
}

// Deaths outside play are ignored. A negative firstDeath means none yet, so later deaths do not
// overwrite the first time.
void GameManager::CountDeath(bool unhitFall) {
  if (gameState != GameState::Playing) return;
  if (outcome_.firstDeath < 0) outcome_.firstDeath = playingSeconds_;
  if (unhitFall) ++outcome_.holeDeaths;
}

// ---- the clock -------------------------------------------------------------------------------

Routine GameManager::CountDownToEndGame() {
  // A match that starts with no ticks left ends at once, without waiting a frame.
  if (EndIfTimeIsUp()) co_return;
  // Ticks are counted on accumulated game time, so uneven frames neither lose nor gain.
  clockElapsed_ = 0;
  while (true) {
    co_await NextFrame();
    clockElapsed_ += Time::DeltaTime();
    // The small tolerance lets a sum that rounding left just short of a tick still count. A frame
    // worth 2.5 ticks runs two and carries the half over.
    while (clockElapsed_ >= kTickSeconds - 1e-5f) {
      clockElapsed_ -= kTickSeconds;
      if (Tick()) co_return;
    }
  }
}

// Takes one tick off unless the game or a skill has paused it. A paused tick is used up without
// lowering gameTime, so the clock stands still rather than catching up afterwards.
bool GameManager::Tick() {
  if (!Config::PauseGame && !Config::PauseBySkill && gameState != GameState::End) {
    --gameTime;
    // Within the closing stretch the warning sounds on multiples of ten: at 20 it plays, from 19
    // to 11 it does not.
    if (gameTime <= kTimeUpFromTicks && gameTime % 10 == 0 && AudioManager::instance)
      AudioManager::instance->PlaySoundInGame(AudioType::TimeUp, true);
  }
  return EndIfTimeIsUp();
}

bool GameManager::EndIfTimeIsUp() {
  if (gameTime > 0) return false;
  // This can run inside the clock routine itself. With the handle emptied first, StopClock inside
  // EndMatch finds nothing to stop, and the routine leaves through its own co_return.
  clock_ = {};
  EndMatch(MatchEnding::TimeUp);
  return true;
}

void GameManager::StopClock() {
  if (!clock_) return;
  RoutineHandle running = clock_;
  // Emptied before the stop, so the member never names a routine that is already stopped.
  clock_ = {};
  StopRoutine(running);
}

void GameManager::SlowMotionActionCharacters(MatchFighter* character, bool pause) {
  for (MatchFighter* c : characters) {
    if (c == character) continue;
    c->SlowMotionAction(pause);
  }
  // Also holds the match clock, since Tick takes nothing off while this is set.
  Config::PauseBySkill = pause;
}

// Distance is measured in both axes, but the side is judged by x alone. Facing right from x 0, a
// fighter at 5 beats a nearer one at -1. One at exactly the same x is on neither side, and null
// means nobody is there.
MatchFighter* GameManager::NearestChar(const MatchFighter* character, bool faceRight) const {
  MatchFighter* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  Vector2 from = character->transform().position().xy();
  for (MatchFighter* c : characters) {
    if (c == character) continue;
    Vector2 to = c->transform().position().xy();
    float d = Vector2::Distance(from, to);
    bool onSide = faceRight ? to.x > from.x : to.x < from.x;
    if (d < bestDistance && onSide) {
      bestDistance = d;
      best = c;
    }
  }
  return best;
}

// The caller need not know which list holds the item, so both are asked to drop it.
void GameManager::RemoveItem(Item* it) {
  weaponItems.erase(it);
  items.erase(it);
}

void GameManager::GenWeaponItem(Vector3 pos, ItemType itemType, float gravity) {
  // Goes into weaponItems, so it does not count towards the limit ItemDrops checks.
  SpawnItem(itemType, pos, gravity, weaponItems);
}

// Takes a pickup from the pool and sets it up for this drop through Init, then enters it in the
// caller's list. Returns null, with the list unchanged, when there is no template, no pool or no
// Item on the object.
Item* GameManager::SpawnItem(ItemType type, Vector3 pos, float gravity, RefList<Item>& list) {
  const Template* pickup = Item::TemplateFor(type);
  if (!pickup || !ObjectPool::Instance) return nullptr;
  GameObject& made = ObjectPool::Instance->GetObject(*pickup, pos);
  Item* item = made.GetComponent<Item>();
  if (!item) return nullptr;
  item->Init(type, gravity);
  list.push_back(item);
  return item;
}

// ---- drops ---------------------------------------------------------------------------------

void GameManager::ReadDropRange() {
  // Wide open by default: with no arena columns the camera's view alone bounds the drops.
  dropMinX_ = -Mathf::kMaxValue;
  dropMaxX_ = Mathf::kMaxValue;
  Map* map = Map::instance();
  if (!map || map->maxPos.empty()) return;
  // The map is ordered by column, so its first and last entries give the two ends of the range.
  dropMinX_ = map->maxPos.begin()->second.x;
  dropMaxX_ = map->maxPos.rbegin()->second.x;
}

Vector3 GameManager::DropPosition() const {
  Camera* camera = Camera::main();
  float h = 7, w = 7 * 16.0f / 9;
  Vector3 c{};
  if (camera) {
    // The orthographic size is half the view's height, so `w` is half its width.
    h = camera->orthographicSize;
    w = h * camera->aspect();
    c = camera->transform().position();
  }
  // The view's width cut to the columns' range. At the default size, centred on 0, the view
  // reaches about 12.4 to each side; columns from -10 to 10 narrow that to 10. The drop starts 2
  // units above the top edge.
  float lo = std::max(c.x - w, dropMinX_), hi = std::min(c.x + w, dropMaxX_);
  if (lo > hi) std::swap(lo, hi);  // the view lies wholly beyond the columns
  return {Random::Range(lo, hi), c.y + h + 2, 0};
}

// Lists the weapons stronger than the strongest one held now. The result is a member reused by
// each call, so a caller's reference shows the new content after another call.
const std::vector<ItemType>& GameManager::WeaponDropCandidates() {
  // With nobody armed this lowest value stays, so any attack value passes. With 10 and 25 held,
  // only weapons above 25 do.
  int strongest = std::numeric_limits<int>::min();
  for (MatchFighter* f : characters) {
    ItemType held = f->HeldItem();
    if (held == ItemType::None || !GameData::instance) continue;
    if (const WeaponStat* stat = GameData::instance->GetWeapon(held)) strongest = std::max(strongest, stat->atk);
  }
  // The catalogue walked in place (as GetAtkBetterWeapon does), not copied out.
  std::vector<ItemType>& candidates = dropCandidates_;
  candidates.clear();
  if (GameData::instance)
    for (const auto& [key, weapon] : GameData::instance->weaponStats.data)
      if (weapon.itemType != ItemType::None && weapon.atk > strongest && !ItemUtil::IsWeaponAd(weapon.itemType))
        candidates.push_back(weapon.itemType);
  // Reached without game data, or when a fighter already holds the strongest weapon that may drop.
  if (candidates.empty()) candidates.assign(ItemUtil::canFallingWeapons.begin(), ItemUtil::canFallingWeapons.end());
  return candidates;
}

// Started with the cast, not by the StartGame event, so its delay runs from set-up. An arena
// without a reward point gets no such weapon.
Routine GameManager::AdWeaponDrop() {
  co_await WaitSeconds(kAdWeaponDelay);
  Map* map = Map::instance();
  GameObject* point = map ? map->adRewardTf.Get() : nullptr;
  if (!point) co_return;
  static constexpr ItemType kAdWeapons[] = {ItemType::GunAd, ItemType::SwordAd, ItemType::PunchAd};
  SpawnItem(kAdWeapons[Random::Range(0, 3)], point->transform().position(), kDropGravity, weaponItems);
}

Routine GameManager::WeaponDrops() {
  ItemType previous = ItemType::None;
  ReadDropRange();
  // Chosen once, when the drops start: weapons picked up later do not change what falls.
  const std::vector<ItemType>& candidates = WeaponDropCandidates();
  for (int i = 0; i < kWeaponDrops; ++i) {
    co_await WaitSeconds(kWeaponDropEvery);
    // Drawn again while it repeats the last drop. The size test matters, as a single candidate
    // would otherwise loop forever.
    ItemType type = candidates[size_t(Random::Range(0, int(candidates.size())))];
    while (type == previous && candidates.size() > 1) type = candidates[size_t(Random::Range(0, int(candidates.size())))];
    previous = type;
    SpawnItem(type, DropPosition(), kDropGravity, weaponItems);
  }
}

Routine GameManager::ItemDrops() {
  static constexpr ItemType kKinds[] = {ItemType::Apple, ItemType::Coin, ItemType::GoldendApple};
  ReadDropRange();
  while (true) {
    co_await WaitSeconds(kItemDropEvery);
    // Skips this turn only: the loop goes back to its wait and checks again after the next
    // interval.
    if (items.size() > size_t(kMaxItemsLying)) continue;
    SpawnItem(kKinds[Random::Range(0, 3)], DropPosition(), kDropGravity, items);
  }
}

void GameManager::CharacterDieEvent(MatchFighter* c) {
  if (!c) return;
  // Comes first, because the focus hand-out and the count of survivors below must not see the dead
  // fighter.
  characters.erase(c);
  if (gameState == GameState::End) return;
  if (c->entityType() == EntityType::Player)
    MatchFighter::ClearPlayerFighter(c);
  else
    PickEnemyNearestPlayer();
  // Also covers zero, when the last fighters die together. From a cast of four, the player's death
  // leaves three, so the match goes on.
  if (characters.size() <= 1) {
    EndMatch(MatchEnding::LastStanding);
    return;
  }
  // Reached only while the match continues, so the flag is not raised by a death that ended it.
  if (c->entityType() == EntityType::Player) isPlayerDie = true;
}

void GameManager::CharacterOutScreenEvent(MatchFighter* gone) {
  if (!gone) return;
  // Taken off the list before the object is destroyed, so loops over `characters` do not meet it.
  characters.erase(gone);
  engine().Destroy(gone->gameObject());
}

void GameManager::StartGameEvent() {
  if (decided()) return;
  gameState = GameState::Playing;
  // The handle check keeps a repeated start signal from running a second clock, which would count
  // twice as fast.
  if (!offTime && !clock_) clock_ = StartRoutine(CountDownToEndGame());
  // Only the match the controller set up itself gets the drops (not a scene's own test
  // fighters), and a second start signal starts nothing more.
  if (dropsStarted_ || !playerPf || !enemyPf || !fullCharacter) return;
  dropsStarted_ = true;
  StartRoutine(WeaponDrops());
  StartRoutine(ItemDrops());
}

void GameManager::EndGameByEndTimeEvent() { EndMatch(MatchEnding::TimeUp); }

}  // namespace tb
