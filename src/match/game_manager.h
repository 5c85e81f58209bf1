#pragma once
// GameManager: the match controller of the game scene (GameManager::instance()). It keeps the
// fighters still alive, runs the match clock, decides the match (the last one standing, the
// clock at zero, a give-up) through one EndMatch that posts the outcome once, and answers
// the fighters' and the HUD's questions about the match (IsPlaying, NearestChar, ...).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/enums.h"
#include "common/event_dispatcher.h"
#include "match/match_fighter.h"
#include "match/match_outcome.h"
#include "common/scene_context.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref_list.h"
#include "platform/core/routine.h"
#include "platform/core/template.h"

namespace tb {

class Item;
class Sprite;

// A colour and its default display name (editor data, one per colour).
struct CharacterInfo {
  SkinColor skinName = SkinColor::None;
  std::string charName;
  int winAmount = 0;
};

class GameManager final : public Component {
 public:
  // The scene's GameManager (SceneContext), null when the scene has none.
  static GameManager* instance() { return SceneContext::Find<GameManager>(); }

  // Editor data.
  bool fullCharacter = true;
  bool fakeDamage = true;
  bool playerNoDamage = false;
  // A practice round: kills earn nothing and the saved profile stays as it was.
  bool practice = false;
  const Template* playerPf = nullptr;
  const Template* enemyPf = nullptr;
  std::vector<CharacterInfo> characterInfoes;

  // The lists hold handles: a fighter or pickup whose object is destroyed (or being
  // destroyed) drops out of them by itself.
  RefList<MatchFighter> characters;  // taking part and not yet dead, in creation order
  RefList<Item> items;
  RefList<Item> weaponItems;
  GameState gameState = GameState::None;
  int gameCoin = 0;
  std::map<SkinColor, const Sprite*> skinAvatarSprites;

  // ---- the clock -------------------------------------------------------------------------
  // Match length in ticks of 0.1 s: the first two game scenes ever, and every later one.
  static constexpr int kFirstMatchesTicks = 450;
  static constexpr int kLaterMatchesTicks = 300;
  static constexpr float kTickSeconds = 0.1f;
  // The last ten seconds are called out, once a second, the last time at zero.
  static constexpr int kTimeUpFromTicks = 100;
  // The respawn is offered only while more than 20 seconds are left.
  static constexpr int kRespawnAboveTicks = 200;

  // A match without a time limit: the clock never runs.
  bool offTime = false;
  // Ticks left; set to the match's length when the controller starts (each start of the
  // game scene counts one turn), counted down from the start signal while nothing pauses
  // the match.
  int gameTime = kLaterMatchesTicks;
  int matchTicks = kLaterMatchesTicks;
  int GetGameTime() const { return gameTime; }
  bool clockRunning() const { return static_cast<bool>(clock_); }

  // The match has started (also after it is decided).
  bool IsPlaying() const { return gameState == GameState::Playing || gameState == GameState::End; }
  bool GamePlayingAndTwoCharLive() const { return IsPlaying() && characters.size() > 1; }
  bool PlayerDied() const { return isPlayerDie; }
  // A dead player may come back by a rewarded ad: more than 20 seconds left, two standing.
  bool RespawnOffered() const { return gameTime > kRespawnAboveTicks && GamePlayingAndTwoCharLive(); }

  // ---- the decision ----------------------------------------------------------------------
  // Ends the match once: no one is hurt any more, the state is End, the clock stops, the
  // outcome is taken as things stand (the winner is the one fighter alive now), and
  // EndGameByWin (or, by time, EndGameByEndTime) and then MatchDecided are posted. Later
  // calls do nothing.
  void EndMatch(MatchEnding how);
  bool decided() const { return outcome_.ending != MatchEnding::None; }
  // The decision once made; the fight counts run on until the match is reported.
  const MatchOutcome& outcome() const { return outcome_; }
  enum class FightAct { Pickup, Shot, Throw, Skill, BotSwing, BotSwingLanded };
  void CountFight(FightAct act);
  // A fighter died while the match is played; `unhitFall`: into the die layer with no blow
  // taken just before.
  void CountDeath(bool unhitFall);

