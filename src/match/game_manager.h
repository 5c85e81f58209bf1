#pragma once
// GameManager: the match controller of the game scene (GameManager::instance). It keeps the
// fighters still alive, decides when the match is over, and answers the fighters' and the
// HUD's questions about the match (IsPlaying, NearestChar, ...).

#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/enums.h"
#include "match/match_fighter.h"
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
  static inline GameManager* instance = nullptr;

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
  // What the fighters did this match, for the runs that report it.
  struct FightTally {
    int pickups = 0;  // items taken (apples, coins, weapons)
    int shots = 0;
    int throws = 0;
    int skills = 0;   // skills started
    int holeDeaths = 0;       // fell into the die layer with no blow taken in the last seconds
    double startedAt = -1;    // game time of the start signal
    double firstDeathAt = -1; // game time of the first death (-1: nobody died)
    int botSwings = 0;        // bots' melee blows resolved
    int botSwingsLanded = 0;  // of which hit someone
  } fightTally;
  std::map<SkinColor, const Sprite*> skinAvatarSprites;

  // The match has started (also after it is decided).
  bool IsPlaying() const { return gameState == GameState::Playing || gameState == GameState::End; }
  bool GamePlayingAndTwoCharLive() const { return IsPlaying() && characters.size() > 1; }
  bool PlayerDied() const { return isPlayerDie; }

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
  // Where a scheduled drop appears: a random x over the view, kept between the outermost
  // spawn columns left, two units above the view's top edge.
  Vector3 DropPosition() const;
  // The weapon kinds the weapon drops choose from: those stronger than every weapon held,
  // else the usual falling weapons. Advertisement weapons are never among them: they are
  // offered only at the arena's reward point.
  std::vector<ItemType> WeaponDropCandidates() const;

  void CharacterDieEvent(Component* sender, const std::any& param);
  void CharacterOutScreenEvent(Component* sender, const std::any& param);
  void StartGameEvent(Component* sender, const std::any& param);
  void EndGameByEndTimeEvent(Component* sender, const std::any& param);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Replaces `characters` by the active fighters of the scene and starts playing; the mode
  // of scenes whose fighters are placed in advance (fullCharacter false), run 0.5 s after
  // the start.
  void AdoptPlacedFighters();

 private:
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

  bool isPlayerDie = false;
  std::vector<Vector2> takenColumns_;
  float dropMinX_ = -Mathf::kMaxValue, dropMaxX_ = Mathf::kMaxValue;
  bool dropsStarted_ = false;
};

}  // namespace tb
