/*
 * Builds a small fight world for the fighter tests: an engine with its managers, box colliders for
 * the scenery, and fighters made from templates. The constructor resets shared state and creates
 * the managers; a test then adds ground and fighters and calls StartMatch, which adopts the
 * fighters already placed. Time advances in frames of 0.02 s through the Step calls. Bots act on
 * the intent a test gives them, which passes through Drive into the shared Character step.
 */
#include "fighters/fight_fixture.h"

#include "fighters/fighter_prefabs.h"
#include "platform/core/resources.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_2d.h"
#include "platform/storage/player_prefs.h"
#include "progression/player_data.h"
#include "support/temp_dir.h"

namespace tb::test {
namespace {

// Built on first use and then shared by every fixture in the process.
const Template& PlayerTemplate() {
  static const Template t("Test/Player", [](GameObject& root) { BuildFighter<Player>(root); });
  return t;
}

const Template& BotTemplate() {
  static const Template t("Test/Bot", [](GameObject& root) { BuildFighter<ScriptedFighter>(root); });
  return t;
}

}  // namespace

void ScriptedFighter::Awake() {
  Character::Awake();
  entityType_ = EntityType::Enemy;
}

void ScriptedFighter::FixedUpdate() {
  // Returning here leaves the intent untouched, so a request made before the match or during a
  // freeze waits for the first step that may run.
  if (!ConditionUpdate()) return;
  Drive(intent);
  // These requests last one step; the rest of the intent, such as walking, stays until it is
  // changed.
  intent.jump = false;
  intent.attack = false;
  intent.throwWeapon = false;
  intent.skill = CharacterSkill::None;
  // Placed after Drive to override its steering, and before the base step that uses targetVel.
  // Falling is kept and rising is cut: a vertical speed of -3 stays -3, while 4 becomes 0.
  if (anchored) targetVel = {0, std::min(rb2D() ? rb2D()->velocity().y : 0.0f, 0.0f)};
  Character::FixedUpdate();
}

FightFixture::FightFixture(uint64_t seed) : engine([seed] {
  EngineDef def;
  def.seed = seed;
  return def;
}()) {
  // Process-wide state outlives a fixture, so it is reset before any object exists; otherwise one
  // test could inherit another's settings or layer rules.
  Resources::SetRoot(AssetDir());
  PlayerPrefs::OpenInMemory();
  Config::Reset();
  PlayerData::ResetInstance();
  Physics2D::ResetLayerCollisions();
  engine.Construct([&] {
    engine.CreateObject("EventDispatcher").AddComponent<EventDispatcher>();
    engine.CreateObject("GameData").AddComponent<GameData>();
    auto& pool = engine.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    pool.hitEffectPf = &FighterPrefabs::HitSpark();
    pool.hpViewPf = &FighterPrefabs::HpNumber();
    pool.bulletWeaponPf = &FighterPrefabs::ThrownWeapon();
    pool.prefAmounts = {{&FighterPrefabs::HitSpark(), 8}, {&FighterPrefabs::HpNumber(), 8},
                        {&FighterPrefabs::Bullet(), 6}, {&FighterPrefabs::ThrownWeapon(), 2}};
    auto& audio = engine.CreateObject("AudioManager").AddComponent<AudioManager>();
    audio.sounds = AudioManager::LoadSoundTable();
  });
  engine.Frame(0.02f);
}

FightFixture::~FightFixture() = default;

GameObject& FightFixture::AddGround(float x0, float x1, float top, const char* tag) {
  GameObject& g = engine.CreateObject(tag);
  g.SetTag(tag);
  g.SetLayer(PhysicsLayer::kGround);
  // The box is one unit high and hangs below `top`: x 1 to 2 with top 3.5 gives a centre of (1.5,
  // 3) and a span of 2.5 to 3.5.
  g.transform().SetPosition({(x0 + x1) / 2, top - 0.5f, 0});
  auto& box = g.AddComponent<BoxCollider2D>();
  box.SetSize({x1 - x0, 1});
  return g;
}

GameObject& FightFixture::AddHazard(float x0, float x1, const char* tag) {
  GameObject& g = engine.CreateObject(tag);
  g.SetTag(tag);
  g.SetLayer(PhysicsLayer::kHazard);
  g.transform().SetPosition({(x0 + x1) / 2, -0.5f, 0});
  auto& box = g.AddComponent<BoxCollider2D>();
  box.SetSize({x1 - x0, 1});
  return g;
}

GameObject& FightFixture::AddDieBlock(float x0, float x1, float bottom, float top, const char* name) {
  GameObject& g = engine.CreateObject(name);
  g.SetTag("Die");
  g.SetLayer(PhysicsLayer::kDie);
  g.transform().SetPosition({(x0 + x1) / 2, (bottom + top) / 2, 0});
  auto& box = g.AddComponent<BoxCollider2D>();
  box.SetSize({x1 - x0, top - bottom});
  return g;
}

GameObject* FightFixture::Spawn(const Template& t, Vector2 at) { return &t.Instantiate({at.x, at.y, 0}); }

Player& FightFixture::AddPlayer(Vector2 at, bool faceRight) {
  Player& p = *Spawn(PlayerTemplate(), at)->GetComponent<Player>();
  p.InitInfo("Red", "Player", false, nullptr);
  Face(p, faceRight);
  return p;
}

ScriptedFighter& FightFixture::AddBot(Vector2 at, bool faceRight) {
  ScriptedFighter& b = *Spawn(BotTemplate(), at)->GetComponent<ScriptedFighter>();
  b.InitInfo("Blue", "Bot", true, nullptr);
  Face(b, faceRight);
  return b;
}

FightFixture::Duel FightFixture::StartDuel(float botX, int botHp) {
  Player& p = AddPlayer({0, 0.05f}, true);
  ScriptedFighter& bot = AddBot({botX, 0.05f}, false);
  bot.anchored = true;
  StartMatch();
  // Set once the match is running, so that nothing done at the start can replace it.
  SetHealth(bot, botHp);
  Step(5);
  return {&p, &bot};
}

void FightFixture::StartMatch() {
  // A scene whose fighters are placed in advance: the controller adopts them half a second
  // after it starts, and the match is on.
  engine.Construct([&] {
    GameObject& o = engine.CreateObject("GameManager");
    game = &o.AddComponent<GameManager>();
    game->fullCharacter = false;
    game->fakeDamage = false;
  });
  // Sixty frames are 1.2 s, comfortably past the half second the controller waits.
  StepUntil([&] { return game->gameState == GameState::Playing; }, 60);
  Step();
}

void FightFixture::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine.Frame(0.02f);
}

// Adding 0.5 rounds to the nearest frame, so a quotient that lands just under 80 for 1.6 s does
// not lose a frame to truncation.
void FightFixture::StepSeconds(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

}  // namespace tb::test