  // Creates the player's fighter and three bots on spawn columns and tells the bots whom to
  // hunt. Needs both templates; a scene without them places its own fighters.
  void GenCharacters();
  // Creates the player's fighter on a spawn column near the middle (a respawn also reruns
  // the focus assignment). Returns the column's position (without the lift) and the fighter.
  std::pair<Vector3, MatchFighter*> GenPlayer(bool respawn);
  // Tells each bot, by the bot level, whether to seek the player and whether to fight the
  // other bots. Does nothing while the player's fighter is absent or dead.
  void PickEnemyNearestPlayer();
  // The player's display name: the saved one, else the colour's default name (plain colour)
  // or the set's name.
  std::string PlayerDisplayName() const;

  // Ends the match at once (the player gave up).
  void GiveUp();
  // Freezes (or releases) every fighter but `character`, for a special skill.
  void SlowMotionActionCharacters(MatchFighter* character, bool pause);
  // The nearest other fighter strictly on the facing side, or null.
  MatchFighter* NearestChar(const MatchFighter* character, bool faceRight) const;
  void RemoveItem(Item* it);
  // Drops a weapon pickup (a thrown weapon that landed).
  void GenWeaponItem(Vector3 pos, ItemType itemType, float gravity);

  // ---- drops ----------------------------------------------------------------------------
  static constexpr float kAdWeaponDelay = 0.5f;
  static constexpr float kWeaponDropEvery = 3.5f;
  static constexpr int kWeaponDrops = 3;
  static constexpr float kItemDropEvery = 3;
  static constexpr int kMaxItemsLying = 9;  // a drop is skipped while more lie about
  static constexpr float kDropGravity = 0.1f;
  static constexpr size_t kTweensAtOnce = 128;
  // Where a scheduled drop appears: a random x over the view, kept between the outermost
  // spawn columns left, two units above the view's top edge.
  Vector3 DropPosition() const;
  // The weapon kinds the weapon drops choose from: those stronger than every weapon held,
  // else the usual falling weapons. Advertisement weapons are never among them: they are
  // offered only at the arena's reward point. Filled into a list reserved at scene start.
  const std::vector<ItemType>& WeaponDropCandidates();

  void CharacterDieEvent(MatchFighter* dead);
  void CharacterOutScreenEvent(MatchFighter* gone);
  void StartGameEvent();
  void EndGameByEndTimeEvent();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Replaces `characters` by the active fighters of the scene and starts playing; the mode
  // of scenes whose fighters are placed in advance (fullCharacter false), run 0.5 s after
  // the start.
  void AdoptPlacedFighters();

 private:
  std::vector<ItemType> dropCandidates_;
  // Takes a spawn column off the arena: a random one with |x| <= 4 when `nearMiddle` and
  // there is one, else any. With none left it reuses the taken column farthest from every
  // fighter alive, so a crowded arena still places everyone.
  Vector2 TakeSpawnColumn(bool nearMiddle);

  // A pickup of `type` from the pool at `pos`, set up and appended to `list`; null without
  // a template or a pool.
  Item* SpawnItem(ItemType type, Vector3 pos, float gravity, RefList<Item>& list);
  // The x range of the spawn columns left (read when a schedule starts).
  void ReadDropRange();
  Routine AdWeaponDrop();
  Routine WeaponDrops();
  Routine ItemDrops();
  Routine CountDownToEndGame();
  // One tick of the clock; true once the match has run out of time (and been ended).
  bool Tick();
  bool EndIfTimeIsUp();
  void StopClock();

  bool isPlayerDie = false;
  EventListeners events_;
  MatchOutcome outcome_;
  float playingSeconds_ = 0;
  float clockElapsed_ = 0;
  RoutineHandle clock_;
  std::vector<Vector2> takenColumns_;
  float dropMinX_ = -Mathf::kMaxValue, dropMaxX_ = Mathf::kMaxValue;
  bool dropsStarted_ = false;
};

}  // namespace tb
